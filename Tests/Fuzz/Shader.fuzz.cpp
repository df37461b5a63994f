// Any bytes as a shader file, loaded as each stage (and as the stage its first byte names) and
// as either half of an effect with render-state bits from its last byte. The loader goes up to
// the compiler: this build's graphics half compiles nothing. Whatever loads is given back, and
// then no shader may be left alive.
#include "FuzzSupport.h"

#include <Graphics/cEffect.h>
#include <Graphics/cShader.h>

#include <mutex>

namespace
{
	using namespace brenvik;

	constexpr const char* InputPath = "input.shader";
	constexpr const char* BuiltVertexPath = "data/shaders/vertex/standard.shader";
	constexpr const char* BuiltFragmentPath = "data/shaders/fragment/tint_roof.shader";

	void LoadShader(const cShader::eStage i_stage)
	{
		Fuzz::ResetLineCount();
		cShader* shader = nullptr;
		const cOutcome outcome = cShader::Load(InputPath, i_stage, shader);
		Fuzz::RequireLoggedFailure(outcome, "cShader::Load");
		Fuzz::Require(outcome.Succeeded() == (shader != nullptr), "cShader::Load's outcome disagrees with its shader");
		if (shader != nullptr)
		{
			Fuzz::Require(shader->GetStage() == i_stage, "a loaded shader has another stage");
			Fuzz::Require(shader->DecrementReferenceCount() == 0, "a new shader holds more than one reference");
		}
	}

	void LoadEffect(const cEffect::sDescription& i_description)
	{
		Fuzz::ResetLineCount();
		cEffect* effect = nullptr;
		const cOutcome outcome = cEffect::Load(i_description, effect);
		Fuzz::RequireLoggedFailure(outcome, "cEffect::Load");
		Fuzz::Require(outcome.Succeeded() == (effect != nullptr), "cEffect::Load's outcome disagrees with its effect");
		if (effect != nullptr)
		{
			effect->Bind();
			Fuzz::Require(effect->DecrementReferenceCount() == 0, "a new effect holds more than one reference");
		}
	}

	bool IsAnyShaderAlive()
	{
		return cShader::s_liveShaders.Count() != 0;
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("shader", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	LoadShader(cShader::eStage::Vertex);
	LoadShader(cShader::eStage::Fragment);
	if (i_size > 0)
	{
		LoadShader(static_cast<cShader::eStage>(i_data[0]));
	}
	const uint8_t bits = i_size > 0 ? i_data[i_size - 1] : 0;
	LoadEffect({InputPath, BuiltFragmentPath, bits});
	LoadEffect({BuiltVertexPath, InputPath, bits});
	Fuzz::Require(!IsAnyShaderAlive(), "a shader outlived every effect and load that made it");
	return 0;
}
