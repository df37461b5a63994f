#include "Depfile.h"

#include <Platform/AtomicFile.h>

#include <filesystem>
#include <vector>

namespace brenvik::Assets
{
	namespace
	{
		std::vector<std::string> s_sourcesRead;

		// Make reads a space or a '#' in a name as the end of it or a comment.
		std::string EscapeForMake(const std::string& i_path)
		{
			std::string escaped;
			for (const char character : i_path)
			{
				if (character == ' ' || character == '#')
				{
					escaped += '\\';
				}
				escaped += character == '$' ? std::string("$$") : std::string(1, character);
			}
			return escaped;
		}

		// A path from the root stays as written: under Wine "/work/..." has no drive, and the
		// build reading the depfile knows it only so.
		std::string Absolute(const std::string& i_path)
		{
			const std::filesystem::path path(i_path);
			std::error_code error;
			const std::filesystem::path absolute =
				path.has_root_directory() ? path : std::filesystem::absolute(path, error);
			return error ? i_path : absolute.lexically_normal().generic_string();
		}
	}

	void RecordSourceRead(const std::string& i_path)
	{
		s_sourcesRead.push_back(i_path);
	}

	bool WriteDepfile(const std::string& i_depfilePath, const std::string& i_outputPath,
		const std::string& i_sourcePath, std::string& o_error)
	{
		std::string text = EscapeForMake(Absolute(i_outputPath));
		text += ": ";
		text += EscapeForMake(Absolute(i_sourcePath));
		for (const std::string& source : s_sourcesRead)
		{
			text += ' ';
			text += EscapeForMake(Absolute(source));
		}
		text += '\n';
		std::error_code error;
		std::filesystem::create_directories(std::filesystem::path(i_depfilePath).parent_path(), error);
		std::string problem;
		if (AtomicFile::Write(i_depfilePath.c_str(), text.data(), text.size(), &problem).Failed())
		{
			o_error = problem;
			return false;
		}
		return true;
	}
}
