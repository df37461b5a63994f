#include "cEffect.h"

#include "cShader.h"

#include <Platform/Log.h>

#include <new>

namespace brenvik
{
	namespace
	{
		bool IsMissing(const char* const i_path)
		{
			return i_path == nullptr || i_path[0] == '\0';
		}

		void GiveBack(cShader*& io_shader)
		{
			if (io_shader)
			{
				io_shader->DecrementReferenceCount();
				io_shader = nullptr;
			}
		}
	}

	cOutcome cEffect::LoadFlatColor(const uint8_t i_renderStateBits, cEffect*& o_effect)
	{
		return Load({StandardVertexShaderPath, FlatColorFragmentShaderPath, i_renderStateBits}, o_effect);
	}

	cOutcome cEffect::Load(const sDescription& i_description, cEffect*& o_effect)
	{
		o_effect = nullptr;
		auto* const effect = new (std::nothrow) cEffect();
		if (effect == nullptr)
		{
			Log::WriteError("Failed to allocate memory for an effect");
			return Outcomes::OutOfMemory;
		}
		const cOutcome outcome = effect->Initialize(i_description);
		if (!outcome)
		{
			effect->DecrementReferenceCount();
			return outcome;
		}
		o_effect = effect;
		return outcome;
	}

	cOutcome cEffect::Initialize(const sDescription& i_description)
	{
		if (IsMissing(i_description.vertexShaderPath))
		{
			return Outcomes::Failure;
		}
		if (const cOutcome outcome =
				cShader::Load(i_description.vertexShaderPath, cShader::eStage::Vertex, m_vertexShader);
			!outcome)
		{
			return outcome;
		}
		if (IsMissing(i_description.fragmentShaderPath))
		{
			return Outcomes::Failure;
		}
		if (const cOutcome outcome =
				cShader::Load(i_description.fragmentShaderPath, cShader::eStage::Fragment, m_fragmentShader);
			!outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreatePlatformProgram(i_description); !outcome)
		{
			return outcome;
		}
		return m_renderState.Create(i_description.renderStateBits);
	}

	void cEffect::IncrementReferenceCount()
	{
		m_referenceCount.fetch_add(1, std::memory_order_relaxed);
	}

	uint16_t cEffect::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the effect happens before its destruction.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		if (newCount == 0)
		{
			GiveBack(m_vertexShader);
			GiveBack(m_fragmentShader);
			ReleasePlatformProgram();
			delete this;
		}
		return newCount;
	}
}
