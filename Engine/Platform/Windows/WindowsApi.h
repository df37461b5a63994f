// The Windows headers as the Windows halves include them: Unicode calls, no min/max macros, and
// the UTF-16 strings of Os as the wide strings the calls take. Windows halves only.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <string>

namespace brenvik::Windows
{
	// wchar_t is 16 bits on Windows: a UTF-16 string is a wide string as it is.
	inline const wchar_t* AsWide(const std::u16string& i_text)
	{
		return reinterpret_cast<const wchar_t*>(i_text.c_str());
	}

	inline const char16_t* AsUtf16(const wchar_t* const i_text)
	{
		return reinterpret_cast<const char16_t*>(i_text);
	}
}
