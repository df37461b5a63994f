// The program's entry point in the role of WinMain: the game object lives on this stack for
// the whole run.
#include "cParvelle.h"

#include <Application/DeterministicRun.h>
#include <Application/EndingSignal.h>
#include <Application/RunOptions.h>
#include <Platform/Locations.h>
#include <Platform/UserDataFolder.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	constexpr const char* GameOptions =
		"  --course NAME      play the course NAME (default rooftops): letters a-z, digits, - and _\n"
		"  --no-records       read and write no records (best time, ghost, the best run's replay)\n"
		"  --keep-records     with --replay or --verify, read and write the records as a played run does\n"
		"  --verify FILE      play a replay without drawing and tell whether a run reached the goal\n"
		"  --title            start at the title whatever else is given (without --course, --replay, --verify,\n"
		"                     --headless and --frames the program starts there anyway)\n"
		"M switches the sound on and off; the overlay shows the run's time, splits and banners.\n";
	// A signal must not pass for a replay that never reached the goal.
	constexpr int VerifyFoundNoGoal = 3;
	constexpr size_t MaxCourseNameLength = 64;
	constexpr int VerifyCutShort = 4;
	constexpr const char* GameExitCodes = "  3  --verify: the replay ended and no run reached the goal\n"
										  "  4  --verify: a signal ended the check before the replay did\n";

	// The game's own options; the rest are the engine's run options.
	struct sGameOptions
	{
		bool isKeepingRecords = true;
		// A replay is someone's run, not the player's: its records are kept only when asked.
		bool isKeepingReplayRecords = false;
		// Plays this replay without drawing and tells whether a run reached the goal.
		const char* verifyPath = nullptr;
		const char* courseName = "rooftops";
		bool isCourseGiven = false;
		bool isTitleAsked = false;
	};

	// A course's name becomes part of file paths, so it may hold nothing that walks out of a folder.
	bool IsCourseName(const char* const i_name)
	{
		const size_t length = std::strlen(i_name);
		if (length == 0 || length > MaxCourseNameLength)
		{
			return false;
		}
		for (size_t i = 0; i < length; ++i)
		{
			const char c = i_name[i];
			if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
			{
				return false;
			}
		}
		return true;
	}

	// Takes the game's options out of the arguments; false, with the usage on standard error, when --verify has no
	// file or --course no valid name.
	bool TakeGameOptions(int i_count, char** i_arguments, const brenvik::Application::sApplicationUsage& i_usage,
		sGameOptions& o_options, std::vector<const char*>& o_rest)
	{
		for (int i = 0; i < i_count; ++i)
		{
			if (i > 0 && std::strcmp(i_arguments[i], "--no-records") == 0)
			{
				o_options.isKeepingRecords = false;
			}
			else if (i > 0 && std::strcmp(i_arguments[i], "--keep-records") == 0)
			{
				o_options.isKeepingReplayRecords = true;
			}
			else if (i > 0 && std::strcmp(i_arguments[i], "--course") == 0)
			{
				if (i + 1 >= i_count || !IsCourseName(i_arguments[i + 1]))
				{
					brenvik::Application::RefuseOption(i_arguments[0], "--course", i_usage);
					return false;
				}
				o_options.courseName = i_arguments[++i];
				o_options.isCourseGiven = true;
			}
			else if (i > 0 && std::strcmp(i_arguments[i], "--title") == 0)
			{
				o_options.isTitleAsked = true;
			}
			else if (i > 0 && std::strcmp(i_arguments[i], "--verify") == 0)
			{
				if (i + 1 >= i_count || !brenvik::Application::IsOptionValue(i_arguments[i + 1]))
				{
					brenvik::Application::RefuseOption(i_arguments[0], "--verify", i_usage);
					return false;
				}
				o_options.verifyPath = i_arguments[++i];
			}
			else
			{
				o_rest.push_back(i_arguments[i]);
			}
		}
		return true;
	}

	// PARVELLE_DATA_HOME, else the user's data folder; false with o_problem when there is none.
	bool LocateRecordsFolder(std::string& o_folder, std::string& o_problem)
	{
		const char* const chosen = std::getenv("PARVELLE_DATA_HOME");
		if (chosen && chosen[0] != '\0')
		{
			o_folder = brenvik::Locations::FromStartingFolder(chosen);
			return true;
		}
		return brenvik::Os::FindUserDataFolder("Parvelle", o_folder, o_problem).Succeeded();
	}

	// The records folder, or "" when there is none (said on standard error).
	std::string FindRecordsFolder()
	{
		std::string folder;
		std::string problem;
		if (!LocateRecordsFolder(folder, problem))
		{
			std::fprintf(stderr, "No records are kept: %s\n", problem.c_str());
			return "";
		}
		return folder;
	}

	// The usage's line on where the records go.
	std::string DescribeRecordsFolder()
	{
		std::string folder;
		std::string problem;
		if (!LocateRecordsFolder(folder, problem))
		{
			return "  the records: none are kept, since " + problem + "\n";
		}
		return "  the records of each course (records, the best run's replay): " + folder +
			"/courses/NAME/ (PARVELLE_DATA_HOME=FOLDER chooses another)\n";
	}
}

