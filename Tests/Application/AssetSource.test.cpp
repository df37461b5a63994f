// What every asset source runs under, whatever its kind: the limits it runs within, the
// functions it is not given, and the refusal of a value the engine could not use.
#include <AssetBuilder/Builders.h>
#include <AssetBuilder/cLuaTable.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>

namespace brenvik
{
	// A source that never ended hung the build, one that grew took every byte of the machine's
	// memory, and random numbers made two builds of one source differ.
	TEST(AssetSource, ARunawaySourceOrOneThatAsksForChanceFailsNamingItself)
	{
		struct sCase
		{
			const char* name;
			const char* source;
			const char* error;
		};
		const sCase cases[] = {
			{"runs forever", "while true do end", "looping.lua:1: the chunk ran for more than 50000000 instructions"},
			{"grows without end", "local s = 'x'\nwhile true do s = s .. s end", "not enough memory"},
			{"random", "return { x = math.random() }", "looping.lua:1: attempt to call a nil value (field 'random')"},
			{"seeded", "math.randomseed(7) return {}",
				"looping.lua:1: attempt to call a nil value (field 'randomseed')"},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.name);
			std::string error;
			const Assets::cLuaTable table = Assets::cLuaTable::LoadText(c.source, "looping.lua", error);
			EXPECT_FALSE(table.IsValid());
			EXPECT_EQ(error, c.error);
		}
		std::string error;
		const Assets::cLuaTable table =
			Assets::cLuaTable::LoadText("return { pi = math.pi, root = math.sqrt(16) }", "plain.lua", error);
		ASSERT_TRUE(table.IsValid()) << error;
		EXPECT_EQ(table.GetNumber("root"), 4.0);
	}

	// A box of centre 3e38 and half extent 3e38 has a corner beyond a float's range.
	TEST(AssetSource, AComputedValueThatIsNotFiniteFailsTheBuildNamingTheSource)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile("far.lua", "return { box = { center = { 3e38, 0, 0 }, halfExtents = { 3e38, 1, 1 } } }");
		directory.WriteFile("far.meshbin", "the last good build");
		std::string error;
		EXPECT_FALSE(Assets::BuildAssetFile("mesh", "far.lua", "far.meshbin", error));
		EXPECT_EQ(error,
			"far.lua: a number the asset holds is not finite (a value computed from the source is beyond "
			"the range of a 32-bit float)");
		EXPECT_EQ(directory.ReadFile("far.meshbin"), "the last good build");
	}
}
