// The asset builder's formats: each turns one readable source into the exact bytes the engine
// loads. A builder reads the table its source returned, checks everything the engine's loader
// checks (and what only the source can tell, such as names), and writes the bytes; on a problem
// it records one message through the table and writes nothing.
//
// Every builder has the shape of tBuild. Single-threaded.
#pragma once

#include "cByteWriter.h"
#include "cLuaTable.h"

#include <string>
#include <vector>

namespace brenvik::Assets
{
	// False with o_error set when the source is not a valid asset of the kind.
	using tBuild = bool (*)(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);

	// A kind whose source is not a Lua table but the file's bytes as they are (a replay's text, an image's PNG);
	// i_name stands for the file.
	using tBuildText = bool (*)(
		const std::string& i_text, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error);

	struct sBuilder
	{
		// What the command line names the kind ("mesh", "statemachine", ...).
		const char* kind;
		// Exactly one of the two is set.
		tBuild build;
		tBuildText buildText = nullptr;
	};

	// Every kind the builder knows.
	const std::vector<sBuilder>& GetBuilders();
	// Null when there is no such kind.
	const sBuilder* FindBuilder(const std::string& i_kind);

	// Runs a Lua source already loaded through i_builder, refusing any key no builder read.
	bool BuildLoadedSource(
		const sBuilder& i_builder, const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);
	// Runs the source of i_sourcePath through the builder of i_kind into i_outputPath.
	bool BuildAssetFile(const std::string& i_kind, const std::string& i_sourcePath, const std::string& i_outputPath,
		std::string& o_error);
}
