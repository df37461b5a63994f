// What the Direct3D renderer draws and binds, read back through Direct3D itself: frames cleared
// to the record's colour, meshes where the transforms put them in their tints, and the state
// objects, buffers and views the renderer made.
#include "Direct3DFixture.h"
#include "TintPalette.h"

#include <Graphics/cPipelineState.h>
#include <Graphics/cShader.h>
#include <Math/sMatrix4.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::IsNear;
		using Testing::sPixel;
		using Testing::Tinted;

		// Depth is tested and written and both faces are drawn, so what a card shows depends on
		// its distance and not on its winding.
		constexpr uint8_t Solid = StateBits::DepthTest | StateBits::DepthWrite | StateBits::NoCulling;
		constexpr uint8_t Plain = 0;

		Math::sMatrix4 MoveTo(const Math::sVec3& i_position)
		{
			return Math::MakeRigidTransform({}, i_position);
		}

		// Mirrored in x, so that a front face is wound the other way on screen.
		Math::sMatrix4 MirrorAt(const Math::sVec3& i_position)
		{
			Math::sMatrix4 transform = MoveTo(i_position);
			// Element 0 scales x and lies on the diagonal, so it is the same element whether the
			// matrix is stored by rows or by columns. The translation is untouched, so a mirrored
			// card keeps its centre.
			transform.elements[0] = -1.0f;
			return transform;
		}

		// Adds a camera and one white card to the started renderer. The camera stands at z = 3 and
		// looks towards negative z, so a larger z is nearer: a card at z = 1 is 2 units away and
		// one at z = -1 is 4 units away.
		class Direct3DTest : public Testing::Direct3DFixture
		{
		protected:
			void SetUp() override
			{
				Direct3DFixture::SetUp();
				// A fatal assertion in the base SetUp returns from that function only, so without
				// this check the card would be loaded with no renderer started.
				if (HasFatalFailure())
				{
					return;
				}
				m_view = Math::InvertRigidTransform(MoveTo({0.0f, 0.0f, 3.0f}));
				m_projection = Math::MakePerspectiveProjection(
					std::numbers::pi_v<float> / 3.0f, static_cast<float>(Width) / Height, 1.0f, 20.0f);
				// A white square facing the camera, wound clockwise as seen from it.
				m_card = LoadMeshBytes("card.meshbin",
					Testing::MakeMeshFile({{-HalfSize, -HalfSize, 0.0f}, {-HalfSize, HalfSize, 0.0f},
											  {HalfSize, HalfSize, 0.0f}, {HalfSize, -HalfSize, 0.0f}},
						{0, 1, 2, 0, 2, 3}));
				ASSERT_NE(m_card, nullptr);
			}

			// The pixel under the centre of a card drawn at i_objectToWorld.
			sPixel ReadCardCentre(const Math::sMatrix4& i_objectToWorld) const
			{
				// Truncating gives the pixel that contains the point. For a card at {-2.4, 1, 0}
				// one unit covers about 9.24 pixels, so the centre falls at about (9.8, 25.2) and
				// pixel (9, 25) is read. The card is about 3.7 pixels wide there, so that pixel
				// lies inside it.
				const Testing::sScreenPoint centre = Project(i_objectToWorld, {0.0f, 0.0f, 0.0f});
				return ReadPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
			}

			static constexpr float HalfSize = 0.2f;
			cMesh* m_card = nullptr;
		};

		// The first step fails, so nothing else is made and the clean-up has nothing to release.
		TEST(Direct3DStartTest, WithoutAWindowTheDeviceIsNotMadeAndNothingFollows)
		{
			ASSERT_EQ(Log::EnsureOpen(), Outcomes::Success);
			const Testing::cLogCapture log;
			EXPECT_EQ(Renderer::Start({nullptr, 64, 32}), Outcomes::Failure);
			EXPECT_EQ(log.GetLines(),
				std::vector<std::string>{"Direct3D failed to create a Direct3D11 device with HRESULT 0x887a0001"});
			EXPECT_EQ(Testing::Direct3DFixture::GetContext(), nullptr);
			EXPECT_FALSE(Renderer::s_frameIsFilled.IsCreated());
			// Stop has to work after a failed Start as well, since the fixture's TearDown calls it
			// whether or not SetUp finished. The line count below shows that it logs nothing.
			Renderer::Stop();
			EXPECT_EQ(log.GetLines().size(), 1u);
		}

		TEST_F(Direct3DTest, AFrameClearsEveryPixelToItsRecordsColour)
		{
			for (const sPixel color : {sPixel{255, 0, 0, 255}, sPixel{12, 200, 77, 255}})
			{
				TakeRecordToFill().clearColor = Testing::ToColor(color);
				// The record is complete before the event is set, and the event is set before
				// DrawFrame runs: the test plays the filling and the drawing side in turn on one
				// thread.
				ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
				Renderer::DrawFrame();
				size_t differentCount = 0;
				for (const sPixel& pixel : ReadFrame())
				{
					differentCount += pixel == color ? 0 : 1;
				}
				EXPECT_EQ(differentCount, 0u) << testing::PrintToString(color);
			}
		}

		// A transposed matrix can still centre a mesh; cards near all four corners, each in its own tint, cannot
		// all land right with one.
		TEST_F(Direct3DTest, MeshesLandWhereTheTransformsPutThemInTheirTintsNearEveryCorner)
		{
			struct sCorner
			{
				const char* tint;
				Math::sVec3 position;
			};
			// The depths differ as well as the places, so an error in the perspective divide would
			// move the two lower cards off their predicted pixels.
			const std::array<sCorner, 4> corners = {{
				{"roof", {-2.4f, 1.0f, 0.0f}},
				{"metal", {2.4f, 1.0f, 0.0f}},
				{"goal", {-2.2f, -0.9f, 0.5f}},
				{"gateopen", {2.6f, -1.1f, -0.5f}},
			}};
			std::vector<sDraw> draws;
			for (const sCorner& corner : corners)
			{
				cEffect* const effect = LoadTint(corner.tint, Solid);
				ASSERT_NE(effect, nullptr);
				draws.push_back({m_card, effect, MoveTo(corner.position)});
			}
			DrawFrame(draws);
			for (const sCorner& corner : corners)
			{
				EXPECT_PRED3(IsNear, ReadCardCentre(MoveTo(corner.position)), Tinted(corner.tint, 1.0f), 2)
					<< corner.tint;
			}
			for (const auto& [x, y] :
				{std::pair{0, 0}, {Width - 1, 0}, {0, Height - 1}, {Width - 1, Height - 1}, {Width / 2, Height / 2}})
			{
				EXPECT_EQ(ReadPixel(x, y), Sky) << "at " << x << ", " << y;
			}
		}

		// The pixel stage reads the clock from the frame buffer; a quarter of a second is the top of the swing, three
		// quarters the bottom.
		TEST_F(Direct3DTest, EveryTintShowsItsOwnColourAndThePulsingOnesFollowTheClock)
		{
			// Pins the palette's size, so that a tint dropped from the table cannot shorten the
			// loop unnoticed.
			ASSERT_EQ(std::size(Testing::Tints), 20u);
			const Math::sMatrix4 centre = MoveTo({0.0f, 0.0f, 1.5f});
			for (const Testing::sTint& tint : Testing::Tints)
			{
				cEffect* const effect = LoadTint(tint.name, Solid);
				ASSERT_NE(effect, nullptr);
				// The swing repeats every second, so 2.75 is the same point as 0.75 and shows that
				// whole seconds drop out.
				for (const auto& [seconds, swing] : {std::pair{0.0f, 0.0f}, {0.25f, 1.0f}, {2.75f, -1.0f}})
				{
					m_systemSeconds = seconds;
					DrawFrame({{m_card, effect, centre}});
					EXPECT_PRED3(IsNear, ReadPixel(Width / 2, Height / 2), Tinted(tint.name, 1.0f, swing), 2)
						<< tint.name << " at " << seconds << " s";
				}
			}
		}

		// Both cards cover the middle pixel, the near one being about 5.5 pixels wide and the far
		// one about 2.8. Drawn second, the far card fails the depth comparison; drawn first, it is
		// overwritten by the near card, which passes.
		TEST_F(Direct3DTest, WithTheDepthTestTheNearerCardHidesTheFartherInEitherOrder)
		{
			cEffect* const nearTint = LoadTint("brick", Solid);
			cEffect* const farTint = LoadTint("metal", Solid);
			ASSERT_TRUE(nearTint && farTint);
			const sDraw nearCard{m_card, nearTint, MoveTo({0.0f, 0.0f, 1.0f})};
			const sDraw farCard{m_card, farTint, MoveTo({0.0f, 0.0f, -1.0f})};
			for (const std::vector<sDraw>& order : {std::vector{nearCard, farCard}, std::vector{farCard, nearCard}})
			{
				DrawFrame(order);
				EXPECT_PRED3(IsNear, ReadPixel(Width / 2, Height / 2), Tinted("brick", 1.0f), 2);
			}
		}

		TEST_F(Direct3DTest, AFartherCardWithTheDepthTestTurnedRoundShowsOnlyWhereTheNearerHidesIt)
		{
			cEffect* const nearTint = LoadTint("brick", Solid);
			// DepthBehind turns the comparison from LESS to GREATER. NoCulling is not needed,
			// because the card's clockwise side faces the camera.
			cEffect* const behind = LoadTint("metal", StateBits::DepthTest | StateBits::DepthBehind);
			ASSERT_TRUE(nearTint && behind);
			// The near card covers the centre only; the far one, drawn after, shows there and nowhere else.
			DrawFrame({{m_card, nearTint, MoveTo({0.0f, 0.0f, 1.0f})}, {m_card, behind, MoveTo({0.0f, 0.0f, -1.0f})}});
			EXPECT_PRED3(IsNear, ReadPixel(Width / 2, Height / 2), Tinted("metal", 1.0f), 2);
			// Alone, the far card is compared with the cleared depth of 1. No depth between 0 and
			// 1 is greater than that, so all of its pixels fail.
			DrawFrame({{m_card, behind, MoveTo({0.0f, 0.0f, -1.0f})}});
			EXPECT_PRED3(IsNear, ReadPixel(Width / 2, Height / 2), Sky, 2);
		}

		TEST_F(Direct3DTest, WithoutTheDepthTestTheLaterCardIsDrawnOver)
		{
			cEffect* const nearTint = LoadTint("brick", Plain);
			cEffect* const farTint = LoadTint("metal", Plain);
			ASSERT_TRUE(nearTint && farTint);
			DrawFrame({{m_card, nearTint, MoveTo({0.0f, 0.0f, 1.0f})}, {m_card, farTint, MoveTo({0.0f, 0.0f, -1.0f})}});
			EXPECT_PRED3(IsNear, ReadPixel(Width / 2, Height / 2), Tinted("metal", 1.0f), 2);
		}

		TEST_F(Direct3DTest, WithoutTheDepthTestNoDepthIsWrittenWhateverTheWriteBitSays)
		{
			// The near card has the write bit but not the test bit. Had it written its depth, the
			// far card, which does test, would fail at the middle pixel and brick would stay
			// there.
			cEffect* const nearTint = LoadTint("brick", StateBits::DepthWrite | StateBits::NoCulling);
			cEffect* const farTint = LoadTint("metal", Solid);
			ASSERT_TRUE(nearTint && farTint);
			DrawFrame({{m_card, nearTint, MoveTo({0.0f, 0.0f, 1.0f})}, {m_card, farTint, MoveTo({0.0f, 0.0f, -1.0f})}});
			EXPECT_PRED3(IsNear, ReadPixel(Width / 2, Height / 2), Tinted("metal", 1.0f), 2);
		}

		TEST_F(Direct3DTest, BackFacesAreCulledUnlessTheEffectDrawsBothSidesAndFrontsAreClockwise)
		{
			cEffect* const culling = LoadTint("roof", Plain);
			cEffect* const bothSides = LoadTint("roof", StateBits::NoCulling);
			ASSERT_TRUE(culling && bothSides);
			const Math::sMatrix4 left = MoveTo({-1.5f, 0.0f, 0.0f});
			// Mirroring turns the card's clockwise winding counter-clockwise on screen. The two
			// cards stand 3 units apart, about 28 pixels, so neither covers the other's centre.
			const Math::sMatrix4 mirroredRight = MirrorAt({1.5f, 0.0f, 0.0f});
			DrawFrame({{m_card, culling, left}, {m_card, culling, mirroredRight}});
			EXPECT_PRED3(IsNear, ReadCardCentre(left), Tinted("roof", 1.0f), 2) << "a clockwise front";
			EXPECT_EQ(ReadCardCentre(mirroredRight), Sky) << "a counter-clockwise back";
			// The same mirrored card appears once culling is off, so the sky read above came from
			// culling and not from a misplaced card.
			DrawFrame({{m_card, bothSides, mirroredRight}});
			EXPECT_PRED3(IsNear, ReadCardCentre(mirroredRight), Tinted("roof", 1.0f), 2);
		}

		struct sStateCase
		{
			uint8_t bits;
			BOOL isBlending;
			BOOL isDepthTested;
			D3D11_COMPARISON_FUNC comparison;
			D3D11_DEPTH_WRITE_MASK depthWrites;
			D3D11_CULL_MODE cullMode;
		};

		class StateObjectTest : public Direct3DTest, public testing::WithParamInterface<sStateCase>
		{
		};

		TEST_P(StateObjectTest, TheBoundStateObjectsAreThoseTheBitsDescribe)
		{
			const sStateCase& expected = GetParam();
			cEffect* const effect = LoadTint("wall", expected.bits);
			ASSERT_NE(effect, nullptr);
			effect->Bind();
			ID3D11BlendState* blend = nullptr;
			FLOAT factor[4] = {};
			// Starts at 0, and the stencil reference below at 1, so the values expected later
			// cannot be left over from the initialisation.
			UINT sampleMask = 0;
			GetContext()->OMGetBlendState(&blend, factor, &sampleMask);
			ID3D11DepthStencilState* depth = nullptr;
			UINT stencilReference = 1;
			GetContext()->OMGetDepthStencilState(&depth, &stencilReference);
			ID3D11RasterizerState* rasterizer = nullptr;
			GetContext()->RSGetState(&rasterizer);
			ASSERT_TRUE(blend && depth && rasterizer);
			D3D11_BLEND_DESC blendDescription{};
			blend->GetDesc(&blendDescription);
			D3D11_DEPTH_STENCIL_DESC depthDescription{};
			depth->GetDesc(&depthDescription);
			D3D11_RASTERIZER_DESC rasterizerDescription{};
			rasterizer->GetDesc(&rasterizerDescription);
			// Each getter added a reference for the caller. The descriptions are copies, so the
			// objects can be given back before the checks.
			blend->Release();
			depth->Release();
			rasterizer->Release();

			const D3D11_RENDER_TARGET_BLEND_DESC& target = blendDescription.RenderTarget[0];
			EXPECT_EQ(target.BlendEnable, expected.isBlending);
			EXPECT_EQ(target.SrcBlend, expected.isBlending ? D3D11_BLEND_SRC_ALPHA : D3D11_BLEND_ONE);
			EXPECT_EQ(target.DestBlend, expected.isBlending ? D3D11_BLEND_INV_SRC_ALPHA : D3D11_BLEND_ZERO);
			EXPECT_EQ(target.DestBlendAlpha, expected.isBlending ? D3D11_BLEND_INV_SRC_ALPHA : D3D11_BLEND_ZERO);
			EXPECT_EQ(target.RenderTargetWriteMask, D3D11_COLOR_WRITE_ENABLE_ALL);
			EXPECT_EQ(sampleMask, 0xFFFFFFFFu);
			EXPECT_EQ(depthDescription.DepthEnable, expected.isDepthTested);
			// Without the test Direct3D neither compares nor writes depth, and describes the state as its default.
			if (expected.isDepthTested)
			{
				EXPECT_EQ(depthDescription.DepthFunc, expected.comparison);
				EXPECT_EQ(depthDescription.DepthWriteMask, expected.depthWrites);
			}
			EXPECT_FALSE(depthDescription.StencilEnable);
			EXPECT_EQ(stencilReference, 0u);
			EXPECT_EQ(rasterizerDescription.CullMode, expected.cullMode);
			EXPECT_FALSE(rasterizerDescription.FrontCounterClockwise);
			EXPECT_TRUE(rasterizerDescription.DepthClipEnable);
			EXPECT_EQ(effect->GetRenderState().GetBits(), expected.bits);
		}

		// Rows 14 and 15 differ only in blending, 18 turns the comparison round, and 0xF4 sets
		// high bits while the depth test is off, so its comparison and write columns are not
		// checked. The bits also name the case, 0xF4 as 244, so two rows with the same bits would
		// clash.
		INSTANTIATE_TEST_SUITE_P(Bits, StateObjectTest,
			testing::Values(
				sStateCase{0, FALSE, FALSE, D3D11_COMPARISON_ALWAYS, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_CULL_BACK},
				sStateCase{14, FALSE, TRUE, D3D11_COMPARISON_LESS, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_CULL_NONE},
				sStateCase{15, TRUE, TRUE, D3D11_COMPARISON_LESS, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_CULL_NONE},
				sStateCase{18, FALSE, TRUE, D3D11_COMPARISON_GREATER, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_CULL_BACK},
				sStateCase{3, TRUE, TRUE, D3D11_COMPARISON_LESS, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_CULL_BACK},
				sStateCase{0xF4, FALSE, FALSE, D3D11_COMPARISON_ALWAYS, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_CULL_BACK}),
			[](const testing::TestParamInfo<sStateCase>& i_case) { return std::to_string(i_case.param.bits); });

		// No frame has been drawn yet, so these bindings come from the set-up. Reading them adds a
		// reference to each buffer, which TakeByteWidth gives back. It returns 0 for an empty
		// slot, so an expected 0 means that nothing is bound there.
		TEST_F(Direct3DTest, TheFrameBufferIsInB0OfBothStagesAndTheDrawBufferInB2OfTheVertexStageOnly)
		{
			ID3D11Buffer* vertexStage[3] = {};
			ID3D11Buffer* pixelStage[3] = {};
			GetContext()->VSGetConstantBuffers(0, 3, vertexStage);
			GetContext()->PSGetConstantBuffers(0, 3, pixelStage);
			EXPECT_EQ(Testing::TakeByteWidth(vertexStage[0]), 144u);
			EXPECT_EQ(Testing::TakeByteWidth(vertexStage[1]), 0u);
			EXPECT_EQ(Testing::TakeByteWidth(vertexStage[2]), 64u);
			EXPECT_EQ(Testing::TakeByteWidth(pixelStage[0]), 144u);
			EXPECT_EQ(Testing::TakeByteWidth(pixelStage[1]), 0u);
			EXPECT_EQ(Testing::TakeByteWidth(pixelStage[2]), 0u);
		}

		TEST_F(Direct3DTest, TheTargetsAndTheViewportHaveTheResolution)
		{
			// Going in, the count is the room in the array; coming out, it is the number bound.
			// Offering the maximum and getting 1 back shows that no second viewport is set.
			UINT viewportCount = D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE;
			D3D11_VIEWPORT viewports[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE] = {};
			GetContext()->RSGetViewports(&viewportCount, viewports);
			ASSERT_EQ(viewportCount, 1u);
			EXPECT_EQ(viewports[0].TopLeftX, 0.0f);
			EXPECT_EQ(viewports[0].TopLeftY, 0.0f);
			EXPECT_EQ(viewports[0].Width, Width);
			EXPECT_EQ(viewports[0].Height, Height);
			EXPECT_EQ(viewports[0].MinDepth, 0.0f);
			EXPECT_EQ(viewports[0].MaxDepth, 1.0f);

			ID3D11RenderTargetView* colorView = nullptr;
			ID3D11DepthStencilView* depthView = nullptr;
			GetContext()->OMGetRenderTargets(1, &colorView, &depthView);
			ASSERT_TRUE(colorView && depthView);
			for (ID3D11View* const view : {static_cast<ID3D11View*>(colorView), static_cast<ID3D11View*>(depthView)})
			{
				const D3D11_TEXTURE2D_DESC description = Testing::DescribeTexture(view);
				EXPECT_EQ(description.Width, Width);
				EXPECT_EQ(description.Height, Height);
				// The colour format has four bytes a pixel in the order of sPixel, which lets
				// ReadFrame copy rows as they are.
				EXPECT_EQ(
					description.Format, view == colorView ? DXGI_FORMAT_R8G8B8A8_UNORM : DXGI_FORMAT_D24_UNORM_S8_UINT);
				view->Release();
			}
		}

		// A framed window this small is made larger than asked, so its client area is not the resolution.
		class SmallFramedWindowTest : public Testing::Direct3DFixture
		{
		protected:
			// The constructor runs before SetUp, which creates the window with this style.
			// CreateWindowExW takes the outer size, so the frame counts towards the width and
			// height asked for.
			SmallFramedWindowTest() { m_windowStyle = WS_OVERLAPPEDWINDOW; }
		};

		TEST_F(SmallFramedWindowTest, TheBackBufferStillHasTheResolutionAndClears)
		{
			RECT clientArea{};
			GetClientRect(m_window, &clientArea);
			// Guards the premise: if the client area had the resolution, a back buffer sized from
			// the window would pass as well.
			ASSERT_NE(clientArea.right - clientArea.left, Width) << "the window took the size it was asked for";
			ID3D11RenderTargetView* colorView = nullptr;
			GetContext()->OMGetRenderTargets(1, &colorView, nullptr);
			ASSERT_NE(colorView, nullptr);
			const D3D11_TEXTURE2D_DESC description = Testing::DescribeTexture(colorView);
			colorView->Release();
			EXPECT_EQ(description.Width, Width);
			EXPECT_EQ(description.Height, Height);
			DrawFrame({});
			EXPECT_EQ(ReadPixel(Width - 1, Height - 1), Sky);
		}

		TEST_F(Direct3DTest, BytesThatAreNotShaderBytecodeAreRefusedByDirect3D)
		{
			// The temporary stream closes at the end of this statement, so the bytes are in the
			// file before Load opens it.
			std::ofstream("garbage.shader", std::ios::binary | std::ios::trunc) << "void main() {}";
			const Testing::cLogCapture log;
			for (const cShader::eStage stage : {cShader::eStage::Vertex, cShader::eStage::Fragment})
			{
				cShader* shader = nullptr;
				EXPECT_EQ(cShader::Load("garbage.shader", stage, shader), Outcomes::Failure);
				EXPECT_EQ(shader, nullptr);
			}
			EXPECT_EQ(log.GetLines(),
				std::vector<std::string>(
					2, "Direct3d failed to create the shader garbage.shader with HRESULT 0x80070057"));
			EXPECT_EQ(cShader::s_liveShaders.Count(), 0u);
		}

		TEST_F(Direct3DTest, ALayoutShaderWithoutTheMeshInputsFailsTheInputLayout)
		{
			const char* const layoutPath = "data/shaders/vertex/vertexInputLayout_mesh.shader";
			const std::string kept = layoutPath + std::string(".kept");
			std::filesystem::rename(layoutPath, kept);
			// A pixel shader has no vertex input signature at all.
			std::filesystem::copy_file("data/shaders/fragment/tint_roof.shader", layoutPath);
			const Testing::cLogCapture log;
			cMesh* mesh = nullptr;
			const cOutcome outcome = cMesh::Load("card.meshbin", mesh);
			// The built shader goes back before anything is checked. The tests share this
			// directory and CopyBuiltShaders skips files that exist, so a pixel shader left at
			// this path would stay there for later tests.
			std::filesystem::remove(layoutPath);
			std::filesystem::rename(kept, layoutPath);
			EXPECT_EQ(outcome, Outcomes::Failure);
			EXPECT_EQ(mesh, nullptr);
			EXPECT_EQ(log.GetLines(),
				std::vector<std::string>{
					"Direct3D failed to create the mesh vertex input layout (HRESULT 0x80070057)"});
		}
	}
}
