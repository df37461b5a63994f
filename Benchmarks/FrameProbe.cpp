// Preloaded into a program (LD_PRELOAD) by Benchmarks/compare, it watches the program's swaps and
// writes, when the program exits, one line to the file BRENVIK_PROBE_OUT names:
//   <milliseconds to the first presented frame> <frames per second> <peak resident KiB>
// The first figure counts from BRENVIK_PROBE_START (CLOCK_REALTIME nanoseconds, taken just before
// the program was started) to the end of the first swap; the frame rate counts the swaps after
// the first SkippedFrames, so that start-up and the driver's first compilations count for nothing.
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

	double ReadRealSeconds()
	{
		timespec now{};
		clock_gettime(CLOCK_REALTIME, &now);
		return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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
			std::fprintf(file, "%.2f %.1f %ld\n", (s_firstSwapEnd - startSeconds) * 1e3, rate, usage.ru_maxrss);
			std::fclose(file);
		}
	}
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* const i_window)
{
	using tSwap = void (*)(SDL_Window*);
	static const auto s_swap = reinterpret_cast<tSwap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
	s_swap(i_window);
	const double now = ReadRealSeconds();
	++s_swapCount;
	if (s_swapCount == 1)
	{
		s_firstSwapEnd = now;
		std::atexit(WriteFigures);
	}
	if (s_swapCount == SkippedFrames)
	{
		s_rateStart = now;
	}
	s_lastSwapEnd = now;
}
