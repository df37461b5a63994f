#include "GraphicsFixture.h"

#include <Graphics/cInputLayout.h>
#include <Graphics/cShader.h>

#include <Support/AllocationWalk.h>
#include <Support/cLogCapture.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Lines = std::vector<std::string>;
		using Testing::cAllocationCounter;

		// Only the nothrow forms fail: the driver allocates with operator new too, and cannot survive a throwing
		// form that fails.
		constexpr Testing::sAllocationWalk WalkOfLoaders{cAllocationCounter::eForms::NothrowOnly};

		class GraphicsAllocationFailure : public Testing::GraphicsFixture
		{
		protected:
			// Walks i_load (which returns its outcome and gives back what it got, saying whether it got anything)
			// after one load that fills the driver's caches; each failed run must give OutOfMemory, one of
			// i_lines alone, no object, and leave no block and no shader behind.
			template <typename tLoad> uint64_t Walk(tLoad&& i_load, const Lines& i_lines)
			{
				bool gotObject = false;
				EXPECT_EQ(i_load(gotObject), Outcomes::Success);
				cOutcome outcome = Outcomes::Unset;
				Lines lines;
				Testing::cLogCapture capture;
				const size_t liveShaderCount = cShader::s_liveShaders.Count();
				return Testing::WalkAllocationFailures(
					[&]
					{
						outcome = i_load(gotObject);
						const Testing::cAllocationPause pause;
						lines = capture.GetLines();
						capture.Clear();
					},
					[&](const Testing::sAllocationRun& i_run)
					{
						EXPECT_EQ(i_run.blocksLeft, 0);
						EXPECT_EQ(cShader::s_liveShaders.Count(), liveShaderCount);
						if (outcome.Succeeded())
						{
							EXPECT_TRUE(gotObject);
							EXPECT_EQ(lines, Lines{});
							return;
						}
						EXPECT_EQ(outcome, Outcomes::OutOfMemory);
						EXPECT_FALSE(gotObject);
						ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
						EXPECT_NE(std::find(i_lines.begin(), i_lines.end(), lines[0]), i_lines.end()) << lines[0];
					},
					WalkOfLoaders);
			}

			// Gives back a loaded object, saying whether there was one.
			template <typename tObject> static bool GiveBack(tObject* const i_object)
			{
				if (i_object)
				{
					i_object->DecrementReferenceCount();
				}
				return i_object != nullptr;
			}
		};

		const char* const VertexShaderPath = "data/shaders/vertex/standard.shader";
		const char* const FragmentShaderPath = "data/shaders/fragment/tint_brick.shader";
		const std::string VertexFormatLine = "Failed to allocate memory for a vertex format";
		const std::string MeshLine = "Failed to allocate memory for a mesh";
		const std::string VertexShaderLine =
			"Failed to allocate memory for the shader " + std::string(VertexShaderPath);
		const std::string FragmentShaderLine =
			"Failed to allocate memory for the shader " + std::string(FragmentShaderPath);
	}

	TEST_F(GraphicsAllocationFailure, EveryAllocationOfAVertexFormatFailsCleanly)
	{
		const uint64_t walked = Walk(
			[](bool& o_gotObject)
			{
				cInputLayout* layout = nullptr;
				const cOutcome outcome = cInputLayout::Load(layout);
				o_gotObject = GiveBack(layout);
				return outcome;
			},
			{VertexFormatLine});
		EXPECT_EQ(walked, 1u);
		RecordProperty("allocationsWalked", std::to_string(walked));
	}

	TEST_F(GraphicsAllocationFailure, EveryAllocationOfAMeshFailsCleanly)
	{
		const uint64_t walked = Walk(
			[](bool& o_gotObject)
			{
				cMesh* mesh = nullptr;
				const cOutcome outcome = cMesh::Load("data/meshes/roof_start.meshbin", mesh);
				o_gotObject = GiveBack(mesh);
				return outcome;
			},
			{MeshLine, VertexFormatLine});
		EXPECT_EQ(walked, 2u);
		RecordProperty("allocationsWalked", std::to_string(walked));
	}

	TEST_F(GraphicsAllocationFailure, EveryAllocationOfAShaderFailsCleanly)
	{
		const uint64_t walked = Walk(
			[](bool& o_gotObject)
			{
				cShader* shader = nullptr;
				const cOutcome outcome = cShader::Load(VertexShaderPath, cShader::eStage::Vertex, shader);
				o_gotObject = GiveBack(shader);
				return outcome;
			},
			{VertexShaderLine});
		EXPECT_GE(walked, 1u);
		RecordProperty("allocationsWalked", std::to_string(walked));
	}

	// The second shader failing gives back the first, and the effect.
	TEST_F(GraphicsAllocationFailure, EveryAllocationOfAnEffectFailsCleanly)
	{
		const uint64_t walked = Walk(
			[](bool& o_gotObject)
			{
				cEffect* effect = nullptr;
				const cOutcome outcome = cEffect::Load({VertexShaderPath, FragmentShaderPath, 14}, effect);
				o_gotObject = GiveBack(effect);
				return outcome;
			},
			{"Failed to allocate memory for an effect", VertexShaderLine, FragmentShaderLine});
		EXPECT_GE(walked, 3u);
		RecordProperty("allocationsWalked", std::to_string(walked));
	}
}
