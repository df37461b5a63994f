/*
 * Follows a pad's input from raw axis units to controls a game can ask about: an axis is
 * normalized, a reading becomes a set of control bits, and a published set is what IsDown answers
 * from. Which of several connected pads is the playing one is tested separately, with plain ids in
 * place of devices. The published controls outlive a test, so the one that publishes them ends
 * with Reset.
 */
#include <Application/cGamepadOrder.h>
#include <Application/GamepadReading.h>

#include <gtest/gtest.h>

#include <string>

namespace brenvik
{
	namespace
	{
		using Application::Gamepad::eControl;
		using Application::GamepadReading::BitOf;
		using Application::GamepadReading::ControlsOf;
		using Application::GamepadReading::NormalizeAxis;
		using Application::GamepadReading::sReading;
		using Application::GamepadReading::tControls;

		// Leaves everything but the stick at its default, so a case that also needs the d-pad sets
		// it on the returned copy.
		sReading Stick(const float i_x, const float i_y)
		{
			sReading reading;
			reading.stickX = i_x;
			reading.stickY = i_y;
			return reading;
		}
	}

	TEST(GamepadReading, TheStickSteersOnlyBeyondItsDeadZoneAndTheDpadAlongsideIt)
	{
		const tControls left = BitOf(eControl::Left);
		const tControls right = BitOf(eControl::Right);
		const tControls up = BitOf(eControl::Up);
		const tControls down = BitOf(eControl::Down);
		sReading dpadLeftStickRight = Stick(0.9f, 0.0f);
		dpadLeftStickRight.isDpadLeft = true;
		sReading dpadUpStickUp = Stick(0.0f, 1.0f);
		dpadUpStickUp.isDpadUp = true;
		// Positive y is up. Each axis is held against the dead zone by itself: (0.2, -0.2) lies
		// about 0.28 from the centre, yet sets nothing, since neither axis passes 0.25. The edge
		// itself still counts as rest.
		const struct
		{
			std::string name;
			sReading reading;
			tControls controls;
		} cases[] = {
			{"at rest", Stick(0.0f, 0.0f), 0},
			{"inside the dead zone", Stick(0.2f, -0.2f), 0},
			{"on its edge", Stick(-0.25f, 0.25f), 0},
			{"just beyond it, right", Stick(0.26f, 0.0f), right},
			{"just beyond it, left", Stick(-0.26f, 0.0f), left},
			{"up", Stick(0.0f, 0.5f), up},
			{"down", Stick(0.0f, -1.0f), down},
			{"a diagonal", Stick(0.7f, -0.7f), static_cast<tControls>(right | down)},
			// Each direction is its own: the game, not the pad, decides what both at once mean.
			{"d-pad one way, stick the other", dpadLeftStickRight, static_cast<tControls>(left | right)},
			{"d-pad and stick the same way", dpadUpStickUp, up},
		};
		for (const auto& testCase : cases)
		{
			EXPECT_EQ(ControlsOf(testCase.reading), testCase.controls) << testCase.name;
		}
	}

	TEST(GamepadReading, EachButtonHoldsItsOwnControl)
	{
		sReading reading;
		reading.isSouth = true;
		EXPECT_EQ(ControlsOf(reading), BitOf(eControl::South));
		// Clears the button before, since the comparison is with the whole set and a bit left over
		// would fail it.
		reading = {};
		reading.isStart = true;
		EXPECT_EQ(ControlsOf(reading), BitOf(eControl::Start));
		reading = {};
		reading.isBack = true;
		reading.isDpadDown = true;
		EXPECT_EQ(ControlsOf(reading), BitOf(eControl::Back) | BitOf(eControl::Down));
		reading = {};
		reading.isEast = true;
		EXPECT_EQ(ControlsOf(reading), BitOf(eControl::East));
	}

