// The program's entry point in the role of WinMain: the game object lives on this stack for
// the whole run.
#include "cParvelle.h"

#include <Application/DeterministicRun.h>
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
	constexpr const char* GameUsage =
		"  --no-records       read and write no records (best time, ghost, the best run's replay)\n"
		"  --keep-records     with --replay or --verify, read and write the records as a played run does\n"
		"  --verify FILE      play a replay without drawing; exit 0 when a run reached the goal, 3 if none\n"
		"M switches the sound on and off; the overlay shows the run's time, splits and banners.\n";

	// The game's own options; the rest are the engine's run options.
	struct sGameOptions
	{
		bool isKeepingRecords = true;
		// A replay is someone's run, not the player's: its records are kept only when asked.
		bool isKeepingReplayRecords = false;
		// Plays this replay without drawing and tells whether a run reached the goal.
		const char* verifyPath = nullptr;
	};

	// Takes the game's options out of the arguments; false when --verify has no file.
	bool TakeGameOptions(int i_count, char** i_arguments, sGameOptions& o_options, std::vector<const char*>& o_rest)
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
			else if (i > 0 && std::strcmp(i_arguments[i], "--verify") == 0)
			{
				if (i + 1 >= i_count)
				{
					std::fprintf(stderr, "%s: --verify needs a replay file\n", i_arguments[0]);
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

	// PARVELLE_DATA_HOME, else the user's data folder; "" when there is none (said on standard error).
	std::string FindRecordsFolder()
	{
		const char* const chosen = std::getenv("PARVELLE_DATA_HOME");
		if (chosen && chosen[0] != '\0')
		{
			return brenvik::Locations::FromStartingFolder(chosen);
		}
		std::string folder;
		std::string problem;
		if (!brenvik::Os::FindUserDataFolder("Parvelle", folder, problem))
		{
			std::fprintf(stderr, "No records are kept: %s\n", problem.c_str());
			return "";
		}
		return folder;
	}
}

int main(int argc, char** argv)
{
	sGameOptions gameOptions;
	std::vector<const char*> arguments;
	if (!TakeGameOptions(argc, argv, gameOptions, arguments))
	{
		return 2;
	}
	brenvik::Application::sRunOptions options;
	switch (brenvik::Application::ParseRunOptions(
		static_cast<int>(arguments.size()), arguments.data(), "Parvelle " PARVELLE_VERSION, options, GameUsage))
	{
	case brenvik::Application::eRunOptionsVerdict::Run: break;
	case brenvik::Application::eRunOptionsVerdict::Answered: return 0;
	case brenvik::Application::eRunOptionsVerdict::Misused: return 2;
	}
	brenvik::Locations::Settle("Parvelle", PARVELLE_DATA_HOME_FROM_EXECUTABLE, true);
	brenvik::Application::DeterministicRun::SetGameName("parvelle");
	brenvik::cParvelle parvelle;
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
	brenvik::Application::iApplication::sStartupArguments startup;
	startup.commandLine = argc > 0 ? argv[0] : "";
	const int exitCode = brenvik::Application::RunApplication(parvelle, startup, options);
	if (isVerifying && exitCode == 0)
	{
		return parvelle.GetGoalCount() > 0 ? 0 : 3;
	}
	return exitCode;
}
