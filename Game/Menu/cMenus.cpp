// The menus' flow: which screen shows, the input a pass gives it, its sounds, and the way back
// into the run.
#include "cMenus.h"

#include "CoursePicture.h"
#include "CoursePictureBox.h"
#include "cParvelle.h"

#include <Application/Keyboard.h>
#include <Graphics/Renderer.h>
#include <Platform/Log.h>

#include <cmath>
#include <string>

namespace brenvik
{
	namespace
	{
		// One sweep of the title's pan from the course's left to its right, and back in as long again.
		constexpr float PanSweepSeconds = 40.0f;
		constexpr float Pi = 3.14159265f;

		constexpr eAction MenuActions[] = {eAction::MenuUp, eAction::MenuDown, eAction::MenuLeft, eAction::MenuRight,
			eAction::MenuChoose, eAction::MenuBack, eAction::Menu};
		constexpr eAction RunActions[] = {eAction::Left, eAction::Right, eAction::Jump, eAction::Restart,
			eAction::Pause, eAction::Quit, eAction::Mute, eAction::Ghost};
	}

	void cMenus::StartAtTitle(const std::string& i_version)
	{
		m_isEnabled = true;
		m_version = i_version;
	}

	void cMenus::Start(const std::string& i_dataHome)
	{
		if (!m_isEnabled)
		{
			return;
		}
		m_dataHome = i_dataHome;
		m_lastPointer = Application::Mouse::GetPointer();
		m_lastPressCount = Application::Mouse::GetLeftButtonPressCount();
		for (size_t sound = 0; sound < MenuSoundCount; ++sound)
		{
			const std::string path = std::string("data/sounds/") + MenuSoundNames[sound] + ".wav";
			// A failure has its line and leaves NoSound, which plays nothing.
			Audio::LoadSound(path.c_str(), m_sounds[sound]);
		}
		m_courses = CourseList::Read("data/courses", m_dataHome);
		m_pictures = std::make_unique<cOverlayImage[]>(m_courses.size());
		for (size_t i = 0; i < m_courses.size(); ++i)
		{
			// A course without its picture is still played: the line says why it shows none.
			(void)CoursePicture::Load(m_courses[i].name.c_str(), m_pictures[i]);
		}
		ReadOptionsFromGame();
		ShowTitle();
	}

	void cMenus::SetPointer(const float i_x, const float i_y, const bool i_hasMoved, const bool i_isClicked)
	{
		m_pointer.pointerX = i_x;
		m_pointer.pointerY = i_y;
		m_pointer.hasPointerMoved = m_pointer.hasPointerMoved || i_hasMoved;
		m_pointer.isPointerClicked = m_pointer.isPointerClicked || i_isClicked;
	}

	void cMenus::Stop()
	{
		m_pictures.reset();
	}

	void cMenus::ReadMouse()
	{
		const Application::Mouse::sPoint pointer = Application::Mouse::GetPointer();
		const uint32_t pressCount = Application::Mouse::GetLeftButtonPressCount();
		SetPointer(pointer.x, pointer.y, !(pointer == m_lastPointer), pressCount != m_lastPressCount);
		m_lastPointer = pointer;
		m_lastPressCount = pressCount;
	}

	bool cMenus::ReactToInput()
	{
		if (!m_isEnabled)
		{
			return false;
		}
		ReadMouse();
		if (m_screen == eScreen::None)
		{
			// Escape and the pad's Start open the pause menu; P still pauses without it.
			if (!m_game.WasActionPressed(eAction::Menu))
			{
				return false;
			}
			if (!m_game.m_isPaused)
			{
				m_game.Pause();
			}
			Play(eMenuSound::Choose);
			ShowPause();
			return true;
		}
		// A menu already holds the game still: a focus lost meanwhile must not pause the run it goes back to.
		Application::Keyboard::TakeFocusLoss();
		if (TakeAwaitedKey())
		{
			return true;
		}
		const sMenuInput input = ReadInput();
		// R from the results is the next run at once, as the goal's restart was; Start closes the pause menu.
		if ((m_screen == eScreen::Results && m_game.WasActionPressed(eAction::Restart)) ||
			(m_screen == eScreen::Pause && m_game.WasActionPressed(eAction::Menu)))
		{
			Play(eMenuSound::Choose);
			LeaveToRun(false);
			return true;
		}
		const bool hasPointer = input.hasPointerMoved || input.isPointerClicked;
		const eScreen screen = m_screen;
		const eMenuEvent event =
			m_menu.Navigate(input, hasPointer ? MenuDrawing::Place(m_menu, m_notes, GetMenuRoom()) : std::vector<sMenuBox>{});
		if (eMenuSound sound; SoundOf(event, sound))
		{
			Play(sound);
		}
		if (event == eMenuEvent::Back)
		{
			GoBack();
		}
		else if (event == eMenuEvent::Moved && screen == eScreen::CourseSelect && m_screen == screen)
		{
			WriteCourseNotes();
		}
		return true;
	}

