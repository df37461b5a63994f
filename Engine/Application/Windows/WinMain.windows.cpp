// The program's entry on Windows. The game's main is compiled as BrenvikGameMain (Game/'s
// CMakeLists); WinMain keeps its instance and show command for the main window and hands the
// game its command line as UTF-8 arguments, as main receives them on Linux.
#include "../EntryPoint.h"

#include "EntryArguments.windows.h"

#include <Platform/Os.h>

#include <shellapi.h>

#include <string>
#include <vector>

int WINAPI WinMain(
	const HINSTANCE i_instance, const HINSTANCE i_previousInstance, const LPSTR i_commandLine, const int i_showCommand)
{
	using namespace brenvik;
	(void)i_previousInstance;
	(void)i_commandLine;
	Application::EntryArguments::s_instance = i_instance;
	Application::EntryArguments::s_showCommand = i_showCommand;

	// The 8-bit command line is in the system's code page; the wide one carries every name.
	int argumentCount = 0;
	wchar_t** const wideArguments = CommandLineToArgvW(GetCommandLineW(), &argumentCount);
	std::vector<std::string> arguments;
	for (int i = 0; wideArguments != nullptr && i < argumentCount; ++i)
	{
		arguments.push_back(Os::Utf16ToUtf8(Windows::AsUtf16(wideArguments[i])));
	}
	LocalFree(wideArguments);
	std::vector<char*> argumentPointers;
	for (std::string& argument : arguments)
	{
		argumentPointers.push_back(argument.data());
	}
	argumentPointers.push_back(nullptr);
	return BrenvikGameMain(static_cast<int>(arguments.size()), argumentPointers.data());
}
