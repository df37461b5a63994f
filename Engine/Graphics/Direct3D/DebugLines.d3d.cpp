/*
 * Keeps one dynamic Direct3D vertex buffer of fixed capacity and refills it from its start for
 * each draw of line segments. Shaders and render states are not set here, so the lines' effect
 * must be bound before Draw.
 */
#include "../DebugLinesPlatform.h"

#include "Device.d3d.h"

#include <Platform/Log.h>

#include <cstring>

namespace brenvik::Renderer
{
	namespace
	{
		ID3D11Buffer* s_vertexBuffer = nullptr;
	}

	cOutcome DebugLinesPlatform::CreateObjects(const cInputLayout&, const uint32_t i_vertexCapacity)
	{
		D3D11_BUFFER_DESC description{};
		description.ByteWidth = static_cast<UINT>(sizeof(sMeshVertex) * i_vertexCapacity);
		description.Usage = D3D11_USAGE_DYNAMIC;
		description.BindFlags = D3D11_BIND_VERTEX_BUFFER;
		description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
		if (const HRESULT result = Direct3D::GetDevice()->CreateBuffer(&description, nullptr, &s_vertexBuffer);
			FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to create the debug lines' vertex buffer (HRESULT %#010x)", Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void DebugLinesPlatform::Draw(
		const cInputLayout& i_format, const sMeshVertex* const i_vertices, const uint32_t i_vertexCount)
	{
		ID3D11DeviceContext* const context = Direct3D::GetContext();
		D3D11_MAPPED_SUBRESOURCE mapped{};
		// Discard hands out fresh memory while the GPU may still read the previous contents, so
		// the write neither waits nor disturbs an earlier draw. Nothing old survives, so each draw
		// copies in all the vertices it uses.
		if (const HRESULT result = context->Map(s_vertexBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped); FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to map the debug lines' vertex buffer (HRESULT %#010x)", Direct3D::ToCode(result));
			return;
		}
		std::memcpy(mapped.pData, i_vertices, sizeof(sMeshVertex) * i_vertexCount);
		context->Unmap(s_vertexBuffer, 0);
		constexpr UINT Stride = sizeof(sMeshVertex);
		constexpr UINT Offset = 0;
		context->IASetInputLayout(Direct3D::FromHandle<ID3D11InputLayout>(i_format.GetPlatformLayout()));
		context->IASetVertexBuffers(0, 1, &s_vertexBuffer, &Stride, &Offset);
		// Each pair of vertices is a separate segment: 6 vertices draw 3 lines.
		context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
		context->Draw(i_vertexCount, 0);
	}

	void DebugLinesPlatform::ReleaseObjects()
	{
		Direct3D::Release(s_vertexBuffer);
	}
}
