// Direct3DFixture: a started renderer on a hidden Win32 window, with the game's built shaders
// copied beside the test, and what a test needs to look at the result through Direct3D itself:
// the frame's pixels and the device context's bindings.
//
// Whatever the helpers load the fixture holds and gives back before the renderer stops
// (cHeldDrawables), so a test that fails part-way leaks nothing into the shader exit check. Main
// thread only.
#pragma once

#include "cHeldDrawables.h"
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
	class Direct3DFixture : public testing::Test, protected cHeldDrawables
	{
	protected:
		static constexpr uint16_t Width = 64;
		static constexpr uint16_t Height = 32;

		void SetUp() override;
		void TearDown() override;

		// The record the loop may fill now, as the application loop takes it.
		static Renderer::sFrameData& TakeRecordToFill() { return Testing::TakeRecordToFill(); }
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
