// cInputCapture: the next key or pad button pressed, for an options screen's "press the new key". Escape and the
// pad's East cancel it, as a menu's "back" does. Only a press after Start counts (not the press that chose to
// rebind, nor a key held since), and only a key with a name, since only those can be bound and written.
//
// It reads Keyboard's and Gamepad's press counts and nothing else, so a replay that presses the same keys captures
// the same one at the same step. It rebinds nothing itself: cActionMap does. Application-loop thread only.
#pragma once

#include "Gamepad.h"
#include "Keyboard.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace brenvik::Application
{
	class cInputCapture
	{
	public:
		enum class eResult
		{
			// Not started, or done.
			Idle,
			Waiting,
			Cancelled,
			Key,
			Control
		};

		// Waits for a press from now on.
		void Start();
		// Stops waiting; Poll gives Idle.
		void Stop();
		bool IsWaiting() const { return m_isWaiting; }
		// Waiting until something is pressed after Start; then, once, Cancelled (Escape or East, which win over any
		// other press of the same step), Key (GetKey; of several, the lowest usage) or Control (GetControl), and
		// Idle afterwards.
		eResult Poll();
		Keyboard::eKey GetKey() const { return m_key; }
		Gamepad::eControl GetControl() const { return m_control; }

	private:
		static constexpr size_t ControlCount = static_cast<size_t>(Gamepad::eControl::Count);

		bool WasKeyPressed(Keyboard::eKey i_key) const;
		bool WasControlPressed(Gamepad::eControl i_control) const;

		bool m_isWaiting = false;
		uint32_t m_totalKeyPresses = 0;
		std::array<uint32_t, Keyboard::KeyCount> m_keyPresses{};
		std::array<uint32_t, ControlCount> m_controlPresses{};
		Keyboard::eKey m_key = Keyboard::eKey::Escape;
		Gamepad::eControl m_control = Gamepad::eControl::East;
	};
}
