/*
 * Feeds Lua sources for collision layers and colliders to the asset builders and checks what comes
 * out. Accepted sources are written as binary files into a scratch directory and read back by the
 * engine's own loaders, so builder and loader are tested against each other; refused sources are
 * compared by their exact error text. A second fixture copies the game's already built data
 * instead, and sets the player's collider against the objects of a course. In both, the world is
 * initialized from a layers file before a collider is loaded, and loaded colliders are held in a
 * list that gives their references back at the end of the test.
 */
#include "CollisionFixture.h"

#include <AssetBuilder/BuildCollision.h>
#include <Collision/World.h>
#include <Course/CourseFile.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>

#include <filesystem>
#include <optional>

namespace brenvik
{
	namespace
	{
		using Assets::cByteWriter;
		using Assets::cLuaTable;
		using Math::sVec3;

		using tBuild = bool (*)(const cLuaTable&, cByteWriter&, std::string&);

		// The built bytes, or nothing with o_error set.
		std::optional<std::string> Build(
			const tBuild i_build, const std::string& i_text, const std::string& i_name, std::string& o_error)
		{
			// i_name becomes the prefix of the messages, as in "game.lua: layers[1].name: ...", so
			// the name a test passes and the text it expects have to agree.
			const cLuaTable source = cLuaTable::LoadText(i_text, i_name, o_error);
			cByteWriter bytes;
			// The builder is skipped when the text did not load, which leaves the load's own
			// message in o_error.
			if (!source.IsValid() || !i_build(source, bytes, o_error))
			{
				return std::nullopt;
			}
			// The size is passed along because the bytes contain zeros: a mask of 1 is stored as
			// 01 00 00 00, and a string made from the pointer alone would end after the first
			// byte.
			return std::string(reinterpret_cast<const char*>(bytes.GetBytes().data()), bytes.GetSize());
		}

		// Builds in a scratch directory, with the sources a collider may name written beside it.
		class CollisionBuilderTest : public testing::Test
		{
		protected:
			CollisionBuilderTest()
			{
				// One test compares the captured log line by line, so the log has to be open
				// before that capture begins.
				Log::EnsureOpen();
				// Relative paths such as LayersFilePath are used both with m_directory and with
				// the engine's loaders, so the two must resolve to the same place. m_directory is
				// a member and is therefore already constructed when this runs.
				std::filesystem::create_directories("data/collision");
			}
			~CollisionBuilderTest() override
			{
				// References go back before the world is cleaned up, and while m_owner still
				// exists, since members are destroyed only after this body.
				for (cCollider* const collider : m_held)
				{
					collider->DecrementReferenceCount();
				}
				Collision::CleanUp();
			}

			// The absolute path of a source written into the scratch directory.
			std::string WriteSource(const std::string& i_name, const std::string& i_text) const
			{
				// Sources get an absolute path because tests paste it into other Lua sources,
				// where it must not depend on the working directory.
				m_directory.WriteFile(i_name, i_text);
				return m_directory.GetPath() + "/" + i_name;
			}

			// Builds the layers and starts the world with them.
			void StartWorld(const std::string& i_layersText)
			{
				std::string error;
				const std::optional<std::string> bytes =
					Build(&Assets::BuildCollisionLayers, i_layersText, "game.lua", error);
				// A failed ASSERT leaves only this function. The test that called it runs on, with
				// the failure already recorded.
				ASSERT_TRUE(bytes) << error;
				m_directory.WriteFile(Testing::LayersFilePath, *bytes);
				ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
			}

			// Builds a collider source and loads the result with the engine's loader.
			cCollider* BuildAndLoad(const std::string& i_text)
			{
				std::string error;
				const std::optional<std::string> bytes = Build(&Assets::BuildCollider, i_text, "thing.lua", error);
				// ASSERT macros need a function returning void, so a failure is recorded here and
				// null returned; callers check for null themselves before using the collider.
				EXPECT_TRUE(bytes) << error;
				if (!bytes)
				{
					return nullptr;
				}
				// The file name is the same on each call, so a later build overwrites an earlier
				// one. A test may still hold several colliders from it, as each is loaded before
				// the next build.
				m_directory.WriteFile("thing.bincollider", *bytes);
				cCollider* collider = nullptr;
				EXPECT_EQ(cCollider::Load("thing.bincollider", m_owner, collider), Outcomes::Success);
				if (collider)
				{
					// The destructor gives this reference back, so tests must not do so
					// themselves.
					m_held.push_back(collider);
				}
				return collider;
			}

