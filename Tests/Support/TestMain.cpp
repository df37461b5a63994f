// Every suite runs inside its own scratch directory, so "brenvik.log" and "settings.ini" of
// one run never meet those of another.
#include "cScratchDirectory.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	const brenvik::Testing::cScratchDirectory scratch;
	return RUN_ALL_TESTS();
}
