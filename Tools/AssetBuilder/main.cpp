// asset-builder [--sources FOLDER] [--game NAME] [--layers SOURCE] [--depfile FILE] KIND SOURCE
// OUTPUT: builds one readable asset source into the file the engine loads. FOLDER is where the
// names of other sources in a source start (a collider's layers and mesh); NAME is the game whose
// replays a replay source must be; SOURCE is the layers source of a collider that names none; FILE
// is the Makefile depfile of the sources the build read.
// The build runs it for every asset; a problem is printed and fails the build.
#include "BuildCollision.h"
#include "Builders.h"
#include "Depfile.h"

#include <Application/DeterministicRun.h>
#include <Platform/Log.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
	int PrintUsage(const char* const i_program)
	{
		std::fprintf(stderr,
			"Usage: %s [--sources FOLDER] [--game NAME] [--layers SOURCE] [--depfile FILE] KIND SOURCE "
			"OUTPUT\nKinds:",
			i_program);
		for (const brenvik::Assets::sBuilder& builder : brenvik::Assets::GetBuilders())
		{
			std::fprintf(stderr, " %s", builder.kind);
		}
		std::fprintf(stderr, "\n");
		return 2;
	}
}

int main(int argc, char** const argv)
{
	// The builder runs in the build's folders, where a game's log may stand.
	brenvik::Log::KeepOutOfFile();
	const char* const program = argc > 0 ? argv[0] : "asset-builder";
	std::string depfile;
	int first = 1;
	for (; first + 1 < argc && argv[first][0] == '-'; first += 2)
	{
		if (std::strcmp(argv[first], "--sources") == 0)
		{
			brenvik::Assets::SetAssetSourceFolder(argv[first + 1]);
		}
		else if (std::strcmp(argv[first], "--game") == 0)
		{
			brenvik::Application::DeterministicRun::SetGameName(argv[first + 1]);
		}
		else if (std::strcmp(argv[first], "--layers") == 0)
		{
			brenvik::Assets::SetDefaultLayersSource(argv[first + 1]);
		}
		else if (std::strcmp(argv[first], "--depfile") == 0)
		{
			depfile = argv[first + 1];
		}
		else
		{
			return PrintUsage(program);
		}
	}
	if (argc - first != 3)
	{
		return PrintUsage(program);
	}
	std::string error;
	if (!brenvik::Assets::BuildAssetFile(argv[first], argv[first + 1], argv[first + 2], error) ||
		(!depfile.empty() && !brenvik::Assets::WriteDepfile(depfile, argv[first + 2], argv[first + 1], error)))
	{
		std::fprintf(stderr, "asset-builder: %s\n", error.c_str());
		return 1;
	}
	return 0;
}
