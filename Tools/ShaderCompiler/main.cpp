// shader-compiler STAGE SOURCE OUTPUT: compiles one HLSL source (entry point "main") into the
// Direct3D shader bytecode file the engine loads; STAGE is vertex or fragment. A Windows program:
// the build runs it natively or through its emulator. A problem is printed and fails the build.
#include <Platform/AtomicFile.h>
#include <Platform/Log.h>

#include <d3dcompiler.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	struct sStage
	{
		const char* name;
		// Shader model 4: what every Direct3D 11 device runs.
		const char* profile;
	};

	constexpr sStage Stages[] = {
		{"vertex", "vs_4_0"},
		{"fragment", "ps_4_0"},
	};

	const char* FindProfile(const char* const i_stage)
	{
		for (const sStage& stage : Stages)
		{
			if (std::strcmp(stage.name, i_stage) == 0)
			{
				return stage.profile;
			}
		}
		return nullptr;
	}

	bool ReadFile(const char* const i_path, std::vector<char>& o_bytes)
	{
		FILE* const file = std::fopen(i_path, "rb");
		if (file == nullptr)
		{
			return false;
		}
		char buffer[4096];
		size_t count = 0;
		while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
		{
			o_bytes.insert(o_bytes.end(), buffer, buffer + count);
		}
		const bool isRead = std::ferror(file) == 0;
		std::fclose(file);
		return isRead;
	}

	std::string TakeMessages(ID3DBlob*& io_messages)
	{
		if (io_messages == nullptr)
		{
			return "no message";
		}
		std::string text(static_cast<const char*>(io_messages->GetBufferPointer()), io_messages->GetBufferSize());
		io_messages->Release();
		io_messages = nullptr;
		return text;
	}

	// The bytecode, or null with the compiler's messages in o_error.
	ID3DBlob* Compile(
		const std::vector<char>& i_source, const char* const i_path, const char* const i_profile, std::string& o_error)
	{
		ID3DBlob* code = nullptr;
		ID3DBlob* messages = nullptr;
		const HRESULT result = D3DCompile(i_source.data(), i_source.size(), i_path, nullptr, nullptr, "main", i_profile,
			D3DCOMPILE_ENABLE_STRICTNESS | D3DCOMPILE_OPTIMIZATION_LEVEL3, 0, &code, &messages);
		if (FAILED(result) || code == nullptr)
		{
			o_error = TakeMessages(messages);
			if (code)
			{
				code->Release();
			}
			return nullptr;
		}
		if (messages)
		{
			// Warnings do not fail the build.
			std::fprintf(stderr, "%s", TakeMessages(messages).c_str());
		}
		return code;
	}
}

int main(const int argc, char** const argv)
{
	// The build runs it in its own folders, where a game's log may stand.
	brenvik::Log::KeepOutOfFile();
	const char* const profile = argc == 4 ? FindProfile(argv[1]) : nullptr;
	if (profile == nullptr)
	{
		std::fprintf(stderr, "Usage: %s vertex|fragment SOURCE OUTPUT\n", argc > 0 ? argv[0] : "shader-compiler");
		return 2;
	}
	std::vector<char> source;
	if (!ReadFile(argv[2], source))
	{
		std::fprintf(stderr, "shader-compiler: %s couldn't be read\n", argv[2]);
		return 1;
	}
	std::string error;
	ID3DBlob* const code = Compile(source, argv[2], profile, error);
	if (code == nullptr)
	{
		std::fprintf(
			stderr, "shader-compiler: %s didn't compile as a %s shader:\n%s\n", argv[2], argv[1], error.c_str());
		return 1;
	}
	std::string problem;
	const bool isWritten =
		brenvik::AtomicFile::Write(argv[3], code->GetBufferPointer(), code->GetBufferSize(), &problem).Succeeded();
	code->Release();
	if (!isWritten)
	{
		std::fprintf(stderr, "shader-compiler: %s\n", problem.c_str());
		return 1;
	}
	return 0;
}