	sMenuInput cMenus::ReadInput()
	{
		sMenuInput input = m_pointer;
		m_pointer.hasPointerMoved = false;
		m_pointer.isPointerClicked = false;
		// Every action read, so that none keeps a press for later.
		input.isUpPressed = m_game.WasActionPressed(eAction::MenuUp);
		input.isDownPressed = m_game.WasActionPressed(eAction::MenuDown);
		input.isLeftPressed = m_game.WasActionPressed(eAction::MenuLeft);
		input.isRightPressed = m_game.WasActionPressed(eAction::MenuRight);
		input.isChoosePressed = m_game.WasActionPressed(eAction::MenuChoose);
		input.isBackPressed = m_game.WasActionPressed(eAction::MenuBack);
		return input;
	}

	void cMenus::Show(const eScreen i_screen)
	{
		constexpr const char* ScreenNames[] = {"", "title", "course select", "pause menu", "results", "options"};
		if (i_screen != eScreen::None && i_screen != m_screen)
		{
			Log::Write("Parvelle: the %s screen", ScreenNames[static_cast<size_t>(i_screen)]);
		}
		m_screen = i_screen;
		m_notes.clear();
		// A press made on the screen before (or in the run) is not one on this screen.
		ForgetMenuPresses();
	}

	void cMenus::ForgetMenuPresses()
	{
		for (const eAction action : MenuActions)
		{
			m_game.ForgetActionPresses(action);
		}
	}

	void cMenus::GoBack()
	{
		switch (m_screen)
		{
		case eScreen::Title:
			// Escape at the title ends the program, as it ends a run started without the menus.
			Log::Write("Parvelle: quit from the title");
			m_game.RequestExit(0);
			return;
		case eScreen::CourseSelect: ShowTitle(); return;
		case eScreen::Pause: LeaveToRun(false); return;
		case eScreen::Results: ShowCourseSelect(); return;
		case eScreen::Options: m_optionsBack == eScreen::Pause ? ShowPause() : ShowTitle(); return;
		case eScreen::None: return;
		}
	}

	void cMenus::LeaveToRun(const bool i_isRestarting)
	{
		Show(eScreen::None);
		if (i_isRestarting)
		{
			Log::Write("Parvelle: the run was restarted");
			m_game.RestartRun();
		}
		if (m_game.m_isPaused)
		{
			m_game.Resume();
		}
		// The key that chose (Space, say) is not the run's first jump, nor anything else of the run.
		for (const eAction action : RunActions)
		{
			m_game.ForgetActionPresses(action);
		}
		m_game.m_player.ForgetJumpRequest();
	}

	void cMenus::ChooseCourse(const size_t i_index)
	{
		const std::string& name = m_courses[i_index].name;
		if (name == m_game.GetCourseName())
		{
			LeaveToRun(true);
			return;
		}
		if (m_courseRequest && m_courseRequest(name))
		{
			LeaveToRun(false);
			return;
		}
		Log::Write("Parvelle: the course %s can't be played from the menu in this program run; it plays with "
				   "--course %s",
			name.c_str(), name.c_str());
	}

	void cMenus::Play(const eMenuSound i_sound) const
	{
		Audio::Play(m_sounds[static_cast<size_t>(i_sound)]);
	}

	void cMenus::Step(const float i_seconds)
	{
		if (m_screen == eScreen::Title || m_screen == eScreen::CourseSelect || m_screen == eScreen::Options)
		{
			PanCamera(i_seconds);
		}
	}

	void cMenus::PanCamera(const float i_seconds)
	{
		// From the course's left edge to its right and back, easing at each end; counted in steps.
		m_panSeconds += i_seconds;
		const CourseFormat::sHeader& course = *m_game.GetCourse().header;
		const float along = 0.5f - 0.5f * std::cos(Pi * m_panSeconds / PanSweepSeconds);
		const float x = course.cameraLeft + (course.cameraRight - course.cameraLeft) * along;
		m_game.m_camera.Pan(x, {x, m_game.m_world->GetStart().y, 0.0f}, i_seconds);
	}

	sMenuBox cMenus::GetMenuRoom() const
	{
		if (m_screen != eScreen::CourseSelect)
		{
			return MenuDrawing::WholePicture();
		}
		// Beside the course's picture, not under it.
		const sMenuBox picture = CoursePictureBox::Place();
		return {0.0f, 0.0f, picture.left, MenuDrawing::WholePicture().height};
	}

	bool cMenus::Submit() const
	{
		if (m_screen == eScreen::None)
		{
			// Hidden from the options, the HUD draws nothing: as if drawn.
			return !m_isHudShown;
		}
		MenuDrawing::Submit(m_menu, m_notes, GetMenuRoom(), m_screen == eScreen::Title ? m_version : std::string());
		if (m_screen == eScreen::CourseSelect && !m_courses.empty())
		{
			const sMenuBox box = CoursePictureBox::Place();
			// A frame, so the still picture does not melt into the live course behind it.
			constexpr float Frame = 4.0f;
			Renderer::s_frameBeingFilled->overlay.AddRectangle(box.left - Frame, box.top - Frame,
				box.width + Frame * 2.0f, box.height + Frame * 2.0f, {0.0f, 0.0f, 0.0f, 0.7f});
			CoursePicture::Submit(m_pictures[m_menu.GetSelected()], box.left, box.top, box.width, box.height);
		}
		return true;
	}
}
