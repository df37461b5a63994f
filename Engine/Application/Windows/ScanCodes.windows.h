// ScanCodes: the key a Windows key message names, by the scan code in its lParam (bits 16 to
// 23, and bit 24 for the keys of the E0 prefix), as the key table's usage. Pure; any thread.
#pragma once

#include "../Keyboard.h"

#include <cstdint>

namespace brenvik::Application::ScanCodes
{
	// The key of a WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP with these parameters;
	// false for a scan code that names no key. The virtual key tells Pause from Num Lock, which
	// share a scan code.
	bool TranslateKeyMessage(uint64_t i_lParam, uint64_t i_wParam, Keyboard::eKey& o_key);
}
