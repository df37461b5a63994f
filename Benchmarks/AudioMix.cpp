// The mixing callback's CPU time for one device buffer (512 stereo frames, about 11 ms of sound) with
// 0, 4 and all 16 voices sounding, and one play request through the queue.
#include <Audio/cMixer.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
	using namespace brenvik;

	constexpr uint32_t BufferSamples = 512;

	void MixBuffer(benchmark::State& io_state)
	{
		// Long enough that no voice ends while it is measured.
		const std::vector<int16_t> samples(48000 * 60, 1000);
		const Audio::sSound sound{samples.data(), static_cast<uint32_t>(samples.size())};
		Audio::cPlayQueue queue;
		Audio::cMixer mixer(&sound, 1, queue);
		for (int64_t voice = 0; voice < io_state.range(0); ++voice)
		{
			queue.Push(0);
		}
		std::vector<int16_t> buffer(2 * BufferSamples);
		uint32_t mixed = 0;
		for (auto _ : io_state)
		{
			mixer.Mix(buffer.data(), BufferSamples, 0.8f);
			benchmark::DoNotOptimize(buffer.data());
			mixed += BufferSamples;
			if (mixed + BufferSamples >= sound.sampleCount)
			{
				io_state.PauseTiming();
				mixer.StopAll();
				for (int64_t voice = 0; voice < io_state.range(0); ++voice)
				{
					queue.Push(0);
				}
				mixed = 0;
				io_state.ResumeTiming();
			}
		}
	}
	BENCHMARK(MixBuffer)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

	void PushAndTakeRequest(benchmark::State& io_state)
	{
		Audio::cPlayQueue queue;
		Audio::sPlayRequest request;
		for (auto _ : io_state)
		{
			queue.Push(3, {0.5f, 0.25f});
			queue.Pop(request);
			benchmark::DoNotOptimize(request.sound);
		}
	}
	BENCHMARK(PushAndTakeRequest);
}

BENCHMARK_MAIN();
