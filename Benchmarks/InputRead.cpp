// What reading input costs a loop pass now that every key is in the table: the game's six
// actions read from their keys and pad controls, and a recording's pass over every key and
// control it can name.
#include <Application/cActionMap.h>
#include <Application/DeterministicRun.h>

#include <benchmark/benchmark.h>

namespace
{
	using namespace brenvik;
	using Application::Gamepad::eControl;
	using Application::Keyboard::eKey;

	Application::cActionMap MakeActions()
	{
		Application::cActionMap actions;
		actions.Add("left", {eKey::Left, eKey::A}, {eControl::Left});
		actions.Add("right", {eKey::Right, eKey::D}, {eControl::Right});
		actions.Add("jump", {eKey::Space, eKey::Up, eKey::W}, {eControl::South});
		actions.Add("restart", {eKey::R}, {eControl::Back});
		actions.Add("pause", {eKey::P}, {eControl::Start});
		actions.Add("quit", {eKey::Escape}, {});
		return actions;
	}

	// All six, as a pass reads them; nothing down is the longest read (every key and control looked at).
	void BM_SixActions(benchmark::State& io_state)
	{
		Application::Keyboard::Reset();
		const Application::cActionMap actions = MakeActions();
		for (auto _ : io_state)
		{
			for (size_t action = 0; action < 6; ++action)
			{
				benchmark::DoNotOptimize(actions.IsDown(action));
			}
		}
	}
	BENCHMARK(BM_SixActions);

	// One pass of a recording with Right held and nothing changing.
	void BM_RecordingPass(benchmark::State& io_state)
	{
		Application::Keyboard::Reset();
		Application::Keyboard::SetKeyDown(eKey::Right, true);
		Application::DeterministicRun::StartRecording(nullptr);
		uint64_t step = 0;
		for (auto _ : io_state)
		{
			Application::DeterministicRun::EndSteps(++step);
		}
		Application::DeterministicRun::Reset();
	}
	BENCHMARK(BM_RecordingPass);

	void BM_ReadDownKeys(benchmark::State& io_state)
	{
		Application::Keyboard::tKeyWords keys;
		for (auto _ : io_state)
		{
			Application::Keyboard::ReadDownKeys(keys);
			benchmark::DoNotOptimize(keys);
		}
	}
	BENCHMARK(BM_ReadDownKeys);
}

BENCHMARK_MAIN();
