/*
 * Carries display requests from whichever thread asks to the main thread, and the window's
 * resulting state back. The Request functions fill a mutex-guarded mailbox through Ask;
 * ApplyRequests empties it, acts on the window, renderer and frame limiter through Apply, then has
 * ReadState ask them what really holds and publishes that for GetState. The lock covers only the
 * copies in and out, so asking threads don't wait while the window changes.
 */
#include "Display.h"

#include "DisplayPlatform.h"
#include "FrameRateLimit.h"
#include "Fullscreen.h"
#include "Settings.h"

#include <Graphics/Renderer.h>
#include <Platform/Log.h>

#include <mutex>
#include <optional>

namespace brenvik::Application::Display
{
	namespace
	{
		// An empty member means nothing was asked, which keeps a request for false or 0 apart from
		// no request.
		struct sRequests
		{
			std::optional<bool> fullscreen;
			std::optional<sWindowSize> windowSize;
			std::optional<bool> verticalSync;
			std::optional<uint32_t> frameRateLimit;
		};

		std::mutex s_mutex;
		// Guarded by s_mutex.
		sRequests s_requests;
		sState s_state;

		// Main thread only: a size asked for while fullscreen, and the count of requests answered.
		std::optional<sWindowSize> s_sizeAfterFullscreen;
		// A size put off by fullscreen counts when it is put off, not again when it is applied.
		uint64_t s_answeredCount = 0;

		// A 1366 x 768 display gets 960 x 540, 1280 x 720 and 1366 x 768; an 800 x 600 one fits
		// none and gets 960 x 540 alone. The array has room for every common size, and the
		// fallback is added only to an empty list, so the count stays within it.
		void OfferSizes(const uint32_t i_displayWidth, const uint32_t i_displayHeight, sState& io_state)
		{
			io_state.windowSizeCount = 0;
			for (const sWindowSize& size : CommonWindowSizes)
			{
				if (size.width <= i_displayWidth && size.height <= i_displayHeight)
				{
					io_state.windowSizes[io_state.windowSizeCount++] = size;
				}
			}
			if (io_state.windowSizeCount == 0)
			{
				io_state.windowSizes[io_state.windowSizeCount++] = CommonWindowSizes[0];
			}
		}

		bool IsOffered(const sWindowSize& i_size, const sState& i_state)
		{
			for (size_t i = 0; i < i_state.windowSizeCount; ++i)
			{
				if (i_state.windowSizes[i] == i_size)
				{
					return true;
				}
			}
			return false;
		}

		void ApplyWindowSize(const tWindowHandle i_window, const sWindowSize& i_size, const sState& i_state)
		{
			if (!IsOffered(i_size, i_state))
			{
				Log::WriteError("The main window can't be %u x %u: that is none of the sizes its display offers",
					i_size.width, i_size.height);
				return;
			}
			if (Fullscreen::IsOn(i_window))
			{
				s_sizeAfterFullscreen = i_size;
				Log::Write(
					"The main window becomes %u x %u once it is no longer fullscreen", i_size.width, i_size.height);
				return;
			}
			// Only offered sizes get this far, at most 3840 x 2160, so the casts to 16 bits lose
			// nothing.
			if (DisplayPlatform::SetClientSize(
					i_window, static_cast<uint16_t>(i_size.width), static_cast<uint16_t>(i_size.height)))
			{
				Log::Write("The main window's client area is now %u x %u", i_size.width, i_size.height);
			}
		}

		void ApplyFrameRateLimit(const uint32_t i_framesPerSecond)
		{
			const bool isValid = i_framesPerSecond == 0 ||
				(i_framesPerSecond >= Settings::MinimumFrameRateLimit &&
					i_framesPerSecond <= Settings::MaximumFrameRateLimit);
			if (!isValid)
			{
				Log::WriteError(
					"The frame rate can't be limited to %u frames per second: a limit is %u to %u, or 0 for "
					"none",
					i_framesPerSecond, Settings::MinimumFrameRateLimit, Settings::MaximumFrameRateLimit);
				return;
			}
			// Asking for the limit already in force changes and logs nothing, but Apply still
			// counts it as answered.
			if (i_framesPerSecond == FrameRateLimit::Get())
			{
				return;
			}
			FrameRateLimit::Set(i_framesPerSecond);
			if (i_framesPerSecond == 0)
			{
				Log::Write("The frame rate is no longer limited");
				return;
			}
			Log::Write("The frame rate is limited to %u frames per second", i_framesPerSecond);
		}

