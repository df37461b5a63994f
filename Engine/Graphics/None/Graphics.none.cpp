// The graphics half that creates nothing, chosen by CMake (BRENVIK_GRAPHICS=None) for the fuzz
// build: every common check of the loaders runs as in a real build, and whatever would reach
// the GPU succeeds with no object behind it. Nothing is drawn, read back or presented.
#include "../cEffect.h"
#include "../cInputLayout.h"
#include "../cMesh.h"
#include "../cPipelineState.h"
#include "../cShader.h"
#include "../cUniformBlock.h"
#include "../DebugLinesPlatform.h"
#include "../OverlayPlatform.h"
#include "../Renderer.h"
#include "../RendererPlatform.h"

#include <cstring>

namespace brenvik::Renderer
{
	cOutcome PrepareWindowAttributes()
	{
		return Outcomes::Success;
	}

	cOutcome Platform::CreateDevice(tWindowHandle, bool)
	{
		return Outcomes::Success;
	}

	cOutcome Platform::CreateViews(uint32_t, uint32_t)
	{
		return Outcomes::Success;
	}

	cOutcome Platform::ResizeViews(uint32_t, uint32_t)
	{
		return Outcomes::Success;
	}

	void Platform::SetViewport(const sPictureArea&)
	{
	}

	void Platform::ClearTargets(const sColor&)
	{
	}

	// A frame that was never drawn reads back as black.
	void Platform::ReadBackFrame(uint8_t* const o_pixels, const uint32_t i_width, const uint32_t i_height)
	{
		std::memset(o_pixels, 0, static_cast<size_t>(i_width) * i_height * 4);
	}

	void Platform::Present()
	{
	}

	cOutcome Platform::SetVerticalSync(bool)
	{
		return Outcomes::Success;
	}

	void Platform::ReleaseAbandonedObjects()
	{
	}

	void Platform::ReleaseDevice()
	{
	}

	cOutcome cUniformBlock::CreateBuffer(size_t)
	{
		return Outcomes::Success;
	}

	void cUniformBlock::Bind() const
	{
	}

	void cUniformBlock::Upload(const void*)
	{
	}

	void cUniformBlock::Release()
	{
	}
}

namespace brenvik
{
	cOutcome cShader::CreatePlatformShader(const char*, const sFileContents&)
	{
		return Outcomes::Success;
	}

	void cShader::ReleasePlatformShader()
	{
	}

	cOutcome cEffect::CreatePlatformProgram(const sDescription&)
	{
		return Outcomes::Success;
	}

	void cEffect::ReleasePlatformProgram()
	{
	}

	void cEffect::Bind() const
	{
	}

	void cPipelineState::Bind() const
	{
	}

	cOutcome cInputLayout::CreatePlatformLayout(const sFileContents&)
	{
		return Outcomes::Success;
	}

	void cInputLayout::ReleasePlatformLayout()
	{
	}

	cOutcome cMesh::CreateVertexBuffer(const uint8_t*)
	{
		return Outcomes::Success;
	}

	cOutcome cMesh::CreateIndexBuffer(const uint8_t*)
	{
		return Outcomes::Success;
	}

	void cMesh::ReleaseBuffers()
	{
	}

	void cMesh::Draw() const
	{
	}
}

namespace brenvik::Renderer
{
	cOutcome OverlayPlatform::CreateObjects(const cFont&, const char*, uint32_t)
	{
		return Outcomes::Success;
	}

	void OverlayPlatform::Upload(const sOverlayVertex*, uint32_t)
	{
	}

	void OverlayPlatform::DrawRange(uint32_t, uint32_t, uintptr_t)
	{
	}

	// A texture of no object that still counts as one.
	cOutcome OverlayPlatform::CreateImageTexture(const ImageFile::sImage&, const char*, uintptr_t& o_texture)
	{
		o_texture = 1;
		return Outcomes::Success;
	}

	void OverlayPlatform::ReleaseImageTexture(uintptr_t)
	{
	}

	void OverlayPlatform::ReleaseObjects()
	{
	}
}

namespace brenvik::Renderer
{
	cOutcome DebugLinesPlatform::CreateObjects(const cInputLayout&, uint32_t)
	{
		return Outcomes::Success;
	}

	void DebugLinesPlatform::Draw(const cInputLayout&, const sMeshVertex*, uint32_t)
	{
	}

	void DebugLinesPlatform::ReleaseObjects()
	{
	}
}
