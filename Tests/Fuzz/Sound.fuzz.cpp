// Any bytes as a sound file. A sound that loads is mixed with itself through every voice, so
// the mixer meets any samples at any length, clipping included.
#include "FuzzSupport.h"

#include <Audio/cMixer.h>
#include <Audio/WaveFile.h>

namespace
{
	using namespace brenvik;

	constexpr const char* InputPath = "input.wav";
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("sound", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	Fuzz::ResetLineCount();
	int16_t* samples = nullptr;
	uint32_t sampleCount = 0;
	const cOutcome outcome = Audio::LoadWaveFile(InputPath, samples, sampleCount);
	Fuzz::RequireLoggedFailure(outcome, "Audio::LoadWaveFile");
	Fuzz::Require(outcome.Succeeded() == (samples != nullptr && sampleCount > 0),
		"Audio::LoadWaveFile's outcome disagrees with its samples");
	if (samples == nullptr)
	{
		return 0;
	}
	const Audio::sSound sound{samples, sampleCount};
	Audio::cPlayQueue queue;
	Audio::cMixer mixer(&sound, 1, queue);
	for (size_t voice = 0; voice <= Audio::cMixer::VoiceCount; ++voice)
	{
		queue.Push(0);
	}
	// 256 stereo frames.
	int16_t buffer[2 * 256];
	for (uint32_t mixed = 0; mixed < sampleCount && mixed < 8 * 256; mixed += 256)
	{
		mixer.Mix(buffer, 256, 1.0f);
	}
	delete[] samples;
	return 0;
}
