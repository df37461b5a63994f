// The key of a Windows key message, by its scan code: the same physical key as SDL's scancode.
#include <Application/KeyNames.h>
#include <Application/Windows/ScanCodes.windows.h>
#include <Platform/Windows/WindowsApi.h>

#include <gtest/gtest.h>

#include <string>

namespace brenvik
{
	namespace
	{
		// A key-down's lParam: repeat count 1, the scan code, the extended bit.
		uint64_t KeyDownParameter(const uint32_t i_scanCode, const bool i_isExtended)
		{
			return 1u | (i_scanCode << 16) | (i_isExtended ? 1u << 24 : 0u);
		}
	}

	TEST(ScanCodes, EachKeyMessageNamesTheKeyAtItsPlaceAndTheExtendedBitTellsTheDoubles)
	{
		const struct
		{
			uint32_t scanCode;
			bool isExtended;
			WPARAM virtualKey;
			const char* name;
		} cases[] = {
			{0x01, false, VK_ESCAPE, "Escape"},
			{0x39, false, VK_SPACE, "Space"},
			{0x1E, false, 'A', "A"},
			// A French keyboard's A key is where a US one's Q is: the place counts, not the letter.
			{0x10, false, 'A', "Q"},
			{0x11, false, 'W', "W"},
			{0x13, false, 'R', "R"},
			{0x4B, true, VK_LEFT, "Left"},
			{0x4B, false, VK_NUMPAD4, "Keypad 4"},
			{0x4D, true, VK_RIGHT, "Right"},
			{0x48, true, VK_UP, "Up"},
			{0x1C, false, VK_RETURN, "Return"},
			{0x1C, true, VK_RETURN, "Keypad Enter"},
			{0x1D, false, VK_CONTROL, "Left Ctrl"},
			{0x1D, true, VK_CONTROL, "Right Ctrl"},
			{0x2A, false, VK_SHIFT, "Left Shift"},
			{0x36, false, VK_SHIFT, "Right Shift"},
			{0x35, true, VK_DIVIDE, "Keypad /"},
			{0x3F, false, VK_F5, "F5"},
			{0x57, false, VK_F11, "F11"},
			{0x45, false, VK_PAUSE, "Pause"},
			{0x45, true, VK_NUMLOCK, "Numlock"},
			{0x5B, true, VK_LWIN, "Left GUI"},
		};
		for (const auto& c : cases)
		{
			Application::Keyboard::eKey key{};
			ASSERT_TRUE(Application::ScanCodes::TranslateKeyMessage(
				KeyDownParameter(c.scanCode, c.isExtended), c.virtualKey, key))
				<< c.name;
			const char* const name = Application::Keyboard::GetKeyName(key);
			EXPECT_EQ(name ? std::string(name) : std::string(), c.name);
		}
	}

	TEST(ScanCodes, AScanCodeOfNoKeyNamesNone)
	{
		Application::Keyboard::eKey key{};
		EXPECT_FALSE(Application::ScanCodes::TranslateKeyMessage(KeyDownParameter(0x00, false), 0, key));
		EXPECT_FALSE(Application::ScanCodes::TranslateKeyMessage(KeyDownParameter(0x7F, false), 0, key));
		EXPECT_FALSE(Application::ScanCodes::TranslateKeyMessage(KeyDownParameter(0x81, false), 0, key));
	}
}
