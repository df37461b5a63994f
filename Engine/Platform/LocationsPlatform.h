// What the common half of Locations asks its platform halves. Locations and its halves only.
#pragma once

#include <string>

namespace brenvik::Locations::Platform
{
	enum class eUserFolder
	{
		Config,
		State,
	};

	// They run before the log's place is known, so they log nothing: a failure gives an empty
	// path and says why in o_problem.
	// The running executable's full path, UTF-8.
	std::string ExecutablePath(std::string& o_problem);
	// The program's own folder (named after i_name) in the user's folder of that kind, UTF-8.
	std::string UserFolder(eUserFolder i_kind, const char* i_name, std::string& o_problem);
	// Makes one folder whose parent exists, open to its owner alone where that applies.
	bool MakeFolder(const std::string& i_path);
}
