#include "../PlatformTraits.h"

#include <cerrno>

namespace brenvik::Testing
{
	const uint32_t MissingHandleError = EINVAL;
	const char* const LuaTextForADirectory = "cannot read settings.ini: Is a directory";
	const bool DoDestructorFunctionsRunLast = true;
}
