// Keyboard: the state of every key, by physical position (a French keyboard's Q is where A is
// on a US one). A key is its USB HID usage, which is also SDL's scancode; KeyNames names them.
//
// The main thread's event pump writes it; the application-loop thread reads it; a replay may
// write it instead of the pump. Reads and writes are atomic and allocate nothing, so any thread
// may call any function.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace brenvik::Application::Keyboard
{
	// Any usage below KeyCount is a key; the named ones are those the engine and its tests use.
	enum class eKey : uint16_t
	{
		A = 4,
		D = 7,
		G = 10,
		M = 16,
		P = 19,
		R = 21,
		S = 22,
		W = 26,
		Return = 40,
		Escape = 41,
		Space = 44,
		F5 = 62,
		Right = 79,
		Left = 80,
		Down = 81,
		Up = 82,
		LeftShift = 225,
	};
	inline constexpr size_t KeyCount = 512;
	// The keys as bits, 64 to a word, key 0 in bit 0 of word 0.
	inline constexpr size_t KeyWordCount = KeyCount / 64;
	using tKeyWords = std::array<uint64_t, KeyWordCount>;

	inline constexpr uint16_t DownBit = 0x8000;
	inline constexpr uint16_t PressedSinceLastQueryBit = 0x0001;

	// Like an asynchronous key state: DownBit while the key is down, and
	// PressedSinceLastQueryBit when it went down since the previous call for that key.
	uint16_t GetKeyState(eKey i_key);
	// True while the key is down.
	bool IsDown(eKey i_key);
	// Whether each key is down, all in one call, for a pass that looks at every key.
	void ReadDownKeys(tKeyWords& o_isDown);
	// How many times the key has gone down since the program started: it only rises (wrapping),
	// so a reader that kept an earlier count sees a press even when the key is up again.
	uint32_t GetPressCount(eKey i_key);
	// The sum of every key's press count, which changes with any press.
	uint32_t GetTotalPressCount();

	// A key at or past KeyCount is ignored.
	void SetKeyDown(eKey i_key, bool i_isDown);
	// Every key up, nothing pressed; the press counts stay.
	void Reset();
	// The window lost the keyboard, so no key-up will come for a held key: every key up, and the loss noted.
	void LoseFocus();
	// True once for each LoseFocus since the last call.
	bool TakeFocusLoss();
}
