// The program's entry point in the role of WinMain: the game object lives on this stack for
// the whole run.
#include "cParvelle.h"

#include <Application/RunOptions.h>

#include <cstdio>

int main(int argc, char** argv)
{
	brenvik::Application::sRunOptions options;
	if (!brenvik::Application::ParseRunOptions(argc, argv, options))
	{
		return 2;
	}
	brenvik::cParvelle parvelle;
	brenvik::Application::iApplication::sStartupArguments arguments;
	arguments.commandLine = argc > 0 ? argv[0] : "";
	return brenvik::Application::RunApplication(parvelle, arguments, options);
}
