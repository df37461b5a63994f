/*
 * Checks that the reference counts of a mesh and an effect stay exact while two threads take and
 * drop references at once, and on which thread the OpenGL objects behind them go. SetUp loads both
 * and notes the OpenGL names, because the tests drop the last references and can't ask the objects
 * afterwards. The names then tell whether the objects still exist: gone at once when dropped on
 * the render thread, or only after the next drawn frame when another thread dropped them.
 */
#include "GraphicsFixture.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/cShader.h>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

namespace brenvik
{
	namespace
	{
		// Rounds per thread: two threads make 400000 take-and-drop pairs on each object.
		constexpr int RoundCount = 200000;

		struct sObjectNames
		{
			GLuint vertexBuffer;
			GLuint indexBuffer;
			GLuint vertexArray;
			GLuint program;
		};

		class ReferenceCountTest : public Testing::GraphicsFixture
		{
		protected:
			void SetUp() override
			{
				GraphicsFixture::SetUp();
				if (HasFatalFailure())
				{
					return;
				}
				// Loaded without the fixture holding them: the threads give back the last references.
				ASSERT_EQ(
					cEffect::Load({"data/shaders/vertex/standard.shader", "data/shaders/fragment/tint_roof.shader", 14},
						m_effect),
					Outcomes::Success);
				ASSERT_EQ(cMesh::Load("data/meshes/player.meshbin", m_mesh), Outcomes::Success);
				m_names = {static_cast<GLuint>(m_mesh->GetPlatformVertexBuffer()),
					static_cast<GLuint>(m_mesh->GetPlatformIndexBuffer()),
					static_cast<GLuint>(m_mesh->GetVertexFormat()->GetPlatformLayout()),
					static_cast<GLuint>(m_effect->GetPlatformProgram())};
			}

			// Asks the current OpenGL context, so it must run on the thread that holds it.
			bool AreObjectsAlive() const
			{
				return glIsBuffer(m_names.vertexBuffer) && glIsBuffer(m_names.indexBuffer) &&
					glIsVertexArray(m_names.vertexArray) && glIsProgram(m_names.program);
			}

			// Not the opposite of AreObjectsAlive: if only some of the objects are gone, both
			// return false.
			bool AreObjectsDeleted() const
			{
				return !glIsBuffer(m_names.vertexBuffer) && !glIsBuffer(m_names.indexBuffer) &&
					!glIsVertexArray(m_names.vertexArray) && !glIsProgram(m_names.program);
			}

			static size_t CountLiveShaders() { return cShader::s_liveShaders.Count(); }

			cMesh* m_mesh = nullptr;
			cEffect* m_effect = nullptr;
			sObjectNames m_names{};
		};

		TEST_F(ReferenceCountTest, TwoThreadsTakingAndDroppingReferencesDestroyEachObjectOnceWhereTheLastWasDropped)
		{
			// Each thread gets a reference of its own, then the loader's is dropped: whichever thread ends last
			// drops the last one.
			for (int thread = 0; thread < 2; ++thread)
			{
				m_mesh->IncrementReferenceCount();
				m_effect->IncrementReferenceCount();
			}
			// One reference from loading plus two for the threads makes 3, so this drop leaves 2.
			EXPECT_EQ(m_mesh->DecrementReferenceCount(), 2);
			EXPECT_EQ(m_effect->DecrementReferenceCount(), 2);

			std::atomic<int> meshDestructionCount = 0;
			std::atomic<int> effectDestructionCount = 0;
			std::latch start(2);
			const auto work = [&]
			{
				start.arrive_and_wait();
				for (int round = 0; round < RoundCount; ++round)
				{
					m_mesh->IncrementReferenceCount();
					m_effect->IncrementReferenceCount();
					// The thread still holds its own reference here, so a 0 inside the loop means
					// that a count was lost.
					meshDestructionCount += m_mesh->DecrementReferenceCount() == 0 ? 1 : 0;
					effectDestructionCount += m_effect->DecrementReferenceCount() == 0 ? 1 : 0;
				}
				meshDestructionCount += m_mesh->DecrementReferenceCount() == 0 ? 1 : 0;
				effectDestructionCount += m_effect->DecrementReferenceCount() == 0 ? 1 : 0;
			};
			std::thread first(work);
			std::thread second(work);
			first.join();
			second.join();

			EXPECT_EQ(meshDestructionCount, 1);
			EXPECT_EQ(effectDestructionCount, 1);
			EXPECT_EQ(CountLiveShaders(), 0u);
			// Neither thread may call OpenGL: the objects wait for the render thread's next frame.
			EXPECT_TRUE(AreObjectsAlive());
			DrawEmptyFrame(Renderer::sColor{});
			EXPECT_TRUE(AreObjectsDeleted());
		}

		TEST_F(ReferenceCountTest, ObjectsGivenBackOnTheRenderThreadGoAtOnce)
		{
			EXPECT_EQ(m_mesh->DecrementReferenceCount(), 0);
			EXPECT_EQ(m_effect->DecrementReferenceCount(), 0);
			EXPECT_TRUE(AreObjectsDeleted());
		}
	}
}
