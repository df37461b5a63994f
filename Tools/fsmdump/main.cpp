// fsmdump [--dot] FILE: prints a built .fsmbin as readable text, or with --dot as a Graphviz
// graph (fsmdump --dot player.fsmbin | dot -Tsvg > player.svg). The file is read with the
// engine's own loader, so what it refuses is what the game would refuse, with the same line.
#include "FsmDump.h"

#include <Platform/Log.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
	using namespace brenvik;

	// The loader explains a refusal in one log line, the last one written; the user of a tool
	// looks at the terminal.
	void KeepLine(const char* const i_line, void* const io_lastLine)
	{
		*static_cast<std::string*>(io_lastLine) = i_line;
	}

	int PrintUsage(const char* const i_program)
	{
		std::fprintf(stderr, "Usage: %s [--dot] FILE\n", i_program);
		return 2;
	}
}

int main(const int argc, char** const argv)
{
	// Run in the game's folder it would otherwise replace the game's log.
	Log::KeepOutOfFile();
	const char* const program = argc > 0 ? argv[0] : "fsmdump";
	const bool isDot = argc == 3 && std::strcmp(argv[1], "--dot") == 0;
	if (argc != 2 + (isDot ? 1 : 0) || argv[argc - 1][0] == '-')
	{
		return PrintUsage(program);
	}
	const char* const path = argv[argc - 1];
	std::string lastLine;
	Log::SetLineSink(&KeepLine, &lastLine);
	cStateMachineDefinition* definition = nullptr;
	const cOutcome outcome = cStateMachineDefinition::Load(path, definition);
	Log::SetLineSink(nullptr, nullptr);
	if (outcome.Failed())
	{
		std::fprintf(stderr, "fsmdump: %s\n", lastLine.c_str());
		return 1;
	}
	const std::filesystem::path file(path);
	const std::string description = isDot ? FsmDump::DescribeAsDot(*definition, file.stem().string())
										  : FsmDump::DescribeAsText(*definition, file.filename().string());
	definition->DecrementReferenceCount();
	std::fputs(description.c_str(), stdout);
	return std::fflush(stdout) == 0 ? 0 : 1;
}
