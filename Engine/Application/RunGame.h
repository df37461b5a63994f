// RunGame: the whole main of a game that has no options of its own: the engine's run options,
// the game's places (Locations), its replays' name, then RunApplication. Main thread, once.
#pragma once

namespace brenvik::Application
{
	class iApplication;

	// i_name names the user folders and, in lower case, the replays; i_version is what --version prints. Returns
	// the process's exit code: 0 after --help or --version, 2 for a misused option, else RunApplication's.
	int RunGame(iApplication& io_application, int i_argumentCount, char** i_arguments, const char* i_name,
		const char* i_version);
}
