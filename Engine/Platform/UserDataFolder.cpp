#include "UserDataFolder.h"

#include "OsPlatform.h"

namespace brenvik::Os
{
	cOutcome MakePrivateFolder(const std::string& i_folder, std::string& o_problem)
	{
		// Each parent in turn, so that a missing ~/.local/share is made too; the first separator is the root's.
		for (size_t separator = i_folder.find_first_of("/\\", 1);;
			 separator = i_folder.find_first_of("/\\", separator + 1))
		{
			const std::string part = i_folder.substr(0, separator);
			// A drive ("C:") is there or not, and is no folder to make.
			const bool isDrive = part.size() == 2 && part[1] == ':';
			if (!isDrive && !part.empty() && !Platform::MakeFolderIfMissing(part, o_problem))
			{
				return Outcomes::Failure;
			}
			if (separator == std::string::npos)
			{
				break;
			}
		}
		if (!Platform::IsFolder(i_folder))
		{
			o_problem = Platform::Quoted(i_folder.c_str()) + " is not a folder";
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}
}
