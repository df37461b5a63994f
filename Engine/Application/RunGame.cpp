/*
 * Takes a game from its command line to its exit code. The options are parsed first, so that
 * --help, --version and a misused option return before any folder is settled or name is set; the
 * rest prepares the places and names that the run relies on, then hands over to RunApplication.
 */
#include "RunGame.h"

#include "DeterministicRun.h"
#include "iApplication.h"
#include "RunOptions.h"

#include <Platform/Locations.h>

#include <cctype>
#include <string>

namespace brenvik::Application
{
	int RunGame(iApplication& io_application, const int i_argumentCount, char** const i_arguments,
		const char* const i_name, const char* const i_version)
	{
		sRunOptions options;
		sApplicationUsage usage;
		usage.name = i_name;
		switch (ParseRunOptions(i_argumentCount, i_arguments, i_version, options, usage))
		{
		case eRunOptionsVerdict::Run: break;
		case eRunOptionsVerdict::Answered: return 0;
		case eRunOptionsVerdict::Misused: return 2;
		}
		// Built and run in place: data/ sits beside the executable.
		Locations::Settle(i_name, ".");
		std::string replayName(i_name);
		for (char& character : replayName)
		{
			// std::tolower is undefined for negative values other than EOF, which a plain char can
			// hold for letters beyond ASCII, hence the cast to unsigned char.
			character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
		}
		DeterministicRun::SetGameName(replayName);
		io_application.m_name = i_name;
		iApplication::sStartupArguments startup;
		// Only the program's own path goes in here; the parsed options travel separately in
		// options.
		startup.commandLine = i_argumentCount > 0 ? i_arguments[0] : "";
		return RunApplication(io_application, startup, options);
	}
}
