// KeyNames: the names of the keys, SDL's names of its scancodes ("Left", "Space", "Keypad 4",
// "Left Shift"), kept here so that every platform names a key by the same physical place. It
// knows nothing of bindings or of what a platform reports. Constant tables: any thread.
#pragma once

#include "Keyboard.h"

#include <string_view>

namespace brenvik::Application::Keyboard
{
	// The key's name, or nullptr for a key that has none.
	const char* GetKeyName(eKey i_key);
	// The key named i_name, in any mix of upper and lower case; false when no key has that name.
	bool FindKey(std::string_view i_name, eKey& o_key);
}