		// A size asked for while fullscreen, once the window is a window again (by a request or by F11).
		void ApplyWaitingSize(const tWindowHandle i_window, const sState& i_state)
		{
			if (s_sizeAfterFullscreen && !Fullscreen::IsOn(i_window))
			{
				const sWindowSize size = *s_sizeAfterFullscreen;
				// Cleared before it is applied, so the size is tried once: if the display no
				// longer offers it, it is refused and dropped.
				s_sizeAfterFullscreen.reset();
				ApplyWindowSize(i_window, size, i_state);
			}
		}

		void Apply(const tWindowHandle i_window, const sRequests& i_requests, const sState& i_state)
		{
			// Fullscreen goes first, so that a size asked for together with leaving fullscreen
			// finds a window it can resize at once.
			if (i_requests.fullscreen)
			{
				Fullscreen::Set(i_window, *i_requests.fullscreen);
				++s_answeredCount;
			}
			if (i_requests.windowSize)
			{
				ApplyWindowSize(i_window, *i_requests.windowSize, i_state);
				++s_answeredCount;
			}
			ApplyWaitingSize(i_window, i_state);
			if (i_requests.verticalSync)
			{
				Renderer::SetVerticalSync(*i_requests.verticalSync);
				++s_answeredCount;
			}
			if (i_requests.frameRateLimit)
			{
				ApplyFrameRateLimit(*i_requests.frameRateLimit);
				++s_answeredCount;
			}
		}

		sState ReadState(const tWindowHandle i_window, const sState& i_before)
		{
			// Starting from the state before keeps the old client size or offered sizes when the
			// window can't report new ones.
			sState state = i_before;
			state.isFullscreen = Fullscreen::IsOn(i_window);
			uint32_t width = 0;
			uint32_t height = 0;
			if (DisplayPlatform::GetClientSize(i_window, width, height))
			{
				state.clientSize = {width, height};
			}
			if (DisplayPlatform::GetDisplaySize(i_window, width, height))
			{
				OfferSizes(width, height, state);
			}
			state.isVerticalSyncOn = Renderer::IsVerticalSyncOn();
			state.frameRateLimit = FrameRateLimit::Get();
			state.answeredRequestCount = s_answeredCount;
			return state;
		}

		// The member pointer picks the kind of request. A second request of a kind before the next
		// ApplyRequests overwrites the first, and the two raise the answered count by one.
		template <typename tValue> void Ask(std::optional<tValue> sRequests::*i_member, const tValue& i_value)
		{
			const std::lock_guard lock(s_mutex);
			s_requests.*i_member = i_value;
		}
	}

	void RequestFullscreen(const bool i_isFullscreen)
	{
		Ask(&sRequests::fullscreen, i_isFullscreen);
	}

	void RequestWindowSize(const sWindowSize i_size)
	{
		Ask(&sRequests::windowSize, i_size);
	}

	void RequestVerticalSync(const bool i_isOn)
	{
		Ask(&sRequests::verticalSync, i_isOn);
	}

	void RequestFrameRateLimit(const uint32_t i_framesPerSecond)
	{
		Ask(&sRequests::frameRateLimit, i_framesPerSecond);
	}

	sState GetState()
	{
		const std::lock_guard lock(s_mutex);
		return s_state;
	}

	void ApplyRequests(const tWindowHandle i_window)
	{
		// Without a window the requests stay in the mailbox for a later call.
		if (!i_window)
		{
			return;
		}
		sRequests requests;
		sState before;
		{
			const std::lock_guard lock(s_mutex);
			requests = s_requests;
			// Emptied under the same lock as the copy, so a request made while this batch is
			// carried out waits for the next call instead of being lost.
			s_requests = {};
			before = s_state;
		}
		// The sizes offered are those of the display the window was on when it was asked.
		if (before.windowSizeCount == 0)
		{
			// With nothing published yet, as at first or after Forget, no size would count as
			// offered and a size request would be refused.
			before = ReadState(i_window, before);
		}
		Apply(i_window, requests, before);
		const sState after = ReadState(i_window, before);
		const std::lock_guard lock(s_mutex);
		s_state = after;
	}

	void Forget()
	{
		const std::lock_guard lock(s_mutex);
		s_requests = {};
		s_state = {};
		s_sizeAfterFullscreen.reset();
		s_answeredCount = 0;
	}
}
