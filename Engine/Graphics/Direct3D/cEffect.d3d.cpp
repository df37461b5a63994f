/*
 * Turns an effect's render state bits into Direct3D blend, depth and rasterizer objects, and binds
 * them together with the effect's two shaders. CreatePlatformProgram allocates a record for the
 * three objects and stores its address in m_program; cPipelineState decodes the bits, and the
 * Describe functions translate its settings into Direct3D descriptions. Bind reads the record
 * back, so it may run only after a successful load and before ReleasePlatformProgram, which frees
 * it.
 */
#include "../cEffect.h"

#include "../cShader.h"
#include "Device.d3d.h"

#include <Platform/Log.h>

#include <new>

// Direct3D keeps an effect's render states as three state objects made once. The effect's
// platform program is the record that holds them; the settings come from cPipelineState, so
// both halves read the bits the same way.
namespace brenvik
{
	namespace
	{
		// The pointers start as null, so a record that was only partly filled can be released the
		// same way as a full one.
		struct sStateObjects
		{
			ID3D11BlendState* blend = nullptr;
			ID3D11DepthStencilState* depthStencil = nullptr;
			ID3D11RasterizerState* rasterizer = nullptr;
		};

		D3D11_BLEND ToD3d(const cPipelineState::eBlendFactor i_factor)
		{
			switch (i_factor)
			{
			case cPipelineState::eBlendFactor::Zero: return D3D11_BLEND_ZERO;
			case cPipelineState::eBlendFactor::One: return D3D11_BLEND_ONE;
			case cPipelineState::eBlendFactor::SourceAlpha: return D3D11_BLEND_SRC_ALPHA;
			case cPipelineState::eBlendFactor::InverseSourceAlpha: return D3D11_BLEND_INV_SRC_ALPHA;
			}
			// Reached only by a value outside the enumeration; One keeps the description valid.
			return D3D11_BLEND_ONE;
		}

		D3D11_COMPARISON_FUNC ToD3d(const cPipelineState::eComparison i_comparison)
		{
			switch (i_comparison)
			{
			case cPipelineState::eComparison::Less: return D3D11_COMPARISON_LESS;
			case cPipelineState::eComparison::Greater: return D3D11_COMPARISON_GREATER;
			case cPipelineState::eComparison::Always: return D3D11_COMPARISON_ALWAYS;
			}
			return D3D11_COMPARISON_ALWAYS;
		}

		// Render targets 1 to 7 stay all zero.
		D3D11_BLEND_DESC DescribeBlend(const cPipelineState::sBlendSettings& i_blend)
		{
			D3D11_BLEND_DESC description{};
			description.AlphaToCoverageEnable = FALSE;
			// With independent blending off, target 0's settings apply to all render targets, so
			// the zeroed others are not read.
			description.IndependentBlendEnable = FALSE;
			D3D11_RENDER_TARGET_BLEND_DESC& target = description.RenderTarget[0];
			target.BlendEnable = i_blend.isEnabled ? TRUE : FALSE;
			// The result is source times its factor plus destination times its factor. With
			// SourceAlpha and InverseSourceAlpha, a source of 0.8 at alpha 0.25 over 0.4 gives 0.2
			// + 0.3 = 0.5.
			target.SrcBlend = ToD3d(i_blend.sourceColor);
			target.DestBlend = ToD3d(i_blend.destinationColor);
			target.BlendOp = D3D11_BLEND_OP_ADD;
			target.SrcBlendAlpha = ToD3d(i_blend.sourceAlpha);
			target.DestBlendAlpha = ToD3d(i_blend.destinationAlpha);
			target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
			target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
			return description;
		}

