/*
 * Owns the Direct3D device, its immediate context, the swap chain and the views a frame is drawn
 * into, and lends the device and context to the other Direct3D halves. CreateDevice must come
 * first, then CreateViews, which sizes the back buffer, makes the color and depth views and binds
 * them. A frame then clears the targets, draws, and presents; a read-back copies the back buffer
 * through a CPU-readable texture. ResizeViews drops whatever depends on the old size and runs
 * CreateViews again. The state is file-wide, so there is one device at a time.
 */
#include "Device.d3d.h"

#include "../Renderer.h"
#include "../RendererPlatform.h"

#include <Platform/Log.h>

#include <cstring>

namespace brenvik::Renderer
{
	namespace
	{
		ID3D11Device* s_device = nullptr;
		ID3D11DeviceContext* s_context = nullptr;
		IDXGISwapChain* s_swapChain = nullptr;
		ID3D11RenderTargetView* s_renderTargetView = nullptr;
		ID3D11DepthStencilView* s_depthStencilView = nullptr;
		// Made on the first read-back only: a run without a screenshot never needs it.
		ID3D11Texture2D* s_readBackTexture = nullptr;
		// 1 waits for the vertical blank.
		UINT s_syncInterval = 0;

		// A program that never stopped the renderer still gives everything back at exit.
		struct sDeviceReleaser
		{
			~sDeviceReleaser() { Platform::ReleaseDevice(); }
		} s_deviceReleaser;

		// DXGI lets three frames queue behind Present by default; the swap needs only the one it
		// presents, and each queued frame is a frame more between a key and the picture.
		void LimitFramesInFlight()
		{
			IDXGIDevice1* dxgiDevice = nullptr;
			if (FAILED(s_device->QueryInterface(__uuidof(IDXGIDevice1), reinterpret_cast<void**>(&dxgiDevice))))
			{
				Log::Write("Direct3D has no frame latency setting here, so up to three frames may queue");
				return;
			}
			// At most one frame may wait to be presented; beyond that, the program is held back
			// instead of building up delay.
			dxgiDevice->SetMaximumFrameLatency(1);
			dxgiDevice->Release();
		}

		// The buffer takes the window's client area, which the framework made exactly the resolution.
		DXGI_SWAP_CHAIN_DESC DescribeSwapChain(const HWND i_window)
		{
			RECT clientArea{};
			GetClientRect(i_window, &clientArea);
			DXGI_SWAP_CHAIN_DESC description{};
			description.BufferDesc.Width = static_cast<UINT>(clientArea.right - clientArea.left);
			description.BufferDesc.Height = static_cast<UINT>(clientArea.bottom - clientArea.top);
			description.BufferDesc.RefreshRate = {0, 1};
			description.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
			description.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
			description.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
			description.SampleDesc = {1, 0};
			description.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
			description.BufferCount = 1;
			description.OutputWindow = i_window;
			description.Windowed = TRUE;
			// After Present the contents of a discarded back buffer are undefined, so a frame must
			// be read back before it is presented.
			description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
			description.Flags = 0;
			return description;
		}

		// The swap chain was made at the window's client area; a window that could not take the
		// resolution (one smaller than the system allows, say) still gets a buffer of the resolution.
		HRESULT FitBackBuffer(const uint32_t i_width, const uint32_t i_height)
		{
			DXGI_SWAP_CHAIN_DESC description{};
			if (const HRESULT result = s_swapChain->GetDesc(&description); FAILED(result))
			{
				return result;
			}
			// At start the sizes normally agree and nothing is done. After a window resize the
			// swap chain still has its old size, say 1280x720 against a wanted 1920x1080, and the
			// buffer is resized below.
			if (description.BufferDesc.Width == i_width && description.BufferDesc.Height == i_height)
			{
				return S_OK;
			}
			return s_swapChain->ResizeBuffers(1, i_width, i_height, DXGI_FORMAT_R8G8B8A8_UNORM, 0);
		}

