/*
 * Makes a vertex or pixel shader object from a file's bytes and keeps it as an integer handle in
 * m_shader. The stage that picks the creation call also picks the interface type on release, so
 * m_stage must not change between the two.
 */
#include "../cShader.h"

#include "Device.d3d.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

namespace brenvik
{
	namespace
	{
		HRESULT CreateStage(const cShader::eStage i_stage, const sFileContents& i_file, uintptr_t& o_shader)
		{
			ID3D11Device* const device = Direct3D::GetDevice();
			if (i_stage == cShader::eStage::Vertex)
			{
				ID3D11VertexShader* shader = nullptr;
				const HRESULT result = device->CreateVertexShader(i_file.data, i_file.size, nullptr, &shader);
				o_shader = Direct3D::ToHandle(shader);
				return result;
			}
			// Whatever isn't Vertex is made as a pixel shader, and ReleasePlatformShader splits
			// the stages the same way; a new stage needs a case in both.
			ID3D11PixelShader* shader = nullptr;
			const HRESULT result = device->CreatePixelShader(i_file.data, i_file.size, nullptr, &shader);
			o_shader = Direct3D::ToHandle(shader);
			return result;
		}
	}

	// The bytes are compiled bytecode, handed to Direct3D unread.
	cOutcome cShader::CreatePlatformShader(const char* const i_path, const sFileContents& i_file)
	{
		if (const HRESULT result = CreateStage(m_stage, i_file, m_shader); FAILED(result))
		{
			Log::WriteError(
				"Direct3d failed to create the shader %s with HRESULT %#010x", i_path, Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void cShader::ReleasePlatformShader()
	{
		if (m_stage == eStage::Vertex)
		{
			Direct3D::ReleaseHandle<ID3D11VertexShader>(m_shader);
		}
		else
		{
			Direct3D::ReleaseHandle<ID3D11PixelShader>(m_shader);
		}
	}
}
