// The soak: the game plays one replay again and again in one process, each round a whole program
// run as main() makes it (start-up, Initialize, the replay, CleanUp, stop) without a display,
// until the asked simulated time has passed. Each round gets a new game object: the game's own
// restart leaves the mover, the gate and the crumbling platforms where they are, so the same keys
// replayed within one run would drift out of phase with the level.
//
// After each round: the run's exit code is 0, the game holds nothing, no shader is alive, and the
// game's lines in the round's log are the first round's, line for line. Resident memory is read
// at the end of each round; no round after the reference round may exceed that round's figure by
// more than a small margin.
//
// Usage: soak REPLAY [MINUTES]   (60 by default), in a folder that holds the game's data/. One
// line per round goes to standard output and to the log; exit code 0 when every check held.
// Linux only (/proc/self/statm). Main thread.
#include <cParvelle.h>
#include <cParvelleProbe.h>

#include <Application/DeterministicRun.h>
#include <Application/Keyboard.h>
#include <Application/RunOptions.h>
#include <Collision/Collision.h>
#include <Graphics/cShader.h>
#include <Platform/Log.h>

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include <unistd.h>

namespace brenvik::Soak
{
	namespace
	{
		// Room for the allocator's and the driver's own caches settling. A reference the game keeps
		// is caught at once by the probe; what leaks below it adds up past this in an hour's rounds.
		constexpr double MemoryMarginMebibytes = 4.0;
		constexpr uint32_t DefaultMinutes = 60;

		struct sRound
		{
			int exitCode = 0;
			// Read once the run has ended.
			double residentMebibytes = 0.0;
			// The game's own lines of the round's log: what the run did. The framework's lines may
			// differ from round to round (the settings file, for one, is looked for once a process).
			std::string gameLines;
		};

		double ReadResidentMebibytes()
		{
			FILE* const file = std::fopen("/proc/self/statm", "r");
			if (file == nullptr)
			{
				return 0.0;
			}
			unsigned long long totalPages = 0;
			unsigned long long residentPages = 0;
			const bool isRead = std::fscanf(file, "%llu %llu", &totalPages, &residentPages) == 2;
			std::fclose(file);
			return isRead ? static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0
						  : 0.0;
		}

