#include "Overlay.h"

#include "cEffect.h"
#include "cFont.h"
#include "cPipelineState.h"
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
		constexpr uint32_t VertexCapacity =
			(MaxOverlayTextCount * MaxOverlayTextLength + MaxOverlayRectangleCount) * VerticesPerQuad;
		// 540 pixels give digits 21 pixels tall.
		constexpr float PixelHeightPerSurfaceHeight = 1.0f / 16.0f;

		cFont s_font;
		// s_font's layout at the larger text size, drawn from s_font's atlas.
		cFont s_largerFont;
		std::atomic<bool> s_isTextLarger = false;
		cEffect* s_effect = nullptr;
		bool s_isStarted = false;
		std::atomic<bool> s_isShown = true;
		// Static: a frame never allocates.
		sOverlayVertex s_vertices[VertexCapacity];

		class cQuadWriter
		{
		public:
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
				const float top = 1.0f - i_quad.top * m_yScale;
				const float bottom = 1.0f - i_quad.bottom * m_yScale;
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
			if (!(i_item.scale > 0.0f))
			{
				return;
			}
			float penX = i_item.left / i_item.scale;
			const float lineTop = i_item.top / i_item.scale;
			cFont::sGlyphQuad quad;
			for (uint8_t i = 0; i < i_item.length; ++i)
			{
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
			const float u = s_font.GetSolidU();
			const float v = s_font.GetSolidV();
			io_writer.Add({i_item.left, i_item.top, i_item.left + i_item.width, i_item.top + i_item.height, u, v, u, v},
				i_item.color);
		}
	}

	cOutcome StartOverlay(const sOverlayDescription& i_description)
	{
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
		if (const cOutcome outcome =
				OverlayPlatform::CreateObjects(s_font, i_description.vertexShaderPath, VertexCapacity);
			!outcome)
		{
			Overlay::Stop();
			return outcome;
		}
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
		const cFont& font = i_overlay.isTextLarger ? s_largerFont : s_font;
		for (uint8_t i = 0; i < i_overlay.itemCount; ++i)
		{
			const sOverlayItem& item = i_overlay.items[i];
			if (item.kind == sOverlayItem::eKind::Text)
			{
				AddText(writer, font, item);
			}
			else
			{
				AddRectangle(writer, item);
			}
		}
		if (writer.GetCount() == 0)
		{
			return;
		}
		s_effect->Bind();
		OverlayPlatform::Draw(s_vertices, writer.GetCount());
	}

	void Overlay::Stop()
	{
		s_isStarted = false;
		OverlayPlatform::ReleaseObjects();
		if (s_effect)
		{
			s_effect->DecrementReferenceCount();
			s_effect = nullptr;
		}
		s_font.Release();
		s_largerFont.Release();
	}
}
