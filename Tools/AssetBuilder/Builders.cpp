/*
 * Runs one source file through the builder of its kind and puts the result on disk. BuildAssetFile
 * looks up the kind, BuildSource loads the file as raw bytes or as a Lua table, and the builder
 * fills a buffer in memory. The output path is touched only after the build and the check for
 * finite numbers have passed, so a refused source leaves an earlier output as it was.
 */
#include "Builders.h"

#include "BuildCollision.h"
#include "BuildCourse.h"
#include "BuildIcon.h"
#include "BuildImage.h"
#include "BuildMesh.h"
#include "BuildReplay.h"
#include "BuildSound.h"
#include "BuildStateMachine.h"

#include <Platform/AtomicFile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brenvik::Assets
{
	namespace
	{
		bool BuildSource(
			const sBuilder& i_builder, const std::string& i_sourcePath, cByteWriter& o_bytes, std::string& o_error)
		{
			if (i_builder.buildText)
			{
				// Binary, because the bytes must arrive unchanged; text mode would translate line
				// ends on Windows.
				std::ifstream file(i_sourcePath, std::ios::binary);
				if (!file)
				{
					o_error = "could not read " + i_sourcePath;
					return false;
				}
				std::ostringstream text;
				text << file.rdbuf();
				return i_builder.buildText(text.str(), i_sourcePath, o_bytes, o_error);
			}
			const cLuaTable source = cLuaTable::LoadFile(i_sourcePath, o_error);
			return source.IsValid() && BuildLoadedSource(i_builder, source, o_bytes, o_error);
		}
	}

	bool BuildLoadedSource(
		const sBuilder& i_builder, const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		// A misspelt key is what usually lies behind a missing one, so it is the error reported.
		const bool isBuilt = i_builder.build(i_source, o_bytes, o_error);
		// Has to follow the build, since the builder's reads are what make a key known. It runs
		// after a failed build too, and its message then replaces the builder's.
		if (!i_source.RefuseUnknownKeys(!isBuilt))
		{
			o_error = i_source.GetError();
			return false;
		}
		if (!isBuilt)
		{
			return false;
		}
		for (const std::string& warning : i_source.GetWarnings())
		{
			std::fprintf(stderr, "asset-builder: warning: %s\n", warning.c_str());
		}
		return true;
	}

	// The list is made on the first call and never changes, so the pointers FindBuilder returns
	// stay valid. Entries with a null build take raw bytes through buildText.
	const std::vector<sBuilder>& GetBuilders()
	{
		// One line per format.
		static const std::vector<sBuilder> builders = {
			{"collider", &BuildCollider},
			{"collisionlayers", &BuildCollisionLayers},
			{"course", &BuildCourse},
			{"icon", &BuildIcon},
			{"iconpng16", &BuildIconPngOf<16>},
			{"iconpng32", &BuildIconPngOf<32>},
			{"iconpng48", &BuildIconPngOf<48>},
			{"iconpng64", &BuildIconPngOf<64>},
			{"iconpng128", &BuildIconPngOf<128>},
			{"iconpng256", &BuildIconPngOf<256>},
			{"image", nullptr, &BuildImage},
			{"mesh", &BuildMesh},
			{"picture", nullptr, &BuildPicture},
			{"replay", nullptr, &BuildReplay},
			{"sound", &BuildSound},
			{"statemachine", &BuildStateMachine},
		};
		return builders;
	}

	const sBuilder* FindBuilder(const std::string& i_kind)
	{
		for (const sBuilder& builder : GetBuilders())
		{
			if (i_kind == builder.kind)
			{
				return &builder;
			}
		}
		return nullptr;
	}

	bool BuildAssetFile(const std::string& i_kind, const std::string& i_sourcePath, const std::string& i_outputPath,
		std::string& o_error)
	{
		const sBuilder* builder = FindBuilder(i_kind);
		if (!builder)
		{
			o_error = "there is no asset kind \"" + i_kind + "\"";
			return false;
		}
		cByteWriter bytes;
		if (!BuildSource(*builder, i_sourcePath, bytes, o_error))
		{
			return false;
		}
		// Catches what the builders' own checks let through, before the disk is touched.
		if (bytes.HasNonFinite())
		{
			o_error = i_sourcePath +
				": a number the asset holds is not finite (a value computed from the source is "
				"beyond the range of a 32-bit float)";
			return false;
		}
		const std::filesystem::path output(i_outputPath);
		std::error_code error;
		// Taking an error code keeps a failure here from throwing. The code isn't read; the result
		// of Write decides.
		std::filesystem::create_directories(output.parent_path(), error);
		// Written beside, then renamed: a failed build never leaves half a file in data/, nor
		// harms the one a build before made.
		std::string problem;
		if (AtomicFile::Write(i_outputPath.c_str(), bytes.GetBytes().data(), bytes.GetSize(), &problem).Failed())
		{
			o_error = problem;
			return false;
		}
		return true;
	}
}