		D3D11_DEPTH_STENCIL_DESC DescribeDepth(const cPipelineState::sDepthSettings& i_depth)
		{
			D3D11_DEPTH_STENCIL_DESC description{};
			// Direct3D writes no depth while the test is off, whatever the write mask says.
			// Writing without rejecting anything needs the test on with the Always comparison.
			description.DepthEnable = i_depth.isTestEnabled ? TRUE : FALSE;
			description.DepthWriteMask =
				i_depth.isWriteEnabled ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
			description.DepthFunc = ToD3d(i_depth.comparison);
			description.StencilEnable = FALSE;
			description.StencilReadMask = 0xFF;
			description.StencilWriteMask = 0xFF;
			// A zeroed description holds no valid stencil operation, as their values start at 1,
			// so both faces get ones that change nothing.
			const D3D11_DEPTH_STENCILOP_DESC keep = {
				D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
			description.FrontFace = keep;
			description.BackFace = keep;
			return description;
		}

		D3D11_RASTERIZER_DESC DescribeRasterizer(const cPipelineState::sRasterizerSettings& i_rasterizer)
		{
			D3D11_RASTERIZER_DESC description{};
			description.FillMode = D3D11_FILL_SOLID;
			// Any cull mode other than None culls back faces.
			description.CullMode =
				i_rasterizer.cullMode == cPipelineState::eCullMode::None ? D3D11_CULL_NONE : D3D11_CULL_BACK;
			// Direct3D asks the opposite question, so the flag is inverted: a clockwise front
			// gives FALSE.
			description.FrontCounterClockwise = i_rasterizer.isFrontClockwise ? FALSE : TRUE;
			description.DepthBias = 0;
			description.DepthBiasClamp = 0.0f;
			description.SlopeScaledDepthBias = 0.0f;
			// A zeroed description would turn this off, and geometry beyond the near and far
			// planes would no longer be clipped.
			description.DepthClipEnable = TRUE;
			description.ScissorEnable = FALSE;
			description.MultisampleEnable = FALSE;
			description.AntialiasedLineEnable = FALSE;
			return description;
		}

		// In order, stopping at the first failure; what was made stays for the effect to release.
		cOutcome CreateStateObjects(const uint8_t i_bits, sStateObjects& io_states)
		{
			cPipelineState settings;
			settings.Create(i_bits);
			const unsigned bits = i_bits;
			ID3D11Device* const device = Direct3D::GetDevice();
			const D3D11_BLEND_DESC blend = DescribeBlend(settings.GetBlend());
			if (const HRESULT result = device->CreateBlendState(&blend, &io_states.blend); FAILED(result))
			{
				Log::WriteError("Direct3D failed to create a blend render state object from %u with HRESULT %#010x",
					bits, Direct3D::ToCode(result));
				return Outcomes::Failure;
			}
			const D3D11_DEPTH_STENCIL_DESC depth = DescribeDepth(settings.GetDepth());
			if (const HRESULT result = device->CreateDepthStencilState(&depth, &io_states.depthStencil); FAILED(result))
			{
				Log::WriteError(
					"Direct3D failed to create a depth/stencil render state object from %u with HRESULT %#010x", bits,
					Direct3D::ToCode(result));
				return Outcomes::Failure;
			}
			const D3D11_RASTERIZER_DESC rasterizer = DescribeRasterizer(settings.GetRasterizer());
			if (const HRESULT result = device->CreateRasterizerState(&rasterizer, &io_states.rasterizer);
				FAILED(result))
			{
				Log::WriteError(
					"Direct3D failed to create a rasterizer render state object from %u with HRESULT %#010x", bits,
					Direct3D::ToCode(result));
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}
	}

	cOutcome cEffect::CreatePlatformProgram(const sDescription& i_description)
	{
		auto* const states = new (std::nothrow) sStateObjects();
		if (states == nullptr)
		{
			Log::WriteError("Failed to allocate memory for an effect");
			return Outcomes::OutOfMemory;
		}
		// Stored before the state objects are made, so that after a failure halfway
		// ReleasePlatformProgram can still reach the record and whatever it holds.
		m_program = reinterpret_cast<uintptr_t>(states);
		return CreateStateObjects(i_description.renderStateBits, *states);
	}

	// Releases the state objects before deleting the record that points to them. Zeroing m_program
	// makes a second call return early, as does a call on an effect whose record was never
	// allocated.
	void cEffect::ReleasePlatformProgram()
	{
		auto* const states = reinterpret_cast<sStateObjects*>(m_program);
		if (states == nullptr)
		{
			return;
		}
		Direct3D::Release(states->blend);
		Direct3D::Release(states->depthStencil);
		Direct3D::Release(states->rasterizer);
		delete states;
		m_program = 0;
	}

	// Six calls, nothing skipped that is already bound.
	void cEffect::Bind() const
	{
		ID3D11DeviceContext* const context = Direct3D::GetContext();
		context->VSSetShader(Direct3D::FromHandle<ID3D11VertexShader>(m_vertexShader->GetPlatformShader()), nullptr, 0);
		context->PSSetShader(
			Direct3D::FromHandle<ID3D11PixelShader>(m_fragmentShader->GetPlatformShader()), nullptr, 0);
		const auto* const states = reinterpret_cast<const sStateObjects*>(m_program);
		// A null blend factor stands for 1 in all four channels, and the full mask lets every
		// sample be written.
		context->OMSetBlendState(states->blend, nullptr, 0xFFFFFFFF);
		// The stencil reference of 0 has no effect, since DescribeDepth leaves the stencil test
		// off.
		context->OMSetDepthStencilState(states->depthStencil, 0);
		context->RSSetState(states->rasterizer);
	}
}
