/*
 * Runs a real renderer on a hidden window, so that tests can draw frames and read back their
 * pixels and bindings. SetUp prepares the log, the shader files and the window before it starts
 * the renderer, and stops at the first step that fails. DrawFrame fills a record and has it drawn;
 * ReadFrame then maps the copy of that frame and turns it bottom row first, and ReadPixel picks
 * from the result. The two free functions read a buffer's size and a view's texture and give back
 * the references this takes.
 */
#include "Direct3DFixture.h"

#include <Graphics/Direct3D/Device.d3d.h>
#include <Platform/Log.h>

#include <cstring>
#include <filesystem>

namespace brenvik::Testing
{
	namespace
	{
		constexpr wchar_t WindowClassName[] = L"brenvik renderer test";

		bool EnsureWindowClass()
		{
			// Registering the same class name twice in one process fails, so the static runs this
			// once and later fixtures reuse the first result.
			static const bool s_isRegistered = []
			{
				WNDCLASSEXW windowClass{};
				windowClass.cbSize = sizeof(windowClass);
				windowClass.lpfnWndProc = DefWindowProcW;
				windowClass.hInstance = GetModuleHandleW(nullptr);
				windowClass.lpszClassName = WindowClassName;
				return RegisterClassExW(&windowClass) != 0;
			}();
			return s_isRegistered;
		}

		// Hidden: Direct3D draws into a window that is never shown.
		HWND CreateTestWindow(const DWORD i_style, const int i_width, const int i_height)
		{
			return CreateWindowExW(0, WindowClassName, L"renderer test", i_style, 0, 0, i_width, i_height, nullptr,
				nullptr, GetModuleHandleW(nullptr), nullptr);
		}

		// The suite's tests share one scratch directory, so the first test copies the shaders and the overlay's font
		// for all.
		std::error_code CopyBuiltShaders()
		{
			std::error_code error;
			std::filesystem::create_directories("data", error);
			for (const char* const folder : {"shaders", "fonts"})
			{
				// An error in the first folder skips the second, so the code returned is that of
				// the first failure.
				if (!error)
				{
					std::filesystem::copy(std::string(BRENVIK_DATA_PARENT "/data/") + folder,
						std::string("data/") + folder,
						std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, error);
				}
			}
			return error;
		}

	}

	void Direct3DFixture::SetUp()
	{
		// Opened now, so that its first line is not among what a test captures.
		ASSERT_EQ(Log::EnsureOpen(), Outcomes::Success);
		ASSERT_FALSE(CopyBuiltShaders()) << "copying the built shaders from " BRENVIK_DATA_PARENT;
		ASSERT_TRUE(EnsureWindowClass()) << "RegisterClassExW: " << GetLastError();
		m_window = CreateTestWindow(m_windowStyle, Width, Height);
		ASSERT_NE(m_window, nullptr) << "CreateWindowExW: " << GetLastError();
		// The present may discard the back buffer, so frames are looked at in the copy the screenshot keeps.
		Renderer::SetScreenshotPath("frame.png");
		ASSERT_EQ(Renderer::Start({reinterpret_cast<tWindowHandle>(m_window), Width, Height}), Outcomes::Success);
	}

	void Direct3DFixture::TearDown()
	{
		// Held meshes and effects go back while the renderer still runs, and the window is
		// destroyed only after the renderer that presents into it has stopped. GoogleTest calls
		// TearDown after a failed SetUp too, hence the check for a window.
		ReleaseHeld();
		Renderer::Stop();
		Renderer::SetScreenshotPath(nullptr);
		if (m_window)
		{
			DestroyWindow(m_window);
		}
	}

	void Direct3DFixture::DrawFrame(const std::vector<sDraw>& i_draws)
	{
		Renderer::sFrameData& frame = StartFrame();
		for (const sDraw& draw : i_draws)
		{
			Renderer::sDrawItem& item = frame.items[frame.itemCount++];
			// Each item owns a reference to its mesh and its effect, apart from those the fixture
			// holds. The draws must fit the record's items array.
			draw.mesh->IncrementReferenceCount();
			draw.effect->IncrementReferenceCount();
			item.mesh = draw.mesh;
			item.effect = draw.effect;
			item.objectToWorld = draw.objectToWorld;
		}
		FinishFrame();
	}

	sScreenPoint Direct3DFixture::Project(const Math::sMatrix4& i_objectToWorld, const Math::sVec3& i_point) const
	{
		return ProjectToScreen(m_view, m_projection, i_objectToWorld, i_point, Width, Height);
	}

	std::vector<sPixel> Direct3DFixture::ReadFrame() const
	{
		std::vector<sPixel> pixels(static_cast<size_t>(Width) * Height);
		ID3D11Texture2D* const copy = Direct3D::GetReadBackTexture();
		D3D11_MAPPED_SUBRESOURCE mapped{};
		if (copy == nullptr || FAILED(GetContext()->Map(copy, 0, D3D11_MAP_READ, 0, &mapped)))
		{
			ADD_FAILURE() << "no frame was read back";
			return pixels;
		}
		// Direct3D keeps the top row first.
		for (int row = 0; row < Height; ++row)
		{
			// RowPitch may be larger than the 64 * 4 = 256 bytes of pixels in a row, so rows are
			// copied one at a time. Texture row 0 goes to row 31 of the result.
			const auto* const source =
				static_cast<const uint8_t*>(mapped.pData) + static_cast<size_t>(row) * mapped.RowPitch;
			std::memcpy(&pixels[static_cast<size_t>(Height - 1 - row) * Width], source, sizeof(sPixel) * Width);
		}
		GetContext()->Unmap(copy, 0);
		return pixels;
	}

	sPixel Direct3DFixture::ReadPixel(const int i_x, const int i_y) const
	{
		return ReadFrame()[static_cast<size_t>(i_y) * Width + i_x];
	}

	ID3D11DeviceContext* Direct3DFixture::GetContext()
	{
		return Direct3D::GetContext();
	}

	UINT TakeByteWidth(ID3D11Buffer* i_buffer)
	{
		if (i_buffer == nullptr)
		{
			return 0;
		}
		D3D11_BUFFER_DESC description{};
		i_buffer->GetDesc(&description);
		Direct3D::Release(i_buffer);
		return description.ByteWidth;
	}

	D3D11_TEXTURE2D_DESC DescribeTexture(ID3D11View* const i_view)
	{
		ID3D11Resource* resource = nullptr;
		// GetResource adds a reference, released below. The cast that follows holds only for a
		// view of a 2D texture.
		i_view->GetResource(&resource);
		D3D11_TEXTURE2D_DESC description{};
		static_cast<ID3D11Texture2D*>(resource)->GetDesc(&description);
		resource->Release();
		return description;
	}
}
