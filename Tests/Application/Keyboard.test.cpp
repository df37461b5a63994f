#include <Application/Keyboard.h>

#include <gtest/gtest.h>

namespace brenvik
{
	TEST(Keyboard, AKeyStateIsDownWhileHeldAndPressedOncePerPress)
	{
		Application::Keyboard::Reset();
		using Application::Keyboard::eKey;
		EXPECT_EQ(Application::Keyboard::GetKeyState(eKey::Escape), 0);
		Application::Keyboard::SetKeyDown(eKey::Escape, true);
		Application::Keyboard::SetKeyDown(eKey::Escape, true);
		EXPECT_EQ(Application::Keyboard::GetKeyState(eKey::Escape), 0x8001);
		EXPECT_EQ(Application::Keyboard::GetKeyState(eKey::Escape), 0x8000) << "a held key is not pressed again";
		Application::Keyboard::SetKeyDown(eKey::Escape, false);
		EXPECT_EQ(Application::Keyboard::GetKeyState(eKey::Escape), 0);
	}
}
