// The HUD's figures are the log's: the same %.2f rounding of the same float, then m:ss.cc.
#include <Run/RunTimeText.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace brenvik
{
	namespace
	{
		TEST(RunTimeText, ARunTimeShowsTheLogsFigureAsMinutesSecondsAndHundredths)
		{
			const struct
			{
				float seconds;
				const char* shown;
			} cases[] = {
				{0.0f, "0:00.00"},
				{5.4f, "0:05.40"},
				// 59.995 is 59.99499... as a float, which the log writes as 59.99.
				{59.995f, "0:59.99"},
				{59.996f, "1:00.00"},
				{83.465f, "1:23.46"},
				{3600.0f, "60:00.00"},
			};
			for (const auto& run : cases)
			{
				char text[RunTimeText::MaxLength];
				RunTimeText::FormatRunTime(run.seconds, text);
				EXPECT_STREQ(text, run.shown) << run.seconds;
			}
		}

		// The digits of a huge float once overflowed the count, which showed 0:00.00 (and UBSan stopped).
		TEST(RunTimeText, EveryFiniteTimeStandsStillAtTheLargestFigureShownPastIt)
		{
			const struct
			{
				float seconds;
				int64_t hundredths;
				const char* shown;
			} cases[] = {
				{999999.94f, 99999994, "16666:39.94"},
				{1000000.0f, RunTimeText::LargestHundredths + 1, "16666:39.99"},
				{3e38f, RunTimeText::LargestHundredths + 1, "16666:39.99"},
				{FLT_MAX, RunTimeText::LargestHundredths + 1, "16666:39.99"},
				{-FLT_MAX, -(RunTimeText::LargestHundredths + 1), "-16666:39.99"},
			};
			for (const auto& run : cases)
			{
				EXPECT_EQ(RunTimeText::ToLoggedHundredths(run.seconds), run.hundredths) << run.seconds;
				char text[RunTimeText::MaxLength];
				RunTimeText::FormatRunTime(run.seconds, text);
				EXPECT_STREQ(text, run.shown) << run.seconds;
			}
		}

		TEST(RunTimeText, ADifferenceIsSignedWithHundredths)
		{
			const struct
			{
				int64_t hundredths;
				const char* shown;
			} cases[] = {{-42, "-0.42"}, {110, "+1.10"}, {0, "+0.00"}, {-6005, "-60.05"}};
			for (const auto& difference : cases)
			{
				char text[RunTimeText::MaxLength];
				RunTimeText::FormatDifference(difference.hundredths, text);
				EXPECT_STREQ(text, difference.shown);
			}
			// Differences of logged figures: 5.40 s against 5.82 s is 0.42 ahead, whatever lies past the hundredths.
			EXPECT_EQ(RunTimeText::ToLoggedHundredths(5.4f) - RunTimeText::ToLoggedHundredths(5.824f), -42);
		}
	}
}
