// Direct3DFixture: a started renderer on a hidden Win32 window, with the game's built shaders
// copied beside the test, and what a test needs to look at the result through Direct3D itself:
// the frame's pixels and the device context's bindings.
//
// Whatever the helpers load the fixture holds and gives back before the renderer stops, so a
// test that fails part-way leaks nothing into the shader exit check. Main thread only.
#pragma once

#include "Pixels.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/Renderer.h>

#include <d3d11.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	class Direct3DFixture : public testing::Test
	{
	protected:
		static constexpr uint16_t Width = 64;
		static constexpr uint16_t Height = 32;
		static constexpr sPixel Sky{84, 107, 158, 255};

		void SetUp() override;
		void TearDown() override;

		// standard.shader with tint_<i_tint>.shader and i_bits; null (and a failed test) when it does not load.
		cEffect* LoadTint(const std::string& i_tint, uint8_t i_bits);
		// Writes i_bytes to i_name in the scratch directory and loads it; null (and a failed test) on failure.
		cMesh* LoadMeshBytes(const std::string& i_name, const std::string& i_bytes);

		// The record the loop may fill now, as the application loop takes it.
		Renderer::sFrameData& TakeRecordToFill();
		// Fills the record with the sky, the camera, m_systemSeconds and one pair per (mesh, effect, transform), then
		// draws it.
		struct sDraw
		{
			cMesh* mesh;
			cEffect* effect;
			Math::sMatrix4 objectToWorld;
		};
		void DrawFrame(const std::vector<sDraw>& i_draws);
		// Where i_point of an object at i_objectToWorld lands with the fixture's camera.
		sScreenPoint Project(const Math::sMatrix4& i_objectToWorld, const Math::sVec3& i_point) const;

		// The last drawn frame, bottom row first, as glReadPixels gives it on the other interface.
		std::vector<sPixel> ReadFrame() const;
		// One pixel of ReadFrame, counted from the lower left.
		sPixel ReadPixel(int i_x, int i_y) const;

	public:
		// The renderer's immediate context; null while it is stopped.
		static ID3D11DeviceContext* GetContext();

	protected:
		Math::sMatrix4 m_view;
		Math::sMatrix4 m_projection;
		float m_systemSeconds = 0.0f;
		std::vector<cMesh*> m_meshes;
		std::vector<cEffect*> m_effects;
		// A pop-up has no frame, so no smallest size either: its client area is exactly the resolution, as the main
		// window's is. Set before SetUp.
		DWORD m_windowStyle = WS_POPUP;
		HWND m_window = nullptr;
	};

	// The ByteWidth of a buffer, or 0 for none; releases the reference it was given.
	UINT TakeByteWidth(ID3D11Buffer* i_buffer);
	// The description of the texture a view of a 2D texture sees; the view keeps its reference.
	D3D11_TEXTURE2D_DESC DescribeTexture(ID3D11View* i_view);
}
