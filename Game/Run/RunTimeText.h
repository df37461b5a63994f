// The run's figures as the screen shows them, rounded exactly as the log rounds them (%.2f of
// the seconds), so that every figure on screen is the log's figure of the same moment. Pure
// functions: any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvik::RunTimeText
{
	inline constexpr size_t MaxLength = 32;
	// 16666:39.99: past 277 hours the figure stands still rather than outgrow its text.
	inline constexpr int64_t LargestHundredths = 99999999;

	// The seconds as the log writes them, in hundredths; past LargestHundredths (either sign) one more than it.
	int64_t ToLoggedHundredths(float i_seconds);
	// m:ss.cc of the logged figure, "0:00.00" for 0.
	void FormatRunTime(float i_seconds, char (&o_text)[MaxLength]);
	// A difference of logged figures in hundredths, signed: "-0.42" ahead, "+1.10" behind, "+0.00" level.
	void FormatDifference(int64_t i_hundredths, char (&o_text)[MaxLength]);
}
