#include "../cUniformBlock.h"

#include "Device.d3d.h"

#include <Platform/Log.h>

#include <cstring>

namespace brenvik::Renderer
{
	namespace
	{
		ID3D11Buffer* GetBuffer(const uintptr_t i_buffer)
		{
			return Direct3D::FromHandle<ID3D11Buffer>(i_buffer);
		}
	}

	cOutcome cUniformBlock::CreateBuffer(const size_t i_byteWidth)
	{
		D3D11_BUFFER_DESC description{};
		description.ByteWidth = static_cast<UINT>(i_byteWidth);
		description.Usage = D3D11_USAGE_DYNAMIC;
		description.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
		description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
		description.MiscFlags = 0;
		description.StructureByteStride = 0;
		ID3D11Buffer* buffer = nullptr;
		if (const HRESULT result = Direct3D::GetDevice()->CreateBuffer(&description, nullptr, &buffer); FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to create a constant buffer with HRESULT %#010x", Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		m_buffer = Direct3D::ToHandle(buffer);
		return Outcomes::Success;
	}

	// The register is the kind's value; the frame block is read by both stages, the draw block by
	// the vertex stage only.
	void cUniformBlock::Bind() const
	{
		ID3D11Buffer* const buffer = GetBuffer(m_buffer);
		const UINT slot = static_cast<UINT>(m_kind);
		ID3D11DeviceContext* const context = Direct3D::GetContext();
		context->VSSetConstantBuffers(slot, 1, &buffer);
		if (m_kind == eBlockKind::PerFrame)
		{
			context->PSSetConstantBuffers(slot, 1, &buffer);
		}
	}

	void cUniformBlock::Upload(const void* const i_source)
	{
		ID3D11Buffer* const buffer = GetBuffer(m_buffer);
		ID3D11DeviceContext* const context = Direct3D::GetContext();
		// Discarding gives a fresh buffer instead of waiting for draws that still read the old one.
		D3D11_MAPPED_SUBRESOURCE mapped{};
		if (FAILED(context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
		{
			Log::WriteError("Direct3D failed to map a constant buffer");
			return;
		}
		std::memcpy(mapped.pData, i_source, m_size);
		context->Unmap(buffer, 0);
	}

	void cUniformBlock::Release()
	{
		Direct3D::ReleaseHandle<ID3D11Buffer>(m_buffer);
	}
}
