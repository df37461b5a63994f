// The program's entry point in the role of WinMain: the game object lives on this stack for
// the whole run.
#include "cParvelle.h"

#include <Application/RunOptions.h>
#include <Platform/Locations.h>

int main(int argc, char** argv)
{
	brenvik::Application::sRunOptions options;
	switch (brenvik::Application::ParseRunOptions(argc, argv, "Parvelle " PARVELLE_VERSION, options))
	{
	case brenvik::Application::eRunOptionsVerdict::Run: break;
	case brenvik::Application::eRunOptionsVerdict::Answered: return 0;
	case brenvik::Application::eRunOptionsVerdict::Misused: return 2;
	}
	brenvik::Locations::Settle("Parvelle", PARVELLE_DATA_HOME_FROM_EXECUTABLE);
	brenvik::cParvelle parvelle;
	brenvik::Application::iApplication::sStartupArguments arguments;
	arguments.commandLine = argc > 0 ? argv[0] : "";
	return brenvik::Application::RunApplication(parvelle, arguments, options);
}
