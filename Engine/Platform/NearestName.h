// NearestName: which of a few known names a misspelt one most likely meant, for messages such
// as "unknown key (did you mean color?)": the asset builder's keys, a replay's key names. It
// does not know any names itself. Pure; any thread.
#pragma once

#include <string>
#include <vector>

namespace brenvik
{
	// The known name closest to i_name by edits, or empty when none is near enough to suggest.
	std::string FindNearestName(const std::string& i_name, const std::vector<std::string>& i_knownNames);
}