		cOutcome CreateRenderTargetView(const uint32_t i_width, const uint32_t i_height)
		{
			ID3D11Texture2D* backBuffer = nullptr;
			// Fitting comes before GetBuffer, because ResizeBuffers fails while a reference to the
			// back buffer is held.
			HRESULT result = FitBackBuffer(i_width, i_height);
			if (SUCCEEDED(result))
			{
				result = s_swapChain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&backBuffer));
			}
			if (FAILED(result))
			{
				Log::WriteError("Direct3D failed to get the back buffer from the swap chain (HRESULT %#010x)",
					Direct3D::ToCode(result));
				return Outcomes::Failure;
			}
			result = s_device->CreateRenderTargetView(backBuffer, nullptr, &s_renderTargetView);
			// The view keeps the back buffer alive.
			Direct3D::Release(backBuffer);
			if (FAILED(result))
			{
				Log::WriteError(
					"Direct3D failed to create the render target view (HRESULT %#010x)", Direct3D::ToCode(result));
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}

		// Size and sample count must match the color target, as Direct3D requires of views bound
		// together. Each pixel takes 32 bits: 24 of depth and 8 of stencil.
		D3D11_TEXTURE2D_DESC DescribeDepthBuffer(const uint32_t i_width, const uint32_t i_height)
		{
			D3D11_TEXTURE2D_DESC description{};
			description.Width = i_width;
			description.Height = i_height;
			description.MipLevels = 1;
			description.ArraySize = 1;
			description.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
			description.SampleDesc = {1, 0};
			description.Usage = D3D11_USAGE_DEFAULT;
			description.BindFlags = D3D11_BIND_DEPTH_STENCIL;
			description.CPUAccessFlags = 0;
			description.MiscFlags = 0;
			return description;
		}

		cOutcome CreateDepthStencilView(const uint32_t i_width, const uint32_t i_height)
		{
			const D3D11_TEXTURE2D_DESC description = DescribeDepthBuffer(i_width, i_height);
			ID3D11Texture2D* depthBuffer = nullptr;
			HRESULT result = s_device->CreateTexture2D(&description, nullptr, &depthBuffer);
			if (FAILED(result))
			{
				Log::WriteError(
					"Direct3D failed to create the depth buffer resource (HRESULT %#010x)", Direct3D::ToCode(result));
				return Outcomes::Failure;
			}
			result = s_device->CreateDepthStencilView(depthBuffer, nullptr, &s_depthStencilView);
			// The view keeps the depth buffer alive.
			Direct3D::Release(depthBuffer);
			if (FAILED(result))
			{
				Log::WriteError(
					"Direct3D failed to create the depth stencil view (HRESULT %#010x)", Direct3D::ToCode(result));
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}

		// A CPU-readable copy of the back buffer's size and format; false when it would not hold the frame.
		bool EnsureReadBackTexture(ID3D11Texture2D* const i_backBuffer, const uint32_t i_width, const uint32_t i_height)
		{
			D3D11_TEXTURE2D_DESC description{};
			// Starting from the back buffer's own description gives the copy the same size and
			// format, which CopyResource requires.
			i_backBuffer->GetDesc(&description);
			if (description.Width < i_width || description.Height < i_height)
			{
				Log::WriteError("The back buffer is %ux%u, too small to read back a frame of %ux%u", description.Width,
					description.Height, i_width, i_height);
				return false;
			}
			// An existing copy still fits, because ResizeViews releases it whenever the back
			// buffer may change size.
			if (s_readBackTexture)
			{
				return true;
			}
			// Only a staging texture can be mapped for reading here, and it may not be bound to
			// the pipeline, hence the cleared bind flags.
			description.Usage = D3D11_USAGE_STAGING;
			description.BindFlags = 0;
			description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
			description.MiscFlags = 0;
			const HRESULT result = s_device->CreateTexture2D(&description, nullptr, &s_readBackTexture);
			if (FAILED(result))
			{
				Log::WriteError("Direct3D failed to create a texture to read the frame back (HRESULT %#010x)",
					Direct3D::ToCode(result));
				return false;
			}
			return true;
		}

		// Packs the rows tightly. The driver may pad each mapped row, so the source advances by
		// RowPitch and the target by four bytes per pixel. With a width of 100 and a pitch of 512,
		// row 2 is read from byte 1024 and written at byte 800.
		void CopyRows(const D3D11_MAPPED_SUBRESOURCE& i_mapped, uint8_t* const o_pixels, const uint32_t i_width,
			const uint32_t i_height)
		{
			const size_t rowSize = static_cast<size_t>(i_width) * 4;
			const auto* const source = static_cast<const uint8_t*>(i_mapped.pData);
			for (uint32_t row = 0; row < i_height; ++row)
			{
				std::memcpy(o_pixels + row * rowSize, source + static_cast<size_t>(row) * i_mapped.RowPitch, rowSize);
			}
		}
	}

