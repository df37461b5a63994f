/*
 * Writes small layer files byte by byte, passes them to Collision::Initialize, and checks the
 * outcome, the logged lines and the state the world is left in. The world is global state shared
 * by all tests in the process, and a second Initialize without a CleanUp fails, so the fixture
 * cleans up when it is destroyed. A test writes its file first, then opens a log capture just
 * before the step it checks, so that the captured lines belong to that step. Name lookup and the
 * count of colliders still held at clean-up are tested on worlds started the same way.
 */
#include "CollisionFixture.h"

#include <Collision/World.h>
#include <Platform/cWaitableEvent.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>

#include <filesystem>

namespace brenvik
{
	namespace
	{
		using Testing::sLayer;

		// The whole line is compared, so the path in it must stay equal to
		// Testing::LayersFilePath.
		const std::string InvalidPrefix = "The collision layers file \"data/collision/game.binlayers\" is invalid: ";

		// A directory with "data/collision/" in it and nothing initialised; each test starts and stops the world
		// itself.
		class LayersTest : public testing::Test
		{
		protected:
			// m_directory is constructed before this body runs, so the relative path below is
			// created after the scratch directory exists.
			LayersTest()
			{
				// Open before any capture, so that its opening line is not among the lines tested.
				Log::EnsureOpen();
				std::filesystem::create_directories("data/collision");
			}
			// Runs before m_directory is destroyed, and also when a failed ASSERT has left a test
			// early with the world still up. A test that has already cleaned up loses nothing,
			// because CleanUp succeeds on a stopped world too.
			~LayersTest() override { Collision::CleanUp(); }

			void Write(const std::string& i_bytes) const { m_directory.WriteFile(Testing::LayersFilePath, i_bytes); }

			Testing::cScratchDirectory m_directory;
		};

		// Overwrites bytes in place: as many are removed as are put in, so the size and all later
		// offsets stay valid as long as the replacement ends inside the string. The source is
		// taken by value, which lets calls be nested and leaves twoLayers unchanged for the next
		// case.
		std::string Replace(std::string i_bytes, const size_t i_offset, const std::string& i_replacement)
		{
			return i_bytes.replace(i_offset, i_replacement.size(), i_replacement);
		}

		// Lowest byte first: 0x01000000 becomes 00 00 00 01. The braces select the constructor
		// from a list of characters, so zero bytes are kept and the result is 4 bytes long.
		std::string LittleEndian(const uint32_t i_value)
		{
			return std::string{static_cast<char>(i_value & 0xFF), static_cast<char>((i_value >> 8) & 0xFF),
				static_cast<char>((i_value >> 16) & 0xFF), static_cast<char>(i_value >> 24)};
		}

		// Names are numbered from "layer0" and all layers share the one mask, so a case can vary
		// the count and the mask bits independently.
		std::vector<sLayer> MakeLayers(const size_t i_count, const uint32_t i_mask)
		{
			std::vector<sLayer> layers;
			for (size_t i = 0; i < i_count; ++i)
			{
				layers.push_back({"layer" + std::to_string(i), i_mask});
			}
			return layers;
		}
	}

