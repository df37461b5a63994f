/*
 * Writes small mesh files, loads them with cMesh::Load, and checks the outcome, the log and,
 * through OpenGL queries, the resulting buffers and vertex array. Loading a mesh also reads a
 * layout shader: MeshTest finds it in the linked data, while VertexFormatTest removes that link
 * and writes its own. Failure checks compare the whole captured log, so lines from an earlier step
 * have to be cleared before the next check.
 */
#include "GraphicsFixture.h"

#include <Graphics/cInputLayout.h>
#include <Graphics/cMesh.h>
#include <Platform/Os.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::MakeMeshFile;

		// Each vertex takes 16 bytes, three floats and then four colour bytes; the sizes and
		// offsets expected below are worked out from that.
		const std::vector<sMeshVertex> Triangle = {
			{-0.5f, -0.5f, 0.0f, 255, 0, 0, 255},
			{0.0f, 0.5f, 0.0f, 0, 255, 0, 255},
			{0.5f, -0.5f, 0.0f, 0, 0, 255, 255},
		};

		// Asks the driver for the buffer's size and then copies its contents back, so the result
		// is what OpenGL holds and not what the mesh reports. Leaves nothing bound to i_target.
		std::vector<uint8_t> ReadBuffer(const GLenum i_target, const uintptr_t i_buffer)
		{
			glBindBuffer(i_target, static_cast<GLuint>(i_buffer));
			GLint size = 0;
			glGetBufferParameteriv(i_target, GL_BUFFER_SIZE, &size);
			std::vector<uint8_t> bytes(static_cast<size_t>(size));
			glGetBufferSubData(i_target, 0, size, bytes.data());
			glBindBuffer(i_target, 0);
			return bytes;
		}

		class MeshTest : public Testing::GraphicsFixture
		{
		protected:
			void SetUp() override
			{
				// The capture is a member, so it is already listening while the renderer starts.
				// Clearing it afterwards lets the tests compare the log with exactly the lines
				// they cause.
				GraphicsFixture::SetUp();
				m_log.Clear();
			}

			// Loading i_bytes fails with i_outcome and exactly the line i_line.
			void ExpectRefused(const std::string& i_bytes, const cOutcome i_outcome, const std::string& i_line)
			{
				m_log.Clear();
				// The temporary stream closes at the end of this statement, so the bytes are in
				// the file before Load opens it. Truncating keeps a longer earlier case from
				// leaving its tail behind.
				std::ofstream("bad.meshbin", std::ios::binary | std::ios::trunc) << i_bytes;
				// Starts as a pointer that isn't null, so the check below shows that a failed Load
				// really sets it to null. It is never dereferenced.
				cMesh* mesh = reinterpret_cast<cMesh*>(1);
				EXPECT_EQ(cMesh::Load("bad.meshbin", mesh), i_outcome) << i_line;
				EXPECT_EQ(mesh, nullptr);
				EXPECT_EQ(m_log.GetLines(), std::vector<std::string>{i_line});
			}

			Testing::cLogCapture m_log;
		};

		TEST_F(MeshTest, EveryMalformedFileIsRefusedWithItsOwnLine)
		{
			// 58 bytes: two 2-byte counts, 3 vertices of 16 bytes and 3 indices of 2 bytes, 4 + 48
			// + 6. The cases that cut or extend this file depend on that size.
			const std::string valid = MakeMeshFile(Triangle, {0, 1, 2});
			ASSERT_EQ(valid.size(), 58u);
			struct sCase
			{
				std::string bytes;
				cOutcome outcome;
				std::string line;
			};
			// The outcome tells which check refused the file. Four zero bytes match their counts
			// of 0 and 0, so they pass the size check and fail only as mesh data, with Failure.
			// Four indices fail the same way, since they don't make whole triangles. An index
			// equal to the vertex count, 3 of 3, is the lowest one out of range.
			const sCase cases[] = {
				{std::string(3, '\0'), Outcomes::InvalidFile,
					"The mesh file bad.meshbin is too small to contain the vertex and index counts"},
				{std::string(4, '\0'), Outcomes::Failure,
					"Mesh initialization failed because the supplied vertex/index data is invalid"},
				{valid.substr(0, 57), Outcomes::InvalidFile,
					"The mesh file bad.meshbin is 57 bytes, which doesn't match its 3 vertices and 3 indices"},
				{valid + '\0', Outcomes::InvalidFile,
					"The mesh file bad.meshbin is 59 bytes, which doesn't match its 3 vertices and 3 indices"},
				{MakeMeshFile(Triangle, {0, 1, 2, 0}), Outcomes::Failure,
					"Mesh initialization failed because the supplied vertex/index data is invalid"},
				{MakeMeshFile({}, {0, 0, 0}), Outcomes::Failure,
					"Mesh initialization failed because the supplied vertex/index data is invalid"},
				{MakeMeshFile(Triangle, {}), Outcomes::Failure,
					"Mesh initialization failed because the supplied vertex/index data is invalid"},
				{MakeMeshFile(Triangle, {0, 1, 2, 2, 1, 3}), Outcomes::InvalidFile,
					"The mesh file bad.meshbin has the index 3 at position 5, which isn't below its 3 vertices"},
				{MakeMeshFile(Triangle, {0, 0xFFFF, 2}), Outcomes::InvalidFile,
					"The mesh file bad.meshbin has the index 65535 at position 1, which isn't below its 3 vertices"},
			};
			for (const sCase& refused : cases)
			{
				ExpectRefused(refused.bytes, refused.outcome, refused.line);
			}
		}

		TEST_F(MeshTest, AMissingFileGivesTheReadersOutcomeAndText)
		{
			cMesh* mesh = reinterpret_cast<cMesh*>(1);
			EXPECT_EQ(cMesh::Load("missing.meshbin", mesh), Outcomes::FileNotFound);
			EXPECT_EQ(mesh, nullptr);
			EXPECT_EQ(m_log.GetLines(),
				std::vector<std::string>{"Failed to load the mesh file missing.meshbin: " +
					Testing::DescribeReadFailure("missing.meshbin")});
		}

		TEST_F(MeshTest, TheBuffersHoldTheFilesArraysByteForByte)
		{
			const std::string bytes = MakeMeshFile(Triangle, {0, 1, 2});
			const cMesh* const mesh = LoadMeshBytes("triangle.meshbin", bytes);
			ASSERT_TRUE(mesh);
			EXPECT_EQ(mesh->GetReferenceCount(), 1);
			EXPECT_EQ(mesh->GetVertexCount(), 3u);
			EXPECT_EQ(mesh->GetIndexCount(), 3u);
			// After the 4 bytes of counts, the vertices fill bytes 4 to 51 (3 x 16) and the
			// indices the last 6.
			EXPECT_EQ(ReadBuffer(GL_ARRAY_BUFFER, mesh->GetPlatformVertexBuffer()),
				std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 52));
			// Read through GL_ARRAY_BUFFER because the element array binding belongs to the bound
			// vertex array, and this needs none. A buffer can be bound to either target, whatever
			// it holds.
			EXPECT_EQ(ReadBuffer(GL_ARRAY_BUFFER, mesh->GetPlatformIndexBuffer()),
				std::vector<uint8_t>(bytes.begin() + 52, bytes.end()));
			EXPECT_TRUE(m_log.GetLines().empty());
		}

		TEST_F(MeshTest, TheVertexFormatReadsAPositionOfThreeFloatsAndFourNormalisedColourBytes)
		{
			const cMesh* const mesh = LoadMeshBytes("triangle.meshbin", MakeMeshFile(Triangle, {0, 1, 2}));
			ASSERT_TRUE(mesh);
			// The vertex array has to stay bound for all the queries below, as the index buffer
			// binding and the attribute settings are part of its state.
			glBindVertexArray(static_cast<GLuint>(mesh->GetVertexFormat()->GetPlatformLayout()));
			GLint value = 0;
			glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &value);
			EXPECT_EQ(static_cast<uintptr_t>(value), mesh->GetPlatformIndexBuffer());
			struct sExpected
			{
				GLint size;
				GLint type;
				GLint isNormalized;
				uintptr_t offset;
			};
			// The colour starts at byte 12, after three 4-byte floats, and its own 4 bytes bring
			// the stride to 16. Normalised means that the shader sees a byte of 255 as 1.0.
			const sExpected expected[] = {{3, GL_FLOAT, GL_FALSE, 0}, {4, GL_UNSIGNED_BYTE, GL_TRUE, 12}};
			for (GLuint attribute = 0; attribute < 2; ++attribute)
			{
				const auto get = [attribute](const GLenum i_name)
				{
					// -1 is none of the expected values, so a query that fails and writes nothing
					// can't pass as a match.
					GLint result = -1;
					glGetVertexAttribiv(attribute, i_name, &result);
					return result;
				};
				EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
				EXPECT_EQ(static_cast<uintptr_t>(get(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)),
					mesh->GetPlatformVertexBuffer());
				EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_SIZE), expected[attribute].size);
				EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_TYPE), expected[attribute].type);
				EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), expected[attribute].isNormalized);
				EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_STRIDE), 16);
				void* pointer = nullptr;
				glGetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
				EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), expected[attribute].offset);
			}
			glBindVertexArray(0);
		}

		TEST_F(MeshTest, AFileLoadedTwiceGivesTwoMeshesEachWithItsOwnBuffersAndFormat)
		{
			const std::string bytes = MakeMeshFile(Triangle, {0, 1, 2});
			const cMesh* const first = LoadMeshBytes("first.meshbin", bytes);
			// The same file name again, so a mesh or vertex format shared by path would show up as
			// equal pointers or OpenGL names.
			const cMesh* const second = LoadMeshBytes("first.meshbin", bytes);
			ASSERT_TRUE(first && second);
			EXPECT_NE(first, second);
			EXPECT_NE(first->GetVertexFormat(), second->GetVertexFormat());
			EXPECT_NE(first->GetVertexFormat()->GetPlatformLayout(), second->GetVertexFormat()->GetPlatformLayout());
			EXPECT_NE(first->GetPlatformVertexBuffer(), second->GetPlatformVertexBuffer());
			EXPECT_NE(first->GetPlatformIndexBuffer(), second->GetPlatformIndexBuffer());
		}

		TEST_F(MeshTest, GivingBackTheLastReferenceDeletesTheBuffersAndTheVertexArray)
		{
			cMesh* mesh = nullptr;
			std::ofstream("triangle.meshbin", std::ios::binary) << MakeMeshFile(Triangle, {0, 1, 2});
			// Loaded directly and not through LoadMeshBytes, because the test gives back every
			// reference itself and the fixture must not hold one too.
			ASSERT_EQ(cMesh::Load("triangle.meshbin", mesh), Outcomes::Success);
			// The OpenGL names are copied out now, since the mesh can't be asked once its last
			// reference is gone.
			const GLuint vertexBuffer = static_cast<GLuint>(mesh->GetPlatformVertexBuffer());
			const GLuint indexBuffer = static_cast<GLuint>(mesh->GetPlatformIndexBuffer());
			const GLuint vertexArray = static_cast<GLuint>(mesh->GetVertexFormat()->GetPlatformLayout());
			// The count goes from 1 to 2, back to 1 with the buffer still there, and to 0, where
			// everything is deleted.
			mesh->IncrementReferenceCount();
			EXPECT_EQ(mesh->DecrementReferenceCount(), 1);
			EXPECT_TRUE(glIsBuffer(vertexBuffer));
			EXPECT_EQ(mesh->DecrementReferenceCount(), 0);
			EXPECT_FALSE(glIsBuffer(vertexBuffer));
			EXPECT_FALSE(glIsBuffer(indexBuffer));
			EXPECT_FALSE(glIsVertexArray(vertexArray));
		}

		// Meshes loaded where the layout shader is whatever the test wrote, not the built one.
		class VertexFormatTest : public MeshTest
		{
		protected:
			void SetUp() override
			{
				MeshTest::SetUp();
				// Removes the link itself, not the data it points to. Without this,
				// WriteLayoutShader would write through the link into the built data.
				std::filesystem::remove("data");
				std::ofstream("triangle.meshbin", std::ios::binary) << MakeMeshFile(Triangle, {0, 1, 2});
			}

			void WriteLayoutShader(const std::string& i_text)
			{
				// A stream doesn't create folders, so the one that holds the layout shader has to
				// exist first.
				std::filesystem::create_directories("data/shaders/vertex");
				std::ofstream(cInputLayout::GetLayoutShaderPath()) << i_text;
			}

			// Doesn't clear the log beforehand, so a test that expects two failures has to do it
			// between them.
			void ExpectLoadFails(const cOutcome i_outcome, const std::string& i_line)
			{
				cMesh* mesh = reinterpret_cast<cMesh*>(1);
				EXPECT_EQ(cMesh::Load("triangle.meshbin", mesh), i_outcome);
				EXPECT_EQ(mesh, nullptr);
				EXPECT_EQ(m_log.GetLines(), std::vector<std::string>{i_line});
			}
		};

		TEST_F(VertexFormatTest, AMissingLayoutShaderGivesTheReadersOutcomeAndText)
		{
			ExpectLoadFails(Outcomes::FileNotFound,
				"A vertex input layout shader couldn't be loaded: " +
					Testing::DescribeReadFailure(cInputLayout::GetLayoutShaderPath()));
		}

		TEST_F(VertexFormatTest, ALayoutShaderWithOtherInputsIsRefused)
		{
			// The colour is a vec2 where a vec4 is wanted. The shader uses it in its result
			// because a compiler may drop an unused input, and then this would be the same case as
			// the next one.
			WriteLayoutShader("#version 330 core\nlayout(location = 0) in vec3 i_position;\n"
							  "layout(location = 1) in vec2 i_color;\n"
							  "void main()\n{\n\tgl_Position = vec4(i_position + vec3(i_color, 0.0), 1.0);\n}\n");
			ExpectLoadFails(Outcomes::Failure,
				std::string("The vertex input layout shader ") + cInputLayout::GetLayoutShaderPath() +
					" doesn't fit the mesh vertex: its inputs aren't a vec3 position at location 0 and a vec4 colour "
					"at location 1");
			m_log.Clear();
			// This time the colour input is absent altogether; the refusal is the same.
			WriteLayoutShader("#version 330 core\nlayout(location = 0) in vec3 i_position;\n"
							  "void main()\n{\n\tgl_Position = vec4(i_position, 1.0);\n}\n");
			ExpectLoadFails(Outcomes::Failure,
				std::string("The vertex input layout shader ") + cInputLayout::GetLayoutShaderPath() +
					" doesn't fit the mesh vertex: its inputs aren't a vec3 position at location 0 and a vec4 colour "
					"at location 1");
		}

		TEST_F(VertexFormatTest, ALayoutShaderThatDoesNotCompileIsRefusedWithTheDriversReason)
		{
			WriteLayoutShader("#version 330 core\nvoid main()\n{\n\tnonsense\n}\n");
			cMesh* mesh = reinterpret_cast<cMesh*>(1);
			EXPECT_EQ(cMesh::Load("triangle.meshbin", mesh), Outcomes::Failure);
			EXPECT_EQ(mesh, nullptr);
			const std::vector<std::string> lines = m_log.GetLines();
			// Asserted, not just expected, because lines[0] is read below.
			ASSERT_EQ(lines.size(), 1u);
			// Only the text up to the driver's own message is compared, as that message differs
			// between drivers.
			const std::string prefix = std::string("The vertex input layout shader ") +
				cInputLayout::GetLayoutShaderPath() + " doesn't fit the mesh vertex: it couldn't be compiled: ";
			EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix) << lines[0];
		}

		TEST_F(VertexFormatTest, TheLayoutShaderIsReadAgainForEveryMesh)
		{
			// A copy of the built shader, so that the first load succeeds and the file can then be
			// deleted without touching the built data.
			WriteLayoutShader(
				Testing::ReadWholeTextFile(BRENVIK_DATA_PARENT "/data/shaders/vertex/vertexInputLayout_mesh.shader"));
			const cMesh* const mesh = LoadMeshBytes("triangle.meshbin", MakeMeshFile(Triangle, {0, 1, 2}));
			EXPECT_TRUE(mesh);
			// If the first load had left a layout behind for reuse, the next one would succeed
			// without the file.
			std::filesystem::remove(cInputLayout::GetLayoutShaderPath());
			ExpectLoadFails(Outcomes::FileNotFound,
				"A vertex input layout shader couldn't be loaded: " +
					Testing::DescribeReadFailure(cInputLayout::GetLayoutShaderPath()));
		}
	}
}
