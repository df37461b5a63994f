// Any bytes as a replay file. One that loads is played as the loop plays it, one step a pass,
// while the keys are recorded; the recording must read back as a replay, and once the replay
// is reset the clock is the system's again.
#include "FuzzSupport.h"

#include <Application/Clock.h>
#include <Application/DeterministicRun.h>
#include <Application/Gamepad.h>
#include <Application/Keyboard.h>

#include <string>

namespace
{
	using namespace brenvik;
	namespace Run = Application::DeterministicRun;

	constexpr const char* InputPath = "input.replay";
	// Enough for the full course; longer replays are played up to here.
	constexpr uint64_t MaximumSteps = 20000;

	void Play()
	{
		Run::StartRecording("recording.replay");
		Run::BeginLoop(1.0f / 60.0f);
		for (uint64_t steps = 0; steps < MaximumSteps; ++steps)
		{
			const bool isLast = Run::BeginPass(steps);
			Run::ReplayThrough(steps + 1);
			Run::EndSteps(steps + 1);
			if (isLast)
			{
				break;
			}
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("replay", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	// Each input starts as a fresh run does, with no key or pad control down.
	Application::Keyboard::Reset();
	Application::Gamepad::Reset();
	std::string problem;
	if (!Run::LoadReplay(InputPath, problem))
	{
		Fuzz::Require(!problem.empty() && !Run::IsReplaying(), "a replay failed without its problem");
		return 0;
	}
	Play();
	const std::string recording = Run::FormatRecording();
	Run::Reset();
	Fuzz::Require(&Clock::GetSource() == &Clock::GetSystemSource(), "a reset replay kept its virtual clock");
	const bool isReadBack = Run::ParseReplay(recording, "recording", problem);
	Fuzz::Require(isReadBack, ("a recording doesn't read back as a replay: " + problem).c_str());
	Run::Reset();
	return 0;
}
