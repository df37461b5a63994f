// The course kind: a source built in memory against the game's asset sources, its embedded
// colliders loaded with the engine's own loader, and a table of damaged sources, each with the
// one line the build gives for it.
#include <AssetBuilder/BuildCollision.h>
#include <AssetBuilder/Builders.h>
#include <Course/CourseFile.h>

#include <Application/DeterministicRun.h>
#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Math/sMotionState.h>
#include <Platform/Log.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Assets::cByteWriter;
		using Assets::cLuaTable;

		// Everything a course holds, each kind once; a named piece and a box piece of each kind.
		const std::string ValidCourse = R"(return {
	name = "Test yard",
	hint = "Jumps too hard? jumpAssist = true in settings.ini",
	medals = { gold = 10.0, silver = 12.0, bronze = 15.0 },
	replay = "replays/full-course.replay",
	start = { 0.0, 0.6 },
	camera = { left = -5.0, right = 40.0, bottom = -3.0, top = 10.0 },
	pieces = {
		{ mesh = "roof_start", collider = "roof_start", at = { 2.0, -5.0 }, tint = "roof" },
		{ kind = "roof", center = { 12.0, -5.0 }, halfExtents = { 4.0, 5.0 } },
		{ kind = "wall", center = { 20.0, 2.0 }, halfExtents = { 0.5, 3.0 }, depth = 1.0 },
	},
	decorations = { { mesh = "deco_vent", at = { 5.0, 0.25, -1.3 }, tint = "metal" } },
	crumbles = { { home = { 8.0, -0.3 } } },
	movers = { { from = { 25.0, -0.3 }, to = { 25.0, 6.0 }, speed = 2.0, wait = 1.0, delay = 0.5 } },
	gates = {
		{ closed = { 30.0, 3.0 } },
		{ closed = { 34.0, 3.0 }, open = 3.0, trigger = { center = { 32.0, 1.0 }, halfExtents = { 0.5, 1.0 } } },
	},
	checkpoints = { { 0.0, 1.0, -1.2 }, { 12.0, 1.0, -1.2 } },
	goal = { 36.0, 1.0, -1.2 },
	killzones = { { center = { 20.0, -7.0 }, halfExtents = { 30.0, 2.0 } } },
})";

		// ValidCourse with the first i_old replaced by i_new.
		std::string Replace(const std::string& i_old, const std::string& i_new)
		{
			// Works on a copy, so each case starts from the intact source and carries one change.
			std::string text = ValidCourse;
			const size_t at = text.find(i_old);
			// EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
			// value. A pattern that isn't found fails the test here and names itself; the text
			// then comes back unchanged.
			EXPECT_NE(at, std::string::npos) << i_old;
			return at == std::string::npos ? text : text.replace(at, i_old.size(), i_new);
		}

		// The folder and the game name are set through static calls, so they outlive one fixture
		// object. The constructor sets them for the course kind and the destructor sets them again
		// for the tests that follow.
		class CourseBuilderTest : public testing::Test
		{
		protected:
			CourseBuilderTest()
			{
				Log::EnsureOpen();
				// The build looks for named files among the sources: the cases with deco_vane and
				// nowhere.replay expect it to report that no such source exists, so the folder has
				// to be set before any Build.
				Assets::SetAssetSourceFolder(BRENVIK_ASSET_SOURCE_DIR);
				Application::DeterministicRun::SetGameName("parvelle");
			}
			~CourseBuilderTest() override
			{
				Assets::SetAssetSourceFolder("");
				Application::DeterministicRun::SetGameName("brenvik");
			}

			// The built bytes, or nothing with o_error set, as the builder's command builds them.
			static std::optional<std::vector<uint8_t>> Build(const std::string& i_text, std::string& o_error)
			{
				// "yard.lua" is no file on disk; it is the name that begins the expected error
				// lines.
				const cLuaTable source = cLuaTable::LoadText(i_text, "yard.lua", o_error);
				cByteWriter bytes;
				// The order matters: the builder runs only on a source that loaded. When loading
				// fails, the second half is skipped and o_error still holds what LoadText wrote.
				if (!source.IsValid() ||
					!Assets::BuildLoadedSource(*Assets::FindBuilder("course"), source, bytes, o_error))
				{
					return std::nullopt;
				}
				return bytes.GetBytes();
			}
		};
	}

	TEST_F(CourseBuilderTest, ACourseBuildsWithItsDefaultsAndItsBoxesAreCollidersTheEngineLoads)
	{
		std::string error;
		std::optional<std::vector<uint8_t>> bytes = Build(ValidCourse, error);
		// Stops the test with the build's own line when nothing was built, since the bytes are
		// dereferenced next.
		ASSERT_TRUE(bytes) << error;
		sCourse course;
		// The bytes are moved into the read, so nothing below may use them again; what follows
		// goes through course.
		ASSERT_EQ(CourseFile::Read(std::move(*bytes), "yard.coursebin", course), Outcomes::Success);
		EXPECT_EQ(course.Text(course.header->name), "Test yard");
		EXPECT_EQ(course.Text(course.header->hint), "Jumps too hard? jumpAssist = true in settings.ini");
		EXPECT_EQ(course.Text(course.header->replay), "replays/full-course.replay");
		// ASSERT, because the lines below index the pieces up to [2], and a shorter table would be
		// read past its end.
		ASSERT_EQ(course.pieces.size(), 3u);
		EXPECT_EQ(course.pieces[0].isNamed, 1);
		EXPECT_EQ(course.Text(course.pieces[0].mesh), "roof_start");
		ASSERT_EQ(course.gates.size(), 2u);
		// The format's defaults: shut 2, open 2.5, rise 3.6, no delay; a triggered gate has no time shut.
		EXPECT_EQ(course.gates[0].shut, 2.0f);
		EXPECT_EQ(course.gates[0].open, 2.5f);
		EXPECT_EQ(course.gates[0].rise, 3.6f);
		EXPECT_EQ(course.gates[0].delay, 0.0f);
		// A gate without a trigger has an empty slice here rather than a collider.
		EXPECT_EQ(course.gates[0].trigger.size, 0u);
		// The second gate writes open = 3.0, which must win over the default of 2.5.
		EXPECT_EQ(course.gates[1].open, 3.0f);
		EXPECT_EQ(course.movers[0].delay, 0.5f);
		EXPECT_EQ(course.checkpoints[1].at.x, 12.0f);

		// Comes before the loads, because the checks below turn each collider's layer back into a
		// name, and its partner CleanUp comes after the last collider is released.
		ASSERT_EQ(Collision::Initialize(BRENVIK_DATA_PARENT "/data/collision/game.binlayers"), Outcomes::Success);
		// The bytes are a span that owns nothing, so course has to outlive the cases.
		struct sCase
		{
			std::span<const uint8_t> bytes;
			const char* layer;
			Math::sVec3 halfExtents;
			bool isTrigger;
		};
		// Starts at pieces[1], since pieces[0] names its collider file while the two boxes embed
		// theirs. A roof lands on the layer "world" and a wall on "wall". The third half extent is
		// the depth: the wall gives 1.0, the others leave it out.
		const sCase cases[] = {
			// Depth defaults to 2.
			{course.Bytes(course.pieces[1].collider), "world", {4.0f, 5.0f, 2.0f}, false},
			{course.Bytes(course.pieces[2].collider), "wall", {0.5f, 3.0f, 1.0f}, false},
			{course.Bytes(course.killzones[0].collider), "killzone", {30.0f, 2.0f, 2.0f}, true},
			{course.Bytes(course.gates[1].trigger), "trigger", {0.5f, 1.0f, 2.0f}, true},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.layer);
			// A fresh owner for each collider, declared first so that it is still alive when the
			// collider is released at the end of the pass.
			sMotionState owner;
			cCollider* collider = nullptr;
			// Loads straight from the slice inside the course's bytes; "embedded" stands where a
			// name is asked for, as there is no file of its own.
			ASSERT_EQ(cCollider::Load(c.bytes.data(), c.bytes.size(), "embedded", owner, collider), Outcomes::Success);
			EXPECT_STREQ(Collision::GetLayerName(collider->description.layer), c.layer);
			// Exact comparison is fine here: the sizes, such as 0.5 and 30, have exact 32-bit
			// float values, so nothing is rounded on the way from the text.
			EXPECT_EQ(collider->description.halfExtents.x, c.halfExtents.x);
			EXPECT_EQ(collider->description.halfExtents.y, c.halfExtents.y);
			EXPECT_EQ(collider->description.halfExtents.z, c.halfExtents.z);
			EXPECT_EQ(Collision::HasFlags(collider->description, Collision::eColliderFlags::Trigger), c.isTrigger);
			// Holds for kill zones and triggers too, not just for the solid boxes.
			EXPECT_TRUE(Collision::HasFlags(collider->description, Collision::eColliderFlags::Static));
			// Gives back the reference from Load before the next pass reuses the pointer's name,
			// and before CleanUp.
			collider->DecrementReferenceCount();
		}
		Collision::CleanUp();
	}

	// Each case breaks one thing in a source that otherwise builds, so the line it gets can be
	// traced to that change.
	TEST_F(CourseBuilderTest, ADamagedSourceFailsTheBuildWithItsOneLine)
	{
		// Places in the expected lines count from 1, as Lua does: the box roof is pieces[2] here
		// but pieces[1] in the C++ test above. Lengths sit just past their limits: a name of 41
		// against 40, and a hint of 15 + 1 + 49 = 65 against 64. In Lua 0 / 0 is NaN, which gives
		// a number that isn't finite. The silver time of 9 falls below the gold of 10, and left =
		// 50 lies beyond right = 40.
		const struct
		{
			std::string text;
			std::string error;
		} cases[] = {
			{Replace("killzones =", "killzone ="), "yard.lua: killzone: unknown key (did you mean killzones?)"},
			{Replace("speed = 2.0", "sped = 2.0"), "yard.lua: movers[1].sped: unknown key (did you mean speed?)"},
			{Replace("{ closed = { 30.0, 3.0 } }", "{ closed = { 30.0, 3.0 }, shutt = 1 }"),
				"yard.lua: gates[1].shutt: unknown key (did you mean shut?)"},
			// A triggered gate waits for its touch: a time shut is no key of it.
			{Replace("open = 3.0, trigger", "shut = 1.0, open = 3.0, trigger"),
				"yard.lua: gates[2].shut: a gate with a trigger opens when touched: it has no shut time and no delay"},
			{Replace("\tgoal = { 36.0, 1.0, -1.2 },\n", ""), "yard.lua: goal: expected a table, got nil"},
			{Replace("name = \"Test yard\"", "name = \"\""), "yard.lua: name: expected 1 to 40 characters"},
			{Replace("name = \"Test yard\"", "name = \"" + std::string(41, 'x') + "\""),
				"yard.lua: name: expected 1 to 40 characters"},
			// The HUD shows a hint on one line.
			{Replace("hint = \"Jumps too hard?", "hint = \"" + std::string(15, 'x') + " Jumps too hard?"),
				"yard.lua: hint: expected 1 to 64 characters"},
			{Replace("hint = \"Jumps too hard? jumpAssist = true in settings.ini\"", "hint = \"\""),
				"yard.lua: hint: expected 1 to 64 characters"},
			{Replace("hint = \"Jumps", "hitn = \"Jumps"), "yard.lua: hitn: unknown key (did you mean hint?)"},
			{Replace("silver = 12.0", "silver = 9.0"), "yard.lua: medals: expected gold < silver < bronze"},
			{Replace("start = { 0.0, 0.6 }", "start = { 0.0, 0 / 0 }"), "yard.lua: start[2]: expected a finite number"},
			{Replace("start = { 0.0, 0.6 }", "start = { 0.0 }"),
				"yard.lua: start: expected a place { x, y } or { x, y, z }"},
			{Replace("halfExtents = { 4.0, 5.0 }", "halfExtents = { 4.0, 0.0 }"),
				"yard.lua: pieces[2].halfExtents: expected two sizes above 0 that a 32-bit float holds"},
			{Replace("depth = 1.0", "depth = -1.0"),
				"yard.lua: pieces[3].depth: expected a number above 0 that a 32-bit float holds"},
			{Replace("kind = \"wall\"", "kind = \"fence\""),
				"yard.lua: pieces[3].kind: expected \"roof\" or \"wall\", got \"fence\""},
			{Replace("tint = \"metal\"", "tint = \"gold\""),
				"yard.lua: decorations[1].tint: expected \"brick\" or \"metal\", got \"gold\""},
			{Replace("mesh = \"deco_vent\"", "mesh = \"deco_vane\""),
				"yard.lua: decorations[1].mesh: there is no source meshes/deco_vane.lua for \"deco_vane\""},
			{Replace("collider = \"roof_start\"", "collider = \"../roof_start\""),
				"yard.lua: pieces[1].collider: expected the name of a built file: 1 to 64 letters, digits, - and _"},
			{Replace("to = { 25.0, 6.0 }", "to = { 25.0, -0.3 }"),
				"yard.lua: movers[1].to: a mover's two ends must be two places"},
			{Replace("speed = 2.0", "speed = 0"),
				"yard.lua: movers[1].speed: expected a number above 0 that a 32-bit float holds"},
			{Replace("wait = 1.0", "wait = -1"),
				"yard.lua: movers[1].wait: expected a number of at least 0 that a 32-bit float holds"},
			{Replace("checkpoints = { { 0.0, 1.0, -1.2 }, { 12.0, 1.0, -1.2 } }", "checkpoints = { { 0.0, 1.0 } }"),
				"yard.lua: checkpoints: a course has 2 to 16 checkpoints (the start's and the route's), not 1"},
			{Replace("killzones = { { center = { 20.0, -7.0 }, halfExtents = { 30.0, 2.0 } } }", "killzones = {}"),
				"yard.lua: killzones: a course needs at least one kill zone, so that every fall ends"},
			{Replace("left = -5.0", "left = 50.0"), "yard.lua: camera: expected left <= right and bottom <= top"},
			{Replace("replays/full-course.replay", "replays/nowhere.replay"),
				"yard.lua: replay: there is no replay source replays/nowhere.replay"},
		};
		for (const auto& c : cases)
		{
			// Prints the whole changed source on a failure, as the cases have no names.
			SCOPED_TRACE(c.text);
			// Declared inside the loop, so a line left by one case can't satisfy the next.
			std::string error;
			EXPECT_FALSE(Build(c.text, error));
			// Compares the whole text, so a second error or a changed place in the source fails
			// the case too.
			EXPECT_EQ(error, c.error);
		}
	}
}
