/*
 * Gives each fuzz process a private directory to run in, and turns broken expectations into aborts
 * that libFuzzer can record. Prepare runs first: it fixes the argument paths, fills and enters the
 * directory, then installs the log sink. From then on each log line raises one shared counter,
 * which a target resets before a load and RequireLoggedFailure reads after it. The random
 * generator stands apart and depends only on its input bytes.
 */
#include "FuzzSupport.h"

#include <Application/DeterministicRun.h>

#include <Platform/Log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace brenvik::Fuzz
{
	namespace
	{
		size_t s_lineCount = 0;
		std::filesystem::path s_workDirectory;

		void CountLine(const char*, void*)
		{
			++s_lineCount;
		}

		// abort skips the atexit handlers, so the working directory stays on disk after a failure.
		[[noreturn]] void Stop(const std::string& i_what)
		{
			std::fprintf(stderr, "fuzz target: %s\n", i_what.c_str());
			std::abort();
		}

		// The arguments as libFuzzer will read them, with each path made absolute.
		std::vector<std::string> s_arguments;
		// Points into the strings of s_arguments, which therefore must not change once this is
		// filled.
		std::vector<char*> s_argumentPointers;

		constexpr const char* PathFlags[] = {
			"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file="};

		// Started in /w, "corpus" becomes "/w/corpus" and "-dict=a.dict" becomes
		// "-dict=/w/a.dict". Flags outside PathFlags, such as "-runs=5", and a path flag with no
		// value come back unchanged.
		std::string MakeAbsolute(const std::string& i_argument)
		{
			if (i_argument.empty())
			{
				return i_argument;
			}
			if (i_argument[0] != '-')
			{
				return std::filesystem::absolute(i_argument).string();
			}
			for (const char* const flag : PathFlags)
			{
				const size_t length = std::strlen(flag);
				if (i_argument.compare(0, length, flag) == 0 && i_argument.size() > length)
				{
					// A prefix keeps its trailing separator.
					return flag + std::filesystem::absolute(i_argument.substr(length)).string();
				}
			}
			return i_argument;
		}

		void MakePathsAbsolute(int* const io_argc, char*** const io_argv)
		{
			s_arguments.assign(*io_argv, *io_argv + *io_argc);
			for (size_t i = 1; i < s_arguments.size(); ++i)
			{
				s_arguments[i] = MakeAbsolute(s_arguments[i]);
			}
			// Pointers are taken in a second loop, because assigning a new path to a string can
			// move its characters.
			for (std::string& argument : s_arguments)
			{
				s_argumentPointers.push_back(argument.data());
			}
			s_argumentPointers.push_back(nullptr);
			*io_argv = s_argumentPointers.data();
		}

		void RemoveWorkDirectory()
		{
			std::error_code ignored;
			// Steps out of the directory before deleting it; errors are dropped because the
			// process is already exiting.
			std::filesystem::current_path(s_workDirectory.parent_path(), ignored);
			std::filesystem::remove_all(s_workDirectory, ignored);
		}
	}

	void Prepare(const char* const i_targetName, int* const io_argc, char*** const io_argv)
	{
		namespace fs = std::filesystem;
		// Has to precede the change of directory below, since relative paths resolve against the
		// current one.
		MakePathsAbsolute(io_argc, io_argv);
		// The seeds and the built data are this tree's game's.
		Application::DeterministicRun::SetGameName("parvelle");
		s_workDirectory = fs::path(BRENVIK_FUZZ_WORK_PARENT) / i_targetName / std::to_string(getpid());
		std::error_code error;
		fs::remove_all(s_workDirectory, error);
		fs::create_directories(s_workDirectory, error);
		// Each later step runs only if the one before it succeeded, so error still holds the first
		// failure when it is tested at the end.
		if (!error)
		{
			fs::copy(BRENVIK_DATA_DIR, s_workDirectory / "data", fs::copy_options::recursive, error);
		}
		if (!error)
		{
			fs::create_symlink("/dev/null", s_workDirectory / Log::FileName, error);
		}
		if (!error)
		{
			fs::current_path(s_workDirectory, error);
		}
		if (error)
		{
			Stop("can't prepare " + s_workDirectory.string() + ": " + error.message());
		}
		std::atexit(&RemoveWorkDirectory);
		Log::SetLineSink(&CountLine, nullptr);
	}

	void WriteInput(const char* const i_path, const uint8_t* const i_data, const size_t i_size)
	{
		// A new file each time: ext4 writes a truncated file back to disk when it is closed.
		std::remove(i_path);
		FILE* const file = std::fopen(i_path, "wb");
		// An empty input skips fwrite and leaves an empty file.
		const bool isWritten = file && (i_size == 0 || std::fwrite(i_data, 1, i_size, file) == i_size);
		// fclose is tested before isWritten so that the file is closed even after a short write;
		// its result matters because buffered bytes may reach the file only then.
		if (file == nullptr || std::fclose(file) != 0 || !isWritten)
		{
			Stop(std::string("can't write ") + i_path);
		}
	}

	void ResetLineCount()
	{
		s_lineCount = 0;
	}

	size_t GetLineCount()
	{
		return s_lineCount;
	}

	void Require(const bool i_condition, const char* const i_what)
	{
		if (!i_condition)
		{
			Stop(i_what);
		}
	}

	void RequireLoggedFailure(const cOutcome& i_outcome, const char* const i_loader)
	{
		// Meaningful only if the count was reset just before the load, as older lines would hide a
		// silent failure.
		if (i_outcome.Failed() && s_lineCount == 0)
		{
			Stop(std::string(i_loader) + " failed without a line in the log");
		}
	}

	cRandom::cRandom(const uint8_t* const i_data, const size_t i_size) : m_state(0xcbf29ce484222325ull)
	{
		// FNV-1a over the input.
		for (size_t i = 0; i < i_size; ++i)
		{
			m_state = (m_state ^ i_data[i]) * 0x100000001b3ull;
		}
	}

	uint64_t cRandom::Next()
	{
		// splitmix64.
		uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
		z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
		return z ^ (z >> 31);
	}

	float cRandom::NextFloat()
	{
		if (Below(4) == 0)
		{
			const uint32_t bits = static_cast<uint32_t>(Next());
			float value;
			std::memcpy(&value, &bits, sizeof(value));
			return value;
		}
		// The cast to signed comes before the subtraction, which would wrap in unsigned
		// arithmetic. Draws of 0 to 2000 give -10 to 10 in steps of 0.01: 1250 becomes 2.5.
		return static_cast<float>(static_cast<int64_t>(Below(2001)) - 1000) / 100.0f;
	}
}
