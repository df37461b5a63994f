// shader_exit_probe MODE SHADER DIRECTORY: a child process for the exit check of live shaders,
// which a test can only see from outside. It starts the renderer on an offscreen window, loads
// SHADER as a vertex shader and stops the renderer; in the mode "leak" it never releases the
// shader, in "release" it does. Its log goes to DIRECTORY, and each line to standard error too.
#include <Graphics/cShader.h>
#include <Graphics/Renderer.h>
#include <Platform/Log.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace
{
	void CopyToStandardError(const char* const i_line, void*)
	{
		std::fprintf(stderr, "%s\n", i_line);
	}

	// Video stays up until the process ends, so what the drivers hold at exit is still theirs.
	bool StartRenderer()
	{
		using namespace brenvik;
		setenv("SDL_VIDEODRIVER", "offscreen", 1);
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !Renderer::PrepareWindowAttributes())
		{
			return false;
		}
		SDL_Window* const window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		return window != nullptr && Renderer::Start({reinterpret_cast<tWindowHandle>(window), 16, 16});
	}
}

int main(const int argc, char** const argv)
{
	using namespace brenvik;
	if (argc != 4 || chdir(argv[3]) != 0)
	{
		return 2;
	}
	const bool isLeaking = std::strcmp(argv[1], "leak") == 0;
	Log::SetLineSink(CopyToStandardError, nullptr);
	if (!StartRenderer())
	{
		return 3;
	}
	cShader* shader = nullptr;
	if (!cShader::Load(argv[2], cShader::eStage::Vertex, shader))
	{
		return 4;
	}
	if (!isLeaking)
	{
		shader->DecrementReferenceCount();
	}
	Renderer::Stop();
	return 0;
}
