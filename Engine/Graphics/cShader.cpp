#include "cShader.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <new>

namespace brenvik
{
	// Made before and destroyed after every static of default priority, so that a static object
	// that still holds an effect is gone by the time the list is checked.
	__attribute__((init_priority(102))) cLiveObjects<cShader> cShader::s_liveShaders("shader");

	namespace
	{
		bool IsKnownStage(const cShader::eStage i_stage)
		{
			return i_stage == cShader::eStage::Vertex || i_stage == cShader::eStage::Fragment;
		}
	}

	cOutcome cShader::Load(const char* const i_path, const eStage i_stage, cShader*& o_shader)
	{
		o_shader = nullptr;
		if (!IsKnownStage(i_stage))
		{
			Log::WriteError(
				"An attempt was made to load a shader with an invalid type (%i)", static_cast<int>(i_stage));
			return Outcomes::Failure;
		}
		sFileContents file;
		std::string readError;
		if (const cOutcome outcome = Os::ReadWholeFile(i_path, file, &readError); !outcome)
		{
			Log::WriteError("Failed to load shader from file %s: %s", i_path, readError.c_str());
			return outcome;
		}
		auto* const shader = new (std::nothrow) cShader(i_stage);
		if (shader == nullptr || !s_liveShaders.Add(shader, i_path))
		{
			delete shader;
			file.Free();
			Log::WriteError("Failed to allocate memory for the shader %s", i_path);
			return Outcomes::OutOfMemory;
		}
		const cOutcome outcome = shader->CreatePlatformShader(i_path, file);
		file.Free();
		if (!outcome)
		{
			shader->DecrementReferenceCount();
			return outcome;
		}
		o_shader = shader;
		return outcome;
	}

	uint16_t cShader::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the shader happens before its destruction.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		if (newCount == 0)
		{
			s_liveShaders.Remove(this);
			ReleasePlatformShader();
			delete this;
		}
		return newCount;
	}
}
