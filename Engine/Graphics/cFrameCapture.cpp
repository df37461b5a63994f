/*
 * Holds one frame's pixels between Prepare, which allocates them only when a path is set, and
 * WriteAndRelease, which packs them to RGB, encodes a PNG and writes it. A null m_pixels means not
 * capturing, and both ends rely on that. Each way out of WriteAndRelease leaves the object empty,
 * so a second call does nothing until the next Prepare.
 */
#include "cFrameCapture.h"

#include "PngFile.h"

#include <Platform/AtomicFile.h>
#include <Platform/Log.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace brenvik::Renderer
{
	namespace
	{
		constexpr size_t BytesPerCapturedPixel = 4;
		constexpr size_t BytesPerWrittenPixel = 3;

		// The window shows no alpha, so neither does the screenshot: RGBA becomes RGB in place.
		void DropAlpha(uint8_t* const io_pixels, const size_t i_pixelCount)
		{
			for (size_t i = 0; i < i_pixelCount; ++i)
			{
				// Source and destination overlap for the first pixels: pixel 1 moves from bytes
				// 4-6 to bytes 3-5, so memcpy would not do. Going upwards never overwrites a pixel
				// that is still to be moved.
				std::memmove(
					io_pixels + i * BytesPerWrittenPixel, io_pixels + i * BytesPerCapturedPixel, BytesPerWrittenPixel);
			}
		}
	}

	cFrameCapture::~cFrameCapture()
	{
		Free();
	}

	void cFrameCapture::SetPath(const char* const i_path)
	{
		m_path = i_path ? i_path : "";
	}

	cOutcome cFrameCapture::Prepare(const uint32_t i_width, const uint32_t i_height)
	{
		Free();
		if (m_path.empty())
		{
			return Outcomes::Success;
		}
		const size_t byteCount = static_cast<size_t>(i_width) * i_height * BytesPerCapturedPixel;
		// malloc(0) may return null, which would be taken for a lack of memory.
		m_pixels = static_cast<uint8_t*>(std::malloc(byteCount > 0 ? byteCount : 1));
		if (m_pixels == nullptr)
		{
			Log::WriteError("Failed to allocate memory for a screenshot of %u x %u pixels", i_width, i_height);
			return Outcomes::OutOfMemory;
		}
		m_width = i_width;
		m_height = i_height;
		return Outcomes::Success;
	}

	void cFrameCapture::WriteAndRelease()
	{
		if (m_pixels == nullptr)
		{
			return;
		}
		if (!m_isFilled)
		{
			Log::WriteError("The screenshot %s wasn't written because no frame was drawn", m_path.c_str());
			Free();
			return;
		}
		DropAlpha(m_pixels, static_cast<size_t>(m_width) * m_height);
		std::string problem;
		std::vector<uint8_t> bytes;
		// A failed encoding skips the write, so problem keeps the encoder's reason.
		const bool isWritten = EncodeRgbPng(m_pixels, m_width, m_height, bytes, problem) &&
			AtomicFile::Write(m_path.c_str(), bytes.data(), bytes.size(), &problem).Succeeded();
		if (!isWritten)
		{
			Log::WriteError("Failed to write the screenshot %s: %s", m_path.c_str(), problem.c_str());
		}
		else
		{
			Log::Write("Wrote the screenshot %s", m_path.c_str());
		}
		Free();
	}

	void cFrameCapture::Free()
	{
		std::free(m_pixels);
		m_pixels = nullptr;
		m_width = 0;
		m_height = 0;
		m_isFilled = false;
	}
}