int main(int argc, char** argv)
{
	const std::string recordsPlace = DescribeRecordsFolder();
	brenvik::Application::sApplicationUsage usage;
	usage.name = "Parvelle";
	usage.synopsis = "[--course NAME] [--no-records] [--keep-records] [--verify FILE] [--title]";
	usage.options = GameOptions;
	usage.exitCodes = GameExitCodes;
	usage.files = recordsPlace.c_str();
	sGameOptions gameOptions;
	std::vector<const char*> arguments;
	if (!TakeGameOptions(argc, argv, usage, gameOptions, arguments))
	{
		return 2;
	}
	brenvik::Application::sRunOptions options;
	switch (brenvik::Application::ParseRunOptions(
		static_cast<int>(arguments.size()), arguments.data(), "Parvelle " PARVELLE_VERSION, options, usage))
	{
	case brenvik::Application::eRunOptionsVerdict::Run: break;
	case brenvik::Application::eRunOptionsVerdict::Answered: return 0;
	case brenvik::Application::eRunOptionsVerdict::Misused: return 2;
	}
	brenvik::Locations::Settle("Parvelle", PARVELLE_DATA_HOME_FROM_EXECUTABLE, true);
	brenvik::Application::DeterministicRun::SetGameName("parvelle");
	brenvik::cParvelle parvelle;
	parvelle.UseCourse(gameOptions.courseName);
	const bool isVerifying = gameOptions.verifyPath != nullptr;
	if (isVerifying)
	{
		options.replayPath = gameOptions.verifyPath;
		options.isHeadless = true;
		options.isDrawing = false;
		options.isMuted = true;
		parvelle.EchoGoalLines(true);
	}
	const bool isKeepingRecords =
		gameOptions.isKeepingRecords && (options.replayPath == nullptr || gameOptions.isKeepingReplayRecords);
	const std::string recordsFolder = isKeepingRecords ? FindRecordsFolder() : "";
	parvelle.UseRecords(recordsFolder.empty() ? nullptr : recordsFolder.c_str());
	// What tests and replays start keeps its meaning: straight into the run, Escape ending the program.
	const bool isStraightIntoRun = gameOptions.isCourseGiven || options.replayPath != nullptr || isVerifying ||
		options.isHeadless || options.frameLimit != 0;
	if (gameOptions.isTitleAsked || !isStraightIntoRun)
	{
		parvelle.StartAtTitle("Parvelle " PARVELLE_VERSION);
	}
	brenvik::Application::iApplication::sStartupArguments startup;
	startup.commandLine = argc > 0 ? argv[0] : "";
	const int exitCode = brenvik::Application::RunApplication(parvelle, startup, options);
	if (isVerifying && exitCode == 0)
	{
		if (brenvik::Application::EndingSignal::HasArrived())
		{
			std::fprintf(stderr, "A signal ended the check before the replay did\n");
			return VerifyCutShort;
		}
		return parvelle.GetGoalCount() > 0 ? 0 : VerifyFoundNoGoal;
	}
	return exitCode;
}
