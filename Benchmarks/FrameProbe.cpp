// Preloaded into a program (LD_PRELOAD) by Benchmarks/compare, it watches the program's swaps and
// writes, when the program exits, one line to the file BRENVIK_PROBE_OUT names:
//   <milliseconds to the first presented frame> <frames per second> <peak resident KiB>
//   <milliseconds per frame inside the swap> <of them, the swapping thread's CPU>
//   <the whole process's CPU milliseconds per frame, the driver's threads included>
// The first figure counts from BRENVIK_PROBE_START (CLOCK_REALTIME nanoseconds, taken just before
// the program was started) to the end of the first swap; the others count the frames after the
// first SkippedFrames, so that start-up and the driver's first compilations count for nothing.
// The swap is where a software rasteriser waits for its threads to finish the frame and copies
// it to the display, so the time inside it and the time between swaps (the frame period less it)
// tell the driver's part from the program's own.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <dlfcn.h>
#include <sys/resource.h>

namespace
{
	constexpr long SkippedFrames = 100;

	long s_swapCount = 0;
	double s_firstSwapEnd = 0.0;
	double s_rateStart = 0.0;
	double s_lastSwapEnd = 0.0;
	double s_swapSeconds = 0.0;
	double s_swapCpuSeconds = 0.0;
	double s_rateStartCpu = 0.0;
	double s_lastSwapEndCpu = 0.0;

	double ReadSeconds(const clockid_t i_clock)
	{
		timespec now{};
		clock_gettime(i_clock, &now);
		return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
	}

	double ReadRealSeconds()
	{
		return ReadSeconds(CLOCK_REALTIME);
	}

	void WriteFigures()
	{
		const char* const path = std::getenv("BRENVIK_PROBE_OUT");
		const char* const start = std::getenv("BRENVIK_PROBE_START");
		if (path == nullptr || start == nullptr || s_swapCount == 0)
		{
			return;
		}
		const double startSeconds = std::strtod(start, nullptr) * 1e-9;
		const long rateFrames = s_swapCount - SkippedFrames;
		const double rate = rateFrames > 0 ? static_cast<double>(rateFrames) / (s_lastSwapEnd - s_rateStart) : 0.0;
		rusage usage{};
		getrusage(RUSAGE_SELF, &usage);
		if (FILE* const file = std::fopen(path, "w"))
		{
			const double perFrame = rateFrames > 0 ? 1e3 / static_cast<double>(rateFrames) : 0.0;
			std::fprintf(file, "%.2f %.1f %ld %.3f %.3f %.3f\n", (s_firstSwapEnd - startSeconds) * 1e3, rate,
				usage.ru_maxrss, s_swapSeconds * perFrame, s_swapCpuSeconds * perFrame,
				(s_lastSwapEndCpu - s_rateStartCpu) * perFrame);
			std::fclose(file);
		}
	}
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* const i_window)
{
	using tSwap = void (*)(SDL_Window*);
	static const auto s_swap = reinterpret_cast<tSwap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
	const double start = ReadRealSeconds();
	const double cpuStart = ReadSeconds(CLOCK_THREAD_CPUTIME_ID);
	s_swap(i_window);
	const double now = ReadRealSeconds();
	++s_swapCount;
	if (s_swapCount > SkippedFrames)
	{
		s_swapSeconds += now - start;
		s_swapCpuSeconds += ReadSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
	}
	if (s_swapCount == 1)
	{
		s_firstSwapEnd = now;
		std::atexit(WriteFigures);
	}
	const double processCpu = ReadSeconds(CLOCK_PROCESS_CPUTIME_ID);
	if (s_swapCount == SkippedFrames)
	{
		s_rateStart = now;
		s_rateStartCpu = processCpu;
	}
	s_lastSwapEnd = now;
	s_lastSwapEndCpu = processCpu;
}
