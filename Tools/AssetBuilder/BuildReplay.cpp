#include "BuildReplay.h"

#include <Application/DeterministicRun.h>

namespace brenvik::Assets
{
	bool BuildReplay(const std::string& i_text, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error)
	{
		namespace Run = Application::DeterministicRun;
		const bool isReplay = Run::ParseReplay(i_text, i_name.c_str(), o_error);
		// Parsing makes the process a replay; the builder only wanted the check.
		Run::Reset();
		if (!isReplay)
		{
			return false;
		}
		o_bytes.WriteBytes(i_text.data(), i_text.size());
		return true;
	}
}
