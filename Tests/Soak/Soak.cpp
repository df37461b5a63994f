// The soak: one program run, as main() makes it but without a display, that plays the full-course
// replay's keys over and over for the asked simulated time. With fair restarts (the replay's
// "set fairRestarts true") the goal's restart puts the world back, so every loop is the replay's
// keys step for step. Without them the restart leaves the mover and the gate wherever their cycles
// are, so each loop stands a little longer at the two places where the replay waits for them,
// until they are where they were in the first loop.
//
// Checks: the run's exit code is 0; after clean-up the game holds nothing, the collision system is
// shut down and no shader is alive; the log holds every loop's run (its checkpoints and its goal in
// the first loop's order, no fall, the run's number, its time the first loop's plus the loop's
// longer waits, the session's best time kept); resident memory, read as each goal is logged, never
// exceeds by more than a small margin what it was at the first goal after the first minute.
//
// Usage: soak REPLAY [MINUTES]   (at least 2, 60 by default), in a folder that holds the game's data/. Writes
// soak.replay there. One line per loop goes to standard output; exit code 0 when every check held.
// Linux only (/proc/self/statm). Main thread.
#include <cParvelle.h>
#include <cParvelleProbe.h>
#include <LevelCycles.h>

#include <Application/DeterministicRun.h>
#include <Application/RunOptions.h>
#include <Collision/Collision.h>
#include <Graphics/cShader.h>
#include <Platform/Log.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace brenvik::Soak
{
	namespace
	{
		constexpr uint32_t DefaultMinutes = 60;
		constexpr const char* LoopedReplayName = "soak.replay";
		// Within one run nothing is allocated per step or frame; this is room for the pages the
		// allocator and the driver touch for the first time late in a run.
		constexpr double MemoryMarginMebibytes = 0.25;
		// After the goal the player respawns at the start: half a second held, then a short drop.
		constexpr uint64_t StandAfterGoalSteps = 60;
		// A run time is a sum of float steps printed to hundredths.
		constexpr double RunTimeTolerance = 0.015;

		// The two places where the full-course replay stands and waits: its idle key line at the
		// mover's roof and the one before the gate. A loop stands there longer until the object
		// is at the phase it had in the first loop.
		struct sWait
		{
			uint64_t idleStep;
			const char* what;
		};
		constexpr sWait Waits[] = {
			{375, "the mover"},
			{861, "the gate"},
		};
		// The course the replay plays, whose mover's and gate's cycles the waits are.
		constexpr const char* CourseName = "rooftops";

		struct sKeyLine
		{
			uint64_t step = 0;
			std::string keys;
		};

		struct sReplay
		{
			// The first line and what the run acts on besides its keys, which the looped replay keeps.
			std::string header;
			bool isFair = false;
			std::vector<sKeyLine> lines;
			uint64_t endStep = 0;
		};

		struct sLoop
		{
			uint64_t startStep = 0;
			// How much longer it stands at each wait than the first loop.
			uint64_t extraSteps[std::size(Waits)] = {};
			uint64_t endStep = 0;
		};

		// Resident memory as each goal is logged, on the simulation thread (one at a time, under the
		// log's lock), into room reserved before the run; read once the run's threads have ended.
		struct sMemoryRecord
		{
			std::vector<double> atGoals;
		};

		double ReadResidentMebibytes()
		{
			const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
			if (file < 0)
			{
				return 0.0;
			}
			char text[128] = {};
			const ssize_t byteCount = read(file, text, sizeof(text) - 1);
			close(file);
			unsigned long long totalPages = 0;
			unsigned long long residentPages = 0;
			if (byteCount <= 0 || std::sscanf(text, "%llu %llu", &totalPages, &residentPages) != 2)
			{
				return 0.0;
			}
			return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
		}

		bool IsGoalLine(const std::string_view i_line)
		{
			return i_line.starts_with("Parvelle: run ") &&
				i_line.find(" reached the goal in ") != std::string_view::npos;
		}

		void RecordMemoryAtGoal(const char* const i_line, void* const io_record)
		{
			if (!IsGoalLine(i_line))
			{
				return;
			}
			auto& record = *static_cast<sMemoryRecord*>(io_record);
			if (record.atGoals.size() < record.atGoals.capacity())
			{
				record.atGoals.push_back(ReadResidentMebibytes());
			}
		}

		// The replay's key lines and end step; false with o_problem when it is not one the soak can loop.
		bool ReadReplay(const char* const i_path, sReplay& o_replay, std::string& o_problem)
		{
			std::ifstream file(i_path);
			std::string line;
			if (!std::getline(file, line) || (line != "parvelle-replay 1" && line != "parvelle-replay 2"))
			{
				o_problem = "it is not a replay of version 1 or 2";
				return false;
			}
			o_replay.header = line + '\n';
			while (std::getline(file, line))
			{
				if (line.starts_with("set ") || line.starts_with("keys "))
				{
					o_replay.header += line + '\n';
					o_replay.isFair = o_replay.isFair || line == "set fairRestarts true";
					continue;
				}
				sKeyLine keyLine;
				const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), keyLine.step);
				if (error != std::errc())
				{
					continue;
				}
				keyLine.keys = line.substr(static_cast<size_t>(end - line.data()));
				if (keyLine.keys == " end")
				{
					o_replay.endStep = keyLine.step;
					break;
				}
				o_replay.lines.push_back(keyLine);
			}
			for (const sWait& wait : o_replay.isFair ? std::span<const sWait>() : std::span<const sWait>(Waits))
			{
				const bool isIdleThere = std::any_of(o_replay.lines.begin(), o_replay.lines.end(),
					[&](const sKeyLine& i_line) { return i_line.step == wait.idleStep && i_line.keys.empty(); });
				if (!isIdleThere)
				{
					o_problem = "it does not stand still at step " + std::to_string(wait.idleStep) + " to wait for " +
						wait.what;
					return false;
				}
			}
			if (o_replay.endStep == 0)
			{
				o_problem = "it has no end line";
				return false;
			}
			return true;
		}

		// Each loop starts where the last one ended; the first one is the replay itself.
		std::vector<sLoop> PlanLoops(
			const sReplay& i_replay, const uint64_t i_steps, const Testing::sLevelCycles& i_cycles)
		{
			const uint64_t cycleSteps[std::size(Waits)] = {i_cycles.moverSteps, i_cycles.gateSteps};
			std::vector<sLoop> loops;
			for (uint64_t start = 0; start < i_steps; start = loops.back().endStep)
			{
				sLoop loop;
				loop.startStep = start;
				uint64_t shift = start;
				for (size_t i = 0; i < std::size(Waits) && !i_replay.isFair; ++i)
				{
					loop.extraSteps[i] = (cycleSteps[i] - shift % cycleSteps[i]) % cycleSteps[i];
					shift += loop.extraSteps[i];
				}
				loop.endStep = shift + i_replay.endStep + StandAfterGoalSteps;
				loops.push_back(loop);
			}
			return loops;
		}

		// Where a step of the replay lands in a loop.
		uint64_t StepInLoop(const sLoop& i_loop, const uint64_t i_step)
		{
			uint64_t step = i_loop.startStep + i_step;
			for (size_t i = 0; i < std::size(Waits); ++i)
			{
				step += i_step > Waits[i].idleStep ? i_loop.extraSteps[i] : 0;
			}
			return step;
		}

		std::string FormatLoopedReplay(const sReplay& i_replay, const std::vector<sLoop>& i_loops)
		{
			std::string text = i_replay.header;
			for (const sLoop& loop : i_loops)
			{
				for (const sKeyLine& line : i_replay.lines)
				{
					text += std::to_string(StepInLoop(loop, line.step)) + line.keys + '\n';
				}
			}
			text += std::to_string(i_loops.back().endStep) + " end\n";
			return text;
		}

		// A goal line as the game writes it.
		struct sGoal
		{
			unsigned run = 0;
			double time = 0.0;
			unsigned falls = 0;
			double bestTime = 0.0;
		};

		bool ParseGoal(const std::string& i_line, sGoal& o_goal)
		{
			return std::sscanf(i_line.c_str(),
					   "Parvelle: run %u reached the goal in %lf s with %u falls (best time of this session: %lf s",
					   &o_goal.run, &o_goal.time, &o_goal.falls, &o_goal.bestTime) == 4;
		}

		// A run-progress line with its times ("12.34 s") and its run number ("run 5") taken out,
		// and without the new-best suffix, so that loops compare.
		std::string Shape(const std::string& i_line)
		{
			std::string shape;
			for (size_t at = 0; at < i_line.size();)
			{
				if (!std::isdigit(static_cast<unsigned char>(i_line[at])))
				{
					shape += i_line[at++];
					continue;
				}
				const size_t from = at;
				while (
					at < i_line.size() && (std::isdigit(static_cast<unsigned char>(i_line[at])) || i_line[at] == '.'))
				{
					++at;
				}
				const std::string_view number(i_line.data() + from, at - from);
				const bool isTime = number.find('.') != std::string_view::npos && i_line.compare(at, 2, " s") == 0;
				const bool isRun = shape.ends_with("run ");
				shape += isTime ? "T" : isRun ? "N" : std::string(number);
			}
			const size_t newBest = shape.find(", a new best");
			return newBest == std::string::npos ? shape : shape.erase(newBest, std::strlen(", a new best"));
		}

		// The log's run-progress lines (after the controls line), one group per goal.
		std::vector<std::vector<std::string>> ReadRunsFromLog()
		{
			std::ifstream file(Log::FileName);
			std::vector<std::vector<std::string>> runs(1);
			bool isInRun = false;
			for (std::string line; std::getline(file, line);)
			{
				if (line.starts_with("Parvelle: arrows or A/D run"))
				{
					isInRun = true;
					continue;
				}
				if (!isInRun || !line.starts_with("Parvelle: "))
				{
					continue;
				}
				runs.back().push_back(line);
				if (IsGoalLine(line))
				{
					runs.emplace_back();
				}
			}
			return runs;
		}

		// What the log must hold for loop i_number; empty when it does.
		std::string CheckRun(const size_t i_number, const std::vector<std::string>& i_lines,
			const std::vector<std::string>& i_firstLines, const sLoop& i_loop, const double i_stepSeconds)
		{
			if (i_lines.size() != i_firstLines.size())
			{
				return "it has " + std::to_string(i_lines.size()) + " run lines where the first loop has " +
					std::to_string(i_firstLines.size());
			}
			for (size_t i = 0; i < i_lines.size(); ++i)
			{
				if (Shape(i_lines[i]) != Shape(i_firstLines[i]))
				{
					return "\"" + i_lines[i] + "\" where the first loop has \"" + i_firstLines[i] + "\"";
				}
			}
			sGoal goal;
			sGoal first;
			if (!ParseGoal(i_lines.back(), goal) || !ParseGoal(i_firstLines.back(), first))
			{
				return "its goal line cannot be read";
			}
			double expected = first.time;
			for (const uint64_t steps : i_loop.extraSteps)
			{
				expected += static_cast<double>(steps) * i_stepSeconds;
			}
			if (goal.run != i_number || goal.falls != 0 || goal.bestTime != first.time ||
				std::fabs(goal.time - expected) > RunTimeTolerance)
			{
				char text[160];
				std::snprintf(text, sizeof(text),
					" is not run %zu with no fall in %.2f s keeping the first run's best time", i_number, expected);
				return "\"" + i_lines.back() + "\"" + text;
			}
			return {};
		}

		size_t CountLiveShaders()
		{
			return cShader::s_liveShaders.Count();
		}

		// Null, or what the run left behind.
		const char* CheckCleanUp(cParvelle& i_game, const int i_exitCode)
		{
			if (i_exitCode != 0)
			{
				return "the run did not end with exit code 0";
			}
			if (!Testing::cParvelleProbe(i_game).HoldsNothing())
			{
				return "the game still holds a reference after CleanUp";
			}
			if (Collision::s_isInitialized)
			{
				return "the collision system is still initialized";
			}
			return CountLiveShaders() == 0 ? nullptr : "shaders are still alive";
		}

		int PlayLoopedReplay(const char* const i_program, const std::vector<sLoop>& i_loops, sMemoryRecord& io_memory)
		{
			io_memory.atGoals.reserve(i_loops.size());
			Log::SetLineSink(&RecordMemoryAtGoal, &io_memory);
			Application::sRunOptions options;
			options.isHeadless = true;
			options.replayPath = LoopedReplayName;
			cParvelle game;
			Application::iApplication::sStartupArguments arguments;
			arguments.commandLine = i_program;
			const int exitCode = Application::RunApplication(game, arguments, options);
			Log::SetLineSink(nullptr, nullptr);
			const char* const problem = CheckCleanUp(game, exitCode);
			if (problem != nullptr)
			{
				std::printf("Soak failed: %s\n", problem);
				return 1;
			}
			return 0;
		}

		// Every loop's run in the log and memory at its goal; false after the first that fails.
		bool CheckLoops(const std::vector<sLoop>& i_loops, const std::vector<double>& i_memory,
			const uint64_t i_minuteSteps, const double i_stepSeconds)
		{
			const std::vector<std::vector<std::string>> runs = ReadRunsFromLog();
			double reference = 0.0;
			size_t referenceLoop = 0;
			double highest = 0.0;
			for (size_t i = 0; i < i_loops.size(); ++i)
			{
				const sLoop& loop = i_loops[i];
				const double memory = i < i_memory.size() ? i_memory[i] : 0.0;
				std::printf("Soak: loop %zu of %zu (steps %llu to %llu, standing %llu and %llu steps longer for the "
							"mover and the gate): resident memory at the goal %.2f MiB\n",
					i + 1, i_loops.size(), static_cast<unsigned long long>(loop.startStep + 1),
					static_cast<unsigned long long>(loop.endStep), static_cast<unsigned long long>(loop.extraSteps[0]),
					static_cast<unsigned long long>(loop.extraSteps[1]), memory);
				const std::string problem = i < runs.size() ? CheckRun(i + 1, runs[i], runs[0], loop, i_stepSeconds)
															: std::string("the log has no run for it");
				if (!problem.empty())
				{
					std::printf("Soak failed: loop %zu: %s\n", i + 1, problem.c_str());
					return false;
				}
				if (referenceLoop == 0 && loop.startStep >= i_minuteSteps)
				{
					reference = memory;
					referenceLoop = i + 1;
				}
				if (referenceLoop != 0 && memory > reference + MemoryMarginMebibytes)
				{
					std::printf("Soak failed: loop %zu: resident memory grew by more than %.2f MiB after loop %zu\n",
						i + 1, MemoryMarginMebibytes, referenceLoop);
					return false;
				}
				highest = referenceLoop != 0 ? std::max(highest, memory) : highest;
			}
			if (runs.size() != i_loops.size() + 1 || !runs.back().empty())
			{
				std::printf("Soak failed: the log holds %zu runs for %zu loops\n", runs.size() - 1, i_loops.size());
				return false;
			}
			std::printf("Soak: %llu steps in one run, %zu loops of the full course; resident memory at the goals: "
						"%.2f MiB in the first loop, %.2f MiB in loop %zu (the first after the first minute), at most "
						"%.2f MiB from then on, %.2f MiB in the last\n",
				static_cast<unsigned long long>(i_loops.back().endStep), i_loops.size(),
				i_memory.empty() ? 0.0 : i_memory[0], reference, referenceLoop, highest,
				i_memory.empty() ? 0.0 : i_memory.back());
			return true;
		}

		bool ParseMinutes(const char* const i_text, uint32_t& o_minutes)
		{
			const char* const end = i_text + std::strlen(i_text);
			const auto [last, error] = std::from_chars(i_text, end, o_minutes);
			// Memory is compared from the first loop that starts after the first minute.
			return error == std::errc() && last == end && o_minutes >= 2;
		}

		int Run(const int i_argumentCount, const char* const* const i_arguments)
		{
			uint32_t minutes = DefaultMinutes;
			if (i_argumentCount < 2 || i_argumentCount > 3 ||
				(i_argumentCount == 3 && !ParseMinutes(i_arguments[2], minutes)))
			{
				std::fprintf(stderr, "Usage: %s REPLAY [MINUTES of simulated time, at least 2, default %u]\n",
					i_arguments[0], DefaultMinutes);
				return 2;
			}
			sReplay replay;
			std::string problem;
			if (!ReadReplay(i_arguments[1], replay, problem))
			{
				std::fprintf(stderr, "%s cannot be looped: %s\n", i_arguments[1], problem.c_str());
				return 2;
			}
			const double stepSeconds = cParvelle().GetSimulationStepPeriod();
			const auto minuteSteps = static_cast<uint64_t>(std::lround(60.0 / stepSeconds));
			Testing::sLevelCycles cycles;
			if (!Testing::ReadLevelCycles(CourseName, static_cast<float>(stepSeconds), cycles))
			{
				std::fprintf(stderr, "The cycles of %s's mover and gate cannot be read\n", CourseName);
				return 2;
			}
			const std::vector<sLoop> loops = PlanLoops(replay, minutes * minuteSteps, cycles);
			std::ofstream(LoopedReplayName) << FormatLoopedReplay(replay, loops);
			sMemoryRecord memory;
			if (PlayLoopedReplay(i_arguments[0], loops, memory) != 0)
			{
				return 1;
			}
			return CheckLoops(loops, memory.atGoals, minuteSteps, stepSeconds) ? 0 : 1;
		}
	}
}

int main(int argc, char** argv)
{
	brenvik::Application::DeterministicRun::SetGameName("parvelle");
	return brenvik::Soak::Run(argc, argv);
}
