// Each course's still picture as the build made it from the game's own screenshot, and the one
// call that draws it in the overlay: fitted to its box with its shape, centred.
#include "CoursePicture.h"

#include <GraphicsFixture.h>

#include <Graphics/ImageFile.h>
#include <Graphics/Overlay.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::sPixel;

		constexpr sPixel Background{0, 0, 0, 255};

		// The courses as the build's data holds them.
		std::vector<std::string> GetCourseNames()
		{
			std::vector<std::string> names;
			for (const auto& entry : std::filesystem::directory_iterator(BRENVIK_DATA_PARENT "/data/courses"))
			{
				if (entry.path().extension() == ".coursebin")
				{
					names.push_back(entry.path().stem().string());
				}
			}
			return names;
		}

		sPixel GetPixel(const ImageFile::sImage& i_image, const uint32_t i_x, const uint32_t i_y)
		{
			const uint8_t* const p = &i_image.pixels[(size_t{i_y} * i_image.width + i_x) * 4];
			return {p[0], p[1], p[2], p[3]};
		}

		// 480 x 270, the game's 16:9 picture halved; a picture of one colour would be a frame that drew no course.
		TEST(CoursePicture, EveryCourseHasAPictureOfTheGamesShapeThatShowsMoreThanTheSky)
		{
			const std::vector<std::string> names = GetCourseNames();
			ASSERT_FALSE(names.empty());
			for (const std::string& name : names)
			{
				ImageFile::sImage image;
				const std::string path = BRENVIK_DATA_PARENT "/" + CoursePicture::GetPath(name.c_str());
				ASSERT_EQ(ImageFile::Load(path.c_str(), image), Outcomes::Success) << name;
				EXPECT_EQ(image.width, 480u) << name;
				EXPECT_EQ(image.height, 270u) << name;
				const sPixel sky = GetPixel(image, 0, 0);
				size_t otherCount = 0;
				for (uint32_t y = 0; y < image.height; ++y)
				{
					for (uint32_t x = 0; x < image.width; ++x)
					{
						otherCount += GetPixel(image, x, y) == sky ? 0 : 1;
					}
				}
				EXPECT_GT(otherCount, size_t{image.width} * image.height / 10) << name;
			}
		}

		class CoursePictureDrawing : public Testing::GraphicsFixture
		{
		protected:
			void TearDown() override
			{
				Renderer::StopOverlay();
				GraphicsFixture::TearDown();
			}
		};

		TEST_F(CoursePictureDrawing, OneCallDrawsTheCoursesPictureAsLargeAsFitsInItsBoxCentred)
		{
			ASSERT_EQ(Renderer::StartStandardOverlay(), Outcomes::Success);
			const std::string name = GetCourseNames().front();
			cOverlayImage picture;
			ASSERT_EQ(CoursePicture::Load(name.c_str(), picture), Outcomes::Success);
			ImageFile::sImage image;
			ASSERT_EQ(ImageFile::Load(picture.GetPath().c_str(), image), Outcomes::Success);

			Renderer::sFrameData& frame = TakeRecordToFill();
			frame.clearColor = Testing::ToColor(Background);
			// 64 x 32 holds a 16:9 picture 56 wide: bars of 4 at each side.
			CoursePicture::Submit(picture, 0.0f, 0.0f, Width, Height);
			ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
			Renderer::DrawFrame();

			const auto fromTop = [this](const int i_x, const int i_y)
			{
				return ReadPixel(i_x, Height - 1 - i_y);
			};
			EXPECT_EQ(fromTop(1, Height / 2), Background);
			EXPECT_EQ(fromTop(Width - 2, Height / 2), Background);
			EXPECT_TRUE(Testing::IsNear(fromTop(5, 0), GetPixel(image, 0, 0), 4)) << "the sky at its top left";
			EXPECT_TRUE(Testing::IsNear(fromTop(Width - 5, 0), GetPixel(image, image.width - 1, 0), 4));

			CoursePicture::Load("no-such-course", picture);
			EXPECT_FALSE(picture.IsLoaded());
		}
	}
}
