// What the Direct3D half of the renderer tells the other Direct3D halves (uniform blocks,
// shaders, effects, meshes) about the device it made, and the small COM helpers they share.
// Main thread only, between Renderer::Start and Renderer::Stop; Release may run on any thread.
#pragma once

#include <d3d11.h>

#include <cstdint>

namespace brenvik::Direct3D
{
	// The device that creates every resource; null before Start and after Stop.
	ID3D11Device* GetDevice();
	// The immediate context, the only one: the device is single-threaded.
	ID3D11DeviceContext* GetContext();
	// The CPU-readable copy of the last frame read back for the screenshot (which the present may
	// have discarded from the back buffer since); null before the first read-back.
	ID3D11Texture2D* GetReadBackTexture();

	// The result code as the messages write it (%#010x).
	inline unsigned ToCode(const HRESULT i_result)
	{
		return static_cast<unsigned>(i_result);
	}

	// Gives back the reference if there is one and forgets it.
	template <class tInterface> void Release(tInterface*& io_object)
	{
		if (io_object)
		{
			io_object->Release();
			io_object = nullptr;
		}
	}

	// The engine's classes keep their interface objects as machine words.
	template <class tInterface> tInterface* FromHandle(const uintptr_t i_handle)
	{
		return reinterpret_cast<tInterface*>(i_handle);
	}

	template <class tInterface> uintptr_t ToHandle(tInterface* const i_object)
	{
		return reinterpret_cast<uintptr_t>(i_object);
	}

	// Releases the object a handle holds, if any, and zeroes the handle.
	template <class tInterface> void ReleaseHandle(uintptr_t& io_handle)
	{
		tInterface* object = FromHandle<tInterface>(io_handle);
		Release(object);
		io_handle = 0;
	}
}
