// The renderer's two costs for the game: the render thread's CPU time for one frame of the
// game's 32 mesh/effect pairs, without the swap, and the time to load the game's 20 tint effects
// and its 17 meshes. Drawn offscreen on Mesa at the game's 960 x 540 from the built data/.
//
// The swap is taken out by measuring it: this program defines SDL_GL_SwapWindow itself, so the
// renderer's call comes here, and the thread CPU time spent in SDL's own function is subtracted.
#include "OffscreenRenderer.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/Renderer.h>
#include <Math/cEntity.h>
#include <Math/sMatrix4.h>

#include <benchmark/benchmark.h>
#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
	using namespace brenvik;

	double s_swapSeconds = 0.0;

	double GetThreadSeconds()
	{
		timespec now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
		return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
	}
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* const i_window)
{
	using tSwap = void (*)(SDL_Window*);
	static const auto s_swap = reinterpret_cast<tSwap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
	const double start = GetThreadSeconds();
	s_swap(i_window);
	s_swapSeconds += GetThreadSeconds() - start;
}

namespace
{
	constexpr const char* Tints[] = {"roof", "wall", "brick", "metal", "playergrounded", "playerairborne",
		"playerwallslide", "playerrespawning", "crumblesolid", "crumbleshaking", "crumblefallen", "crumblereturning",
		"movermoving", "moverwaiting", "gateclosed", "gatemoving", "gateopen", "checkpointinactive", "checkpointactive",
		"goal"};
	enum eTint
	{
		Roof = 0,
		Wall = 1,
		Brick = 2,
		Metal = 3,
		PlayerAirborne = 5,
		CrumbleSolid = 8,
		MoverWaiting = 13,
		GateClosed = 14,
		CheckpointInactive = 17,
		Goal = 19,
	};

	struct sPlacement
	{
		const char* mesh;
		float x, y, z;
		eTint tint;
	};

	// The 32 pairs of the game's first frame, in its order of submission.
	constexpr sPlacement Placements[] = {
		{"roof_start", 2.0f, -5.0f, 0.0f, Roof},
		{"roof_gap", 13.5f, -5.0f, 0.0f, Roof},
		{"roof_mid", 33.45f, -5.0f, 0.0f, Roof},
		{"roof_gate", 57.7f, -5.0f, 0.0f, Roof},
		{"chimney_wall", 62.2f, 6.4f, 0.0f, Wall},
		{"roof_high", 70.7f, -1.0f, 0.0f, Wall},
		{"roof_goal", 82.7f, -1.75f, 0.0f, Roof},
		{"deco_chimney", -2.0f, 0.8f, -1.3f, Brick},
		{"deco_vent", 5.0f, 0.25f, -1.3f, Metal},
		{"deco_vent", 13.5f, 0.25f, -1.3f, Metal},
		{"deco_chimney", 34.7f, 0.8f, -1.3f, Brick},
		{"deco_tankleg", 53.1f, 0.4f, -1.3f, Metal},
		{"deco_tankleg", 54.3f, 0.4f, -1.3f, Metal},
		{"deco_tank", 53.7f, 1.5f, -1.3f, Metal},
		{"deco_vent", 59.7f, 0.25f, -1.3f, Metal},
		{"deco_vent", 69.7f, 8.25f, -1.3f, Metal},
		{"deco_chimney", 73.7f, 8.8f, -1.3f, Brick},
		{"deco_tankleg", 80.1f, 6.9f, -1.3f, Metal},
		{"deco_tankleg", 81.3f, 6.9f, -1.3f, Metal},
		{"deco_tank", 80.7f, 8.0f, -1.3f, Metal},
		{"deco_chimney", 85.7f, 7.3f, -1.3f, Brick},
		{"crumble", 19.2f, -0.3f, 0.0f, CrumbleSolid},
		{"crumble", 23.6f, -0.3f, 0.0f, CrumbleSolid},
		{"crumble", 28.0f, -0.3f, 0.0f, CrumbleSolid},
		{"mover", 38.2f, -0.3f, 0.0f, MoverWaiting},
		{"gate", 56.7f, 3.0f, 0.0f, GateClosed},
		{"checkpoint", 0.0f, 1.0f, -1.2f, CheckpointInactive},
		{"checkpoint", 33.2f, 1.0f, -1.2f, CheckpointInactive},
		{"checkpoint", 51.7f, 1.0f, -1.2f, CheckpointInactive},
		{"checkpoint", 68.7f, 9.0f, -1.2f, CheckpointInactive},
		{"goal", 83.7f, 7.7f, -1.2f, Goal},
		{"player", 0.0f, 0.6f, 0.0f, PlayerAirborne},
	};

