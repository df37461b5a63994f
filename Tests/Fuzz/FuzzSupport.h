// FuzzSupport: what every fuzz target shares. Each target runs in a working directory of its
// own (under the build's fuzz-work/, one per process) holding a copy of the built data/, so a
// target may overwrite any file the engine reads by a fixed path without touching the build.
// The log goes to /dev/null through "brenvik.log", but every line still reaches a counter: a
// loader that fails must say why, and one that fails in silence is a fault like a crash.
//
// Not a service of the engine: libFuzzer calls the targets on one thread.
#pragma once

#include <Platform/cOutcome.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace brenvik::Fuzz
{
	// The layers file the targets' worlds read, where the built data/ has it.
	inline constexpr const char* LayersFilePath = "data/collision/game.binlayers";

	// Once per process, from LLVMFuzzerInitialize: makes and enters the working directory, first
	// making libFuzzer's own paths in io_argv (inputs, corpora, artifacts) absolute.
	void Prepare(const char* i_targetName, int* io_argc, char*** io_argv);
	// Replaces the file i_path (relative to the working directory) by the input's bytes.
	void WriteInput(const char* i_path, const uint8_t* i_data, size_t i_size);
	// Forgets the lines counted so far.
	void ResetLineCount();
	size_t GetLineCount();
	// Aborts with i_what when the condition does not hold, so that libFuzzer keeps the input.
	void Require(bool i_condition, const char* i_what);
	// A failed load must have logged at least one line since the last ResetLineCount.
	void RequireLoggedFailure(const cOutcome& i_outcome, const char* i_loader);

	// A small deterministic generator, seeded from an input so that a run can be repeated.
	class cRandom
	{
	public:
		cRandom(const uint8_t* i_data, size_t i_size);
		uint64_t Next();
		// A value below i_bound (i_bound > 0).
		uint64_t Below(uint64_t i_bound) { return Next() % i_bound; }
		// Any float, NaN and infinities included, or an ordinary one near the usual ranges.
		float NextFloat();

	private:
		uint64_t m_state;
	};
}
