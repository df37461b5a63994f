/*
 * Runs Lua mesh sources through the asset builder and checks the bytes, the error texts and
 * whether the engine's loader accepts the result. The sizes rest on one box giving 24 vertices and
 * 36 indices: six faces of four corners and two triangles each. MeshBuilderTest needs the renderer
 * because loading a mesh creates OpenGL objects, while the error tests stop at the builder and run
 * without it.
 */
#include "GraphicsFixture.h"

#include <AssetBuilder/Builders.h>
#include <AssetBuilder/BuildMesh.h>
#include <Graphics/cMesh.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Assets::cByteWriter;
		using Assets::cLuaTable;

		// The built bytes, or empty with o_error set.
		std::string Build(const std::string& i_source, std::string& o_error)
		{
			const cLuaTable source = cLuaTable::LoadText(i_source, "card.lua", o_error);
			cByteWriter bytes;
			// A source that didn't load never reaches BuildMesh, so o_error keeps the reason that
			// LoadText gave.
			if (!source.IsValid() || !Assets::BuildMesh(source, bytes, o_error))
			{
				return {};
			}
			return std::string(reinterpret_cast<const char*>(bytes.GetBytes().data()), bytes.GetSize());
		}

		// Reads the vertex count from the first two bytes and skips the index count in the next
		// two. Nothing is checked against the length, so i_bytes has to be a complete mesh.
		// Copying avoids reading the vertices at an address that may not be aligned for them.
		std::vector<sMeshVertex> ReadVertices(const std::string& i_bytes)
		{
			uint16_t count = 0;
			std::memcpy(&count, i_bytes.data(), sizeof(count));
			std::vector<sMeshVertex> vertices(count);
			std::memcpy(vertices.data(), i_bytes.data() + 4, count * sizeof(sMeshVertex));
			return vertices;
		}

		class MeshBuilderTest : public Testing::GraphicsFixture
		{
		};

		TEST_F(MeshBuilderTest, EveryBuiltMeshOfTheGameLoadsWithTheEnginesLoader)
		{
			size_t count = 0;
			for (const auto& entry : std::filesystem::directory_iterator("data/meshes"))
			{
				const std::string path = "data/meshes/" + entry.path().filename().string();
				cMesh* mesh = nullptr;
				EXPECT_EQ(cMesh::Load(path.c_str(), mesh), Outcomes::Success) << path;
				// From here the fixture gives the mesh back, even if a later check ends the test.
				ASSERT_TRUE(Hold(mesh)) << path;
				EXPECT_EQ(mesh->GetVertexCount() % 24, 0u) << path;
				// Both quotients are the number of boxes, so they have to agree.
				EXPECT_EQ(mesh->GetIndexCount() / 36, mesh->GetVertexCount() / 24) << path;
				++count;
			}
			// The number of meshes in the game's data; adding or removing one means changing it
			// here.
			EXPECT_EQ(count, 18u);
		}

		TEST_F(MeshBuilderTest, ABoxBecomesSixShadedFacesWoundClockwiseFromOutside)
		{
			std::string error;
			const std::string bytes = Build(
				"return { box = { center = { 1, 2, 3 }, halfExtents = { 0.5, 1, 2 }, color = { 200, 100, 50, 128 } } }",
				error);
			ASSERT_EQ(bytes.size(), 4u + 24 * 16 + 36 * 2) << error;
			const std::vector<sMeshVertex> vertices = ReadVertices(bytes);
			// Every corner of the box, and each face's colour is the box's times the face's shade.
			for (const sMeshVertex& vertex : vertices)
			{
				// Centre plus or minus half extent: 1 ± 0.5, 2 ± 1 and 3 ± 2. A float holds these
				// values exactly, so comparing with == is sound.
				EXPECT_TRUE(vertex.x == 0.5f || vertex.x == 1.5f);
				EXPECT_TRUE(vertex.y == 1.0f || vertex.y == 3.0f);
				EXPECT_TRUE(vertex.z == 1.0f || vertex.z == 5.0f);
				// The shade applies to red, green and blue only; alpha stays as the source gives
				// it on every face.
				EXPECT_EQ(vertex.a, 128);
			}
			const std::vector<uint16_t> indices = [&bytes]
			{
				std::vector<uint16_t> result(36);
				// The indices start after the counts and the vertices, at byte 4 + 384 = 388, and
				// run to the end at 460.
				std::memcpy(result.data(), bytes.data() + 4 + 24 * 16, 36 * sizeof(uint16_t));
				return result;
			}();
			size_t frontFaceCount = 0;
			for (size_t triangle = 0; triangle < 12; ++triangle)
			{
				const sMeshVertex& a = vertices[indices[triangle * 3]];
				const sMeshVertex& b = vertices[indices[triangle * 3 + 1]];
				const sMeshVertex& c = vertices[indices[triangle * 3 + 2]];
				// Only the front face has all three corners at z = 5; a triangle of any other face
				// has at least one at z = 1.
				if (a.z != 5.0f || b.z != 5.0f || c.z != 5.0f)
				{
					continue;
				}
				// Seen from +z (x right, y up), clockwise means a negative signed area.
				++frontFaceCount;
				// For example (0.5, 1), (0.5, 3), (1.5, 3) goes up and then right, which is
				// clockwise: 0 x 2 - 2 x 1 = -2.
				EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
				EXPECT_EQ(a.r, Testing::ToChannel(200 / 255.0f * Assets::FaceShades.front));
				EXPECT_EQ(a.g, Testing::ToChannel(100 / 255.0f * Assets::FaceShades.front));
			}
			EXPECT_EQ(frontFaceCount, 2u);
			EXPECT_TRUE(LoadMeshBytes("box.meshbin", bytes));
		}

		TEST_F(MeshBuilderTest, EverySourceWithAColliderHasTheBoxItsColliderReads)
		{
			for (const char* const piece : {"roof_start", "roof_gap", "roof_mid", "roof_gate", "chimney_wall",
					 "roof_high", "roof_goal", "goal", "player", "crumble", "mover", "gate"})
			{
				std::string error;
				const cLuaTable source =
					cLuaTable::LoadFile(std::string(BRENVIK_ASSETS_DIR "/meshes/") + piece + ".lua", error);
				ASSERT_TRUE(source.IsValid()) << error;
				ASSERT_TRUE(source.Has("box")) << piece;
				const Assets::sBoxSource box = Assets::ReadBox(source.GetTable("box"));
				// ReadBox returns a box in any case, so whether its fields were good is asked of
				// the source afterwards.
				EXPECT_FALSE(source.HasError()) << source.GetError();
				EXPECT_GT(box.halfExtents.x * box.halfExtents.y * box.halfExtents.z, 0.0f) << piece;
			}
		}

		TEST(MeshBuilderErrorTest, ABadSourceNamesTheFileAndTheField)
		{
			// Positions in the messages count from 1, as Lua does: boxes[2].color[2] is the green
			// of the second box.
			const std::pair<const char*, const char*> cases[] = {
				{"return {}", "card.lua: a mesh needs at least one box: give box or boxes"},
				{"return { boxes = { {} } }", "card.lua: boxes[1].halfExtents: expected a table, got nil"},
				{"return { boxes = { { halfExtents = { 1, 0, 1 } } } }",
					"card.lua: boxes[1].halfExtents: expected three numbers above 0"},
				{"return { box = { halfExtents = { 1, 1 } } }",
					"card.lua: box.halfExtents: expected three numbers { x, y, z }"},
				{"return { box = { halfExtents = { 1, 1, 1 }, center = { 0, 'up', 0 } } }",
					"card.lua: box.center[2]: expected a number, got string"},
				{"return { boxes = { { halfExtents = { 1, 1, 1 } }, { halfExtents = { 1, 1, 1 }, color = { 1, 300, 1 } "
				 "} } }",
					"card.lua: boxes[2].color[2]: expected an integer from 0 to 255, got 300"},
				{"return { box = { halfExtents = { 1, 1, 1 }, color = { 1, 2 } } }",
					"card.lua: box.color: expected { red, green, blue } or { red, green, blue, alpha }, each 0 to 255"},
				{"local boxes = {} for i = 1, 1821 do boxes[i] = { halfExtents = { 1, 1, 1 } } end "
				 "return { boxes = boxes }",
					"card.lua: boxes: a mesh holds at most 1820 boxes, not 1821"},
			};
			for (const auto& [text, message] : cases)
			{
				std::string error;
				EXPECT_TRUE(Build(text, error).empty()) << text;
				EXPECT_EQ(error, message) << text;
			}
			std::string error;
			// The largest mesh allowed: 1820 x 36 = 65520 indices still fit the file's 16-bit
			// count, while 1821 boxes would need 65556, above 65535.
			EXPECT_EQ(Build("local boxes = {} for i = 1, 1820 do boxes[i] = { halfExtents = { 1, 1, 1 } } end "
							"return { boxes = boxes }",
						  error)
						  .size(),
				4u + 1820 * (24 * 16 + 36 * 2));
		}

		TEST(MeshBuilderErrorTest, ABadSourceFileStopsTheBuildWithNothingWritten)
		{
			std::ofstream("bad.lua") << "return { boxes = { { halfExtents = { 1, -1, 1 } } } }";
			std::string error;
			EXPECT_FALSE(Assets::BuildAssetFile("mesh", "bad.lua", "out/bad.meshbin", error));
			EXPECT_EQ(error, "bad.lua: boxes[1].halfExtents: expected three numbers above 0");
			// The refusal has to come before the output is opened, or an empty file would be left
			// behind.
			EXPECT_FALSE(std::filesystem::exists("out/bad.meshbin"));
		}
	}
}
