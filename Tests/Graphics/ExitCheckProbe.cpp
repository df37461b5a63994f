// exit_check_probe LEAKS DATA DIRECTORY: a child process for the exit check of live shaders,
// meshes and colliders, which a test can only see from outside. It starts the renderer on an
// offscreen window and the collision system, loads a vertex shader, a mesh and a collider from
// the built data folder in DATA, gives back each one whose kind LEAKS does not name ("shader",
// "mesh", "collider", comma-separated, or "none"), and stops both. Its log goes to DIRECTORY, and
// each line to standard error too.
#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cMesh.h>
#include <Graphics/cShader.h>
#include <Graphics/Renderer.h>
#include <Math/sMotionState.h>
#include <Platform/Log.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

	template <typename tObject>
	void GiveBackUnlessLeaked(tObject* const i_object, const std::string& i_leaks, const char* const i_kind)
	{
		if (i_leaks.find(i_kind) == std::string::npos)
		{
			i_object->DecrementReferenceCount();
		}
	}
}

int main(const int argc, char** const argv)
{
	using namespace brenvik;
	if (argc != 4)
	{
		return 2;
	}
	const std::string leaks = argv[1];
	// The data folder is linked into the directory, so that the loads (and the lines) use the game's own paths.
	if (chdir(argv[3]) != 0 || symlink((std::string(argv[2]) + "/data").c_str(), "data") != 0)
	{
		return 2;
	}
	Log::SetLineSink(CopyToStandardError, nullptr);
	if (!StartRenderer() || !Collision::Initialize("data/collision/game.binlayers"))
	{
		return 3;
	}
	static sMotionState owner;
	cShader* shader = nullptr;
	cMesh* mesh = nullptr;
	cCollider* collider = nullptr;
	if (!cShader::Load("data/shaders/vertex/standard.shader", cShader::eStage::Vertex, shader) ||
		!cMesh::Load("data/meshes/checkpoint.meshbin", mesh) ||
		!cCollider::Load("data/colliders/checkpoint.bincollider", owner, collider))
	{
		return 4;
	}
	GiveBackUnlessLeaked(shader, leaks, "shader");
	GiveBackUnlessLeaked(mesh, leaks, "mesh");
	GiveBackUnlessLeaked(collider, leaks, "collider");
	Collision::CleanUp();
	Renderer::Stop();
	return 0;
}
