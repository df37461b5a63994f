/*
 * Checks uniform blocks from three sides: the kinds that Create refuses, the byte layout of the
 * block structs, and what an upload leaves in a live OpenGL buffer. The upload test reads the
 * buffer back through OpenGL itself, by asking which buffer sits at the block's binding point.
 */
#include "RendererFixture.h"

#include <Graphics/cUniformBlock.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace brenvik
{
	TEST(UniformBlockTest, KindsWithoutASizeAreRefusedWithTheirLines)
	{
		struct sCase
		{
			uint8_t kind;
			const char* line;
		};
		ASSERT_EQ(Log::EnsureOpen(), Outcomes::Success);
		for (const sCase c : {sCase{1, "The size couldn't be calculated for a constant buffer of type 1"},
				 sCase{3, "A constant buffer is being initialized with the invalid type 3"},
				 sCase{255, "A constant buffer is being initialized with the invalid type 255"}})
		{
			// A new capture for each kind, so that each comparison sees the one line of its own
			// case.
			const Testing::cLogCapture log;
			Renderer::cUniformBlock block(static_cast<Renderer::eBlockKind>(c.kind));
			EXPECT_EQ(block.Create(), Outcomes::Failure) << "kind " << int{c.kind};
			EXPECT_EQ(log.GetLines(), std::vector<std::string>{c.line});
			EXPECT_EQ(block.GetSize(), 0u);
		}
	}

	// Two matrices of 64 bytes fill bytes 0 to 127, the two times follow at 128 and 132, and the
	// reserved 8 bytes at 136 bring the size to 144, a multiple of 16.
	TEST(UniformBlockTest, TheBlocksAreLaidOutAsTheShadersReadThem)
	{
		EXPECT_EQ(sizeof(Renderer::sPerFrameBlock), 144u);
		EXPECT_EQ(offsetof(Renderer::sPerFrameBlock, viewTransform), 0u);
		EXPECT_EQ(offsetof(Renderer::sPerFrameBlock, projectionTransform), 64u);
		EXPECT_EQ(offsetof(Renderer::sPerFrameBlock, systemSeconds), 128u);
		EXPECT_EQ(offsetof(Renderer::sPerFrameBlock, simulationSeconds), 132u);
		EXPECT_EQ(offsetof(Renderer::sPerFrameBlock, reserved), 136u);
		EXPECT_EQ(sizeof(Renderer::sPerDrawBlock), 64u);
		EXPECT_EQ(offsetof(Renderer::sPerDrawBlock, objectToWorld), 0u);
		EXPECT_EQ(offsetof(Renderer::sFrameData, perFrame), 0u);
	}

	namespace
	{
		class UniformBlockUploadTest : public Testing::RendererFixture
		{
		protected:
			void TearDown() override
			{
				// The block goes before the base class tears down, because deleting a buffer needs
				// a live OpenGL context.
				m_block.Release();
				RendererFixture::TearDown();
			}

			GLuint GetBufferName() const
			{
				GLint name = 0;
				// Relies on Bind having attached the per-draw block to binding point 2; the name
				// is 0 when nothing is bound there.
				glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 2, &name);
				return static_cast<GLuint>(name);
			}

			std::vector<float> ReadBuffer() const
			{
				std::vector<float> contents(16);
				glBindBuffer(GL_UNIFORM_BUFFER, GetBufferName());
				glGetBufferSubData(GL_UNIFORM_BUFFER, 0, 64, contents.data());
				// This clears the general binding only. The one at index 2 stays, so GetBufferName
				// still finds the buffer afterwards.
				glBindBuffer(GL_UNIFORM_BUFFER, 0);
				return contents;
			}

			Renderer::cUniformBlock m_block{Renderer::eBlockKind::PerDraw};
		};
	}

	TEST_F(UniformBlockUploadTest, AFailedMapIsLoggedAndTheBlockKeepsWhatItHeld)
	{
		ASSERT_EQ(m_block.Create(), Outcomes::Success);
		m_block.Bind();
		const std::vector<float> kept(16, 3.0f);
		m_block.Upload(kept.data());
		ASSERT_EQ(ReadBuffer(), kept);

		// A buffer that is already mapped cannot be mapped again.
		glBindBuffer(GL_UNIFORM_BUFFER, GetBufferName());
		// The mapping is left open on purpose, so that the map inside the next Upload fails.
		ASSERT_NE(glMapBufferRange(GL_UNIFORM_BUFFER, 0, 64, GL_MAP_READ_BIT), nullptr);
		const Testing::cLogCapture log;
		const std::vector<float> lost(16, 9.0f);
		m_block.Upload(lost.data());
		EXPECT_EQ(log.GetLines(), std::vector<std::string>{"OpenGL failed to map a constant buffer"});
		// Upload may have changed the general binding, so the buffer is bound again. It must be
		// unmapped before ReadBuffer, since OpenGL refuses to read a mapped buffer this way.
		glBindBuffer(GL_UNIFORM_BUFFER, GetBufferName());
		glUnmapBuffer(GL_UNIFORM_BUFFER);
		EXPECT_EQ(ReadBuffer(), kept);
	}
}
