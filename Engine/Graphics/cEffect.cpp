/*
 * Builds an effect from two shader files and a set of render states, rebuilds it when a shader
 * file is reloaded, and destroys it with its last reference. Load and ReloadShader both build
 * through LoadUnrecorded, which allocates the effect and runs Initialize; only Load then records
 * the result for later reloads. A build that fails halfway is torn down by the same
 * reference-count path that ends a finished effect, so that path must cope with members that were
 * never set.
 */
#include "cEffect.h"

#include "cShader.h"

#include <Platform/Log.h>

#include <new>
#include <utility>

namespace brenvik
{
	namespace
	{
		bool IsMissing(const char* const i_path)
		{
			return i_path == nullptr || i_path[0] == '\0';
		}

		// Does nothing for a shader that was never loaded, which lets a half-built effect be
		// destroyed like a complete one.
		void GiveBack(cShader*& io_shader)
		{
			if (io_shader)
			{
				io_shader->DecrementReferenceCount();
				io_shader = nullptr;
			}
		}
	}

	cLoadedFiles<cEffect> cEffect::s_loadedFiles;

	cOutcome cEffect::LoadFlatColor(const uint8_t i_renderStateBits, cEffect*& o_effect)
	{
		return Load({StandardVertexShaderPath, FlatColorFragmentShaderPath, i_renderStateBits}, o_effect);
	}

	cOutcome cEffect::Load(const sDescription& i_description, cEffect*& o_effect)
	{
		const cOutcome outcome = LoadUnrecorded(i_description, o_effect);
		if (!outcome || !s_loadedFiles.IsEnabled())
		{
			return outcome;
		}
		// The description's strings belong to the caller, so a reload needs copies. Running out of
		// memory here does not fail the load: the effect is complete, and returning before Add
		// keeps it out of the record.
		try
		{
			o_effect->m_vertexShaderPath = i_description.vertexShaderPath;
			o_effect->m_fragmentShaderPath = i_description.fragmentShaderPath;
		}
		catch (const std::bad_alloc&)
		{
			// Only never reloaded.
			return outcome;
		}
		// Recorded under both paths, so that a change to either file finds the effect.
		s_loadedFiles.Add(i_description.vertexShaderPath, o_effect);
		s_loadedFiles.Add(i_description.fragmentShaderPath, o_effect);
		return outcome;
	}

	cOutcome cEffect::ReloadShader(const char* const i_path, size_t& o_count)
	{
		return s_loadedFiles.Reload(
			i_path, o_count,
			[](const cEffect& i_effect, cEffect*& o_fresh)
			{
				// Builds from the copied paths and the current state bits. Going through Load
				// instead would record the temporary effect too.
				return LoadUnrecorded({i_effect.m_vertexShaderPath.c_str(), i_effect.m_fragmentShaderPath.c_str(),
										  i_effect.m_renderState.GetBits()},
					o_fresh);
			},
			[](cEffect& io_effect, cEffect& io_fresh)
			{
				// Swapping leaves the effect's address and count alone, so its holders notice
				// nothing. The fresh effect ends up with the old shaders and program and gives
				// them back when it is destroyed. The render states stay, as both were made from
				// the same bits.
				std::swap(io_effect.m_vertexShader, io_fresh.m_vertexShader);
				std::swap(io_effect.m_fragmentShader, io_fresh.m_fragmentShader);
				std::swap(io_effect.m_program, io_fresh.m_program);
				return Outcomes::Success;
			});
	}

	cOutcome cEffect::LoadUnrecorded(const sDescription& i_description, cEffect*& o_effect)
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
			// The count starts at 1, so this destroys the effect and gives back whatever
			// Initialize had loaded.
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
		// Tested only after the vertex shader has loaded; that shader stays in its member for the
		// destruction to give back.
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
		// Relaxed is enough: the caller already relies on a reference that keeps the effect alive,
		// and adding one publishes no other data.
		m_referenceCount.fetch_add(1, std::memory_order_relaxed);
	}

	uint16_t cEffect::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the effect happens before its destruction.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		// The decision uses the value this thread's own subtraction produced, not a second load,
		// so exactly one thread sees 0.
		if (newCount == 0)
		{
			s_loadedFiles.Remove(this);
			GiveBack(m_vertexShader);
			GiveBack(m_fragmentShader);
			ReleasePlatformProgram();
			delete this;
		}
		// A local copy, still valid after the effect has deleted itself.
		return newCount;
	}
}