			Testing::cScratchDirectory m_directory;
			cEntity m_owner;
			std::vector<cCollider*> m_held;
		};

		// Indices follow the order of the list: world 0, sensor 1, player 2. "world" names
		// "player", so the player's mask gains bit 0 in return, while oneWay keeps the sensor's
		// bit 1 out of it. The player's mask is thus 1 + 4 = 5, and those of world and sensor are
		// 4.
		const char* const ThreeLayers = R"(return { layers = {
			{ name = "world", touches = { "player" } },
			{ name = "sensor", touches = { "player" }, oneWay = true },
			{ name = "player", touches = { "player" } },
		} })";

		// Compares exactly, without a tolerance: a number written as a 32-bit float and read back
		// must be the same float, so 0.35 in the source has to equal 0.35f.
		void ExpectVector(const sVec3& i_actual, const sVec3& i_expected)
		{
			EXPECT_EQ(i_actual.x, i_expected.x);
			EXPECT_EQ(i_actual.y, i_expected.y);
			EXPECT_EQ(i_actual.z, i_expected.z);
		}
	}

	TEST_F(CollisionBuilderTest, MasksAreWrittenBothWaysUnlessALayerAsksForOneWay)
	{
		// Has to exist before the world starts, because the lines compared below are logged during
		// Initialize.
		const Testing::cLogCapture capture;
		StartWorld(ThreeLayers);
		EXPECT_EQ(capture.GetLines(),
			(std::vector<std::string>{
				"Collision: initialized with 3 layers from \"data/collision/game.binlayers\"",
				"Collision:   layer 0 \"world\" touches: player",
				"Collision:   layer 1 \"sensor\" touches: player",
				"Collision:   layer 2 \"player\" touches: world, player",
			}));
		// Starts at a value other than the expected one, so that a lookup which writes nothing is
		// noticed.
		uint8_t index = 0;
		EXPECT_TRUE(Collision::FindLayerIndex("sensor", index));
		EXPECT_EQ(index, 1u);
	}

	TEST_F(CollisionBuilderTest, ALayerThatTouchesNothingIsWarnedAbout)
	{
		std::string error;
		// Reads the layers without building them, since the warnings come back through
		// ReadCollisionLayers. A layer without touches is accepted: the source carries no error
		// and only a warning is added. Layer "a" is index 0 and touches itself, which gives the
		// mask 1 << 0 = 1.
		const cLuaTable source = cLuaTable::LoadText(
			R"(return { layers = { { name = "a", touches = { "a" } }, { name = "idle" } } })", "game.lua", error);
		std::vector<std::string> warnings;
		const std::vector<Assets::sLayerSource> layers = Assets::ReadCollisionLayers(source, warnings);
		EXPECT_FALSE(source.HasError());
		ASSERT_EQ(layers.size(), 2u);
		EXPECT_EQ(layers[0].mask, 1u);
		EXPECT_EQ(warnings, std::vector<std::string>{"the layer \"idle\" touches nothing"});
	}

	TEST_F(CollisionBuilderTest, LayerSourcesWithUnknownDuplicateOrTooManyNamesAreRefused)
	{
		// 33 layers are one more than the 32 bits of a layer mask can tell apart.
		std::string manyLayers = "return { layers = {";
		for (int i = 0; i < 33; ++i)
		{
			manyLayers += "{ name = \"l" + std::to_string(i) + "\" },";
		}
		manyLayers += "} }";
		struct sCase
		{
			std::string text;
			std::string error;
		};
		// Messages count layers from 1 as Lua does, so layers[1] is the layer the engine knows as
		// index 0. In the raw string, \0 reaches Lua as an escape and puts a real NUL into the
		// name; names in the layers file end at a NUL, so such a name would be cut short.
		const sCase cases[] = {
			{R"(return { layers = { { name = "a", touches = { "b" } } } })",
				"game.lua: layers[1].touches: there is no layer named \"b\""},
			{R"(return { layers = { { name = "a" }, { name = "a" } } })",
				"game.lua: layers[2].name: there are two layers named \"a\""},
			{R"(return { layers = { { name = "" } } })",
				"game.lua: layers[1].name: a layer's name must be a non-empty text without NUL characters"},
			{R"(return { layers = { { name = "a\0b" } } })",
				"game.lua: layers[1].name: a layer's name must be a non-empty text without NUL characters"},
			{R"(return { layers = { } })", "game.lua: layers: expected 1 to 32 layers, not 0"},
			{manyLayers, "game.lua: layers: expected 1 to 32 layers, not 33"},
			{R"(return { layers = { { touches = { } } } })", "game.lua: layers[1].name: expected a string, got nil"},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.text);
			std::string error;
			EXPECT_FALSE(Build(&Assets::BuildCollisionLayers, c.text, "game.lua", error));
			EXPECT_EQ(error, c.error);
		}
	}

	TEST_F(CollisionBuilderTest, CollidersBuildIntoWhatTheLoaderReads)
	{
		// The world and the colliders' layers source are made from the same text. The builder
		// turns a layer's name into an index, and that index means the same layer in the world
		// only if both lists agree.
		StartWorld(ThreeLayers);
		const std::string layers = "layers = \"" + WriteSource("layers.lua", ThreeLayers) + "\", ";
		// This mesh source has both a box and a list of boxes with different sizes, to show that
		// box takes precedence: the collider must get half extents 5, 2.5, 2 and not 1, 1, 1. The
		// body source below has only the list, and its first entry is used.
		const std::string piece = WriteSource("piece.lua",
			"return { box = { center = { 0, 1, 0 }, halfExtents = { 5, 2.5, 2 } }, boxes = { { halfExtents = { 1, 1, "
			"1 } } } }");
		const std::string body =
			WriteSource("body.lua", "return { boxes = { { halfExtents = { 0.35, 0.5, 0.35 } } } }");

		const cCollider* const solid =
			BuildAndLoad("return { " + layers + "layer = \"world\", static = true, solid = \"" + piece + "\" }");
		ASSERT_NE(solid, nullptr);
		ExpectVector(solid->description.center, {0, 1, 0});
		ExpectVector(solid->description.halfExtents, {5, 2.5f, 2});
		EXPECT_EQ(solid->description.shape, Collision::eShape::Box);
		EXPECT_EQ(solid->description.flags, Collision::eColliderFlags::Static);
		EXPECT_EQ(solid->description.layer, 0u);

		const cCollider* const firstBox =
			BuildAndLoad("return { " + layers + "layer = \"player\", solid = \"" + body + "\" }");
		ASSERT_NE(firstBox, nullptr);
		ExpectVector(firstBox->description.halfExtents, {0.35f, 0.5f, 0.35f});
		// Neither static nor trigger is given, and both default to off.
		EXPECT_EQ(firstBox->description.flags, 0u);
		EXPECT_EQ(firstBox->description.layer, 2u);

		const cCollider* const sphere = BuildAndLoad("return { " + layers +
			"layer = \"sensor\", trigger = true, sphere = { center = { 1, 2, 3 }, radius = 0.75 } }");
		ASSERT_NE(sphere, nullptr);
		EXPECT_EQ(sphere->description.shape, Collision::eShape::Sphere);
		EXPECT_EQ(sphere->description.radius, 0.75f);
		// A sphere also carries its bounding box, with the radius as half extent on each axis.
		ExpectVector(sphere->description.halfExtents, {0.75f, 0.75f, 0.75f});
		ExpectVector(sphere->description.center, {1, 2, 3});
		EXPECT_EQ(sphere->description.flags, Collision::eColliderFlags::Trigger);

		const cCollider* const box = BuildAndLoad("return { " + layers +
			"layer = \"sensor\", trigger = true, static = true, box = { halfExtents = { 1, 2, 3 } } }");
		ASSERT_NE(box, nullptr);
		// A box without a center sits at its owner's origin.
		ExpectVector(box->description.center, {0, 0, 0});
		EXPECT_EQ(box->description.flags, Collision::eColliderFlags::Trigger | Collision::eColliderFlags::Static);
	}

	TEST_F(CollisionBuilderTest, AColliderThatNamesNoLayersSourceTakesTheProjectsOwn)
	{
		StartWorld(ThreeLayers);
		const std::string source = "return { layer = \"sensor\", box = { halfExtents = { 1, 1, 1 } } }";
		// The default is shared by the whole program, so it must be set before the build that
		// relies on it and put back afterwards.
		Assets::SetDefaultLayersSource(WriteSource("own.lua", ThreeLayers));
		const cCollider* const collider = BuildAndLoad(source);
		// Restored before the assertion below, which would leave the test early and let the
		// changed default reach later tests.
		Assets::SetDefaultLayersSource(Assets::GameLayersSource);
		ASSERT_NE(collider, nullptr);
		EXPECT_EQ(collider->description.layer, 1u);

		std::string error;
		// The same source, now with the project's own default again. That is a relative path with
		// no such file in the scratch directory, so the build has to report it and not fall back
		// to some other list.
		EXPECT_FALSE(Build(&Assets::BuildCollider, source, "thing.lua", error));
		EXPECT_EQ(error,
			"thing.lua: layers: the layers source can't be read: cannot open collision/game.lua: No such file or "
			"directory");
	}

	TEST_F(CollisionBuilderTest, ColliderSourcesThatNameWhatDoesNotExistAreRefused)
	{
		const std::string layersPath = WriteSource("layers.lua", ThreeLayers);
		const std::string layers = "layers = \"" + layersPath + "\", ";
		const std::string empty = WriteSource("empty.lua", "return { }");
		// Only the path is made; no file is written there.
		const std::string missing = m_directory.GetPath() + "/missing.lua";
		const std::string box = "box = { halfExtents = { 1, 1, 1 } }";
		struct sCase
		{
			std::string text;
			std::string error;
		};
		// Apart from the last, the cases name a layers source that can be read, so that the fault
		// under test is the one reported. 1e39 is a valid Lua number but lies above the largest
		// 32-bit float, about 3.4e38. No world is started, as no case gets as far as loading a
		// collider.
		const sCase cases[] = {
			{"return { " + layers + "layer = \"floor\", " + box + " }",
				"thing.lua: layer: there is no layer named \"floor\" in \"" + layersPath + "\""},
			{"return { " + layers + "layer = \"world\" }",
				"thing.lua: a collider has exactly one shape: solid, box or sphere"},
			{"return { " + layers + "layer = \"world\", " + box + ", sphere = { radius = 1 } }",
				"thing.lua: a collider has exactly one shape: solid, box or sphere"},
			{"return { " + layers + "layer = \"world\", sphere = { radius = 0 } }",
				"thing.lua: sphere.radius: expected a number above 0 that a 32-bit float holds"},
			{"return { " + layers + "layer = \"world\", box = { halfExtents = { 1, -1, 1 } } }",
				"thing.lua: box.halfExtents: expected three numbers above 0 that a 32-bit float holds"},
			{"return { " + layers + "layer = \"world\", box = { halfExtents = { 1, 1, 1e39 } } }",
				"thing.lua: box.halfExtents: expected three numbers above 0 that a 32-bit float holds"},
			{"return { " + layers + "layer = \"world\", box = { center = { 1, 1 }, halfExtents = { 1, 1, 1 } } }",
				"thing.lua: box.center: expected three numbers { x, y, z }"},
			{"return { " + layers + "layer = \"world\", solid = \"" + empty + "\" }",
				"thing.lua: solid: the mesh source \"" + empty + "\" has no box"},
			{"return { " + layers + "layer = \"world\", trigger = 1, " + box + " }",
				"thing.lua: trigger: expected a boolean, got number"},
			{"return { layers = \"" + missing + "\", layer = \"world\", " + box + " }",
				"thing.lua: layers: the layers source can't be read: cannot open " + missing +
					": No such file or directory"},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.text);
			std::string error;
			EXPECT_FALSE(Build(&Assets::BuildCollider, c.text, "thing.lua", error));
			EXPECT_EQ(error, c.error);
		}
	}

	// The files the game loads, as the build made them.
	class GameCollidersTest : public Testing::cCollisionTest
	{
	protected:
		// Replaces the base class's SetUp without calling it, so the one-layer file is not written
		// and the world starts with the game's layers. The base's TearDown still releases the
		// colliders and cleans up.
		void SetUp() override
		{
			// The recursive copy creates the target folder itself but not its parent, so "data"
			// has to exist first.
			std::filesystem::create_directory("data");
			for (const char* const folder : {"collision", "colliders"})
			{
				std::filesystem::copy(std::string(BRENVIK_DATA_PARENT "/data/") + folder, std::string("data/") + folder,
					std::filesystem::copy_options::recursive);
			}
			ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
		}

		cCollider* LoadGameCollider(const std::string& i_name, cEntity& io_owner)
		{
			const std::string path = "data/colliders/" + i_name + ".bincollider";
			cCollider* collider = nullptr;
			EXPECT_EQ(cCollider::Load(path.c_str(), io_owner, collider), Outcomes::Success) << path;
			if (collider)
			{
				// TearDown gives back what is still listed here. A test that releases a collider
				// earlier must also take it off the list.
				m_held.push_back(collider);
			}
			return collider;
		}
	};

	TEST_F(GameCollidersTest, TheLayersFileHasTheGamesLayers)
	{
		for (const char* const name : {"world", "wall", "checkpoint", "goal", "killzone", "player"})
		{
			uint8_t index = 0;
			EXPECT_TRUE(Collision::FindLayerIndex(name, index)) << name;
		}
	}

	TEST_F(GameCollidersTest, ThePlayerMeetsEveryObjectOfTheLevelAsItsLayerSays)
	{
		struct sObject
		{
			std::string collider;
			sVec3 position;
			const char* layer;
			bool isTrigger;
		};
		// Places as the course places them: its named pieces, and the first of each object it shares a collider among.
		sCourse course;
		ASSERT_EQ(CourseFile::Load(BRENVIK_DATA_PARENT "/data/courses/rooftops.coursebin", course), Outcomes::Success);
		const auto at = [](const CourseFormat::sPlace& i_place)
		{
			return sVec3{i_place.x, i_place.y, i_place.z};
		};
		std::vector<sObject> objects;
		// The piece's tint decides the layer expected of its collider: wall-tinted pieces must be
		// on "wall" and the rest on "world". Each must be named, because the name in the record
		// selects the collider file.
		for (const CourseFormat::sPieceRecord& piece : course.pieces)
		{
			ASSERT_EQ(piece.isNamed, 1);
			objects.push_back({std::string(course.Text(piece.collider)), at(piece.at),
				piece.tint == CourseFormat::eTint::Wall ? "wall" : "world", false});
		}
		// The indices here need a course with at least one crumble, one mover, one gate and two
		// checkpoints.
		objects.push_back({"crumble", at(course.crumbles[0].home), "world", false});
		objects.push_back({"mover", at(course.movers[0].from), "world", false});
		objects.push_back({"gate", at(course.gates[0].closed), "world", false});
		objects.push_back({"checkpoint", at(course.checkpoints[1].at), "checkpoint", true});
		objects.push_back({"goal", at(course.header->goal), "goal", true});
		for (const sObject& object : objects)
		{
			SCOPED_TRACE(object.collider);
			cEntity& owner = MakeEntity(object.position);
			cCollider* piece = LoadGameCollider(object.collider, owner);
			ASSERT_NE(piece, nullptr);
			EXPECT_EQ(Collision::HasFlags(piece->description, Collision::eColliderFlags::Trigger), object.isTrigger);
			EXPECT_TRUE(Collision::HasFlags(piece->description, Collision::eColliderFlags::Static))
				<< "only the player is moved by the collision system";
			// The player sunk a quarter into the top of a solid, or in the middle of a trigger, in its own plane.
			const Collision::sWorldShape shape = Collision::PlaceShape(*piece);
			// With a top at y = 10 the player starts at 10.25 and must end at 10.5, its half
			// height of 0.5 above the surface.
			const float top = shape.center.y + shape.halfExtents.y;
			const sVec3 start{shape.center.x, object.isTrigger ? shape.center.y : top + 0.25f, 0};
			cEntity& body = MakeEntity(start);
			cCollider* player = LoadGameCollider("player", body);
			ASSERT_NE(player, nullptr);
			std::vector<const cCollider*> touched;
			player->onContactBegin = [&touched](const sContact& i_contact)
			{
				touched.push_back(i_contact.other);
			};
			Collision::Update();
			// Exactly one contact may begin. The objects of earlier rounds have been released, so
			// a second entry would mean that one of them is still in the world.
			ASSERT_EQ(touched, std::vector<const cCollider*>{piece});
			EXPECT_STREQ(Collision::GetLayerName(touched[0]->description.layer), object.layer);
			// The push out of a solid is along y alone, so x and z are compared exactly; a push to
			// the side would show here.
			EXPECT_EQ(body.position.x, start.x);
			EXPECT_EQ(body.position.z, start.z);
			EXPECT_NEAR(body.position.y, object.isTrigger ? start.y : top + 0.5f, 1e-5f)
				<< "a solid lifts the player onto its top, a trigger leaves it";
			// The solid or trigger itself must stay where it was placed.
			ExpectVector(owner.position, object.position);
			// Both go now and not in TearDown, so that the next object meets its player alone.
			// Taking them off m_held keeps TearDown from giving the same reference back twice.
			for (cCollider* collider : {piece, player})
			{
				m_held.erase(std::find(m_held.begin(), m_held.end(), collider));
				collider->DecrementReferenceCount();
			}
			Collision::Update();
		}
	}

	TEST_F(GameCollidersTest, AtTheStartThePlayerStandsOnTheFirstRoofBesideTheFirstCheckpoint)
	{
		sCourse course;
		ASSERT_EQ(CourseFile::Load(BRENVIK_DATA_PARENT "/data/courses/rooftops.coursebin", course), Outcomes::Success);
		const auto at = [](const CourseFormat::sPlace& i_place)
		{
			return sVec3{i_place.x, i_place.y, i_place.z};
		};
		LoadGameCollider(std::string(course.Text(course.pieces[0].collider)), MakeEntity(at(course.pieces[0].at)));
		const cCollider* const checkpoint = LoadGameCollider("checkpoint", MakeEntity(at(course.checkpoints[0].at)));
		cEntity& body = MakeEntity(at(course.header->start));
		cCollider* const player = LoadGameCollider("player", body);
		std::vector<const cCollider*> touched;
		player->onContactBegin = [&touched](const sContact& i_contact)
		{
			touched.push_back(i_contact.other);
		};
		// Gravity, as the player's step gives it.
		for (int step = 0; step < 30; ++step)
		{
			body.velocity.y = std::max(body.velocity.y - 0.5f, -15.0f);
			body.Advance(1.0f / 60.0f);
			Collision::Update();
		}
		EXPECT_NEAR(body.position.y, 0.5f, 1e-4f);
		EXPECT_EQ(body.velocity.y, 0.0f);
		EXPECT_NE(std::find(touched.begin(), touched.end(), checkpoint), touched.end());
		uint8_t world = 0;
		ASSERT_TRUE(Collision::FindLayerIndex("world", world));
		// Rays go down from the middle and from 0.3 to either side. Their length of 0.6 is the
		// half height 0.5 plus 0.1, so they reach the roof only if the player stands on it. The
		// mask lets through the world layer alone, which leaves out the player's own collider and
		// the checkpoint.
		for (const float offset : {0.0f, -0.3f, 0.3f})
		{
			Collision::sRaycastHit hit;
			EXPECT_TRUE(
				Collision::Raycast({body.position.x + offset, body.position.y, 0}, {0, -1, 0}, 0.6f, hit, 1u << world))
				<< offset;
		}
	}
}
