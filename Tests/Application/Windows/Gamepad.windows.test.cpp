// XInput's pads: the mapping of a state to controls, the hot-plug rules over scripted slots, and
// the real XInputGetState as far as Wine drives it (it shows no pad without a device).
#include <Application/Gamepad.h>
#include <Application/Windows/Gamepad.windows.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace brenvik
{
	namespace
	{
		using Application::Gamepad::eControl;
		using Application::GamepadReading::BitOf;
		using Application::GamepadReading::tControls;

		XINPUT_STATE MakeState(const WORD i_buttons, const SHORT i_thumbX = 0, const SHORT i_thumbY = 0)
		{
			XINPUT_STATE state{};
			state.Gamepad.wButtons = i_buttons;
			state.Gamepad.sThumbLX = i_thumbX;
			state.Gamepad.sThumbLY = i_thumbY;
			return state;
		}

		// The slots the scripted XInputGetState reports.
		struct sSlot
		{
			bool isConnected = false;
			XINPUT_STATE state{};
		};
		std::array<sSlot, XUSER_MAX_COUNT> s_slots;

		DWORD WINAPI GetScriptedState(const DWORD i_slot, XINPUT_STATE* const o_state)
		{
			if (i_slot >= XUSER_MAX_COUNT || !s_slots[i_slot].isConnected)
			{
				return ERROR_DEVICE_NOT_CONNECTED;
			}
			*o_state = s_slots[i_slot].state;
			return ERROR_SUCCESS;
		}

		tControls TableControls()
		{
			tControls controls = 0;
			for (unsigned control = 0; control < static_cast<unsigned>(eControl::Count); ++control)
			{
				if (Application::Gamepad::IsDown(static_cast<eControl>(control)))
				{
					controls |= BitOf(static_cast<eControl>(control));
				}
			}
			return controls;
		}

		class XInputPadTest : public testing::Test
		{
		protected:
			void SetUp() override
			{
				s_slots = {};
				Application::GamepadReader::Stop();
				// The log's own first line comes with its opening, not from a pad.
				ASSERT_TRUE(Log::EnsureOpen());
				m_log.Clear();
			}
			void TearDown() override { Application::GamepadReader::Stop(); }

			static void Poll() { Application::GamepadReader::Poll(&GetScriptedState); }

			Testing::cLogCapture m_log;
		};
	}

	TEST(XInputPad, AStateMapsToTheControlsOfItsButtonsAndStick)
	{
		const struct
		{
			const char* name;
			XINPUT_STATE state;
			tControls controls;
		} cases[] = {
			{"nothing held", MakeState(0), 0},
			{"A is south", MakeState(XINPUT_GAMEPAD_A), BitOf(eControl::South)},
			{"B is east", MakeState(XINPUT_GAMEPAD_B), BitOf(eControl::East)},
			{"X and Y are nothing", MakeState(XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y), 0},
			{"Start", MakeState(XINPUT_GAMEPAD_START), BitOf(eControl::Start)},
			{"Back", MakeState(XINPUT_GAMEPAD_BACK), BitOf(eControl::Back)},
			{"the d-pad", MakeState(XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_DPAD_UP),
				static_cast<tControls>(BitOf(eControl::Left) | BitOf(eControl::Up))},
			{"d-pad down and right", MakeState(XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_RIGHT),
				static_cast<tControls>(BitOf(eControl::Down) | BitOf(eControl::Right))},
			{"the stick inside its dead zone", MakeState(0, 8191, -8191), 0},
			{"the stick just beyond it", MakeState(0, 8192, 0), BitOf(eControl::Right)},
			{"the stick full left", MakeState(0, -32768, 0), BitOf(eControl::Left)},
			// XInput's y is up, unlike SDL's.
			{"the stick up", MakeState(0, 0, 20000), BitOf(eControl::Up)},
			{"the stick down", MakeState(0, 0, -20000), BitOf(eControl::Down)},
			{"the right stick and triggers are nothing",
				[]
				{
					XINPUT_STATE state = MakeState(0);
					state.Gamepad.sThumbRX = 32767;
					state.Gamepad.bLeftTrigger = 255;
					return state;
				}(),
				0},
			{"a jump while running right", MakeState(XINPUT_GAMEPAD_A, 30000, 0),
				static_cast<tControls>(BitOf(eControl::South) | BitOf(eControl::Right))},
		};
		for (const auto& testCase : cases)
		{
			EXPECT_EQ(Application::GamepadReader::ControlsOf(testCase.state), testCase.controls) << testCase.name;
		}
	}

	// The first pad connected plays, whatever its slot; unplugged, its controls go up before its
	// line, and the next connected pad takes over; plugged in again, it waits its turn.
	TEST_F(XInputPadTest, TheFirstConnectedPadPlaysAndTheNextTakesOverWhenItIsUnplugged)
	{
		Poll();
		EXPECT_TRUE(m_log.GetLines().empty()) << "no pad, no line";
		s_slots[2] = {true, MakeState(XINPUT_GAMEPAD_DPAD_RIGHT)};
		Poll();
		EXPECT_EQ(TableControls(), BitOf(eControl::Right));
		s_slots[0] = {true, MakeState(XINPUT_GAMEPAD_A)};
		Poll();
		EXPECT_EQ(TableControls(), BitOf(eControl::Right)) << "the pad plugged in later does not play";
		EXPECT_EQ(m_log.GetLines(),
			(std::vector<std::string>{
				"Parvelle: gamepad connected: XInput pad 3", "Parvelle: gamepad connected: XInput pad 1"}));

		m_log.Clear();
		s_slots[2].isConnected = false;
		Poll();
		EXPECT_EQ(TableControls(), BitOf(eControl::South)) << "the next pad took over";
		EXPECT_EQ(m_log.GetLines(), (std::vector<std::string>{"Parvelle: gamepad disconnected: XInput pad 3"}));

		s_slots[2].isConnected = true;
		Poll();
		EXPECT_EQ(TableControls(), BitOf(eControl::South));
		s_slots[0].isConnected = false;
		s_slots[2].state = MakeState(0);
		Poll();
		EXPECT_EQ(TableControls(), 0);
		s_slots[2].isConnected = false;
		Poll();
		EXPECT_EQ(m_log.GetLines().size(), 4u);
	}

	TEST_F(XInputPadTest, ThePlayingPadUnpluggedWithControlsHeldLeavesEveryControlUp)
	{
		s_slots[1] = {true, MakeState(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START, -32768, 32767)};
		Poll();
		EXPECT_NE(TableControls(), 0);
		s_slots[1].isConnected = false;
		Poll();
		EXPECT_EQ(TableControls(), 0);
		EXPECT_TRUE(m_log.HasLine("Parvelle: gamepad disconnected: XInput pad 2"));
	}

	// Wine's XInput has no device to show here, but the library loads and answers: each slot is
	// either a pad or not connected, and the poll logs exactly the connected ones.
	TEST_F(XInputPadTest, TheRealXInputAnswersForEverySlotAndItsPadsAreLogged)
	{
		size_t connectedCount = 0;
		for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot)
		{
			XINPUT_STATE state{};
			const DWORD result = XInputGetState(slot, &state);
			EXPECT_TRUE(result == ERROR_SUCCESS || result == ERROR_DEVICE_NOT_CONNECTED)
				<< "slot " << slot << ": " << result;
			connectedCount += result == ERROR_SUCCESS ? 1 : 0;
		}
		Application::GamepadReader::Poll();
		EXPECT_EQ(m_log.GetLines().size(), connectedCount);
		if (connectedCount == 0)
		{
			EXPECT_EQ(TableControls(), 0);
		}
	}
}
