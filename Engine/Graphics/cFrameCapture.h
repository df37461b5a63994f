// Renderer::cFrameCapture: the optional screenshot, a copy in memory of the last drawn frame
// that is written as a PNG file when the renderer stops.
//
// Costs nothing unless a path is set: only then is the pixel memory allocated and each frame
// read back into it. Main thread only. It does not read the frame itself; the renderer's
// platform half fills the pixels.
#pragma once

#include <Platform/cOutcome.h>

#include <cstdint>
#include <string>

namespace brenvik::Renderer
{
	class cFrameCapture
	{
	public:
		cFrameCapture() = default;
		~cFrameCapture();
		cFrameCapture(const cFrameCapture&) = delete;
		cFrameCapture& operator=(const cFrameCapture&) = delete;

		// Null or empty turns the capture off. Takes effect at the next Prepare.
		void SetPath(const char* i_path);
		// With a path set, allocates the pixels of a frame of this size; OutOfMemory when that fails.
		cOutcome Prepare(uint32_t i_width, uint32_t i_height);
		// Where the frame's pixels go (RGBA, 8 bits each, top row first), or null when not capturing.
		uint8_t* GetPixels() const { return m_pixels; }
		// Records that GetPixels now holds a whole frame.
		void MarkFilled() { m_isFilled = true; }
		// When prepared, writes the last filled frame (an error is logged when there is none or
		// writing fails) and frees the pixels; otherwise does nothing.
		void WriteAndRelease();

	private:
		void Free();

		std::string m_path;
		uint8_t* m_pixels = nullptr;
		uint32_t m_width = 0;
		uint32_t m_height = 0;
		bool m_isFilled = false;
	};
}
