#include "RunTimeText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace brenvik::RunTimeText
{
	namespace
	{
		int64_t Magnitude(const int64_t i_hundredths)
		{
			return std::min(std::llabs(i_hundredths), static_cast<long long>(LargestHundredths));
		}
	}

	int64_t ToLoggedHundredths(const float i_seconds)
	{
		// The log's own conversion, read back: no second rounding that could disagree with it.
		// A float's largest is 39 digits before the point.
		char text[64];
		std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(i_seconds));
		const char* cursor = text;
		const bool isNegative = *cursor == '-';
		cursor += isNegative ? 1 : 0;
		int64_t hundredths = 0;
		for (; *cursor != '\0' && hundredths <= LargestHundredths; ++cursor)
		{
			if (*cursor >= '0' && *cursor <= '9')
			{
				hundredths = hundredths * 10 + (*cursor - '0');
			}
		}
		// Stopped early, the digits read so far are not the figure: only "too large" is known.
		hundredths = std::min(hundredths, LargestHundredths + 1);
		return isNegative ? -hundredths : hundredths;
	}

	void FormatRunTime(const float i_seconds, char (&o_text)[MaxLength])
	{
		const int64_t hundredths = ToLoggedHundredths(i_seconds);
		const int64_t magnitude = Magnitude(hundredths);
		const int64_t seconds = magnitude / 100;
		std::snprintf(o_text, MaxLength, "%s%lld:%02lld.%02lld", hundredths < 0 ? "-" : "",
			static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60),
			static_cast<long long>(magnitude % 100));
	}

	void FormatDifference(const int64_t i_hundredths, char (&o_text)[MaxLength])
	{
		const int64_t magnitude = Magnitude(i_hundredths);
		std::snprintf(o_text, MaxLength, "%c%lld.%02lld", i_hundredths < 0 ? '-' : '+',
			static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
	}
}
