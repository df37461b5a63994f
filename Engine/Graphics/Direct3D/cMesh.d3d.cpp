/*
 * Creates, draws and releases the Direct3D vertex and index buffers of a mesh. Both creators go
 * through one helper, which fills the buffer as it is made and hands it back as an integer handle;
 * Draw turns the handles into pointers again and binds them with the layout of m_vertexFormat.
 * m_vertexCount and m_indexCount must be set before the buffers are made, since the byte widths
 * come from them. Draw binds no shaders, so the caller must have done that.
 */
#include "../cMesh.h"

#include "Device.d3d.h"

#include <Platform/Log.h>

namespace brenvik
{
	namespace
	{
		// Immutable, made straight from the file's bytes.
		HRESULT CreateBuffer(
			const UINT i_bindFlag, const UINT i_byteWidth, const uint8_t* const i_data, uintptr_t& o_buffer)
		{
			D3D11_BUFFER_DESC description{};
			description.ByteWidth = i_byteWidth;
			description.Usage = D3D11_USAGE_IMMUTABLE;
			description.BindFlags = i_bindFlag;
			description.CPUAccessFlags = 0;
			description.MiscFlags = 0;
			description.StructureByteStride = 0;
			// An immutable buffer can't be written later, so its contents must be given at
			// creation. Direct3D copies them during the call.
			D3D11_SUBRESOURCE_DATA data{};
			data.pSysMem = i_data;
			data.SysMemPitch = 0;
			data.SysMemSlicePitch = 0;
			ID3D11Buffer* buffer = nullptr;
			const HRESULT result = Direct3D::GetDevice()->CreateBuffer(&description, &data, &buffer);
			o_buffer = Direct3D::ToHandle(buffer);
			return result;
		}
	}

	cOutcome cMesh::CreateVertexBuffer(const uint8_t* const i_vertices)
	{
		const UINT byteWidth = static_cast<UINT>(sizeof(sMeshVertex) * m_vertexCount);
		if (const HRESULT result = CreateBuffer(D3D11_BIND_VERTEX_BUFFER, byteWidth, i_vertices, m_vertexBuffer);
			FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to create a 3D object vertex buffer (HRESULT %#010x)", Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome cMesh::CreateIndexBuffer(const uint8_t* const i_indices)
	{
		// Must agree with the 16-bit index format that Draw names: 36 indices take 72 bytes.
		const UINT byteWidth = static_cast<UINT>(sizeof(uint16_t) * m_indexCount);
		if (const HRESULT result = CreateBuffer(D3D11_BIND_INDEX_BUFFER, byteWidth, i_indices, m_indexBuffer);
			FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to create a 3D object index buffer (HRESULT %#010x)", Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void cMesh::ReleaseBuffers()
	{
		Direct3D::ReleaseHandle<ID3D11Buffer>(m_vertexBuffer);
		Direct3D::ReleaseHandle<ID3D11Buffer>(m_indexBuffer);
	}

	void cMesh::Draw() const
	{
		ID3D11DeviceContext* const context = Direct3D::GetContext();
		ID3D11Buffer* const vertexBuffer = Direct3D::FromHandle<ID3D11Buffer>(m_vertexBuffer);
		constexpr UINT Stride = sizeof(sMeshVertex);
		constexpr UINT Offset = 0;
		context->IASetVertexBuffers(0, 1, &vertexBuffer, &Stride, &Offset);
		context->IASetIndexBuffer(Direct3D::FromHandle<ID3D11Buffer>(m_indexBuffer), DXGI_FORMAT_R16_UINT, 0);
		context->IASetInputLayout(Direct3D::FromHandle<ID3D11InputLayout>(m_vertexFormat->GetPlatformLayout()));
		context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
		// Counts indices, not triangles: as a triangle list, 36 indices draw 12 triangles.
		context->DrawIndexed(m_indexCount, 0, 0);
	}
}
