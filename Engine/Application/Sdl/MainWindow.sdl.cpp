// The main window on SDL. The window class has no SDL counterpart: registering it starts SDL's
// video subsystem, and unregistering stops it. A destroyed window is hidden and forgotten at
// once, as the framework expects of a destruction, but its SDL object is released only when the
// class is unregistered, after the renderer has let go of the GL context made on it.
#include "../MainWindow.h"

#include "DisplayWatch.h"
#include "Gamepad.sdl.h"

#include "../DebugViews.h"
#include "../DeterministicRun.h"
#include "../Fullscreen.h"
#include "../GraphicsApiName.h"
#include "../Keyboard.h"
#include "../Mouse.h"
#include "../Posix/CloseSignals.h"

#include <Graphics/Renderer.h>
#include <Platform/Log.h>

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace brenvik::Application
{
	const char* const GraphicsApiName = "OpenGL";

	namespace
	{
		constexpr const char* ApplicationDataName = "brenvik.application";

		// Written at registration, before the loop thread exists; read by it when it posts.
		std::atomic<Uint32> s_closeRequestEventType = static_cast<Uint32>(-1);

		// Main thread only.
		SDL_Window* s_liveWindow = nullptr;
		SDL_Window* s_retiredWindow = nullptr;
		bool s_isQuitPending = false;
		int32_t s_quitExitCode = 0;

		SDL_Window* ToSdl(const tWindowHandle i_window)
		{
			return reinterpret_cast<SDL_Window*>(i_window);
		}

		tWindowHandle FromSdl(SDL_Window* const i_window)
		{
			return reinterpret_cast<tWindowHandle>(i_window);
		}

		// The quit is delivered once no other event waits, as a quit message is.
		void PostQuit(const int32_t i_exitCode)
		{
			s_isQuitPending = true;
			s_quitExitCode = i_exitCode;
		}

		// A window that is gone, or whose display is, is only forgotten (DisplayWatch.h says why);
		// the process ends soon after.
		void ReleaseRetiredWindow()
		{
			if (s_retiredWindow && !DisplayWatch::IsWindowGone())
			{
				SDL_DestroyWindow(s_retiredWindow);
			}
			s_retiredWindow = nullptr;
		}

		// The quit of a destroyed window, without a call on it; a lost display's carries 1.
		void ForgetLiveWindow(const bool i_isDisplayLost)
		{
			if (!s_liveWindow)
			{
				return;
			}
			auto* const application = static_cast<iApplication*>(SDL_GetWindowData(s_liveWindow, ApplicationDataName));
			s_liveWindow = nullptr;
			if (application)
			{
				sMainWindowAccess::SetWindow(*application, nullptr);
			}
			PostQuit(i_isDisplayLost ? 1 : (application ? sMainWindowAccess::GetExitCode(*application) : 0));
		}

		// SDL's scancodes are the key table's usages.
		static_assert(SDL_NUM_SCANCODES == Keyboard::KeyCount);

		// SDL falls back to a driver that shows nothing when it finds no display; only a run that
		// asked for a driver (--headless sets the hint, or SDL_VIDEODRIVER) may go on with one.
		bool IsWindowlessDriverUnasked()
		{
			const char* const driver = SDL_GetCurrentVideoDriver();
			const bool isWindowless =
				driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
			return isWindowless && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
		}

		bool IsCloseRequest(const SDL_Event& i_event)
		{
			return i_event.type == SDL_QUIT || i_event.type == s_closeRequestEventType.load() ||
				(i_event.type == SDL_WINDOWEVENT && i_event.window.event == SDL_WINDOWEVENT_CLOSE);
		}

		void DestroyLiveWindow()
		{
			if (s_liveWindow)
			{
				DestroyMainWindow(FromSdl(s_liveWindow));
			}
		}

		// What comes from outside SDL's events: a window or display that went away, a close signal.
		// True when there was something.
		bool HandleLossOrSignal()
		{
			switch (DisplayWatch::TakeLoss())
			{
			case DisplayWatch::eLoss::Display:
				Log::WriteError("SDL lost the connection to the display, so the program ends");
				ForgetLiveWindow(true);
				return true;
			case DisplayWatch::eLoss::Window:
				Log::Write("The main window was destroyed from outside the program, which ends as when it is closed");
				ForgetLiveWindow(false);
				return true;
			case DisplayWatch::eLoss::Nothing: break;
			}
			if (CloseSignals::TakeRequest())
			{
				DestroyLiveWindow();
				return true;
			}
			return false;
		}

		bool IsFullscreenKey(const SDL_Event& i_event)
		{
			if (i_event.type != SDL_KEYDOWN || i_event.key.repeat != 0)
			{
				return false;
			}
			const SDL_Scancode scancode = i_event.key.keysym.scancode;
			const bool isAltEnter = (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
				(i_event.key.keysym.mod & KMOD_ALT) != 0;
			return scancode == SDL_SCANCODE_F11 || isAltEnter;
		}

		// How the window is shown rather than what the game reads: the fullscreen keys and a new
		// drawable size. True when the event was one of them.
		bool HandleDisplayEvent(const SDL_Event& i_event)
		{
			if (IsFullscreenKey(i_event))
			{
				if (s_liveWindow)
				{
					Fullscreen::Toggle(FromSdl(s_liveWindow));
				}
				return true;
			}
			if (i_event.type == SDL_WINDOWEVENT && i_event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && s_liveWindow)
			{
				int width = 0;
				int height = 0;
				SDL_GL_GetDrawableSize(s_liveWindow, &width, &height);
				Renderer::ResizeSurface(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
				if (!DeterministicRun::IsReplaying())
				{
					Mouse::FollowResize();
				}
				return true;
			}
			return false;
		}

		// F3 and F4 switch the debug views, in a replay as well: they are no keys of the game's, and
		// Alt+F4 is left to the close. True when the event was one of them.
		bool ToggleDebugView(const SDL_Event& i_event)
		{
			if (i_event.type != SDL_KEYDOWN || i_event.key.repeat != 0 || (i_event.key.keysym.mod & KMOD_ALT) != 0)
			{
				return false;
			}
			switch (i_event.key.keysym.scancode)
			{
			case SDL_SCANCODE_F3: DebugViews::Toggle(DebugViews::eView::Colliders); return true;
			case SDL_SCANCODE_F4: DebugViews::Toggle(DebugViews::eView::State); return true;
			default: return false;
			}
		}

		// The pointer's moves and the left button, which the game reads as it reads keys. True when the event was
		// one of the mouse's.
		bool HandleMouseEvent(const SDL_Event& i_event)
		{
			if (i_event.type == SDL_MOUSEMOTION)
			{
				Mouse::PlaceFromWindow(i_event.motion.x, i_event.motion.y);
				return true;
			}
			if ((i_event.type == SDL_MOUSEBUTTONDOWN || i_event.type == SDL_MOUSEBUTTONUP) &&
				i_event.button.button == SDL_BUTTON_LEFT)
			{
				Mouse::PlaceFromWindow(i_event.button.x, i_event.button.y);
				Mouse::SetLeftButtonDown(i_event.type == SDL_MOUSEBUTTONDOWN);
				return true;
			}
			return false;
		}

		// The window procedure: a close of any kind destroys the window.
		void HandleEvent(const SDL_Event& i_event)
		{
			if (IsCloseRequest(i_event))
			{
				DestroyLiveWindow();
				return;
			}
			if (HandleDisplayEvent(i_event))
			{
				return;
			}
			if (GamepadReader::HandleEvent(i_event))
			{
				return;
			}
			if (ToggleDebugView(i_event))
			{
				return;
			}
			// A replay's keys are the replay's alone.
			if (i_event.type == SDL_WINDOWEVENT && i_event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
				!DeterministicRun::IsReplaying())
			{
				Keyboard::LoseFocus();
				Mouse::SetLeftButtonDown(false);
				return;
			}
			if (!DeterministicRun::IsReplaying() && HandleMouseEvent(i_event))
			{
				return;
			}
			if ((i_event.type == SDL_KEYDOWN || i_event.type == SDL_KEYUP) && !DeterministicRun::IsReplaying())
			{
				Keyboard::SetKeyDown(
					static_cast<Keyboard::eKey>(i_event.key.keysym.scancode), i_event.type == SDL_KEYDOWN);
			}
		}
	}

	cOutcome RegisterMainWindowClass(const char* const i_classLabel, const uint16_t* const i_largeIcon,
		const uint16_t* const i_smallIcon, void* const i_instance, uint16_t& o_atom)
	{
		// SDL windows have no class, name or icon resources: the default icon serves.
		(void)i_classLabel;
		(void)i_largeIcon;
		(void)i_smallIcon;
		(void)i_instance;
		o_atom = 0;
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		{
			Log::WriteError("SDL failed to register the main window class: %s", SDL_GetError());
			return Outcomes::Failure;
		}
		if (IsWindowlessDriverUnasked())
		{
			Log::WriteError("SDL found no display to show the main window on (only its \"%s\" driver, which shows "
							"nothing, started); --headless runs without one",
				SDL_GetCurrentVideoDriver());
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
			return Outcomes::Failure;
		}
		const Uint32 eventType = SDL_RegisterEvents(1);
		if (eventType == static_cast<Uint32>(-1))
		{
			Log::WriteError("SDL failed to register the main window class: %s", SDL_GetError());
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
			return Outcomes::Failure;
		}
		s_closeRequestEventType = eventType;
		s_isQuitPending = false;
		DisplayWatch::Begin();
		CloseSignals::Install();
		// Pads are never essential: the keyboard plays without them.
		GamepadReader::Start();
		o_atom = 1;
		return Outcomes::Success;
	}

	cOutcome UnregisterMainWindowClass(const uint16_t i_atom, void* const i_instance)
	{
		(void)i_atom;
		(void)i_instance;
		ReleaseRetiredWindow();
		GamepadReader::Stop();
		DisplayWatch::End();
		s_closeRequestEventType = static_cast<Uint32>(-1);
		if (DisplayWatch::IsWindowGone())
		{
			// The process ends next; SDL's video state goes with it.
			return Outcomes::Success;
		}
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		// The last subsystem gone, SDL also lets go of what it started for itself (its D-Bus link).
		if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
		{
			SDL_Quit();
		}
		return Outcomes::Success;
	}

	cOutcome BuildMainWindow(void* const i_instance, const char* const i_title, const uint16_t i_atom,
		const uint16_t i_width, const uint16_t i_height, iApplication& io_application, tWindowHandle& o_window)
	{
		(void)i_instance;
		(void)i_atom;
		if (const cOutcome prepared = Renderer::PrepareWindowAttributes(); !prepared)
		{
			return prepared;
		}
		// Resizable and maximisable: the renderer fits the resolution's picture to whatever drawable results.
		SDL_Window* const window = SDL_CreateWindow(i_title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, i_width,
			i_height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
		o_window = FromSdl(window);
		if (!window)
		{
			Log::WriteError("SDL failed to create the main window: %s", SDL_GetError());
			return Outcomes::Failure;
		}
		SDL_SetWindowData(window, ApplicationDataName, &io_application);
		sMainWindowAccess::SetWindow(io_application, o_window);
		s_liveWindow = window;
		DisplayWatch::WatchWindow(window);
		Log::Write("Created main window \"%s\"", i_title);

		int drawableWidth = 0;
		int drawableHeight = 0;
		SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
		if (drawableWidth != i_width || drawableHeight != i_height)
		{
			SDL_SetWindowSize(window, i_width, i_height);
			SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
		}
		if (drawableWidth != i_width || drawableHeight != i_height)
		{
			Log::WriteError("SDL failed to give the main window a client area of %u x %u (it is %i x %i): %s", i_width,
				i_height, drawableWidth, drawableHeight, SDL_GetError());
			DestroyMainWindowAndLog(o_window);
			return Outcomes::Failure;
		}
		Log::Write("Set main window resolution to %u x %u", i_width, i_height);
		return Outcomes::Success;
	}

	void ShowMainWindow(const tWindowHandle i_window, const int32_t i_showCommand)
	{
		(void)i_showCommand;
		SDL_ShowWindow(ToSdl(i_window));
	}

	cOutcome DestroyMainWindow(const tWindowHandle i_window)
	{
		SDL_Window* const window = ToSdl(i_window);
		if (!window)
		{
			Log::WriteError("SDL failed to destroy the main window: there is no window");
			return Outcomes::Failure;
		}
		auto* const application = static_cast<iApplication*>(SDL_GetWindowData(window, ApplicationDataName));
		SDL_HideWindow(window);
		if (window == s_liveWindow)
		{
			s_liveWindow = nullptr;
		}
		ReleaseRetiredWindow();
		s_retiredWindow = window;
		if (application)
		{
			sMainWindowAccess::SetWindow(*application, nullptr);
			PostQuit(sMainWindowAccess::GetExitCode(*application));
		}
		else
		{
			PostQuit(0);
		}
		return Outcomes::Success;
	}

	void PostCloseRequest()
	{
		SDL_Event event{};
		event.type = s_closeRequestEventType.load();
		if (event.type == static_cast<Uint32>(-1))
		{
			return;
		}
		if (SDL_PushEvent(&event) < 0)
		{
			Log::WriteError("SDL failed to post the close request to the main window: %s", SDL_GetError());
		}
	}

	bool PumpOneMessage(bool& o_hasQuit, int32_t& o_exitCode)
	{
		if (HandleLossOrSignal())
		{
			return true;
		}
		SDL_Event event;
		if (SDL_PollEvent(&event))
		{
			HandleEvent(event);
			return true;
		}
		if (s_isQuitPending)
		{
			s_isQuitPending = false;
			o_hasQuit = true;
			o_exitCode = s_quitExitCode;
			return true;
		}
		return false;
	}
}

namespace brenvik::Application
{
	void UseHeadlessDisplay()
	{
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
	}
}
