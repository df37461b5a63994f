/*
 * Turns a frame's overlay items into clip-space triangles and draws them in the items' order. Each
 * frame is laid out into shared static arrays, one of vertices and one of runs that use a single
 * texture, then uploaded once and drawn run by run, with one effect for the atlas and another for
 * images. Starting has to succeed before images can be added or anything is drawn. Stopping
 * empties the image places as well, so images have to be added again after a restart.
 */
#include "Overlay.h"

#include "cEffect.h"
#include "cFont.h"
#include "cOverlayImage.h"
#include "cPipelineState.h"
#include "ImageFile.h"
#include "OverlayPlatform.h"
#include "Renderer.h"

#include <Platform/Log.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace brenvik::Renderer
{
	namespace
	{
		// Blended over the world, no depth, drawn whichever way round.
		constexpr uint8_t OverlayStateBits = StateBits::Blending | StateBits::NoCulling;
		constexpr uint32_t VerticesPerQuad = 6;
		// Sized for one quad per character, rectangle and image, as cQuadWriter::Add doesn't
		// compare its count with this capacity.
		constexpr uint32_t VertexCapacity =
			(MaxOverlayTextCount * MaxOverlayTextLength + MaxOverlayRectangleCount + MaxOverlayImageCount) *
			VerticesPerQuad;
		// Each image parts the atlas's quads before and after it.
		constexpr uint32_t RangeCapacity = MaxOverlayImageCount * 2 + 1;
		// 540 pixels give digits 21 pixels tall.
		constexpr float PixelHeightPerSurfaceHeight = 1.0f / 16.0f;

		cFont s_font;
		// s_font's layout at the larger text size, drawn from s_font's atlas.
		cFont s_largerFont;
		// Atomic because the loop thread sets it while other threads may be measuring text.
		std::atomic<bool> s_isTextLarger = false;
		cEffect* s_effect = nullptr;
		// Stays null when the description names no image shader; FindTexture then leaves every
		// image out.
		cEffect* s_imageEffect = nullptr;
		bool s_isStarted = false;
		std::atomic<bool> s_isShown = true;
		// Static: a frame never allocates.
		sOverlayVertex s_vertices[VertexCapacity];

		// A place is free while its owner is null. The owner also tells RemoveImage whether the
		// place still belongs to the caller.
		struct sImageSlot
		{
			uintptr_t texture = 0;
			const cOverlayImage* owner = nullptr;
		};
		// Place 0 stands for no image.
		sImageSlot s_images[cOverlayImage::MaxLoadedCount + 1];
		std::atomic<uint32_t> s_imageGeneration = 0;

		// A run of the frame's vertices drawn with one texture: the atlas (image 0) or an image's.
		struct sRange
		{
			uint32_t first = 0;
			uint32_t count = 0;
			uint8_t image = 0;
		};
		sRange s_ranges[RangeCapacity];

		// Appends quads to s_vertices from its start, so each new writer overwrites the frame
		// before.
		class cQuadWriter
		{
		public:
			// Clip space is 2 units across: at a width of 800 a pixel is 0.0025 units, and pixel
			// 400 lands on 400 * 0.0025 - 1 = 0, the centre. Neither size may be 0.
			cQuadWriter(const uint32_t i_width, const uint32_t i_height)
				: m_xScale(2.0f / static_cast<float>(i_width)), m_yScale(2.0f / static_cast<float>(i_height))
			{
			}

			void Add(const cFont::sGlyphQuad& i_quad, const sColor& i_color)
			{
				const uint8_t r = ToChannelByte(i_color.r), g = ToChannelByte(i_color.g), b = ToChannelByte(i_color.b),
							  a = ToChannelByte(i_color.a);
				const float left = i_quad.left * m_xScale - 1.0f;
				const float right = i_quad.right * m_xScale - 1.0f;
				// Pixels count downwards and clip space upwards, hence the subtraction: at a
				// height of 600, pixel 150 becomes 1 - 150 / 300 = 0.5.
				const float top = 1.0f - i_quad.top * m_yScale;
				const float bottom = 1.0f - i_quad.bottom * m_yScale;
				// Two triangles without indices, sharing the diagonal from top right to bottom
				// left.
				const sOverlayVertex corners[VerticesPerQuad] = {
					{left, top, i_quad.u0, i_quad.v0, r, g, b, a},
					{right, top, i_quad.u1, i_quad.v0, r, g, b, a},
					{left, bottom, i_quad.u0, i_quad.v1, r, g, b, a},
					{right, top, i_quad.u1, i_quad.v0, r, g, b, a},
					{right, bottom, i_quad.u1, i_quad.v1, r, g, b, a},
					{left, bottom, i_quad.u0, i_quad.v1, r, g, b, a},
				};
				for (const sOverlayVertex& corner : corners)
				{
					s_vertices[m_count++] = corner;
				}
			}

			uint32_t GetCount() const { return m_count; }

		private:
			float m_xScale;
			float m_yScale;
			uint32_t m_count = 0;
		};

		// Hands i_use the box of each glyph of the run that has ink, in window pixels. The run is laid out in the
		// font's pixels and scaled into the window's, so that at its own size every glyph lands on whole pixels.
		template <typename tUse> void ForEachGlyph(const cFont& i_font, const sOverlayItem& i_item, tUse&& i_use)
		{
			// Written as a negation so that a NaN scale is turned away along with 0 and negative
			// ones; the scale is a divisor below.
			if (!(i_item.scale > 0.0f))
			{
				return;
			}
			// Dividing here cancels the multiplication below: a run at left 100 with scale 0.5
			// starts its pen at 200, which scales back to 100.
			float penX = i_item.left / i_item.scale;
			const float lineTop = i_item.top / i_item.scale;
			cFont::sGlyphQuad quad;
			for (uint8_t i = 0; i < i_item.length; ++i)
			{
				// Nothing else in this loop moves penX, so GetQuad has to be called for every
				// character in order, those without ink included.
				if (!i_font.GetQuad(i_item.text[i], penX, lineTop, quad))
				{
					continue;
				}
				quad.left *= i_item.scale;
				quad.top *= i_item.scale;
				quad.right *= i_item.scale;
				quad.bottom *= i_item.scale;
				i_use(quad);
			}
		}

		void AddText(cQuadWriter& io_writer, const cFont& i_font, const sOverlayItem& i_item)
		{
			ForEachGlyph(i_font, i_item, [&](const cFont::sGlyphQuad& i_quad) { io_writer.Add(i_quad, i_item.color); });
		}

		void AddRectangle(cQuadWriter& io_writer, const sOverlayItem& i_item)
		{
			// All four corners get the same atlas point, so a rectangle is one flat colour and can
			// share a run with text.
			const float u = s_font.GetSolidU();
			const float v = s_font.GetSolidV();
			io_writer.Add({i_item.left, i_item.top, i_item.left + i_item.width, i_item.top + i_item.height, u, v, u, v},
				i_item.color);
		}

		void AddImage(cQuadWriter& io_writer, const sOverlayItem& i_item)
		{
			io_writer.Add({i_item.left, i_item.top, i_item.left + i_item.width, i_item.top + i_item.height, 0.0f, 0.0f,
							  1.0f, 1.0f},
				i_item.color);
		}

		// What item i_item draws with: the atlas (0), an image, or nothing (an image whose texture is gone, or no
		// image effect).
		bool FindTexture(const sOverlayItem& i_item, uint8_t& o_image)
		{
			o_image = i_item.kind == sOverlayItem::eKind::Image ? i_item.image : 0;
			if (o_image == 0)
			{
				return true;
			}
			// The range check has to come before the array is read. A place emptied since the item
			// was recorded has texture 0.
			return s_imageEffect && o_image <= cOverlayImage::MaxLoadedCount && s_images[o_image].texture != 0;
		}

		// Lays the overlay's items out as vertices in runs of one texture each; the number of runs.
		uint32_t LayOut(const sOverlay& i_overlay, const cFont& i_font, cQuadWriter& io_writer)
		{
			uint32_t rangeCount = 0;
			for (uint8_t i = 0; i < i_overlay.itemCount; ++i)
			{
				const sOverlayItem& item = i_overlay.items[i];
				uint8_t image = 0;
				if (!FindTexture(item, image))
				{
					continue;
				}
				// An item joins the last run only if both use the atlas. Text, rectangle, image,
				// text makes three runs, and two images in a row make two, even if they are the
				// same image.
				if (rangeCount == 0 || image != 0 || s_ranges[rangeCount - 1].image != 0)
				{
					// Only a record filled past AddImage's limit holds more images than there are runs.
					if (rangeCount == RangeCapacity)
					{
						continue;
					}
					s_ranges[rangeCount++] = {io_writer.GetCount(), 0, image};
				}
				switch (item.kind)
				{
				case sOverlayItem::eKind::Text: AddText(io_writer, i_font, item); break;
				case sOverlayItem::eKind::Rectangle: AddRectangle(io_writer, item); break;
				case sOverlayItem::eKind::Image: AddImage(io_writer, item); break;
				}
				// Recounted after every item, so a run grows as items join it: one that starts at
				// vertex 6 and gains three glyphs ends at 24, a count of 18.
				s_ranges[rangeCount - 1].count = io_writer.GetCount() - s_ranges[rangeCount - 1].first;
			}
			return rangeCount;
		}

		// Clearing the pointer keeps a second Stop from giving the same reference back twice.
		void ReleaseEffect(cEffect*& io_effect)
		{
			if (io_effect)
			{
				io_effect->DecrementReferenceCount();
				io_effect = nullptr;
			}
		}
	}

	cOutcome StartOverlay(const sOverlayDescription& i_description)
	{
		// A repeated start begins from nothing, which also gives up every image loaded so far.
		Overlay::Stop();
		const float pixelHeight =
			i_description.pixelHeight > 0.0f ? i_description.pixelHeight : GetOverlayPixelHeight(GetSurfaceHeight());
		if (const cOutcome outcome = s_font.Load(i_description.fontPath, pixelHeight); !outcome)
		{
			return outcome;
		}
		s_largerFont.CopyScaled(s_font, OverlayLargerTextScale);
		const cEffect::sDescription effect{
			i_description.vertexShaderPath, i_description.fragmentShaderPath, OverlayStateBits};
		if (const cOutcome outcome = cEffect::Load(effect, s_effect); !outcome)
		{
			Overlay::Stop();
			return outcome;
		}
		if (i_description.imageFragmentShaderPath)
		{
			const cEffect::sDescription imageEffect{
				i_description.vertexShaderPath, i_description.imageFragmentShaderPath, OverlayStateBits};
			if (const cOutcome outcome = cEffect::Load(imageEffect, s_imageEffect); !outcome)
			{
				Overlay::Stop();
				return outcome;
			}
		}
		if (const cOutcome outcome =
				OverlayPlatform::CreateObjects(s_font, i_description.vertexShaderPath, VertexCapacity);
			!outcome)
		{
			Overlay::Stop();
			return outcome;
		}
		// Set last, so that Draw and AddImage refuse to work until everything they use exists.
		s_isStarted = true;
		return Outcomes::Success;
	}

	cOutcome StartStandardOverlay()
	{
		return StartOverlay(StandardOverlay);
	}

	void StopOverlay()
	{
		Overlay::Stop();
	}

	float GetOverlayPixelHeight(const uint32_t i_height)
	{
		// A height of 540 gives 33.75, rounded to 34; 1080 gives 67.5, rounded to 68.
		return std::round(static_cast<float>(i_height) * PixelHeightPerSurfaceHeight);
	}

	const cFont& GetOverlayFont()
	{
		return s_isTextLarger ? s_largerFont : s_font;
	}

	void SetOverlayTextLarger(const bool i_isLarger)
	{
		s_isTextLarger = i_isLarger;
	}

	bool IsOverlayTextLarger()
	{
		return s_isTextLarger;
	}

	bool MeasureOverlayText(const sOverlayItem& i_item, sOverlayBounds& o_bounds)
	{
		bool hasInk = false;
		ForEachGlyph(GetOverlayFont(), i_item,
			[&](const cFont::sGlyphQuad& i_quad)
			{
				// The first glyph sets the box, since growing it from zeros would stretch it to
				// the window's corner. Without ink o_bounds is left as it was.
				if (!hasInk)
				{
					o_bounds = {i_quad.left, i_quad.top, i_quad.right, i_quad.bottom};
					hasInk = true;
					return;
				}
				o_bounds = {std::min(o_bounds.left, i_quad.left), std::min(o_bounds.top, i_quad.top),
					std::max(o_bounds.right, i_quad.right), std::max(o_bounds.bottom, i_quad.bottom)};
			});
		return hasInk;
	}

	void SetOverlayShown(const bool i_isShown)
	{
		s_isShown = i_isShown;
	}

	bool IsOverlayShown()
	{
		return s_isShown;
	}

	void Overlay::Draw(const sOverlay& i_overlay, const uint32_t i_width, const uint32_t i_height)
	{
		if (!s_isStarted || !s_isShown || i_overlay.itemCount == 0)
		{
			return;
		}
		cQuadWriter writer(i_width, i_height);
		// The size comes from the record, not from s_isTextLarger, which the loop thread may have
		// changed since for a later frame.
		const uint32_t rangeCount = LayOut(i_overlay, i_overlay.isTextLarger ? s_largerFont : s_font, writer);
		if (writer.GetCount() == 0)
		{
			return;
		}
		OverlayPlatform::Upload(s_vertices, writer.GetCount());
		const cEffect* bound = nullptr;
		for (uint32_t i = 0; i < rangeCount; ++i)
		{
			const sRange& range = s_ranges[i];
			// Text without ink can open a run and add no vertices to it.
			if (range.count == 0)
			{
				continue;
			}
			const cEffect* const effect = range.image == 0 ? s_effect : s_imageEffect;
			// Neighbouring image runs share an effect, so it is bound only when it changes.
			if (effect != bound)
			{
				effect->Bind();
				bound = effect;
			}
			// AddImage never fills place 0, so its texture stays 0, which DrawRange takes as the
			// atlas.
			OverlayPlatform::DrawRange(range.first, range.count, s_images[range.image].texture);
		}
	}

	// Also cleans up after a start that failed halfway, so each step has to cope with something
	// that was never made.
	void Overlay::Stop()
	{
		s_isStarted = false;
		for (sImageSlot& slot : s_images)
		{
			OverlayPlatform::ReleaseImageTexture(slot.texture);
			slot = {};
		}
		// Raised after the places are emptied: a thread that reads the new count with acquire
		// order also sees them empty.
		s_imageGeneration.fetch_add(1, std::memory_order_acq_rel);
		OverlayPlatform::ReleaseObjects();
		ReleaseEffect(s_effect);
		ReleaseEffect(s_imageEffect);
		s_font.Release();
		s_largerFont.Release();
	}

	cOutcome Overlay::AddImage(
		const ImageFile::sImage& i_image, const cOverlayImage& i_owner, const char* const i_name, uint8_t& o_slot)
	{
		// Every failure below leaves the caller with place 0, no image.
		o_slot = 0;
		if (!s_isStarted)
		{
			Log::WriteError("Renderer: the overlay image %s cannot be loaded before the overlay has started", i_name);
			return Outcomes::Failure;
		}
		uint8_t free = 1;
		while (free <= cOverlayImage::MaxLoadedCount && s_images[free].owner)
		{
			++free;
		}
		if (free > cOverlayImage::MaxLoadedCount)
		{
			Log::WriteError("Renderer: the overlay image %s cannot be loaded: %u images are loaded already, the most "
							"the overlay holds",
				i_name, unsigned{cOverlayImage::MaxLoadedCount});
			return Outcomes::Failure;
		}
		if (const cOutcome outcome = OverlayPlatform::CreateImageTexture(i_image, i_name, s_images[free].texture);
			!outcome)
		{
			return outcome;
		}
		// The place is taken only once its texture exists, so a failed creation leaves it free.
		s_images[free].owner = &i_owner;
		o_slot = free;
		return Outcomes::Success;
	}

	uint32_t Overlay::GetImageGeneration()
	{
		return s_imageGeneration.load(std::memory_order_acquire);
	}

	void Overlay::RemoveImage(const uint8_t i_slot, const cOverlayImage& i_owner)
	{
		// After a Stop the place may have gone to another image, whose texture a late removal must
		// not release.
		if (i_slot == 0 || i_slot > cOverlayImage::MaxLoadedCount || s_images[i_slot].owner != &i_owner)
		{
			return;
		}
		OverlayPlatform::ReleaseImageTexture(s_images[i_slot].texture);
		s_images[i_slot] = {};
	}
}
