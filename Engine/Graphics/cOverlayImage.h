// cOverlayImage: a picture the screen overlay draws (sOverlay::AddImage), loaded from a built
// .image file (ImageFile.h) into a texture of the graphics interface, drawn stretched over a
// rectangle with linear filtering and tinted.
//
// It owns its texture: a handle gives it back when released or destroyed, and StopOverlay gives
// back every image's, so a handle outliving the renderer holds nothing. At most 32 images are
// loaded at once. Load and Release run on the main thread with the overlay started, while no
// frame is being filled with the image; the loop thread adds a loaded image to the record it fills.
#pragma once

#include "sOverlay.h"

#include <Platform/cOutcome.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace brenvik
{
	class cOverlayImage
	{
	public:
		// How many images may be loaded at once.
		static constexpr uint8_t MaxLoadedCount = 32;

		cOverlayImage() = default;
		cOverlayImage(const cOverlayImage&) = delete;
		cOverlayImage& operator=(const cOverlayImage&) = delete;
		~cOverlayImage();

		// Loads the image file at i_path in place of what the handle held; on failure (logged) the handle holds none
		// and remembers i_path for the line an attempt to draw it writes.
		cOutcome Load(const char* i_path);
		// Gives back the texture; a handle holding none does nothing.
		void Release();

		bool IsLoaded() const { return GetSlot() != 0; }
		// In pixels; 0 while not loaded.
		uint32_t GetWidth() const { return m_width; }
		uint32_t GetHeight() const { return m_height; }
		// The path last given to Load.
		const std::string& GetPath() const { return m_path; }

		// Adds the image to the frame being filled (Renderer::s_frameBeingFilled) over the rectangle, tinted. Loop
		// thread.
		void Submit(float i_left, float i_top, float i_width, float i_height,
			const Renderer::sColor& i_tint = {1.0f, 1.0f, 1.0f, 1.0f}) const;

		// Its place among the overlay's loaded images; 0 while it holds none (also once the overlay has stopped).
		uint8_t GetSlot() const;
		// Writes the line that the image is not loaded and draws nothing, once per handle until it loads. Any thread.
		void ReportNotLoaded() const;

	private:
		std::string m_path;
		uint32_t m_width = 0;
		uint32_t m_height = 0;
		std::atomic<uint8_t> m_slot = 0;
		// The overlay's stops before the load (Overlay::GetImageGeneration).
		std::atomic<uint32_t> m_generation = 0;
		mutable std::atomic<bool> m_isMissReported = false;
	};
}
