#include "../PlatformTraits.h"

#include <Platform/Windows/WindowsApi.h>

namespace brenvik::Testing
{
	const uint32_t MissingHandleError = ERROR_INVALID_HANDLE;
	const char* const LuaTextForADirectory = "cannot open settings.ini: Permission denied";
	const bool DoDestructorFunctionsRunLast = false;
}
