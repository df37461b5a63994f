/*
 * Ties a handle to a numbered slot among the overlay's images. Load gives up the old slot, reads
 * the file, registers the picture and publishes the new slot last. Slot 0 means no image, and
 * GetSlot also answers 0 once the overlay's generation differs from the one stored at the load.
 */
#include "cOverlayImage.h"

#include "ImageFile.h"
#include "OverlayPlatform.h"
#include "Renderer.h"
#include "sFrameData.h"

#include <Platform/Log.h>

namespace brenvik
{
	cOverlayImage::~cOverlayImage()
	{
		Release();
	}

	cOutcome cOverlayImage::Load(const char* const i_path)
	{
		Release();
		m_path = i_path;
		m_isMissReported = false;
		ImageFile::sImage image;
		if (const cOutcome outcome = ImageFile::Load(i_path, image); !outcome)
		{
			return outcome;
		}
		uint8_t slot = 0;
		if (const cOutcome outcome = Renderer::Overlay::AddImage(image, *this, i_path, slot); !outcome)
		{
			return outcome;
		}
		m_width = image.width;
		m_height = image.height;
		m_generation.store(Renderer::Overlay::GetImageGeneration(), std::memory_order_relaxed);
		// Stored after the generation, with release, so a thread that reads this slot in GetSlot
		// also sees the generation belonging to it.
		m_slot.store(slot, std::memory_order_release);
		return Outcomes::Success;
	}

	void cOverlayImage::Release()
	{
		Renderer::Overlay::RemoveImage(GetSlot(), *this);
		m_slot.store(0, std::memory_order_release);
		m_width = 0;
		m_height = 0;
	}

	uint8_t cOverlayImage::GetSlot() const
	{
		const uint8_t slot = m_slot.load(std::memory_order_acquire);
		const bool isCurrent = m_generation.load(std::memory_order_relaxed) == Renderer::Overlay::GetImageGeneration();
		return isCurrent ? slot : 0;
	}

	void cOverlayImage::Submit(const float i_left, const float i_top, const float i_width, const float i_height,
		const Renderer::sColor& i_tint) const
	{
		Renderer::s_frameBeingFilled->overlay.AddImage(*this, i_left, i_top, i_width, i_height, i_tint);
	}

	void cOverlayImage::ReportNotLoaded() const
	{
		// exchange returns the earlier value, so only the first caller since the last Load goes on
		// to write the line.
		if (m_isMissReported.exchange(true))
		{
			return;
		}
		Log::Write("Renderer: the overlay image %s is not loaded, so it draws nothing",
			m_path.empty() ? "(never loaded)" : m_path.c_str());
	}
}
