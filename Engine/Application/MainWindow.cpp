/*
 * Opens the main window from the application's resources and the user's settings, and closes it
 * again. Opening registers the window class first, because the window is built from the class's
 * atom, then tries the size from the settings and falls back to the default one. Closing goes the
 * other way round, window before class, and checks for each whether there is anything to undo.
 */
#include "MainWindow.h"

#include "Settings.h"

#include <Platform/Log.h>

namespace brenvik::Application
{
	cOutcome DestroyMainWindowAndLog(tWindowHandle& io_window)
	{
		const cOutcome outcome = DestroyMainWindow(io_window);
		if (outcome)
		{
			Log::Write("Destroyed main window");
			io_window = nullptr;
		}
		return outcome;
	}

	cOutcome iApplication::OpenMainWindow(const sStartupArguments& i_arguments)
	{
		m_instance = i_arguments.instance;
		const uint16_t* const smallIcon = GetSmallIconResource();
		const uint16_t* const largeIcon = GetLargeIconResource();
		const char* const classLabel = GetWindowClassLabel();
		if (const cOutcome outcome =
				RegisterMainWindowClass(classLabel, largeIcon, smallIcon, m_instance, m_windowClassAtom);
			!outcome)
		{
			return outcome;
		}
		Log::Write("Registered main window class \"%s\"", classLabel);

		uint16_t defaultWidth = 0;
		uint16_t defaultHeight = 0;
		GetDesiredResolution(defaultWidth, defaultHeight);
		// A settings file never fails start-up: a key it does not give validly keeps the default.
		uint16_t width = defaultWidth;
		uint16_t height = defaultHeight;
		Settings::GetResolutionWidth(width);
		Settings::GetResolutionHeight(height);

		tWindowHandle window = nullptr;
		// Captures by reference, so the second call, after the fallback, builds with the changed
		// width and height.
		const auto build = [&]
		{
			return BuildMainWindow(m_instance, GetWindowTitle(), m_windowClassAtom, width, height, *this, window);
		};
		cOutcome built = build();
		// Nor does a size the system cannot make a window of (the settings allow up to 65535).
		if (!built && (width != defaultWidth || height != defaultHeight))
		{
			Log::Write("The main window can't be made with the user settings' resolution of %u x %u, so it falls back "
					   "to the default resolution of %u x %u",
				width, height, defaultWidth, defaultHeight);
			// Reached only when a dimension differs from the default, since trying the same size
			// again would gain nothing.
			width = defaultWidth;
			height = defaultHeight;
			built = build();
		}
		if (!built)
		{
			return built;
		}
		// Stored only after a successful build, so these hold the size the window was made with,
		// which after a fallback is the default.
		m_clientWidth = width;
		m_clientHeight = height;
		ShowMainWindow(m_window, i_arguments.showCommand);
		return Outcomes::Success;
	}

	cOutcome iApplication::CloseMainWindow()
	{
		cOutcome result = Outcomes::Success;
		if (m_window)
		{
			// A failure here does not stop the class from being unregistered below; both outcomes
			// are merged into the result.
			MergeOutcome(result, DestroyMainWindowAndLog(m_window));
		}
		if (m_windowClassAtom != 0)
		{
			const cOutcome unregistered = UnregisterMainWindowClass(m_windowClassAtom, m_instance);
			if (unregistered)
			{
				Log::Write("Unregistered main window class");
				// Cleared only on success, so a later call tries again after a failure and skips
				// this step otherwise.
				m_windowClassAtom = 0;
			}
			MergeOutcome(result, unregistered);
		}
		return result;
	}
}
