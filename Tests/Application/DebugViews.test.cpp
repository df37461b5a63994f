// The colliders view's colours: each layer the collision world can have is told apart from every
// other, and the first layers keep the colours the game's are known by.
#include <Application/DebugViews.h>
#include <Collision/Collision.h>
#include <Graphics/sOverlay.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace brenvik
{
	namespace
	{
		using tBytes = std::array<int, 3>;

		tBytes ToBytes(const Renderer::sColor& i_color)
		{
			return {Renderer::ToChannelByte(i_color.r), Renderer::ToChannelByte(i_color.g),
				Renderer::ToChannelByte(i_color.b)};
		}

		double Distance(const tBytes& i_a, const tBytes& i_b)
		{
			const auto difference = [&](const size_t i_channel)
			{
				return static_cast<double>(i_a[i_channel] - i_b[i_channel]);
			};
			return std::hypot(difference(0), difference(1), difference(2));
		}
	}

	TEST(DebugViewsColors, EveryLayerTheCollisionWorldCanHaveHasAColourOfItsOwn)
	{
		// Well apart on a screen: about a sixth of the way from black to any primary.
		constexpr double SmallestDistance = 40.0;
		for (uint32_t a = 0; a < Collision::MaximumLayerCount; ++a)
		{
			const tBytes colorA = ToBytes(Application::DebugViews::GetLayerColor(a));
			for (uint32_t b = a + 1; b < Collision::MaximumLayerCount; ++b)
			{
				EXPECT_GE(Distance(colorA, ToBytes(Application::DebugViews::GetLayerColor(b))), SmallestDistance)
					<< "layers " << a << " and " << b;
			}
		}
	}

	TEST(DebugViewsColors, TheFirstLayersKeepTheirKnownColours)
	{
		const tBytes known[] = {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
		for (uint32_t i = 0; i < std::size(known); ++i)
		{
			EXPECT_EQ(ToBytes(Application::DebugViews::GetLayerColor(i)), known[i]) << "layer " << i;
		}
	}
}