	namespace
	{
		// The window makes its own borderless full screen on Alt+Enter, so DXGI must not make its exclusive one.
		void TurnOffFullScreenKey(const HWND i_window)
		{
			IDXGIFactory* factory = nullptr;
			// The setting must be made on the factory that created the swap chain; one created
			// separately would not affect this window's Alt+Enter.
			HRESULT result = s_swapChain->GetParent(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&factory));
			if (SUCCEEDED(result))
			{
				result = factory->MakeWindowAssociation(i_window, DXGI_MWA_NO_ALT_ENTER);
				Direct3D::Release(factory);
			}
			if (FAILED(result))
			{
				Log::Write(
					"DXGI failed to turn off Alt+Enter, so it may switch the window to full screen (HRESULT %#010x)",
					Direct3D::ToCode(result));
			}
		}
	}

	// Direct3D asks nothing of the window before the device is made.
	cOutcome PrepareWindowAttributes()
	{
		return Outcomes::Success;
	}

	// Makes the device, context and swap chain but no views, so nothing can be drawn until
	// CreateViews has run. Failing to set the Alt+Enter key or the frame latency is only logged
	// and does not fail the start.
	cOutcome Platform::CreateDevice(const tWindowHandle i_window, const bool i_isVerticalSyncOn)
	{
		const HWND window = reinterpret_cast<HWND>(i_window);
		const DXGI_SWAP_CHAIN_DESC description = DescribeSwapChain(window);
		// The null adapter takes the default one, and the null feature level list takes Direct3D's
		// own default. The single-threaded flag leaves out Direct3D's locking, so calls on the
		// device and context must stay on one thread.
		const HRESULT result = D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr,
			D3D11_CREATE_DEVICE_SINGLETHREADED, nullptr, 0, D3D11_SDK_VERSION, &description, &s_swapChain, &s_device,
			nullptr, &s_context);
		if (FAILED(result))
		{
			Log::WriteError(
				"Direct3D failed to create a Direct3D11 device with HRESULT %#010x", Direct3D::ToCode(result));
			return Outcomes::Failure;
		}
		TurnOffFullScreenKey(window);
		LimitFramesInFlight();
		s_syncInterval = i_isVerticalSyncOn ? 1 : 0;
		if (i_isVerticalSyncOn)
		{
			Log::Write("Presenting waits for the vertical blank");
		}
		return Outcomes::Success;
	}

	// The color view comes first, since making it also brings the back buffer to the wanted size.
	// On a failure, what was already made stays for ReleaseDevice or ResizeViews to release.
	cOutcome Platform::CreateViews(const uint32_t i_width, const uint32_t i_height)
	{
		if (const cOutcome outcome = CreateRenderTargetView(i_width, i_height); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateDepthStencilView(i_width, i_height); !outcome)
		{
			return outcome;
		}
		// Bound once, until the targets change with the window's size.
		s_context->OMSetRenderTargets(1, &s_renderTargetView, s_depthStencilView);
		// The viewport covers the whole target until the caller sets a smaller picture area.
		Platform::SetViewport({0, 0, i_width, i_height});
		return Outcomes::Success;
	}

	// ResizeBuffers needs every reference to the old buffers given back first.
	cOutcome Platform::ResizeViews(const uint32_t i_width, const uint32_t i_height)
	{
		// The context holds references to bound views, so they are unbound before their own
		// references are released.
		s_context->OMSetRenderTargets(0, nullptr, nullptr);
		// The copy has the old size, and EnsureReadBackTexture would otherwise keep using it.
		Direct3D::Release(s_readBackTexture);
		Direct3D::Release(s_renderTargetView);
		Direct3D::Release(s_depthStencilView);
		// Direct3D may put off destroying released objects until the context is flushed; without
		// this the old back buffer could still count as referenced and ResizeBuffers would fail.
		s_context->Flush();
		return CreateViews(i_width, i_height);
	}

	// The area is in pixels from the target's top left corner, and depth keeps its full range of 0
	// to 1.
	void Platform::SetViewport(const sPictureArea& i_area)
	{
		D3D11_VIEWPORT viewport{};
		viewport.TopLeftX = static_cast<float>(i_area.x);
		viewport.TopLeftY = static_cast<float>(i_area.y);
		viewport.Width = static_cast<float>(i_area.width);
		viewport.Height = static_cast<float>(i_area.height);
		viewport.MinDepth = 0.0f;
		viewport.MaxDepth = 1.0f;
		s_context->RSSetViewports(1, &viewport);
	}

	// Clears ignore the viewport, so the color also fills the parts of the target outside a
	// smaller picture area. Depth 1 is the farthest value, so under a Less comparison anything
	// nearer passes.
	void Platform::ClearTargets(const sColor& i_color)
	{
		const FLOAT color[4] = {i_color.r, i_color.g, i_color.b, i_color.a};
		s_context->ClearRenderTargetView(s_renderTargetView, color);
		s_context->ClearDepthStencilView(s_depthStencilView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
	}

	// Writes i_width by i_height pixels of four bytes, so 1280x720 needs room for 3,686,400 bytes
	// in o_pixels. A failure before the copy of the rows leaves o_pixels untouched. Call it after
	// drawing and before Present.
	void Platform::ReadBackFrame(uint8_t* const o_pixels, const uint32_t i_width, const uint32_t i_height)
	{
		ID3D11Resource* backBuffer = nullptr;
		// The view is the only holder of the back buffer kept here, so the texture is fetched
		// through it. GetResource and QueryInterface each add a reference, which is released below
		// on both paths.
		s_renderTargetView->GetResource(&backBuffer);
		ID3D11Texture2D* backTexture = nullptr;
		backBuffer->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&backTexture));
		Direct3D::Release(backBuffer);
		const bool hasTexture = backTexture && EnsureReadBackTexture(backTexture, i_width, i_height);
		if (hasTexture)
		{
			s_context->CopyResource(s_readBackTexture, backTexture);
		}
		Direct3D::Release(backTexture);
		if (!hasTexture)
		{
			return;
		}
		D3D11_MAPPED_SUBRESOURCE mapped{};
		// The copy above is only queued; mapping without the do-not-wait flag blocks until the GPU
		// has finished it.
		if (const HRESULT result = s_context->Map(s_readBackTexture, 0, D3D11_MAP_READ, 0, &mapped); FAILED(result))
		{
			Log::WriteError("Direct3D failed to map the frame read back (HRESULT %#010x)", Direct3D::ToCode(result));
			return;
		}
		// Direct3D already keeps the top row first.
		CopyRows(mapped, o_pixels, i_width, i_height);
		s_context->Unmap(s_readBackTexture, 0);
	}

	// Changes only the interval that the next Present passes, so no object has to be made again.
	cOutcome Platform::SetVerticalSync(const bool i_isOn)
	{
		s_syncInterval = i_isOn ? 1 : 0;
		Log::Write(
			i_isOn ? "Presenting waits for the vertical blank" : "Presenting no longer waits for the vertical blank");
		return Outcomes::Success;
	}

	void Platform::Present()
	{
		s_swapChain->Present(s_syncInterval, 0);
	}

	// Direct3D objects given back on another thread are released there and then.
	void Platform::ReleaseAbandonedObjects()
	{
	}

	// Releases the views before the context, device and swap chain. Each pointer is checked and
	// cleared, so this also serves a start that stopped halfway and the repeated call at program
	// exit.
	void Platform::ReleaseDevice()
	{
		Direct3D::Release(s_readBackTexture);
		Direct3D::Release(s_renderTargetView);
		Direct3D::Release(s_depthStencilView);
		Direct3D::Release(s_context);
		Direct3D::Release(s_device);
		Direct3D::Release(s_swapChain);
	}
}

namespace brenvik::Direct3D
{
	// Lends the pointer without adding a reference, so a caller must not release it.
	ID3D11Device* GetDevice()
	{
		return Renderer::s_device;
	}

	ID3D11DeviceContext* GetContext()
	{
		return Renderer::s_context;
	}

	ID3D11Texture2D* GetReadBackTexture()
	{
		return Renderer::s_readBackTexture;
	}
}