	// Every mesh file of the game, each loaded once as the game does.
	constexpr const char* MeshNames[] = {"roof_start", "roof_gap", "roof_mid", "roof_gate", "chimney_wall", "roof_high",
		"roof_goal", "goal", "crumble", "mover", "gate", "checkpoint", "deco_chimney", "deco_vent", "deco_tank",
		"deco_tankleg", "player"};

	struct sGameGraphics
	{
		std::array<cEffect*, std::size(Tints)> effects{};
		std::array<cMesh*, std::size(MeshNames)> meshes{};

		bool Load()
		{
			bool isLoaded = true;
			for (size_t i = 0; i < std::size(Tints); ++i)
			{
				const std::string fragment = std::string("data/shaders/fragment/tint_") + Tints[i] + ".shader";
				isLoaded &=
					bool(cEffect::Load({"data/shaders/vertex/standard.shader", fragment.c_str(), 14}, effects[i]));
			}
			for (size_t i = 0; i < std::size(MeshNames); ++i)
			{
				const std::string path = std::string("data/meshes/") + MeshNames[i] + ".meshbin";
				isLoaded &= bool(cMesh::Load(path.c_str(), meshes[i]));
			}
			return isLoaded;
		}

		void Release()
		{
			for (cEffect*& effect : effects)
			{
				if (effect)
				{
					effect->DecrementReferenceCount();
					effect = nullptr;
				}
			}
			for (cMesh*& mesh : meshes)
			{
				if (mesh)
				{
					mesh->DecrementReferenceCount();
					mesh = nullptr;
				}
			}
		}

		cMesh* FindMesh(const std::string& i_name) const
		{
			for (size_t i = 0; i < std::size(MeshNames); ++i)
			{
				if (i_name == MeshNames[i])
				{
					return meshes[i];
				}
			}
			return nullptr;
		}
	};

	// What the game's SubmitRenderData writes, on this thread in place of the loop's.
	void SubmitFrame(const std::vector<cEntity>& i_entities, const size_t i_pairCount)
	{
		Renderer::s_frameMayBeFilled.Wait(Sync::NoTimeLimit);
		Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		frame.clearColor = {0.33f, 0.42f, 0.62f, 1.0f};
		sMotionState camera;
		camera.position = {2.5f, 2.6f, 13.0f};
		camera.orientation = {std::cos(-0.05f), std::sin(-0.05f), 0.0f, 0.0f};
		frame.perFrame.viewTransform = Math::InvertRigidTransform(camera.ExtrapolateTransform(0.0f));
		frame.perFrame.projectionTransform = Math::MakePerspectiveProjection(0.7853982f, 1.7777778f, 0.1f, 100.0f);
		for (size_t i = 0; i < i_pairCount; ++i)
		{
			i_entities[i].Submit(0.0f);
		}
		Renderer::s_frameIsFilled.Set();
	}

	void RenderThreadFrame(benchmark::State& io_state)
	{
		sGameGraphics graphics;
		if (!graphics.Load())
		{
			io_state.SkipWithError("the game's effects and meshes did not load; build game-data first");
			graphics.Release();
			return;
		}
		std::vector<cEntity> entities(std::size(Placements));
		for (size_t i = 0; i < std::size(Placements); ++i)
		{
			const sPlacement& placement = Placements[i];
			entities[i].position = {placement.x, placement.y, placement.z};
			entities[i].SetMesh(graphics.FindMesh(placement.mesh));
			entities[i].SetEffect(graphics.effects[placement.tint]);
		}
		const size_t pairCount = static_cast<size_t>(io_state.range(0));
		double swapTotal = 0.0;
		for (auto _ : io_state)
		{
			SubmitFrame(entities, pairCount);
			s_swapSeconds = 0.0;
			const double start = GetThreadSeconds();
			Renderer::DrawFrame();
			const double frame = GetThreadSeconds() - start;
			swapTotal += s_swapSeconds;
			io_state.SetIterationTime(frame - s_swapSeconds);
		}
		io_state.counters["swap_cpu_us"] =
			benchmark::Counter(swapTotal * 1e6 / static_cast<double>(io_state.iterations()));
		entities.clear();
		graphics.Release();
	}
	BENCHMARK(RenderThreadFrame)->Arg(32)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

	void LoadEffectsAndMeshes(benchmark::State& io_state)
	{
		for (auto _ : io_state)
		{
			sGameGraphics graphics;
			const bool isLoaded = graphics.Load();
			io_state.PauseTiming();
			graphics.Release();
			if (!isLoaded)
			{
				io_state.SkipWithError("the game's effects and meshes did not load; build game-data first");
			}
			io_state.ResumeTiming();
		}
	}
	BENCHMARK(LoadEffectsAndMeshes)->Unit(benchmark::kMillisecond);
}

// Video and the renderer stay up for every benchmark; data/ is found beside the game.
int main(int argc, char** argv)
{
	return RunBenchmarksWithRenderer("render-frame", argc, argv);
}
