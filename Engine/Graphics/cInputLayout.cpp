/*
 * Makes a vertex format by reading the layout shader file and handing its bytes to the platform
 * half. The shader path is one pointer shared by all loads and kept without copying the text. A
 * format starts with one reference, which Load passes to its caller on success and gives back
 * itself on failure.
 */
#include "cInputLayout.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <new>
#include <string>

namespace brenvik
{
	namespace
	{
		const char* s_layoutShaderPath = cInputLayout::StandardLayoutShaderPath;
	}

	void cInputLayout::SetLayoutShaderPath(const char* const i_path)
	{
		s_layoutShaderPath = i_path;
	}

	const char* cInputLayout::GetLayoutShaderPath()
	{
		return s_layoutShaderPath;
	}

	cOutcome cInputLayout::Load(cInputLayout*& o_layout)
	{
		o_layout = nullptr;
		auto* const layout = new (std::nothrow) cInputLayout();
		if (layout == nullptr)
		{
			Log::WriteError("Failed to allocate memory for a vertex format");
			return Outcomes::OutOfMemory;
		}
		sFileContents shader;
		std::string readError;
		cOutcome outcome = Os::ReadWholeFile(s_layoutShaderPath, shader, &readError);
		if (!outcome)
		{
			Log::WriteError("A vertex input layout shader couldn't be loaded: %s", readError.c_str());
		}
		else
		{
			outcome = layout->CreatePlatformLayout(shader);
		}
		// Reached whether or not the read succeeded; the platform half is done with the bytes by
		// now.
		shader.Free();
		if (!outcome)
		{
			// The count is still 1, so this destroys the half-made format by the same path as an
			// ordinary last release.
			layout->DecrementReferenceCount();
			return outcome;
		}
		o_layout = layout;
		return outcome;
	}

	void cInputLayout::IncrementReferenceCount()
	{
		m_referenceCount.fetch_add(1, std::memory_order_relaxed);
	}

	uint16_t cInputLayout::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the format happens before its destruction.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		if (newCount == 0)
		{
			ReleasePlatformLayout();
			delete this;
		}
		return newCount;
	}
}
