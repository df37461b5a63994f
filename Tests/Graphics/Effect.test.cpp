/*
 * Loads shaders and effects through a live OpenGL context and checks what a caller can see of
 * them: the outcome, the pointer handed back, the captured log lines, the list of live shaders and
 * the state the driver reports after a bind. The failure tests share one pattern, in which a load
 * is made to fail and the live list must then be empty, so nothing half-built is left behind. The
 * pipeline state is also checked by itself, without the graphics fixture. The exit check needs a
 * process that dies, so those tests start a probe program and read the log it leaves in its
 * directory.
 */
#include "GraphicsFixture.h"

#include <Graphics/cEffect.h>
#include <Graphics/cPipelineState.h>
#include <Graphics/cShader.h>
#include <Platform/Os.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace brenvik
{
	namespace
	{
		constexpr const char* StandardVertex = "data/shaders/vertex/standard.shader";
		constexpr const char* RoofFragment = "data/shaders/fragment/tint_roof.shader";

		// Serves as the leak check: a test that expects an empty list after a failed load relies
		// on the fixture itself holding no shader at that point.
		std::vector<const cShader*> GetLiveShaders()
		{
			return cShader::s_liveShaders.List();
		}

		class EffectTest : public Testing::GraphicsFixture
		{
		protected:
			void SetUp() override
			{
				// The log is cleared after the base setup, because tests compare the whole list of
				// lines and a line written during setup would make them fail.
				GraphicsFixture::SetUp();
				m_log.Clear();
			}

			Testing::cLogCapture m_log;
		};

		TEST_F(EffectTest, AShaderOfStage0Or3IsRefusedBeforeAnyFileIsRead)
		{
			// The two values lie just outside the stages used here. The file does not exist
			// either, so a load that tried to read it would log a read failure instead of the
			// single line about the type.
			for (const int stage : {0, 3})
			{
				m_log.Clear();
				// Starts as a non-null value that is not dereferenced here. With a null start the
				// check below would pass even if Load left the pointer untouched on failure.
				cShader* shader = reinterpret_cast<cShader*>(1);
				EXPECT_EQ(cShader::Load("no/such/file.shader", static_cast<cShader::eStage>(stage), shader),
					Outcomes::Failure);
				EXPECT_EQ(shader, nullptr);
				EXPECT_EQ(m_log.GetLines(),
					std::vector<std::string>{
						"An attempt was made to load a shader with an invalid type (" + std::to_string(stage) + ")"});
			}
			EXPECT_TRUE(GetLiveShaders().empty());
		}

		TEST_F(EffectTest, AMissingShaderFileGivesTheReadersOutcomeAndText)
		{
			cShader* shader = nullptr;
			EXPECT_EQ(cShader::Load("missing.shader", cShader::eStage::Fragment, shader), Outcomes::FileNotFound);
			EXPECT_EQ(shader, nullptr);
			// The second half of the line comes from the fixture's description of the same failed
			// read, so only the prefix is spelled out in this test.
			EXPECT_EQ(m_log.GetLines(),
				std::vector<std::string>{"Failed to load shader from file missing.shader: " +
					Testing::DescribeReadFailure("missing.shader")});
		}

		TEST_F(EffectTest, ACompileFailureLogsTheDriversInfoLogOnOneLineAndLeavesNoShader)
		{
			// The temporary stream is destroyed at the end of this statement, which flushes and
			// closes the file before Load opens it.
			std::ofstream("broken.shader") << "#version 330 core\nvoid main()\n{\n\tnot glsl;\n}\n";
			cShader* shader = nullptr;
			EXPECT_EQ(cShader::Load("broken.shader", cShader::eStage::Vertex, shader), Outcomes::Failure);
			EXPECT_EQ(shader, nullptr);
			const std::vector<std::string> lines = m_log.GetLines();
			// An assertion rather than an expectation, because lines[0] below needs a line to be
			// there.
			ASSERT_EQ(lines.size(), 1u);
			const std::string prefix = "OpenGL failed to compile the shader broken.shader: ";
			EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix);
			// The text after the prefix comes from the driver and differs between drivers, so only
			// the word "error" and the absence of line breaks are required.
			EXPECT_NE(lines[0].find("error"), std::string::npos) << lines[0];
			EXPECT_EQ(lines[0].find('\n'), std::string::npos);
			EXPECT_TRUE(GetLiveShaders().empty());
		}

		TEST_F(EffectTest, ADescriptionWithoutAPathFailsSilentlyAndGivesBackTheVertexShader)
		{
			// A null and an empty path count alike as no path. The cast gives both entries the
			// type const char*, which the braced list needs to deduce its element type.
			for (const char* const fragment : {static_cast<const char*>(nullptr), ""})
			{
				cEffect* effect = reinterpret_cast<cEffect*>(1);
				EXPECT_EQ(cEffect::Load({StandardVertex, fragment, 14}, effect), Outcomes::Failure);
				EXPECT_EQ(effect, nullptr);
			}
			// The same with the vertex path absent. The empty log after all three loads shows that
			// a description without a path is refused without a message.
			cEffect* effect = reinterpret_cast<cEffect*>(1);
			EXPECT_EQ(cEffect::Load({nullptr, RoofFragment, 14}, effect), Outcomes::Failure);
			EXPECT_EQ(effect, nullptr);
			EXPECT_TRUE(m_log.GetLines().empty());
			EXPECT_TRUE(GetLiveShaders().empty());
		}

		TEST_F(EffectTest, AFailingFragmentShaderGivesBackTheVertexShader)
		{
			cEffect* effect = nullptr;
			// The fragment shader's own outcome reaches the caller, not a general Failure, and the
			// one log line shows that the effect adds no message of its own.
			EXPECT_EQ(cEffect::Load({StandardVertex, "missing.shader", 14}, effect), Outcomes::FileNotFound);
			EXPECT_EQ(effect, nullptr);
			EXPECT_EQ(m_log.GetLines().size(), 1u);
			EXPECT_TRUE(GetLiveShaders().empty());
		}

		TEST_F(EffectTest, ShadersThatDeclareABlockDifferentlyFailToLinkWithTheReasonAndLeaveNothing)
		{
			// The frame block declared otherwise than the vertex shader declares it.
			std::ofstream("mismatched.shader")
				<< "#version 330 core\nlayout(std140) uniform PerFrame\n{\n\tvec4 other;\n};\n"
				   "out vec4 o_color;\nvoid main()\n{\n\to_color = other;\n}\n";
			// Each shader compiles by itself; the conflict over PerFrame only shows when both are
			// linked into one program. That is why the expected message names the two files,
			// vertex first.
			cEffect* effect = nullptr;
			EXPECT_EQ(cEffect::Load({StandardVertex, "mismatched.shader", 14}, effect), Outcomes::Failure);
			EXPECT_EQ(effect, nullptr);
			const std::vector<std::string> lines = m_log.GetLines();
			ASSERT_EQ(lines.size(), 1u);
			const std::string prefix = std::string("OpenGL failed to link the shaders ") + StandardVertex +
				" and mismatched.shader into one program: ";
			EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix);
			EXPECT_TRUE(GetLiveShaders().empty());
		}

		TEST_F(EffectTest, TwoEffectsOfOneVertexFileListFourShadersInOrderOfCreation)
		{
			cEffect* const first = LoadTint("roof", 14);
			cEffect* const second = LoadTint("wall", 14);
			ASSERT_TRUE(first && second);
			// Loading the same vertex file twice gives two separate shader objects, so releasing
			// one effect cannot take a shader away from the other.
			EXPECT_NE(first->GetVertexShader(), second->GetVertexShader());
			EXPECT_EQ(GetLiveShaders(),
				(std::vector<const cShader*>{first->GetVertexShader(), first->GetFragmentShader(),
					second->GetVertexShader(), second->GetFragmentShader()}));
			EXPECT_EQ(first->GetVertexShader()->GetStage(), cShader::eStage::Vertex);
			EXPECT_EQ(first->GetFragmentShader()->GetStage(), cShader::eStage::Fragment);

			// The entry leaves the fixture's list because its reference is given back by hand on
			// the next line. That brings the count to 0 and destroys the effect with both its
			// shaders, so first must not be used afterwards.
			m_effects.erase(m_effects.begin());
			EXPECT_EQ(first->DecrementReferenceCount(), 0);
			EXPECT_EQ(GetLiveShaders(),
				(std::vector<const cShader*>{second->GetVertexShader(), second->GetFragmentShader()}));
		}

		TEST_F(EffectTest, AnEffectReadsTheFrameBlockAtBinding0AndTheDrawBlockAt2)
		{
			const cEffect* const effect = LoadTint("goal", 14);
			ASSERT_TRUE(effect);
			const GLuint program = static_cast<GLuint>(effect->GetPlatformProgram());
			for (const auto& [name, binding] : {std::pair{"PerFrame", 0}, std::pair{"PerDraw", 2}})
			{
				// OpenGL reports GL_INVALID_INDEX for a block that is not active in the linked
				// program, so the shaders must really use both blocks, not just declare them.
				const GLuint index = glGetUniformBlockIndex(program, name);
				ASSERT_NE(index, GL_INVALID_INDEX) << name;
				// No binding point is negative, so a query that wrote nothing could not pass as
				// binding 0.
				GLint actual = -1;
				glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_BINDING, &actual);
				EXPECT_EQ(actual, binding) << name;
				GLint size = 0;
				glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
				// These are upper limits in bytes, and a smaller block passes. The name is turned
				// into a string because comparing two const char pointers would compare addresses.
				EXPECT_LE(size, name == std::string("PerFrame") ? 144 : 64) << name;
			}
		}

		// One row pairs a byte of state bits with what OpenGL must report after the bind. For
		// example, 14 turns on depth test and depth write and turns culling off, and 15 adds only
		// blending, so blending is bit 0.
		struct sStateCase
		{
			uint8_t bits;
			bool isBlending;
			bool isDepthTested;
			GLenum depthFunction;
			bool isDepthWritten;
			bool isCulling;
		};

		TEST_F(EffectTest, BindingAppliesTheStatesTheBitsStandFor)
		{
			// Bits 5 to 7 mean nothing; bit 4 turns the depth test round, and only a test.
			const sStateCase cases[] = {
				{0, false, false, GL_ALWAYS, false, true},
				{14, false, true, GL_LESS, true, false},
				{15, true, true, GL_LESS, true, false},
				{0xE0 | 14, false, true, GL_LESS, true, false},
				{StateBits::DepthTest | StateBits::DepthBehind, false, true, GL_GREATER, false, true},
				{StateBits::DepthBehind, false, false, GL_ALWAYS, false, true},
				{StateBits::Blending | StateBits::DepthTest, true, true, GL_LESS, false, true},
				{StateBits::DepthWrite, false, false, GL_ALWAYS, true, true},
			};
			// Nothing is reset between rows, so each bind must also switch off what the row before
			// switched on. Row 15 enables blending, for instance, and the next row, 0xE0 | 14,
			// must find it disabled again.
			for (const sStateCase& expected : cases)
			{
				const cEffect* const effect = LoadTint("metal", expected.bits);
				ASSERT_TRUE(effect);
				// The byte is kept as given, meaningless bits included: 0xE0 | 14 comes back as
				// 238, though it sets the same states as 14.
				EXPECT_EQ(effect->GetRenderState().GetBits(), expected.bits);
				effect->Bind();
				GLint value = 0;
				glGetIntegerv(GL_CURRENT_PROGRAM, &value);
				EXPECT_EQ(static_cast<GLuint>(value), effect->GetPlatformProgram());
				// The braces widen the byte to int, since a uint8_t would be printed as a
				// character in the failure message.
				EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, expected.isBlending) << int{expected.bits};
				EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, expected.isDepthTested) << int{expected.bits};
				glGetIntegerv(GL_DEPTH_FUNC, &value);
				EXPECT_EQ(static_cast<GLenum>(value), expected.depthFunction) << int{expected.bits};
				GLboolean mask = GL_FALSE;
				glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
				EXPECT_EQ(mask == GL_TRUE, expected.isDepthWritten) << int{expected.bits};
				EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, expected.isCulling) << int{expected.bits};
				// From here to the cull mode the values are the same for all rows. The cull mode
				// must be GL_BACK even when culling itself is disabled.
				EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
				glGetIntegerv(GL_FRONT_FACE, &value);
				EXPECT_EQ(value, GL_CW);
				glGetIntegerv(GL_CULL_FACE_MODE, &value);
				EXPECT_EQ(value, GL_BACK);
				// Order is source and destination for colour, then source and destination for
				// alpha. The source alpha factor is GL_ONE even when blending, unlike the colour
				// factor.
				GLint factors[4] = {};
				glGetIntegerv(GL_BLEND_SRC_RGB, &factors[0]);
				glGetIntegerv(GL_BLEND_DST_RGB, &factors[1]);
				glGetIntegerv(GL_BLEND_SRC_ALPHA, &factors[2]);
				glGetIntegerv(GL_BLEND_DST_ALPHA, &factors[3]);
				const GLint blending[4] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
				const GLint overwriting[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
				const GLint* const factorsExpected = expected.isBlending ? blending : overwriting;
				// Copied into vectors so that the elements are compared; two plain arrays would be
				// compared by address.
				EXPECT_EQ(
					std::vector<GLint>(factors, factors + 4), std::vector<GLint>(factorsExpected, factorsExpected + 4));
			}
		}

		TEST(PipelineStateTest, BitsAre255UntilCreatedAndThenRecordTheSettingsExactly)
		{
			using eFactor = cPipelineState::eBlendFactor;
			cPipelineState state;
			// 255 marks a state that Create has not filled yet.
			EXPECT_EQ(state.GetBits(), 255);
			ASSERT_EQ(state.Create(15), Outcomes::Success);
			EXPECT_TRUE(state.GetBlend().isEnabled);
			EXPECT_EQ(state.GetBlend().sourceColor, eFactor::SourceAlpha);
			EXPECT_EQ(state.GetBlend().destinationColor, eFactor::InverseSourceAlpha);
			EXPECT_EQ(state.GetBlend().sourceAlpha, eFactor::One);
			EXPECT_EQ(state.GetBlend().destinationAlpha, eFactor::InverseSourceAlpha);
			EXPECT_EQ(state.GetDepth().comparison, cPipelineState::eComparison::Less);
			EXPECT_EQ(state.GetRasterizer().cullMode, cPipelineState::eCullMode::None);
			EXPECT_TRUE(state.GetRasterizer().isFrontClockwise);

			// Creates the same object a second time, from 15 to 0, so any setting that Create
			// failed to overwrite would show up as a leftover.
			ASSERT_EQ(state.Create(0), Outcomes::Success);
			EXPECT_FALSE(state.GetBlend().isEnabled);
			EXPECT_EQ(state.GetBlend().sourceColor, eFactor::One);
			EXPECT_EQ(state.GetBlend().destinationColor, eFactor::Zero);
			EXPECT_FALSE(state.GetDepth().isTestEnabled);
			EXPECT_EQ(state.GetDepth().comparison, cPipelineState::eComparison::Always);
			EXPECT_FALSE(state.GetDepth().isWriteEnabled);
			EXPECT_EQ(state.GetRasterizer().cullMode, cPipelineState::eCullMode::Back);
		}

		// The exit check can only be seen from outside: a child process that ends with what it never released.
		class ExitCheckTest : public testing::Test
		{
		protected:
			// Becomes the probe, in a directory of its own: it writes its own log there.
			static void RunProbe(const char* const i_leaks, const std::string& i_directory)
			{
				// On success execl does not return, since the probe replaces this process. The
				// path appears twice because the second one is the probe's argv[0], and the
				// variable argument list must end in a null of pointer type.
				execl(EXIT_CHECK_PROBE_PATH, EXIT_CHECK_PROBE_PATH, i_leaks, BRENVIK_DATA_PARENT, i_directory.c_str(),
					static_cast<char*>(nullptr));
				// Reached only when the probe could not be started. The code 100 matches neither
				// the expected abort nor the expected 0, so the test then fails.
				std::_Exit(100);
			}

			void SetUp() override
			{
				// Removing the directory first ensures that the log read later comes from this
				// run. The path is made absolute so that it holds whatever working directory the
				// probe uses.
				std::filesystem::remove_all("probe");
				std::filesystem::create_directory("probe");
				m_directory = std::filesystem::absolute("probe").string();
			}

			// Keeps only the heading of each kind and the lines naming an object, in log order. A
			// log that cannot be opened gives an empty list.
			std::vector<std::string> ReadErrorLines() const
			{
				std::vector<std::string> lines;
				std::ifstream log(m_directory + "/brenvik.log");
				for (std::string line; std::getline(log, line);)
				{
					if (line.starts_with("Not every") || line.ends_with("was not released"))
					{
						lines.push_back(line);
					}
				}
				return lines;
			}

			std::string m_directory;
		};

		// Every kind is checked before the end, and each object is named by its file.
		TEST_F(ExitCheckTest, AnythingNeverReleasedIsNamedAndEndsTheProcessAbnormally)
		{
			// The second case leaks two kinds at once: finding both headings proves that the
			// process does not abort at the first kind that has leftovers.
			const struct
			{
				const char* leaks;
				std::vector<std::string> lines;
			} cases[] = {
				{"shader",
					{"Not every shader was released. The program will now crash!",
						"The shader data/shaders/vertex/standard.shader was not released"}},
				{"mesh,collider",
					{"Not every mesh was released. The program will now crash!",
						"The mesh data/meshes/checkpoint.meshbin was not released",
						"Not every collider was released. The program will now crash!",
						"The collider data/colliders/checkpoint.bincollider was not released"}},
			};
			for (const auto& c : cases)
			{
				// The framework runs SetUp once per test, so it is called again here to give each
				// case an empty directory.
				SetUp();
				// The statement runs in a child process, so this one survives the abort. The
				// pattern is searched for in the child's error stream, with the dot escaped to
				// match a real full stop.
				EXPECT_EXIT(RunProbe(c.leaks, m_directory), testing::KilledBySignal(SIGABRT), "was released\\.")
					<< c.leaks;
				std::vector<std::string> lines = ReadErrorLines();
				std::vector<std::string> expected = c.lines;
				// The kinds are checked in no set order.
				std::sort(lines.begin(), lines.end());
				// With both sides sorted the order no longer matters, but a missing, extra or
				// repeated line still makes them differ.
				std::sort(expected.begin(), expected.end());
				EXPECT_EQ(lines, expected) << c.leaks;
			}
		}

		TEST_F(ExitCheckTest, WithEverythingReleasedTheProcessEndsNormally)
		{
			// The empty pattern accepts whatever the child writes to its error stream; the exit
			// code and the log decide.
			EXPECT_EXIT(RunProbe("none", m_directory), testing::ExitedWithCode(0), "");
			EXPECT_EQ(ReadErrorLines(), std::vector<std::string>{});
		}
	}
}
