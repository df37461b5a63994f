// cPipelineState: the fixed-function render states of an effect (blending, depth, culling),
// chosen by five bits and applied whenever the effect is bound.
//
// Create records the exact settings the bits stand for; the platform half applies them. It does
// not cache what is already applied: every Bind sets everything. Main thread only.
#pragma once

#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	namespace StateBits
	{
		// Blend with the source alpha; clear: overwrite.
		inline constexpr uint8_t Blending = 1 << 0;
		// Depth test, passing if nearer; clear: no depth test (and so no depth writes either).
		inline constexpr uint8_t DepthTest = 1 << 1;
		// Write depth; clear: leave it.
		inline constexpr uint8_t DepthWrite = 1 << 2;
		// Draw both sides; clear: cull back faces (fronts are wound clockwise on screen).
		inline constexpr uint8_t NoCulling = 1 << 3;
		// With DepthTest: pass if farther, so a draw shows only where nearer geometry hides it; alone it
		// means nothing.
		inline constexpr uint8_t DepthBehind = 1 << 4;
		// Bits 5 to 7 mean nothing.
	}

	class cPipelineState
	{
	public:
		enum class eBlendFactor : uint8_t
		{
			Zero,
			One,
			SourceAlpha,
			InverseSourceAlpha,
		};

		enum class eComparison : uint8_t
		{
			Less,
			Greater,
			Always,
		};

		enum class eCullMode : uint8_t
		{
			None,
			Back,
		};

		// Both operations add, and all four channels are written.
		struct sBlendSettings
		{
			bool isEnabled = false;
			eBlendFactor sourceColor = eBlendFactor::One;
			eBlendFactor destinationColor = eBlendFactor::Zero;
			eBlendFactor sourceAlpha = eBlendFactor::One;
			eBlendFactor destinationAlpha = eBlendFactor::Zero;
		};

		// The stencil is always off.
		struct sDepthSettings
		{
			bool isTestEnabled = false;
			eComparison comparison = eComparison::Always;
			bool isWriteEnabled = false;
		};

		// Solid fill, depth clipping on, no bias, no scissor.
		struct sRasterizerSettings
		{
			eCullMode cullMode = eCullMode::Back;
			bool isFrontClockwise = true;
		};

		// Stores the bits, then the settings they stand for.
		cOutcome Create(uint8_t i_bits);
		// Applies all three groups of settings to the next draws.
		void Bind() const;

		// 255 until Create.
		uint8_t GetBits() const { return m_bits; }
		const sBlendSettings& GetBlend() const { return m_blend; }
		const sDepthSettings& GetDepth() const { return m_depth; }
		const sRasterizerSettings& GetRasterizer() const { return m_rasterizer; }

	private:
		sBlendSettings m_blend;
		sDepthSettings m_depth;
		sRasterizerSettings m_rasterizer;
		uint8_t m_bits = 255;
	};
}