	TEST_F(LayersTest, EachInvalidFileIsRefusedWithTheFirstProblemInCheckingOrder)
	{
		// Two layers "a" and "b": masks at 4 and 8, name offsets at 12 and 16, names "a\0b\0" at 20.
		const std::string twoLayers = Testing::MakeLayersFile({{"a", 3u}, {"b", 1u}});
		struct sCase
		{
			const char* what;
			std::string bytes;
			const char* reason;
		};
		// The cases pin the order of the checks: overall size, layer count against file size, the
		// final terminator, then layer by layer the name offset before the mask. Layers need 4 +
		// 8n bytes before the names, so raising the count of the 24-byte twoLayers from 2 to 3
		// asks for 28. Mask 4 sets bit 2, while two layers have only bits 0 and 1. The huge offset
		// added to 20 in 32 bits would wrap to 19 and look like a place inside the file.
		const sCase cases[] = {
			{"3 bytes", std::string(3, '\0'), "it is too small"},
			{"no layers", LittleEndian(0) + std::string(9, '\0'),
				"the number of layers doesn't match the size of the file"},
			{"33 layers", Testing::MakeLayersFile(MakeLayers(33, 0)),
				"the number of layers doesn't match the size of the file"},
			{"an empty name block, though its last byte is not NUL",
				LittleEndian(1) + LittleEndian(1) + LittleEndian(0x01000000u),
				"the number of layers doesn't match the size of the file"},
			{"a count that claims more than the file holds", Replace(twoLayers, 0, LittleEndian(3)),
				"the number of layers doesn't match the size of the file"},
			{"the last name unterminated, and a name offset out of range too",
				Replace(Replace(twoLayers, 23, "x"), 16, LittleEndian(4)), "the last layer name isn't terminated"},
			{"a name offset just past the name block", Replace(twoLayers, 16, LittleEndian(4)),
				"a layer name is outside of the file"},
			{"a huge name offset", Replace(twoLayers, 12, LittleEndian(0xFFFFFFFFu)),
				"a layer name is outside of the file"},
			{"layer 0 with a bad mask before layer 1 with a bad name offset",
				Replace(Replace(twoLayers, 4, LittleEndian(4u)), 16, LittleEndian(40)),
				"a layer interacts with a layer that doesn't exist"},
			{"layer 0 with a bad name offset before its own bad mask",
				Replace(Replace(twoLayers, 4, LittleEndian(4u)), 12, LittleEndian(40)),
				"a layer name is outside of the file"},
			{"31 layers and bit 31", Testing::MakeLayersFile(MakeLayers(31, 0x80000000u)),
				"a layer interacts with a layer that doesn't exist"},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			Write(c.bytes);
			const Testing::cLogCapture capture;
			EXPECT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::InvalidFile);
			// Comparing the full list also proves that checking stops at the first problem: a
			// second reason would add a line.
			EXPECT_EQ(capture.GetLines(), std::vector<std::string>{InvalidPrefix + c.reason});
			// A refused file must leave the world stopped, or the next case would fail as a second
			// Initialize instead of for its own reason.
			EXPECT_FALSE(Collision::s_isInitialized);
			EXPECT_EQ(Collision::GetLayerCount(), 0u);
			EXPECT_EQ(Collision::s_layerTable.bytes.data, nullptr);
		}
	}

	TEST_F(LayersTest, AFileThatCannotBeReadGivesTheReadersOutcomeAndText)
	{
		Testing::cLogCapture capture;
		EXPECT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::FileNotFound);
		// An ASSERT, because the next check indexes the first line. There, rfind with position 0
		// looks for a match only at the start, which leaves the system's own error text after it
		// unchecked.
		ASSERT_EQ(capture.GetLines().size(), 1u);
		EXPECT_EQ(capture.GetLines()[0].rfind("Failed to load the collision layers file "
											  "\"data/collision/game.binlayers\": " +
						  std::string(Sync::SystemName) + " failed to open the file",
					  0),
			0u)
			<< capture.GetLines()[0];

		// A directory where the file should be: read, but not a file.
		std::filesystem::create_directory(Testing::LayersFilePath);
		// Without this the line from the missing file would still be counted below.
		capture.Clear();
		EXPECT_TRUE(Collision::Initialize(Testing::LayersFilePath).Failed());
		ASSERT_EQ(capture.GetLines().size(), 1u);
		EXPECT_EQ(capture.GetLines()[0].rfind("Failed to load the collision layers file", 0), 0u);
		EXPECT_FALSE(Collision::s_isInitialized);
	}

	TEST_F(LayersTest, InitializeLogsWhatEachLayerTouchesInLayerOrder)
	{
		// Bit n of a mask stands for layer n, so 0b101 lists layers 0 and 2, "world" and "player".
		Write(Testing::MakeLayersFile({{"world", 0b101u}, {"lonely", 0u}, {"player", 0b001u}}));
		const Testing::cLogCapture capture;
		ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
		EXPECT_EQ(capture.GetLines(),
			(std::vector<std::string>{
				"Collision: initialized with 3 layers from \"data/collision/game.binlayers\"",
				"Collision:   layer 0 \"world\" touches: world, player",
				"Collision:   layer 1 \"lonely\" touches: (nothing)",
				"Collision:   layer 2 \"player\" touches: world",
			}));
		EXPECT_TRUE(Collision::s_isInitialized);
		EXPECT_EQ(Collision::GetLayerCount(), 3u);
		EXPECT_EQ(Collision::GetLayerMask(0), 0b101u);
		// Index 3 is one past the last layer: the mask lookup answers 0 and the name lookup null.
		EXPECT_EQ(Collision::GetLayerMask(3), 0u);
		EXPECT_STREQ(Collision::GetLayerName(2), "player");
		EXPECT_EQ(Collision::GetLayerName(3), nullptr);
	}

	TEST_F(LayersTest, ThirtyTwoLayersMayUseEveryMaskBit)
	{
		// The largest count allowed. With 32 layers no mask bit is out of range, and a check that
		// shifted a 32-bit mask by the layer count would be undefined in C++ here.
		Write(Testing::MakeLayersFile(MakeLayers(32, 0xFFFFFFFFu)));
		ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
		EXPECT_EQ(Collision::GetLayerMask(31), 0xFFFFFFFFu);
	}

	TEST_F(LayersTest, ASecondInitializeFailsAndChangesNothing)
	{
		Write(Testing::MakeLayersFile({{"a", 1u}}));
		ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
		// Differs from the loaded file in both count and first name, so a reload would show up in
		// either check below.
		Write(Testing::MakeLayersFile({{"b", 0u}, {"c", 0u}}));
		const Testing::cLogCapture capture;
		EXPECT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Failure);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{"Collision::Initialize() was called twice without "
									 "calling Collision::CleanUp() in between"});
		EXPECT_EQ(Collision::GetLayerCount(), 1u);
		EXPECT_STREQ(Collision::GetLayerName(0), "a");
	}

	TEST_F(LayersTest, CleanUpWithoutInitializeSucceedsAndTheWorldStartsAgainAfterIt)
	{
		EXPECT_EQ(Collision::CleanUp(), Outcomes::Success);
		Write(Testing::MakeLayersFile({{"a", 1u}}));
		// The second round shows that CleanUp resets enough for Initialize to succeed again. The
		// two lines expected are the headline and the line for layer "a".
		for (int round = 0; round < 2; ++round)
		{
			const Testing::cLogCapture capture;
			ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
			EXPECT_EQ(Collision::CleanUp(), Outcomes::Success);
			EXPECT_FALSE(Collision::s_isInitialized);
			EXPECT_EQ(Collision::GetLayerCount(), 0u);
			EXPECT_EQ(capture.GetLines().size(), 2u) << "clean-up of an empty world writes nothing";
		}
	}

	TEST_F(LayersTest, FindLayerIndexGivesTheFirstExactMatch)
	{
		// 77 is not an index of any layer here, so finding it still in place proves that a failed
		// lookup left the output alone.
		uint8_t index = 77;
		EXPECT_FALSE(Collision::FindLayerIndex("world", index)) << "not initialised";
		Write(Testing::MakeLayersFile({{"world", 0u}, {"wall", 0u}, {"wall", 0u}, {"", 0u}}));
		ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
		const Testing::cLogCapture capture;
		struct sCase
		{
			const char* name;
			bool found;
			uint8_t index;
		};
		// "wall" exists at 1 and 2 and the lower index wins. A different case, a shorter prefix, a
		// longer name and null all count as not found, without a log line.
		for (const sCase c : {sCase{"world", true, 0}, sCase{"wall", true, 1}, sCase{"", true, 3},
				 sCase{"Wall", false, 0}, sCase{"wal", false, 0}, sCase{"walls", false, 0}, sCase{nullptr, false, 0}})
		{
			SCOPED_TRACE(c.name ? c.name : "null");
			index = 77;
			EXPECT_EQ(Collision::FindLayerIndex(c.name, index), c.found);
			EXPECT_EQ(index, c.found ? c.index : 77);
		}
		EXPECT_TRUE(capture.GetLines().empty());
	}

	TEST_F(LayersTest, CleanUpCountsTheCollidersTheGameStillHolds)
	{
		Write(Testing::MakeLayersFile({{"a", 1u}}));
		m_directory.WriteFile("box.bincollider", Testing::MakeColliderFile(Testing::MakeBox({1, 1, 1})));
		cEntity owner;
		for (const int heldCount : {0, 2})
		{
			SCOPED_TRACE(heldCount);
			ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
			std::vector<cCollider*> colliders(3, nullptr);
			for (cCollider*& collider : colliders)
			{
				ASSERT_EQ(cCollider::Load("box.bincollider", owner, collider), Outcomes::Success);
			}
			// Gives up the references from heldCount upwards: with 2, colliders 0 and 1 stay held
			// and collider 2 is released. No Update runs before CleanUp, so the count it logs must
			// leave out colliders that have no references left.
			for (size_t i = heldCount; i < colliders.size(); ++i)
			{
				colliders[i]->DecrementReferenceCount();
			}
			const Testing::cLogCapture capture;
			EXPECT_EQ(Collision::CleanUp(), Outcomes::Success);
			if (heldCount == 0)
			{
				EXPECT_TRUE(capture.GetLines().empty());
			}
			else
			{
				EXPECT_EQ(capture.GetLines(),
					std::vector<std::string>{"Collision: 2 collider(s) were still held by the game when the collision "
											 "system was cleaned up (release your colliders before calling "
											 "Collision::CleanUp())"});
			}
			EXPECT_EQ(Testing::CountWorldColliders(), 0u);
			// Still valid objects, outside the world, until the game lets go.
			for (int i = 0; i < heldCount; ++i)
			{
				// CleanUp takes no reference away from the game: the one from Load remains, and
				// dropping it must still work with the world down.
				EXPECT_EQ(colliders[i]->GetReferenceCount(), 1u);
				EXPECT_EQ(colliders[i]->DecrementReferenceCount(), 0u);
			}
		}
	}
}
