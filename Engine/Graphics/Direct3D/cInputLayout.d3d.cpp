/*
 * Turns the engine's table of mesh vertex elements into a Direct3D input layout and keeps it as an
 * integer handle in m_layout. CreatePlatformLayout describes each element, then has the device
 * match the whole set with the bytecode in i_layoutShader; ReleasePlatformLayout gives the object
 * up.
 */
#include "../cInputLayout.h"

#include "Device.d3d.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <iterator>

namespace brenvik
{
	namespace
	{
		constexpr UINT ElementCount = static_cast<UINT>(std::size(MeshVertexElements));

		D3D11_INPUT_ELEMENT_DESC Describe(const sVertexElement& i_element)
		{
			D3D11_INPUT_ELEMENT_DESC description{};
			description.SemanticName = i_element.semantic;
			description.SemanticIndex = 0;
			// Two formats are possible here: four bytes that the shader reads as 0 to 1 (255
			// becomes 1.0), or three 32-bit floats. An element of another shape needs a case of
			// its own.
			description.Format = i_element.isNormalizedByte ? DXGI_FORMAT_R8G8B8A8_UNORM : DXGI_FORMAT_R32G32B32_FLOAT;
			description.InputSlot = 0;
			description.AlignedByteOffset = i_element.byteOffset;
			description.InputSlotClass = D3D11_INPUT_PER_VERTEX_DATA;
			description.InstanceDataStepRate = 0;
			return description;
		}
	}

	// Direct3D itself checks the layout against the shader's input signature.
	cOutcome cInputLayout::CreatePlatformLayout(const sFileContents& i_layoutShader)
	{
		D3D11_INPUT_ELEMENT_DESC elements[ElementCount];
		for (UINT i = 0; i < ElementCount; ++i)
		{
			elements[i] = Describe(MeshVertexElements[i]);
		}
		ID3D11InputLayout* layout = nullptr;
		const HRESULT result = Direct3D::GetDevice()->CreateInputLayout(
			elements, ElementCount, i_layoutShader.data, i_layoutShader.size, &layout);
		if (FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to create the mesh vertex input layout (HRESULT %#010x)", Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		// Reached on success only, so a failed creation leaves m_layout as it was.
		m_layout = Direct3D::ToHandle(layout);
		return Outcomes::Success;
	}

	void cInputLayout::ReleasePlatformLayout()
	{
		Direct3D::ReleaseHandle<ID3D11InputLayout>(m_layout);
	}
}
