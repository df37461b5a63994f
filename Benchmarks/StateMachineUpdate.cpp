// cStateMachine::Update per instance: a five-state machine with a dozen transitions (one from any
// state), fed each step the way the game feeds the player's, with callbacks on every state.
#include <AssetBuilder/BuildStateMachine.h>
#include <StateMachine/cStateMachine.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
	using namespace brenvik;

	constexpr const char* Source = R"(
		return {
			parameters = {
				{ name = "isOnGround", type = "bool" },
				{ name = "isAgainstWall", type = "bool" },
				{ name = "verticalSpeed", type = "float" },
				{ name = "jumpPressed", type = "trigger" },
				{ name = "fellOut", type = "trigger" },
			},
			initialState = "Airborne",
			anyState = { { to = "Respawning", when = { { "fellOut" } } } },
			states = {
				{ name = "Grounded", transitions = {
					{ to = "Airborne", when = { { "jumpPressed" } } },
					{ to = "LeftEdge", when = { { "not", "isOnGround" } } },
				} },
				{ name = "LeftEdge", transitions = {
					{ to = "Airborne", when = { { "jumpPressed" } } },
					{ to = "Grounded", when = { { "isOnGround" } } },
					{ to = "Airborne", minimumTime = 0.1 },
				} },
				{ name = "Airborne", transitions = {
					{ to = "Grounded", when = { { "isOnGround" }, { "verticalSpeed", "<=", 0 } } },
					{ to = "WallSlide", when = { { "isAgainstWall" }, { "verticalSpeed", "<", 0 } } },
				} },
				{ name = "WallSlide", transitions = {
					{ to = "Airborne", when = { { "jumpPressed" } } },
					{ to = "Grounded", when = { { "isOnGround" } } },
					{ to = "Airborne", when = { { "not", "isAgainstWall" } } },
				} },
				{ name = "Respawning", transitions = { { to = "Airborne", minimumTime = 0.5 } } },
			},
		}
	)";

	// Built and loaded once; the benchmark holds the load's reference for the whole run.
	cStateMachineDefinition* LoadDefinition()
	{
		std::string error;
		const Assets::cLuaTable table = Assets::cLuaTable::LoadText(Source, "benchmark.lua", error);
		Assets::cByteWriter bytes;
		// The build is tried only on a valid table, so the printed error comes from whichever of
		// the two stages failed.
		if (!table.IsValid() || !Assets::BuildStateMachine(table, bytes, error))
		{
			std::fprintf(stderr, "%s\n", error.c_str());
			return nullptr;
		}
		// The process id in the name keeps two runs at the same time from overwriting or removing
		// each other's file.
		const std::filesystem::path path =
			std::filesystem::temp_directory_path() / ("statemachine-benchmark-" + std::to_string(getpid()) + ".fsmbin");
		// The stream is a temporary, destroyed at the end of this statement, so the bytes are
		// flushed and the file closed before Load opens it.
		std::ofstream(path, std::ios::binary)
			.write(
				reinterpret_cast<const char*>(bytes.GetBytes().data()), static_cast<std::streamsize>(bytes.GetSize()));
		// Starts as null because the caller tells a failed load by the pointer alone.
		cStateMachineDefinition* definition = nullptr;
		cStateMachineDefinition::Load(path.c_str(), definition);
		std::filesystem::remove(path);
		return definition;
	}

	struct sStep
	{
		bool isOnGround;
		bool isAgainstWall;
		float verticalSpeed;
		bool jumpPressed;
		bool fellOut;
	};

	// Four seconds of play: running, jumps, a wall slide, walking off an edge and a fall.
	std::vector<sStep> MakeSteps()
	{
		std::vector<sStep> steps;
		for (int step = 0; step < 240; ++step)
		{
			// The 240 steps are three cycles of 80, with phases 10 to 49 in the air.
			const int phase = step % 80;
			const bool isInAir = phase >= 10 && phase < 50;
			// Speed falls by 0.5 a step from 12 at phase 10, through 0 at phase 34, to -7.5 at
			// phase 49. The wall is there from phase 30, but WallSlide needs a speed below 0,
			// first met at phase 35; the jump at phase 40 then leaves the wall. Step 200 is phase
			// 40 of the third cycle, so the fall is raised together with a jump.
			steps.push_back({!isInAir, isInAir && phase >= 30, isInAir ? 12.0f - 0.5f * (phase - 10) : 0.0f,
				phase == 10 || phase == 40, step == 200});
		}
		return steps;
	}

	void CountCall(cStateMachine&, void* const io_count)
	{
		++*static_cast<uint64_t*>(io_count);
	}

	// Reads the progress and adds the outcome to the count, so the call has a result that is used.
	void CountUpdate(cStateMachine& io_machine, void* const io_count, float)
	{
		*static_cast<uint64_t*>(io_count) += io_machine.GetProgress() > 0.5f ? 1 : 0;
	}

	void StateMachineUpdate(benchmark::State& io_state)
	{
		cStateMachineDefinition* const definition = LoadDefinition();
		if (!definition)
		{
			io_state.SkipWithError("the machine did not build or load");
			return;
		}
		const auto instanceCount = static_cast<size_t>(io_state.range(0));
		// Sized once and never grown, so the instances stay where they were initialized.
		std::vector<cStateMachine> instances(instanceCount);
		uint64_t callCount = 0;
		for (cStateMachine& instance : instances)
		{
			instance.Initialize(definition, "Benchmark");
			for (uint16_t state = 0; state < definition->GetStates().size(); ++state)
			{
				// Every state of every instance gets the address of the same callCount, which must
				// therefore outlive their updates.
				instance.SetStateCallbacks(state, {&CountCall, &CountUpdate, &CountCall, &callCount});
			}
		}
		// Names are looked up once, ahead of the timed loop, so the loop measures writes by index
		// and not string searches.
		const uint16_t isOnGround = definition->FindParameterIndex("isOnGround");
		const uint16_t isAgainstWall = definition->FindParameterIndex("isAgainstWall");
		const uint16_t verticalSpeed = definition->FindParameterIndex("verticalSpeed");
		const uint16_t jumpPressed = definition->FindParameterIndex("jumpPressed");
		const uint16_t fellOut = definition->FindParameterIndex("fellOut");
		const std::vector<sStep> steps = MakeSteps();
		size_t stepIndex = 0;
		for (auto _ : io_state)
		{
			const sStep& step = steps[stepIndex];
			// Wraps from step 239 to step 0, so the play repeats for as many iterations as the
			// library asks for.
			stepIndex = stepIndex + 1 < steps.size() ? stepIndex + 1 : 0;
			// Instances start at different points of the play, as the game's objects do.
			for (size_t index = 0; index < instanceCount; ++index)
			{
				cStateMachine& instance = instances[index];
				instance.SetBool(isOnGround, step.isOnGround);
				instance.SetBool(isAgainstWall, step.isAgainstWall);
				// Adds 0, 1 or 2, so neighbours change state at different steps: at phase 35 the
				// speeds are -0.5, 0.5 and 1.5, and only the first is below 0.
				instance.SetFloat(verticalSpeed, step.verticalSpeed + static_cast<float>(index % 3));
				// Triggers are only ever raised here, whereas the bools and the speed are written
				// anew each step.
				if (step.jumpPressed)
				{
					instance.SetTrigger(jumpPressed);
				}
				if (step.fellOut)
				{
					instance.SetTrigger(fellOut);
				}
				instance.Update(1.0f / 60.0f);
			}
			// Makes the compiler treat memory as read and changed, so the writes to the instances
			// can't be dropped or moved across iterations.
			benchmark::ClobberMemory();
		}
		benchmark::DoNotOptimize(callCount);
		io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations() * instanceCount));
		// A rate turned upside down is the time per update: 1000 iterations of 6 instances in 0.3
		// ms give 50 ns.
		io_state.counters["ns per Update"] =
			benchmark::Counter(static_cast<double>(io_state.iterations() * instanceCount),
				benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
		// The instances go first, while the reference from LoadDefinition still holds the
		// definition they were initialized with.
		instances.clear();
		definition->DecrementReferenceCount();
	}
}

// Items are updates of one instance (parameters written, then Update).
BENCHMARK(StateMachineUpdate)->Arg(1)->Arg(6)->Arg(256);

BENCHMARK_MAIN();
