// The renderer's two costs for the game: the render thread's CPU time for one frame of the
// game's 32 mesh/effect pairs, without the swap, and the time to load the game's 20 tint effects
// and its 17 meshes. Drawn offscreen on Mesa at the game's 960 x 540 from the built data/.
//
// The swap is taken out by measuring it: this program defines SDL_GL_SwapWindow itself, so the
// renderer's call comes here, and the thread CPU time spent in SDL's own function is subtracted.
#include "GameScene.h"
#include "OffscreenRenderer.h"

#include <Graphics/cEffect.h>
#include <Graphics/cEntity.h>
#include <Graphics/cMesh.h>
#include <Graphics/Renderer.h>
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
	using namespace GameScene;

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
		frame.perFrame.viewTransform = Math::InvertRigidTransform(MakeCamera().ExtrapolateTransform(0.0f));
		frame.perFrame.projectionTransform =
			Math::MakePerspectiveProjection(VerticalFieldOfView, AspectRatio, NearPlaneDistance, FarPlaneDistance);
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
