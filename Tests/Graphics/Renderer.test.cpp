/*
 * Checks how the renderer exchanges its two frame records with the application loop, what a drawn
 * frame leaves in the colour, depth and stencil buffers, and what happens when it fails, is
 * abandoned, stops or writes a screenshot. The tests play the loop's part on the same thread: take
 * the record to fill, set s_frameIsFilled, then call DrawFrame, which exchanges the records and
 * signals s_frameMayBeFilled. Tests that expect no drawing scribble known values over the surface
 * first and look for them afterwards. Log lines and user messages are captured, so failures are
 * checked by their exact words.
 */
#include "RendererFixture.h"

#include <Application/Mouse.h>
#include <Graphics/OpenGL/Renderer.gl.h>
#include <Graphics/Renderer.h>
#include <Graphics/RendererPlatform.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/cUserMessageCapture.h>

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::sPixel;
		using Testing::ToColor;

		constexpr sPixel Scribbled{200, 10, 20, 255};
		// Differs from the 1.0 that a frame clears depth to, just as the stencil value differs
		// from 0, so a clear can't go unnoticed.
		constexpr double ScribbledDepth = 0.25;
		constexpr GLint ScribbledStencil = 5;

		class RendererTest : public Testing::RendererFixture
		{
		protected:
			void SetUp() override
			{
				RendererFixture::SetUp();
				// The log capture exists before the renderer starts, so what starting wrote is
				// dropped here and tests see only their own lines.
				m_log.Clear();
			}

			// One corner is enough, because a frame's clear covers the whole surface. Call it only
			// after Scribble with the same values.
			void ExpectNothingDrawn() const
			{
				EXPECT_EQ(ReadPixel(0, 0), Scribbled);
				EXPECT_FLOAT_EQ(ReadDepth(0, 0), static_cast<float>(ScribbledDepth));
			}

			Testing::cLogCapture m_log;
			Testing::cUserMessageCapture m_messages;
		};

		// Copies back the uniform buffer bound at an indexed binding point; with none bound,
		// o_size is 0 and the result empty. Reading goes through the general binding, which is
		// left at 0, while the indexed binding stays as it was.
		std::vector<uint8_t> ReadBoundBuffer(const GLuint i_bindingPoint, GLint& o_size)
		{
			GLint name = 0;
			glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, i_bindingPoint, &name);
			o_size = 0;
			if (name == 0)
			{
				return {};
			}
			glBindBuffer(GL_UNIFORM_BUFFER, static_cast<GLuint>(name));
			glGetBufferParameteriv(GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &o_size);
			std::vector<uint8_t> bytes(static_cast<size_t>(o_size));
			glGetBufferSubData(GL_UNIFORM_BUFFER, 0, o_size, bytes.data());
			glBindBuffer(GL_UNIFORM_BUFFER, 0);
			return bytes;
		}

		// Sixteen different values in a row, so an element that is lost or out of place shows.
		// From 7 they run to 22 in element 15.
		Math::sMatrix4 MakeCountingMatrix(const float i_first)
		{
			Math::sMatrix4 matrix;
			for (int k = 0; k < 16; ++k)
			{
				matrix.elements[k] = i_first + static_cast<float>(k);
			}
			return matrix;
		}
	}

	TEST(FrameDataTest, ARecordStartsWithIdentityTransformsZeroClocksOpaqueBlackAndNoPairs)
	{
		const Renderer::sFrameData record;
		const Math::sMatrix4 identity;
		EXPECT_EQ(std::memcmp(&record.perFrame.viewTransform, &identity, sizeof(identity)), 0);
		EXPECT_EQ(std::memcmp(&record.perFrame.projectionTransform, &identity, sizeof(identity)), 0);
		EXPECT_EQ(record.perFrame.systemSeconds, 0.0f);
		EXPECT_EQ(record.perFrame.simulationSeconds, 0.0f);
		EXPECT_EQ(record.perFrame.reserved[0], 0.0f);
		EXPECT_EQ(record.perFrame.reserved[1], 0.0f);
		EXPECT_EQ(record.clearColor.r, 0.0f);
		EXPECT_EQ(record.clearColor.g, 0.0f);
		EXPECT_EQ(record.clearColor.b, 0.0f);
		EXPECT_EQ(record.clearColor.a, 1.0f);
		EXPECT_EQ(record.itemCount, 0);
		// Goes through the whole array and not up to itemCount, which is 0 here.
		for (const Renderer::sDrawItem& item : record.items)
		{
			EXPECT_EQ(item.mesh, nullptr);
			EXPECT_EQ(item.effect, nullptr);
			EXPECT_EQ(std::memcmp(&item.objectToWorld, &identity, sizeof(identity)), 0);
		}
	}

	TEST(FrameDataTest, ReleasingEmptiesTheCountAndKeepsTheTransforms)
	{
		Renderer::sFrameData record;
		// The three counted items have neither mesh nor effect, so the test needs no loaded
		// assets.
		record.itemCount = 3;
		record.items[1].objectToWorld = MakeCountingMatrix(7.0f);
		record.ReleaseItems();
		EXPECT_EQ(record.itemCount, 0);
		EXPECT_EQ(record.items[1].objectToWorld.elements[15], 22.0f);
	}

	TEST_F(RendererTest, AFrameWithNoPairsClearsColourDepthAndStencil)
	{
		Scribble(Scribbled, ScribbledDepth, ScribbledStencil);
		// What an effect without depth writes leaves behind must not stop the depth clear.
		glDepthMask(GL_FALSE);
		constexpr sPixel background{64, 128, 191, 255};
		DrawEmptyFrame(ToColor(background));
		ExpectEveryPixel(background);
		// Two opposite corners stand for the whole surface.
		for (const auto& [x, y] : {std::pair{0, 0}, std::pair{Width - 1, Height - 1}})
		{
			EXPECT_EQ(ReadDepth(x, y), 1.0f);
			EXPECT_EQ(ReadStencil(x, y), 0);
		}
	}

	TEST_F(RendererTest, AFrameHandsTheOtherRecordToTheLoopAndUploadsItsFrameBlockByteForByte)
	{
		Renderer::sFrameData& record = TakeRecordToFill();
		Renderer::sFrameData* const other = Renderer::s_frameBeingDrawn;
		// The matrices hold 1 to 16 and 100 to 115, so swapping them in the block would show.
		record.perFrame.viewTransform = MakeCountingMatrix(1.0f);
		record.perFrame.projectionTransform = MakeCountingMatrix(100.0f);
		record.perFrame.systemSeconds = 2.5f;
		record.perFrame.simulationSeconds = 1.25f;
		ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
		Renderer::DrawFrame();

		EXPECT_EQ(Renderer::s_frameBeingDrawn, &record);
		EXPECT_EQ(Renderer::s_frameBeingFilled, other);
		EXPECT_EQ(Renderer::GetDrawnFrameCount(), 1u);
		// A wait of 0 asks without blocking: the loop has been told that it may fill the next
		// record.
		EXPECT_EQ(Renderer::s_frameMayBeFilled.Wait(0), Outcomes::Success);
		GLint size = 0;
		const std::vector<uint8_t> uploaded = ReadBoundBuffer(0, size);
		// Two matrices of 64 bytes and four floats (two clocks and two reserved) make 144.
		ASSERT_EQ(size, 144);
		EXPECT_EQ(std::memcmp(uploaded.data(), &record.perFrame, 144), 0);
		EXPECT_TRUE(m_log.GetLines().empty());
	}

	// What runs before the hand-off (the pump) sees the record taken and the loop not yet let go.
	TEST_F(RendererTest, TheHookRunsAfterTheRecordIsTakenAndBeforeTheLoopMayFillTheOther)
	{
		// The hook captures nothing, so it leaves what it saw in statics for the checks after the
		// frame.
		static Renderer::sFrameData* s_drawnInHook = nullptr;
		static cOutcome s_mayBeFilledInHook = Outcomes::Unset;
		Renderer::sFrameData& record = TakeRecordToFill();
		ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
		Renderer::DrawFrame(
			[]
			{
				s_drawnInHook = Renderer::s_frameBeingDrawn;
				// Must time out: if the signal came before the hook, the loop could already be
				// writing the other record while the hook runs.
				s_mayBeFilledInHook = Renderer::s_frameMayBeFilled.Wait(0);
			});
		EXPECT_EQ(s_drawnInHook, &record);
		EXPECT_EQ(s_mayBeFilledInHook, Outcomes::TimedOut);
		EXPECT_EQ(Renderer::s_frameMayBeFilled.Wait(0), Outcomes::Success);
		EXPECT_EQ(Renderer::GetDrawnFrameCount(), 1u);
	}

	TEST_F(RendererTest, StartBindsTheFrameBlockAt0AndTheDrawBlockAt2)
	{
		struct sCase
		{
			GLuint bindingPoint;
			GLint size;
		};
		// Size 0 means that nothing is bound at point 1. The 64 bytes at point 2 are the size of
		// one matrix.
		for (const sCase c : {sCase{0, 144}, sCase{1, 0}, sCase{2, 64}})
		{
			// Starts at a size no case expects, so a value that was never written can't pass.
			GLint size = -1;
			ReadBoundBuffer(c.bindingPoint, size);
			EXPECT_EQ(size, c.size) << "binding point " << c.bindingPoint;
		}
	}

	TEST_F(RendererTest, TheViewportCoversTheResolutionWithDepthFrom0To1)
	{
		GLint viewport[4] = {};
		glGetIntegerv(GL_VIEWPORT, viewport);
		EXPECT_EQ(viewport[0], 0);
		EXPECT_EQ(viewport[1], 0);
		EXPECT_EQ(viewport[2], Width);
		EXPECT_EQ(viewport[3], Height);
		// Starts outside the expected range, so a query that writes nothing fails the checks.
		GLfloat depthRange[2] = {-1.0f, -1.0f};
		glGetFloatv(GL_DEPTH_RANGE, depthRange);
		EXPECT_EQ(depthRange[0], 0.0f);
		EXPECT_EQ(depthRange[1], 1.0f);
		// Mesa has clip control, so clip space depth is 0..1 as the projection makes it.
		ASSERT_TRUE(OpenGL::IsDepthRangeZeroToOne());
		GLint clipDepthMode = 0;
		glGetIntegerv(GL_CLIP_DEPTH_MODE, &clipDepthMode);
		EXPECT_EQ(clipDepthMode, GL_ZERO_TO_ONE);
	}

	TEST_F(RendererTest, AFailedWaitIsReportedAndNothingIsExchangedOrDrawn)
	{
		Scribble(Scribbled, ScribbledDepth, ScribbledStencil);
		Renderer::sFrameData* const filled = Renderer::s_frameBeingFilled;
		// A closed event makes the wait inside DrawFrame fail at once instead of blocking the
		// test.
		Renderer::s_frameIsFilled.Close();
		m_log.Clear();
		Renderer::DrawFrame();

		// The first line comes from the event, the second from the renderer, in that order.
		EXPECT_EQ(m_log.GetLines(),
			(std::vector<std::string>{"An attempt was made to wait for an event that hadn't been initialized",
				"Waiting for the application loop to submit data to be rendered failed"}));
		const std::vector<Testing::sShownMessage> messages = m_messages.GetMessages();
		ASSERT_EQ(messages.size(), 1u);
		EXPECT_EQ(messages[0].text,
			"The renderer failed to wait for the application to submit data to be rendered. The application is "
			"probably in a bad state and should be exited");
		EXPECT_EQ(Renderer::s_frameBeingFilled, filled);
		ExpectNothingDrawn();
	}

	TEST_F(RendererTest, AFailedSignalIsReportedAfterTheExchangeAndNothingIsDrawn)
	{
		Scribble(Scribbled, ScribbledDepth, ScribbledStencil);
		Renderer::sFrameData& filled = TakeRecordToFill();
		// Green differs from the scribbled colour, so a clear that ran despite the failure would
		// show.
		filled.clearColor = {0.0f, 1.0f, 0.0f, 1.0f};
		// Only the event that DrawFrame signals is closed. The one it waits for still works, so
		// the failure comes after the exchange.
		Renderer::s_frameMayBeFilled.Close();
		ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
		m_log.Clear();
		Renderer::DrawFrame();

		const std::vector<std::string> lines = m_log.GetLines();
		ASSERT_EQ(lines.size(), 2u);
		// Finding the text at position 0 means that the line starts with it; the reason that
		// follows is left open and shown on failure.
		EXPECT_EQ(lines[0].rfind("Linux failed to signal an event: ", 0), 0u) << lines[0];
		EXPECT_EQ(lines[1], "Failed to signal that new render data can be submitted");
		const std::vector<Testing::sShownMessage> messages = m_messages.GetMessages();
		ASSERT_EQ(messages.size(), 1u);
		EXPECT_EQ(messages[0].text,
			"The renderer failed to signal to the application that new graphics data can be submitted. The "
			"application is probably in a bad state and should be exited");
		EXPECT_EQ(Renderer::s_frameBeingDrawn, &filled);
		ExpectNothingDrawn();
	}

	TEST_F(RendererTest, AnAbandonedWaitReturnsWithoutDrawingAndSoDoesEveryFrameUntilTheNextStart)
	{
		Scribble(Scribbled, ScribbledDepth, ScribbledStencil);
		Renderer::sFrameData* const filled = Renderer::s_frameBeingFilled;
		std::thread loop(
			[]
			{
				// Gives DrawFrame on the main thread time to be waiting already when the wait is
				// abandoned.
				std::this_thread::sleep_for(std::chrono::milliseconds(50));
				Renderer::AbandonFrameWait();
			});
		// No record was handed over, so this returns only because the other thread abandons the
		// wait.
		Renderer::DrawFrame();
		loop.join();
		EXPECT_EQ(Renderer::s_frameBeingFilled, filled);

		// A frame that does arrive afterwards is left alone too.
		DrawEmptyFrame({0.0f, 1.0f, 0.0f, 1.0f});
		EXPECT_EQ(Renderer::s_frameBeingFilled, filled);
		// The signal is still there to be taken, so the abandoned renderer didn't even use it up.
		EXPECT_EQ(Renderer::s_frameIsFilled.Wait(0), Outcomes::Success);
		ExpectNothingDrawn();
		EXPECT_EQ(Renderer::GetDrawnFrameCount(), 0u);
		EXPECT_TRUE(m_log.GetLines().empty());

		// Only a stop and a new start end the abandoned state; the same window serves again.
		Renderer::Stop();
		ASSERT_EQ(Renderer::Start({reinterpret_cast<tWindowHandle>(m_window), Width, Height}), Outcomes::Success);
		constexpr sPixel green{0, 255, 0, 255};
		DrawEmptyFrame(ToColor(green));
		ExpectEveryPixel(green);
	}

	// The overlay's pixels are the picture's: the pointer over the window is placed on the picture as it is fitted
	// to the window's size, and its last place follows a resize without a move.
	TEST_F(RendererTest, ThePointerLandsOnThePictureAsItIsFittedToTheWindowAndFollowsAResize)
	{
		namespace Mouse = Application::Mouse;
		// Window and picture have the same size here, so the point (35, 16) stays as it is.
		Mouse::PlaceFromWindow(Width / 2 + 3, Height / 2);
		EXPECT_EQ(Mouse::GetPointer(), (Mouse::sPoint{Width / 2 + 3, Height / 2}));
		// Twice as wide: the picture keeps its size in the middle, bars of half its width on each side.
		Renderer::ResizeSurface(Width * 2, Height);
		Mouse::FollowResize();
		// The 64-pixel picture in a 128-pixel window has bars of 32, so the window's 35 becomes 35
		// - 32 = 3.
		EXPECT_EQ(Mouse::GetPointer(), (Mouse::sPoint{3, Height / 2}));
		// Twice as large both ways: the picture's pixels are two of the window's.
		Renderer::ResizeSurface(Width * 2, Height * 2);
		Mouse::PlaceFromWindow(Width + 6, Height - 2);
		// At twice the size there are no bars, so (70, 30) in the window halves to (35, 15).
		EXPECT_EQ(Mouse::GetPointer(), (Mouse::sPoint{Width / 2 + 3, Height / 2 - 1}));
		// Over the left bar it stops at the picture's edge.
		Renderer::ResizeSurface(Width * 2, Height);
		Mouse::PlaceFromWindow(2, 5);
		// 2 - 32 = -30 lies left of the picture and is held at 0, while the row is kept.
		EXPECT_EQ(Mouse::GetPointer(), (Mouse::sPoint{0, 5}));
		// The pointer belongs to no fixture, so it would otherwise carry over into later tests.
		Mouse::Reset();
	}

	TEST_F(RendererTest, StopGivesBackThePairsOfBothRecordsAndASecondStopDoesNothing)
	{
		for (Renderer::sFrameData* const record : {Renderer::s_frameBeingFilled, Renderer::s_frameBeingDrawn})
		{
			record->itemCount = 2;
		}
		Renderer::Stop();
		EXPECT_EQ(Renderer::s_frameBeingFilled->itemCount, 0);
		EXPECT_EQ(Renderer::s_frameBeingDrawn->itemCount, 0);
		// Stop also lets go of the OpenGL context, so no gl call may follow it until the next
		// start.
		EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
		m_log.Clear();
		Renderer::Stop();
		EXPECT_TRUE(m_log.GetLines().empty());
	}

	TEST_F(RendererTest, ReadingBackGivesTheTopRowFirst)
	{
		constexpr sPixel top{255, 0, 0, 255};
		constexpr sPixel bottom{0, 0, 255, 255};
		Scribble(bottom, 1.0, 0);
		glEnable(GL_SCISSOR_TEST);
		// OpenGL counts rows from the bottom, so Height - 1 is the top one. Clears obey the
		// scissor, so the second Scribble recolours that row alone.
		glScissor(0, Height - 1, Width, 1);
		Scribble(top, 1.0, 0);
		glDisable(GL_SCISSOR_TEST);

		std::vector<sPixel> pixels(static_cast<size_t>(Width) * Height);
		// sPixel is four bytes in the order r, g, b, a, so the vector can be filled as one run of
		// bytes.
		Renderer::Platform::ReadBackFrame(&pixels[0].r, Width, Height);
		EXPECT_EQ(pixels.front(), top);
		EXPECT_EQ(pixels[Width - 1], top);
		// Index 64 is the first pixel of the second row, where the bottom colour must already
		// begin.
		EXPECT_EQ(pixels[Width], bottom);
		EXPECT_EQ(pixels.back(), bottom);
	}

	namespace
	{
		// The path is set before the fixture starts the renderer, as the framework does.
		class ScreenshotTest : public RendererTest
		{
		protected:
			static constexpr const char* FileName = "shot.png";

			ScreenshotTest() { Renderer::SetScreenshotPath(FileName); }

			Testing::cScratchDirectory m_directory;
		};
	}

	TEST_F(ScreenshotTest, StopWritesTheLastDrawnFrameAsAnRgbPngOfTheResolution)
	{
		// A white frame comes first, so a screenshot of any frame but the last would show.
		DrawEmptyFrame(ToColor({255, 255, 255, 255}));
		constexpr sPixel last{32, 64, 96, 255};
		DrawEmptyFrame(ToColor(last));
		m_log.Clear();
		Renderer::Stop();
		EXPECT_EQ(m_log.GetLines(), std::vector<std::string>{"Wrote the screenshot shot.png"});

		png_image image{};
		// libpng refuses to read into an image whose version isn't set.
		image.version = PNG_IMAGE_VERSION;
		ASSERT_NE(png_image_begin_read_from_file(&image, FileName), 0) << image.message;
		EXPECT_EQ(image.width, Width);
		EXPECT_EQ(image.height, Height);
		// Until it is overwritten below, format tells what the file itself holds: colour without
		// alpha.
		EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
		image.format = PNG_FORMAT_RGB;
		std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
		// A row stride of 0 means rows packed without padding, so the loop below can step through
		// the bytes by threes: 64 x 32 x 3 = 6144.
		ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
		size_t differentCount = 0;
		for (size_t i = 0; i < pixels.size(); i += 3)
		{
			differentCount += pixels[i] == last.r && pixels[i + 1] == last.g && pixels[i + 2] == last.b ? 0 : 1;
		}
		EXPECT_EQ(differentCount, 0u);
	}

	TEST_F(ScreenshotTest, AScreenshotWithoutAFrameOrWithoutAWritableFileIsLogged)
	{
		// Nothing was drawn since SetUp, so there is no frame to write.
		Renderer::Stop();
		EXPECT_TRUE(m_log.HasLine("The screenshot shot.png wasn't written because no frame was drawn"));
		EXPECT_FALSE(std::filesystem::exists(FileName));

		// A directory where the file should go: not even root can write there.
		std::filesystem::create_directory(FileName);
		// The path isn't set again: it outlasts a stop, so the second stop tries to write to the
		// same name.
		ASSERT_EQ(Renderer::Start({reinterpret_cast<tWindowHandle>(m_window), Width, Height}), Outcomes::Success);
		DrawEmptyFrame({});
		m_log.Clear();
		Renderer::Stop();
		const std::vector<std::string> lines = m_log.GetLines();
		ASSERT_EQ(lines.size(), 1u);
		// Only the start is compared, since the reason after it comes from outside the test.
		EXPECT_EQ(lines[0].rfind("Failed to write the screenshot shot.png: ", 0), 0u) << lines[0];
	}
}
