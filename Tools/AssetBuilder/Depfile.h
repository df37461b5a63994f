// The sources a build read besides the one it was given (a collider's layers and mesh), written
// as a Makefile depfile so that the build rebuilds an asset only when one of them changes.
// It does not see files a source could open itself: the sandbox gives a source none.
// Single-threaded, like the builder.
#pragma once

#include <string>

namespace brenvik::Assets
{
	// Adds the path of a source that the build read to those the depfile lists.
	void RecordSourceRead(const std::string& i_path);
	// Writes "OUTPUT: SOURCE and each recorded source"; false with o_error set when it cannot.
	bool WriteDepfile(const std::string& i_depfilePath, const std::string& i_outputPath,
		const std::string& i_sourcePath, std::string& o_error);
}
