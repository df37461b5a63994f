#include "Builders.h"

#include "BuildCollision.h"
#include "BuildMesh.h"
#include "BuildStateMachine.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace brenvik::Assets
{
	const std::vector<sBuilder>& GetBuilders()
	{
		// One line per format.
		static const std::vector<sBuilder> builders = {
			{"collider", &BuildCollider},
			{"collisionlayers", &BuildCollisionLayers},
			{"mesh", &BuildMesh},
			{"statemachine", &BuildStateMachine},
		};
		return builders;
	}

	tBuild FindBuilder(const std::string& i_kind)
	{
		for (const sBuilder& builder : GetBuilders())
		{
			if (i_kind == builder.kind)
			{
				return builder.build;
			}
		}
		return nullptr;
	}

	bool BuildAssetFile(const std::string& i_kind, const std::string& i_sourcePath, const std::string& i_outputPath,
		std::string& o_error)
	{
		const tBuild build = FindBuilder(i_kind);
		if (!build)
		{
			o_error = "there is no asset kind \"" + i_kind + "\"";
			return false;
		}
		const cLuaTable source = cLuaTable::LoadFile(i_sourcePath, o_error);
		if (!source.IsValid())
		{
			return false;
		}
		cByteWriter bytes;
		if (!build(source, bytes, o_error))
		{
			return false;
		}
		// Written beside, then renamed: a failed build never leaves half a file in data/.
		const std::filesystem::path output(i_outputPath);
		std::error_code error;
		std::filesystem::create_directories(output.parent_path(), error);
		const std::string temporary = i_outputPath + ".partial";
		{
			std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
			file.write(
				reinterpret_cast<const char*>(bytes.GetBytes().data()), static_cast<std::streamsize>(bytes.GetSize()));
			if (!file)
			{
				o_error = "could not write " + temporary;
				return false;
			}
		}
		std::filesystem::rename(temporary, output, error);
		if (error)
		{
			o_error = "could not rename " + temporary + " to " + i_outputPath + ": " + error.message();
			return false;
		}
		return true;
	}
}
