/*
 * Makes and draws the Direct3D side of the overlay: a glyph atlas, two samplers, an input layout
 * and one dynamic vertex buffer, all kept in file-wide pointers. CreateObjects makes them once,
 * Upload then fills the buffer, and DrawRange draws parts of what was uploaded, with either the
 * atlas or an image. Image textures live apart from these objects: the caller holds each as a
 * handle and gives it back through ReleaseImageTexture.
 */
#include "../cFont.h"
#include "../ImageFile.h"
#include "../OverlayPlatform.h"
#include "Device.d3d.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace brenvik::Renderer
{
	namespace
	{
		ID3D11Texture2D* s_atlasTexture = nullptr;
		ID3D11ShaderResourceView* s_atlasView = nullptr;
		ID3D11SamplerState* s_sampler = nullptr;
		ID3D11SamplerState* s_imageSampler = nullptr;
		ID3D11InputLayout* s_inputLayout = nullptr;
		ID3D11Buffer* s_vertexBuffer = nullptr;

		// Turns a Direct3D result into an outcome and logs a failure with the name of the part, so
		// a creation step can end in one call.
		cOutcome Check(const HRESULT i_result, const char* const i_what)
		{
			if (FAILED(i_result))
			{
				Log::WriteError(
					"Direct3D failed to create the overlay's %s (HRESULT %#010x)", i_what, Direct3D::ToCode(i_result));
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}

		// An immutable texture of one mip level that shaders sample.
		HRESULT CreateTexture(const uint32_t i_width, const uint32_t i_height, const DXGI_FORMAT i_format,
			const void* const i_pixels, const uint32_t i_rowBytes, ID3D11Texture2D*& o_texture)
		{
			D3D11_TEXTURE2D_DESC description{};
			description.Width = i_width;
			description.Height = i_height;
			description.MipLevels = 1;
			description.ArraySize = 1;
			description.Format = i_format;
			description.SampleDesc = {1, 0};
			description.Usage = D3D11_USAGE_IMMUTABLE;
			description.BindFlags = D3D11_BIND_SHADER_RESOURCE;
			// An immutable texture cannot be written later, so its pixels must be given at
			// creation. The second value is the distance in bytes from one row to the next; the
			// last matters only for 3D textures.
			const D3D11_SUBRESOURCE_DATA pixels{i_pixels, i_rowBytes, 0};
			return Direct3D::GetDevice()->CreateTexture2D(&description, &pixels, &o_texture);
		}

		cOutcome CreateAtlas(const cFont& i_font)
		{
			// The atlas has one byte per texel, so its width is also its row size: a 512 texel
			// wide atlas has rows of 512 bytes. Shaders see that byte as 0 to 1 in the red
			// channel.
			if (const cOutcome outcome =
					Check(CreateTexture(i_font.GetAtlasWidth(), i_font.GetAtlasHeight(), DXGI_FORMAT_R8_UNORM,
							  i_font.GetAtlas(), i_font.GetAtlasWidth(), s_atlasTexture),
						"glyph atlas texture");
				!outcome)
			{
				return outcome;
			}
			return Check(Direct3D::GetDevice()->CreateShaderResourceView(s_atlasTexture, nullptr, &s_atlasView),
				"glyph atlas view");
		}

		// Glyphs sit on whole pixels, so each texel lands on one pixel; images are drawn at any size, so sampled
		// between texels.
		cOutcome CreateSampler(const D3D11_FILTER i_filter, ID3D11SamplerState*& o_sampler)
		{
			D3D11_SAMPLER_DESC description{};
			description.Filter = i_filter;
			// Clamping keeps linear filtering at one edge of an image from blending in texels of
			// the opposite edge.
			description.AddressU = D3D11_TEXTURE_ADDRESS_CLAMP;
			description.AddressV = D3D11_TEXTURE_ADDRESS_CLAMP;
			description.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
			description.ComparisonFunc = D3D11_COMPARISON_NEVER;
			description.MaxLOD = D3D11_FLOAT32_MAX;
			return Check(Direct3D::GetDevice()->CreateSamplerState(&description, &o_sampler), "sampler state");
		}

		// Direct3D checks the layout against the vertex shader's input signature.
		cOutcome CreateInputLayout(const char* const i_vertexShaderPath)
		{
			sFileContents shader;
			std::string problem;
			if (const cOutcome outcome = Os::ReadWholeFile(i_vertexShaderPath, shader, &problem); !outcome)
			{
				Log::WriteError("Failed to load the shader file %s: %s", i_vertexShaderPath, problem.c_str());
				return outcome;
			}
			// The formats must agree with the fields of sOverlayVertex: two floats from x, two
			// floats from u, and four consecutive bytes from r, which the shader receives as 0 to
			// 1 (a byte of 255 arrives as 1.0).
			const D3D11_INPUT_ELEMENT_DESC elements[] = {
				{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(sOverlayVertex, x), D3D11_INPUT_PER_VERTEX_DATA,
					0},
				{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(sOverlayVertex, u), D3D11_INPUT_PER_VERTEX_DATA,
					0},
				{"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, offsetof(sOverlayVertex, r), D3D11_INPUT_PER_VERTEX_DATA,
					0},
			};
			const HRESULT result = Direct3D::GetDevice()->CreateInputLayout(
				elements, 3, shader.data, static_cast<SIZE_T>(shader.size), &s_inputLayout);
			// Direct3D needs the shader's bytes only during the call above, so they are freed
			// before the result is checked, on success and failure alike.
			shader.Free();
			return Check(result, "vertex input layout");
		}

		cOutcome CreateVertexBuffer(const uint32_t i_vertexCapacity)
		{
			D3D11_BUFFER_DESC description{};
			description.ByteWidth = static_cast<UINT>(sizeof(sOverlayVertex) * i_vertexCapacity);
			description.Usage = D3D11_USAGE_DYNAMIC;
			description.BindFlags = D3D11_BIND_VERTEX_BUFFER;
			description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
			return Check(Direct3D::GetDevice()->CreateBuffer(&description, nullptr, &s_vertexBuffer), "vertex buffer");
		}
	}

	// Stops at the first failure and leaves what was already made in the file-wide pointers, where
	// ReleaseObjects finds it.
	cOutcome OverlayPlatform::CreateObjects(
		const cFont& i_font, const char* const i_vertexShaderPath, const uint32_t i_vertexCapacity)
	{
		if (const cOutcome outcome = CreateAtlas(i_font); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateSampler(D3D11_FILTER_MIN_MAG_MIP_POINT, s_sampler); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateSampler(D3D11_FILTER_MIN_MAG_MIP_LINEAR, s_imageSampler); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateInputLayout(i_vertexShaderPath); !outcome)
		{
			return outcome;
		}
		return CreateVertexBuffer(i_vertexCapacity);
	}

	// Replaces the buffer's whole contents, so vertices meant to be drawn together must come in
	// one call; DrawRange counts from the start of the latest upload.
	void OverlayPlatform::Upload(const sOverlayVertex* const i_vertices, const uint32_t i_vertexCount)
	{
		ID3D11DeviceContext* const context = Direct3D::GetContext();
		D3D11_MAPPED_SUBRESOURCE mapped{};
		if (const HRESULT result = context->Map(s_vertexBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped); FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to map the overlay's vertex buffer (HRESULT %#010x)", Direct3D::ToCode(result));
			return;
		}
		std::memcpy(mapped.pData, i_vertices, sizeof(sOverlayVertex) * i_vertexCount);
		context->Unmap(s_vertexBuffer, 0);
	}

	// Sets its own layout, buffer, texture and sampler each time, so ranges can switch freely
	// between glyphs and images. A zero i_image selects the atlas with the point sampler, another
	// value the image with the linear one. With a triangle list, i_first 6 and i_count 6 draw the
	// third and fourth triangles.
	void OverlayPlatform::DrawRange(const uint32_t i_first, const uint32_t i_count, const uintptr_t i_image)
	{
		ID3D11DeviceContext* const context = Direct3D::GetContext();
		const UINT stride = sizeof(sOverlayVertex);
		const UINT offset = 0;
		context->IASetInputLayout(s_inputLayout);
		context->IASetVertexBuffers(0, 1, &s_vertexBuffer, &stride, &offset);
		context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
		auto* const image = reinterpret_cast<ID3D11ShaderResourceView*>(i_image);
		context->PSSetShaderResources(0, 1, image ? &image : &s_atlasView);
		context->PSSetSamplers(0, 1, image ? &s_imageSampler : &s_sampler);
		context->Draw(i_count, i_first);
	}

	// The view holds the texture, so only the view is kept.
	cOutcome OverlayPlatform::CreateImageTexture(
		const ImageFile::sImage& i_image, const char* const i_name, uintptr_t& o_texture)
	{
		// Zeroed first, so a failure leaves the caller with a handle that holds nothing.
		o_texture = 0;
		ID3D11Texture2D* texture = nullptr;
		// Four bytes per pixel: an image 100 pixels wide has rows of 400 bytes.
		HRESULT result = CreateTexture(i_image.width, i_image.height, DXGI_FORMAT_R8G8B8A8_UNORM, i_image.pixels.data(),
			i_image.width * 4, texture);
		ID3D11ShaderResourceView* view = nullptr;
		if (SUCCEEDED(result))
		{
			result = Direct3D::GetDevice()->CreateShaderResourceView(texture, nullptr, &view);
			// Given back whether or not the view was made: a view has its own reference, and
			// without one the texture has no further use.
			Direct3D::Release(texture);
		}
		if (FAILED(result))
		{
			Log::WriteError("Direct3D failed to create the texture of the overlay image %s (HRESULT %#010x)", i_name,
				Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		o_texture = reinterpret_cast<uintptr_t>(view);
		return Outcomes::Success;
	}

	// Gives back the one reference the handle stands for; zero does nothing. The handle comes by
	// value, so the caller's copy keeps its old value and must not be used again.
	void OverlayPlatform::ReleaseImageTexture(const uintptr_t i_texture)
	{
		auto* view = reinterpret_cast<ID3D11ShaderResourceView*>(i_texture);
		Direct3D::Release(view);
	}

	// Release skips null pointers and clears the others, so this also works after a CreateObjects
	// that stopped halfway, and when called twice.
	void OverlayPlatform::ReleaseObjects()
	{
		Direct3D::Release(s_vertexBuffer);
		Direct3D::Release(s_inputLayout);
		Direct3D::Release(s_sampler);
		Direct3D::Release(s_imageSampler);
		Direct3D::Release(s_atlasView);
		Direct3D::Release(s_atlasTexture);
	}
}
