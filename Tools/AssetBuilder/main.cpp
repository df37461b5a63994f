// asset-builder KIND SOURCE OUTPUT: builds one readable asset source into the file the engine
// loads. The build runs it for every asset; a problem is printed and fails the build.
#include "Builders.h"

#include <Platform/Log.h>

#include <cstdio>
#include <string>

int main(const int argc, char** const argv)
{
	// The builder runs in the build's folders, where a game's log may stand.
	brenvik::Log::KeepOutOfFile();
	if (argc != 4)
	{
		std::fprintf(stderr, "Usage: %s KIND SOURCE OUTPUT\nKinds:", argc > 0 ? argv[0] : "asset-builder");
		for (const brenvik::Assets::sBuilder& builder : brenvik::Assets::GetBuilders())
		{
			std::fprintf(stderr, " %s", builder.kind);
		}
		std::fprintf(stderr, "\n");
		return 2;
	}
	std::string error;
	if (!brenvik::Assets::BuildAssetFile(argv[1], argv[2], argv[3], error))
	{
		std::fprintf(stderr, "asset-builder: %s\n", error.c_str());
		return 1;
	}
	return 0;
}
