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

	struct sBuilder
	{
		// What the command line names the kind ("mesh", "statemachine", ...).
		const char* kind;
		tBuild build;
	};

	// Every kind the builder knows.
	const std::vector<sBuilder>& GetBuilders();
	// Null when there is no such kind.
	tBuild FindBuilder(const std::string& i_kind);

	// Runs the source of i_sourcePath through the builder of i_kind into i_outputPath.
	bool BuildAssetFile(const std::string& i_kind, const std::string& i_sourcePath, const std::string& i_outputPath,
		std::string& o_error);
}
