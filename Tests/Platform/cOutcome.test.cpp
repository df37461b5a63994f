/*
 * Pins the numeric value of each named outcome and the rule that success is bit 31 of that value.
 * Succeeded, Failed and the conversion to bool must agree on it. MergeOutcome folds the results of
 * several steps into one.
 */
#include <Platform/cOutcome.h>

#include <gtest/gtest.h>

#include <vector>

namespace brenvik
{
	TEST(Outcome, CodesHaveTheirExactValuesAndOnlySuccessSucceeds)
	{
		struct sCase
		{
			cOutcome outcome;
			uint32_t value;
			bool succeeds;
		};
		const sCase cases[] = {
			{Outcomes::Success, 0x80000015u, true},
			{Outcomes::Failure, 0x007F0016u, false},
			{Outcomes::InvalidFile, 0x007F001Au, false},
			{Outcomes::FileNotFound, 0x007F001Cu, false},
			{Outcomes::OutOfMemory, 0x007F001Eu, false},
			{Outcomes::TimedOut, 0x00010022u, false},
			{Outcomes::Unset, 0x00FF007Fu, false},
		};
		for (const sCase& c : cases)
		{
			EXPECT_EQ(c.outcome.GetValue(), c.value);
			EXPECT_EQ(c.outcome.Succeeded(), c.succeeds) << std::hex << c.value;
			EXPECT_EQ(c.outcome.Failed(), !c.succeeds) << std::hex << c.value;
			EXPECT_EQ(static_cast<bool>(c.outcome), c.succeeds) << std::hex << c.value;
		}
		EXPECT_NE(Outcomes::FileNotFound, Outcomes::Failure);
		// Only bit 31 decides.
		EXPECT_TRUE(cOutcome(0x80000000u).Succeeded());
		EXPECT_FALSE(cOutcome(0x7FFFFFFFu).Succeeded());
	}

	TEST(Outcome, CleanUpReportsTheFirstFailure)
	{
		cOutcome result = Outcomes::Success;
		// The result turns from Success to FileNotFound at the second step; the later TimedOut and
		// Success must not replace it.
		for (const cOutcome step : {Outcomes::Success, Outcomes::FileNotFound, Outcomes::TimedOut, Outcomes::Success})
		{
			MergeOutcome(result, step);
		}
		EXPECT_EQ(result, Outcomes::FileNotFound);
	}
}