	TEST(GamepadReading, FullPushesBothWaysAreFullAndTheAxisCentreIsZero)
	{
		EXPECT_EQ(NormalizeAxis(32767), 1.0f);
		// The negative side has one step more than the positive. Divided by 32767 alone, -32768
		// would give about -1.00003, so the exact comparison holds the result to the range.
		EXPECT_EQ(NormalizeAxis(-32768), -1.0f);
		EXPECT_EQ(NormalizeAxis(0), 0.0f);
		// The dead zone's edge in axis units: 0.25 of 32767 is 8191.75.
		EXPECT_EQ(ControlsOf(Stick(NormalizeAxis(8191), 0.0f)), 0);
		// One step further is 8192 / 32767, about 0.250008, which is just past the edge.
		EXPECT_EQ(ControlsOf(Stick(NormalizeAxis(8192), 0.0f)), BitOf(eControl::Right));
	}

	TEST(GamepadReading, PublishingSetsExactlyTheGivenControls)
	{
		Application::GamepadReading::PublishControls(BitOf(eControl::South) | BitOf(eControl::Left));
		EXPECT_TRUE(Application::Gamepad::IsDown(eControl::South));
		EXPECT_TRUE(Application::Gamepad::IsDown(eControl::Left));
		// A publish replaces the set before it and doesn't add to it: South was in the first set
		// and is missing from this one.
		Application::GamepadReading::PublishControls(BitOf(eControl::Left));
		EXPECT_FALSE(Application::Gamepad::IsDown(eControl::South)) << "a control not given is released";
		EXPECT_TRUE(Application::Gamepad::IsDown(eControl::Left));
		Application::Gamepad::Reset();
	}

	// The first pad connected plays; when it goes, the one connected next takes over.
	TEST(GamepadOrder, ThePadConnectedFirstPlaysAndTheNextTakesOverWhenItGoes)
	{
		Application::cGamepadOrder order;
		EXPECT_EQ(order.GetPlaying(), Application::cGamepadOrder::NoPad);
		// The ids arrive unsorted, so that 7 playing shows that the order of connection counts and
		// not the lowest id.
		EXPECT_TRUE(order.Add(7));
		EXPECT_TRUE(order.Add(3));
		EXPECT_TRUE(order.Add(5));
		EXPECT_FALSE(order.Add(3)) << "a pad counts once";
		EXPECT_EQ(order.GetPlaying(), 7);
		// Taking 3 out of the middle has to keep the rest in order, so that 5 is next when 7 goes.
		EXPECT_TRUE(order.Remove(3));
		EXPECT_EQ(order.GetPlaying(), 7) << "a pad that does not play goes without a change";
		EXPECT_TRUE(order.Remove(7));
		EXPECT_EQ(order.GetPlaying(), 5);
		EXPECT_FALSE(order.Remove(7));
		EXPECT_TRUE(order.Add(7));
		EXPECT_EQ(order.GetPlaying(), 5) << "a pad plugged in again joins at the end";
		EXPECT_TRUE(order.Remove(5));
		EXPECT_TRUE(order.Remove(7));
		EXPECT_EQ(order.GetPlaying(), Application::cGamepadOrder::NoPad);
	}

	TEST(GamepadOrder, APadBeyondTheRoomIsRefused)
	{
		Application::cGamepadOrder order;
		for (int32_t id = 0; id < static_cast<int32_t>(Application::cGamepadOrder::Capacity); ++id)
		{
			ASSERT_TRUE(order.Add(id));
		}
		EXPECT_FALSE(order.Add(100));
		EXPECT_FALSE(order.Contains(100));
		EXPECT_FALSE(order.Add(Application::cGamepadOrder::NoPad));
		// Pad 0 was playing, so its removal both frees a place and hands play to pad 1; pad 100
		// joins behind the others.
		EXPECT_TRUE(order.Remove(0));
		EXPECT_TRUE(order.Add(100)) << "room freed is room again";
		EXPECT_EQ(order.GetPlaying(), 1);
	}
}
