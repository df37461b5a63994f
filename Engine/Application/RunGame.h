// RunGame: the whole main of a game that has no options of its own: the engine's run options,
// the game's places (Locations), its replays' name and its window's, then RunApplication. Main
// thread, once.
#pragma once

namespace brenvik::Application
{
	class iApplication;

	// i_name names the user folders, the window (kept as given, so a literal) and, in lower case, the replays;
	// i_version is what --version prints. Returns the process's exit code: 0 after --help or --version, 2 for a
	// misused option, else RunApplication's.
	int RunGame(iApplication& io_application, int i_argumentCount, char** i_arguments, const char* i_name,
		const char* i_version);
	// RunGame of a tGame made for the run, on the main thread's stack until it ends.
	template <typename tGame>
	int RunGame(
		const int i_argumentCount, char** const i_arguments, const char* const i_name, const char* const i_version)
	{
		tGame game;
		return RunGame(game, i_argumentCount, i_arguments, i_name, i_version);
	}
}
