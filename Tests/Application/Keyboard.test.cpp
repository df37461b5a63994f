/*
 * Drives the key table as an event source and a polling game would: keys are set down or up, then
 * read back as a held bit and a pressed bit. The table is shared by the whole process, so the
 * fixture resets it before and after each of its tests. The name lookups don't touch it and need
 * no fixture.
 */
#include <Application/Keyboard.h>
#include <Application/KeyNames.h>

#include <gtest/gtest.h>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;
		namespace Keyboard = Application::Keyboard;

		class KeyboardTest : public testing::Test
		{
		protected:
			KeyboardTest() { Keyboard::Reset(); }
			~KeyboardTest() override { Keyboard::Reset(); }
		};
	}

	TEST_F(KeyboardTest, AKeyStateIsDownWhileHeldAndPressedOncePerPress)
	{
		// The first key of the table, one of the game's defaults and the last usage.
		for (const eKey key : {static_cast<eKey>(0), eKey::Escape, eKey::F5, static_cast<eKey>(Keyboard::KeyCount - 1)})
		{
			SCOPED_TRACE(static_cast<int>(key));
			EXPECT_EQ(Keyboard::GetKeyState(key), 0);
			Keyboard::SetKeyDown(key, true);
			// A second down without a release between, as key repeat sends, still makes one press.
			Keyboard::SetKeyDown(key, true);
			// 0x8000 is set while the key is held, 0x0001 if it went down since the last read.
			// Reading uses up the low bit, so these two reads can't change places.
			EXPECT_EQ(Keyboard::GetKeyState(key), 0x8001);
			EXPECT_EQ(Keyboard::GetKeyState(key), 0x8000) << "a held key is not pressed again";
			Keyboard::SetKeyDown(key, false);
			EXPECT_EQ(Keyboard::GetKeyState(key), 0);
			Keyboard::SetKeyDown(key, true);
			Keyboard::SetKeyDown(key, false);
			EXPECT_EQ(Keyboard::GetKeyState(key), 0x0001) << "a press between two reads is still seen";
		}
	}

	TEST_F(KeyboardTest, AKeyPastTheTableIsIgnored)
	{
		// KeyCount is one past the last index, the first value that the table has no place for.
		const auto past = static_cast<eKey>(Keyboard::KeyCount);
		Keyboard::SetKeyDown(past, true);
		EXPECT_FALSE(Keyboard::IsDown(past));
		EXPECT_EQ(Keyboard::GetKeyState(past), 0);
	}

	TEST_F(KeyboardTest, LosingTheFocusReleasesEveryKeyOfTheTable)
	{
		for (size_t key = 0; key < Keyboard::KeyCount; ++key)
		{
			Keyboard::SetKeyDown(static_cast<eKey>(key), true);
		}
		Keyboard::LoseFocus();
		for (size_t key = 0; key < Keyboard::KeyCount; ++key)
		{
			ASSERT_FALSE(Keyboard::IsDown(static_cast<eKey>(key))) << key;
		}
		// Taking the loss clears it, so one loss is reported to one caller.
		EXPECT_TRUE(Keyboard::TakeFocusLoss());
		EXPECT_FALSE(Keyboard::TakeFocusLoss());
	}

	TEST(KeyNames, EveryNameLeadsBackToItsKeyInAnyCase)
	{
		size_t named = 0;
		for (size_t usage = 0; usage < Application::Keyboard::KeyCount; ++usage)
		{
			const auto key = static_cast<eKey>(usage);
			const char* const name = Application::Keyboard::GetKeyName(key);
			if (!name)
			{
				continue;
			}
			++named;
			std::string upper = name;
			for (char& character : upper)
			{
				// The inner cast matters because toupper isn't defined for a negative char.
				character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
			}
			eKey found{};
			EXPECT_TRUE(Application::Keyboard::FindKey(upper, found)) << name;
			EXPECT_EQ(found, key) << name;
		}
		// Keys without a name are skipped above, so without this count a lookup that named none
		// would pass.
		EXPECT_GT(named, 200u);
		eKey found{};
		// A name has to match whole: a part of one, an extra letter or a trailing space finds
		// nothing.
		for (const char* const notAName : {"", "Lef", "Lefts", "Left ", "GamepadSouth"})
		{
			EXPECT_FALSE(Application::Keyboard::FindKey(notAName, found)) << notAName;
		}
	}
}
