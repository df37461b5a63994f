// Whether this build's C library reports an encoding error for a wide character it cannot
// encode (glibc does; mingw's formatter writes what it can and reports none), so that tests of
// the encoding-error texts run where those texts can happen at all.
#pragma once

#include <cstdio>

namespace brenvik::Testing
{
	// The character the encoding-error tests format; outside the "C" locale's character set.
	inline constexpr const wchar_t* UnencodableText = L"\u00e9";

	inline bool DoesFormatterReportEncodingErrors()
	{
		return std::snprintf(nullptr, 0, "%ls", UnencodableText) < 0;
	}
}
