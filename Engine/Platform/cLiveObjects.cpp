#include "cLiveObjects.h"

#include "Log.h"

#include <atomic>
#include <cstdlib>

namespace brenvik
{
	namespace
	{
		std::atomic<bool> s_isAnyUnreleased = false;

		// Destroyed after every list (they are made later), so that each kind is named before the end.
		struct sEndAfterLists
		{
			~sEndAfterLists()
			{
				if (s_isAnyUnreleased)
				{
					std::abort();
				}
			}
		};
		__attribute__((init_priority(101))) sEndAfterLists s_endAfterLists;
	}

	void LiveObjects::ReportUnreleased(const char* const i_kind, const std::vector<std::string>& i_paths)
	{
		Log::WriteError("Not every %s was released. The program will now crash!", i_kind);
		for (const std::string& path : i_paths)
		{
			Log::WriteError("The %s %s was not released", i_kind, path.c_str());
		}
		s_isAnyUnreleased = true;
	}
}