		// The step of the replay's end line; 0 when the file has none.
		uint64_t ReadLastStep(const char* const i_path)
		{
			std::ifstream file(i_path);
			uint64_t lastStep = 0;
			for (std::string line; std::getline(file, line);)
			{
				uint64_t step = 0;
				const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), step);
				if (error == std::errc() && std::string_view(end, line.data() + line.size()).starts_with(" end"))
				{
					lastStep = step;
				}
			}
			return lastStep;
		}

		std::string ReadLogFrom(const std::uintmax_t i_offset)
		{
			std::ifstream file(Log::FileName, std::ios::binary);
			file.seekg(static_cast<std::streamoff>(i_offset));
			std::ostringstream text;
			text << file.rdbuf();
			return text.str();
		}

		std::uintmax_t GetLogSize()
		{
			std::error_code error;
			const std::uintmax_t size = std::filesystem::file_size(Log::FileName, error);
			return error ? 0 : size;
		}

		std::string KeepGameLines(const std::string& i_log)
		{
			std::string kept;
			std::istringstream lines(i_log);
			for (std::string line; std::getline(lines, line);)
			{
				if (line.starts_with("Parvelle"))
				{
					kept += line + '\n';
				}
			}
			return kept;
		}

		// The first line of i_lines that is not the same line of i_other; empty where one ends first.
		std::string FindFirstDifference(const std::string& i_lines, const std::string& i_other)
		{
			const auto found = std::mismatch(i_lines.begin(), i_lines.end(), i_other.begin(), i_other.end()).first;
			const auto at = static_cast<size_t>(found - i_lines.begin());
			const size_t from = at == 0 ? 0 : i_lines.rfind('\n', at - 1) + 1;
			return i_lines.substr(from, i_lines.find('\n', from) - from);
		}

		size_t CountGoalLines(const std::string& i_gameLines)
		{
			size_t count = 0;
			std::istringstream lines(i_gameLines);
			for (std::string line; std::getline(lines, line);)
			{
				count += line.starts_with("Parvelle: run ") && line.find(" reached the goal in ") != std::string::npos;
			}
			return count;
		}

		size_t CountLiveShaders()
		{
			const std::lock_guard guard(cShader::s_liveShaders.lock);
			return cShader::s_liveShaders.shaders.size();
		}

		// One whole program run; o_round gets its figures. Null, or what was left behind.
		const char* PlayRound(const char* const i_program, const char* const i_replay, sRound& o_round)
		{
			Application::Keyboard::Reset();
			const std::uintmax_t logOffset = GetLogSize();
			Application::sRunOptions options;
			options.isHeadless = true;
			options.replayPath = i_replay;
			cParvelle game;
			Application::iApplication::sStartupArguments arguments;
			arguments.commandLine = i_program;
			o_round.exitCode = Application::RunApplication(game, arguments, options);
			Application::DeterministicRun::Reset();
			o_round.residentMebibytes = ReadResidentMebibytes();
			o_round.gameLines = KeepGameLines(ReadLogFrom(logOffset));
			if (!Testing::cParvelleProbe(game).HoldsNothing())
			{
				return "the game still holds a reference after CleanUp";
			}
			if (Collision::s_isInitialized)
			{
				return "the collision system is still initialized";
			}
			if (CountLiveShaders() != 0)
			{
				return "shaders are still alive";
			}
			return o_round.exitCode == 0 ? nullptr : "the run did not end with exit code 0";
		}

		// To standard output and to the log, which stays closed between rounds as after a program run.
		__attribute__((format(printf, 1, 2))) void Report(const char* const i_format, ...)
		{
			char line[512];
			va_list arguments;
			va_start(arguments, i_format);
			std::vsnprintf(line, sizeof(line), i_format, arguments);
			va_end(arguments);
			std::printf("%s\n", line);
			std::fflush(stdout);
			Log::Write("%s", line);
			Log::Close();
		}

		bool ParseMinutes(const char* const i_text, uint32_t& o_minutes)
		{
			const char* const end = i_text + std::strlen(i_text);
			const auto [last, error] = std::from_chars(i_text, end, o_minutes);
			return error == std::errc() && last == end && o_minutes > 0;
		}

		// The rounds a soak plays and the ones its memory figures come from.
		struct sPlan
		{
			uint64_t roundSteps = 0;
			uint64_t roundCount = 0;
			// The first round whose end lies at or after the first minute.
			uint64_t minuteRound = 0;
			// Memory must have stopped growing by the first minute; the driver and the allocator
			// settle over the first few program runs of a process, so the reference is never
			// before the soak's half-way round either.
			uint64_t referenceRound = 0;
		};

		sPlan MakePlan(const uint64_t i_roundSteps, const uint32_t i_minutes)
		{
			sPlan plan;
			plan.roundSteps = i_roundSteps;
			const auto minuteSteps = static_cast<uint64_t>(60.0f / cParvelle().GetSimulationStepPeriod() + 0.5f);
			plan.roundCount = (i_minutes * minuteSteps + i_roundSteps - 1) / i_roundSteps;
			plan.minuteRound = (minuteSteps + i_roundSteps - 1) / i_roundSteps;
			plan.referenceRound = std::max(plan.minuteRound, (plan.roundCount + 1) / 2);
			return plan;
		}

		// True when round i_number's log is the first round's; else reports where they part.
		bool IsLikeTheFirstRound(const uint64_t i_number, const sRound& i_round, const sRound& i_first)
		{
			if (i_number == 1 || i_round.gameLines == i_first.gameLines)
			{
				return true;
			}
			Report("Soak: round %llu failed: its game lines in the log differ from the first round's: \"%s\" "
				   "where the first round has \"%s\"",
				static_cast<unsigned long long>(i_number),
				FindFirstDifference(i_round.gameLines, i_first.gameLines).c_str(),
				FindFirstDifference(i_first.gameLines, i_round.gameLines).c_str());
			return false;
		}

		// Plays every round; false after the first that fails a check (reported).
		bool PlayAllRounds(const char* const i_program, const char* const i_replay, const sPlan& i_plan)
		{
			sRound first;
			sRound round;
			double minuteMebibytes = 0.0;
			double referenceMebibytes = 0.0;
			for (uint64_t number = 1; number <= i_plan.roundCount; ++number)
			{
				const char* const problem = PlayRound(i_program, i_replay, round);
				Report("Soak: round %llu of %llu (steps %llu to %llu): exit code %d, goal lines %zu, resident memory "
					   "%.1f MiB",
					static_cast<unsigned long long>(number), static_cast<unsigned long long>(i_plan.roundCount),
					static_cast<unsigned long long>((number - 1) * i_plan.roundSteps + 1),
					static_cast<unsigned long long>(number * i_plan.roundSteps), round.exitCode,
					CountGoalLines(round.gameLines), round.residentMebibytes);
				if (problem != nullptr)
				{
					Report("Soak: round %llu failed: %s", static_cast<unsigned long long>(number), problem);
					return false;
				}
				first = number == 1 ? round : first;
				if (!IsLikeTheFirstRound(number, round, first))
				{
					return false;
				}
				minuteMebibytes = number == i_plan.minuteRound ? round.residentMebibytes : minuteMebibytes;
				referenceMebibytes = number == i_plan.referenceRound ? round.residentMebibytes : referenceMebibytes;
				if (number > i_plan.referenceRound &&
					round.residentMebibytes > referenceMebibytes + MemoryMarginMebibytes)
				{
					Report("Soak: round %llu failed: resident memory grew by more than %.1f MiB after round %llu",
						static_cast<unsigned long long>(number), MemoryMarginMebibytes,
						static_cast<unsigned long long>(i_plan.referenceRound));
					return false;
				}
			}
			Report("Soak: %llu steps in %llu rounds; resident memory %.1f MiB after the first minute, %.1f MiB after "
				   "round %llu, %.1f MiB at the end",
				static_cast<unsigned long long>(i_plan.roundCount * i_plan.roundSteps),
				static_cast<unsigned long long>(i_plan.roundCount), minuteMebibytes, referenceMebibytes,
				static_cast<unsigned long long>(i_plan.referenceRound), round.residentMebibytes);
			return true;
		}

		int Run(const int i_argumentCount, const char* const* const i_arguments)
		{
			uint32_t minutes = DefaultMinutes;
			if (i_argumentCount < 2 || i_argumentCount > 3 ||
				(i_argumentCount == 3 && !ParseMinutes(i_arguments[2], minutes)))
			{
				std::fprintf(stderr, "Usage: %s REPLAY [MINUTES of simulated time, default %u]\n", i_arguments[0],
					DefaultMinutes);
				return 2;
			}
			const char* const replay = i_arguments[1];
			const uint64_t roundSteps = ReadLastStep(replay);
			if (roundSteps == 0)
			{
				std::fprintf(stderr, "%s: no replay with an end line could be read\n", replay);
				return 2;
			}
			return PlayAllRounds(i_arguments[0], replay, MakePlan(roundSteps, minutes)) ? 0 : 1;
		}
	}
}

int main(int argc, char** argv)
{
	return brenvik::Soak::Run(argc, argv);
}
