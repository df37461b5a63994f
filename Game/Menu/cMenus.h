// cMenus: the game's menu screens and the flow between them: the title (over a slow pan of the
// course), the course select, the pause menu, the results at the goal and the options. It reads
// the menu actions of the game's action map (so replays pass through the menus as they pass
// through a run), plays a short sound on every move, choice and step back, and draws through the
// overlay. Off unless the program starts at the title: then nothing of it runs and the game is as
// it was. It owns no part of the world: it pauses, restarts and resumes the game's run through
// the game's own calls, and asks for another course through the course request.
//
// StartAtTitle and Start on the main thread before the loop starts; the rest on the
// application-loop thread, as the game's own slots.
#pragma once

#include "cMenu.h"
#include "cOptions.h"
#include "CourseList.h"
#include "eMenuSound.h"
#include "iOptionsHost.h"
#include "MenuDrawing.h"
#include "RunResults.h"

#include <Application/Keyboard.h>
#include <Application/Mouse.h>
#include <Audio/Audio.h>
#include <Graphics/cOverlayImage.h>

#include <array>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brenvik
{
	class cParvelle;

	class cMenus
	{
	public:
		enum class eScreen : uint8_t
		{
			// The run, without a menu.
			None,
			Title,
			CourseSelect,
			Pause,
			Results,
			Options,
		};
		// Asks for the course i_name to be played; false when it cannot be (the menus then stay where they are).
		using tCourseRequest = std::function<bool(const std::string& i_name)>;

		explicit cMenus(cParvelle& io_game) : m_game(io_game) {}

		// The program starts at the title, which shows i_version in its corner. Main thread, before Start.
		void StartAtTitle(const std::string& i_version);
		bool IsEnabled() const { return m_isEnabled; }
		// Initialize's part, with the course loaded: the menus' sounds, the courses with the records of i_dataHome
		// ("" for none), the title. Nothing when not enabled.
		void Start(const std::string& i_dataHome);
		// CleanUp's part: the courses' pictures released. Main thread, before the overlay stops.
		void Stop();
		// Where a chosen course other than the one played goes; without one such a choice is refused with a line.
		void SetCourseRequest(tCourseRequest i_request) { m_courseRequest = std::move(i_request); }
		// What the options screen keeps the settings, changes the display and rebinds keys with; null: none of
		// that (each refused with a line). It must outlive the menus.
		void SetOptionsHost(iOptionsHost* i_host) { m_optionsHost = i_host ? i_host : &m_unwiredHost; }
		// The pointer as the window last saw it (window pixels), for the next pass; a click chooses.
		void SetPointer(float i_x, float i_y, bool i_hasMoved, bool i_isClicked);

		// The pass's menu input; true when the menus took it (the game's own keys then do nothing this pass).
		bool ReactToInput();
		// The mouse's moves and clicks since the last pass, as SetPointer takes them.
		void ReadMouse();
		// A menu is on the screen: the run takes no input and, unless paused, the world stands while the title pans.
		bool IsShowing() const { return m_screen != eScreen::None; }
		// A step while a menu shows: the title's pan.
		void Step(float i_seconds);
		// The shown menu on the overlay; false when the HUD is to draw (no menu shows and the HUD is not hidden).
		bool Submit() const;
		// Where the shown menu is centred: beside the course's picture on the course select, else the whole picture.
		sMenuBox GetMenuRoom() const;
		// At the goal, before the game keeps the run: its results shown over the paused game.
		void ShowResults();

		eScreen GetScreen() const { return m_screen; }
		const cMenu& GetMenu() const { return m_menu; }
		const std::vector<sCourseEntry>& GetCourses() const { return m_courses; }
		const cOptions& GetOptions() const { return m_options; }
		// What the screen says besides its items (the medal times, the results, a setting not kept).
		const std::vector<sMenuNote>& GetNotes() const { return m_notes; }

	private:
		void Show(eScreen i_screen);
		void ShowTitle();
		void ShowCourseSelect();
		void ShowPause();
		void ShowOptions(eScreen i_back);
		// The options' values and the controls' keys on their items, and what the screen has to say.
		void WriteOptionValues();
		// The keys and pad controls of the i_action-th action the screen rebinds, and another it shares a key with.
		std::string DescribeBinding(size_t i_action) const;
		// A choice of an option: applied at once, then kept.
		void ChangeOption(eOption i_option, int i_steps);
		void ApplyOption(eOption i_option);
		// The options the game started with (the mute, the jump assist, the ghost).
		void ReadOptionsFromGame();
		// The next key pressed rebinds the i_action-th action (Escape cancels).
		void AwaitKey(size_t i_action);
		// True while the screen waits for the key (and when it took it): the pass is its alone.
		bool TakeAwaitedKey();
		void ResetControls();
		// The selected course's medal times above the list.
		void WriteCourseNotes();
		void WriteResultNotes();
		void GoBack();
		// The menus gone and the run going: restarted when asked, resumed when paused, nothing of the menus' keys
		// left to act on it.
		void LeaveToRun(bool i_isRestarting);
		void ChooseCourse(size_t i_index);
		sMenuInput ReadInput();
		void ForgetMenuPresses();
		void Play(eMenuSound i_sound) const;
		void PanCamera(float i_seconds);

		cParvelle& m_game;
		bool m_isEnabled = false;
		std::string m_version;
		std::string m_dataHome;
		eScreen m_screen = eScreen::None;
		// Where the options screen goes back to.
		eScreen m_optionsBack = eScreen::Title;
		cMenu m_menu;
		std::vector<sMenuNote> m_notes;
		std::vector<sCourseEntry> m_courses;
		// Each course's picture, in the courses' order; one not built draws nothing.
		std::unique_ptr<cOverlayImage[]> m_pictures;
		sRunResults m_results;
		tBestSegments m_bestSegments = RunResults::NoSegments();
		tCourseRequest m_courseRequest;
		Audio::tSoundId m_sounds[MenuSoundCount] = {Audio::NoSound, Audio::NoSound, Audio::NoSound};
		sMenuInput m_pointer;
		// The mouse as the last pass read it: a move or a press since is the pointer's input.
		Application::Mouse::sPoint m_lastPointer;
		uint32_t m_lastPressCount = 0;
		cOptions m_options;
		cUnwiredOptionsHost m_unwiredHost;
		iOptionsHost* m_optionsHost = &m_unwiredHost;
		// Said on the options screen: the last change that was not kept.
		std::string m_optionsStatus;
		bool m_isHudShown = true;
		bool m_isAwaitingKey = false;
		size_t m_rebindAction = 0;
		// Each key's press count when the screen began to wait, so that the next press is told apart.
		std::array<uint32_t, Application::Keyboard::KeyCount> m_pressCounts{};
		float m_panSeconds = 0.0f;
	};
}
