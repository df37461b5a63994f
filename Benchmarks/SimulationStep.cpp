// The CPU time of one simulation step of the game, on the steps of the built full-course replay,
// so that the steps see what a player's run sees: running, jumps, landings, crumbling platforms,
// the mover and the gate. The game is set up as the program sets it up, on an offscreen renderer,
// from the built data/.
#include "OffscreenRenderer.h"

#include <Application/DeterministicRun.h>
#include <Audio/Audio.h>
#include <cParvelle.h>
#include <Graphics/Renderer.h>
#include <Platform/Log.h>

#include <benchmark/benchmark.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{
	using namespace brenvik;
	namespace Run = Application::DeterministicRun;

	constexpr float StepSeconds = 1.0f / 60.0f;

	double GetThreadSeconds()
	{
		timespec now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
		return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
	}

	// Empty when the game's data has not been built.
	std::string ReadReplay()
	{
		std::ifstream file(BRENVIK_DATA_PARENT "/data/replays/full-course.replay");
		std::ostringstream text;
		text << file.rdbuf();
		return text.str();
	}

	// The game from its start with the replay at its first step; false if either cannot be had.
	bool StartRun(cParvelle& io_game, const std::string& i_replay)
	{
		std::string problem;
		Run::Reset();
		// The replay's header names the game that recorded it, and a replay of another game is refused.
		Run::SetGameName("parvelle");
		if (!Run::ParseReplay(i_replay, "replay", problem) || !io_game.Initialize())
		{
			return false;
		}
		Run::BeginLoop(StepSeconds);
		return true;
	}

	void GameStep(benchmark::State& io_state)
	{
		const std::string replay = ReadReplay();
		cParvelle game;
		if (!StartRun(game, replay))
		{
			io_state.SkipWithError("the game or the replay did not load; build game-data first");
			game.CleanUp();
			return;
		}
		uint64_t stepsDone = 0;
		for (auto _ : io_state)
		{
			const bool isLastStep = Run::BeginPass(stepsDone);
			const double start = GetThreadSeconds();
			game.StepSimulation(StepSeconds);
			io_state.SetIterationTime(GetThreadSeconds() - start);
			++stepsDone;
			Run::ReplayThrough(stepsDone);
			game.ApplyInputAfterSteps();
			Run::EndSteps(stepsDone);
			if (isLastStep)
			{
				io_state.PauseTiming();
				game.CleanUp();
				stepsDone = 0;
				if (!StartRun(game, replay))
				{
					io_state.SkipWithError("the game did not start again");
				}
				io_state.ResumeTiming();
			}
		}
		game.CleanUp();
		Audio::Stop();
		Run::Reset();
	}
	BENCHMARK(GameStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The renderer stays up for the benchmark, as the game's loading needs it; data/ is found beside
// the game.
int main(int argc, char** argv)
{
	return RunBenchmarksWithRenderer("simulation-step", argc, argv);
}
