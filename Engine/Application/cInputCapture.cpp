/*
 * Waits for a key or pad control to be pressed after Start. Start copies the press counts, and
 * Poll compares the live counts with that copy until one differs, then stops waiting and keeps
 * what it found. Counts, unlike the held state, also show a press that was let go between two
 * polls.
 */
#include "cInputCapture.h"

#include "KeyNames.h"

namespace brenvik::Application
{
	void cInputCapture::Start()
	{
		m_isWaiting = true;
		m_totalKeyPresses = Keyboard::GetTotalPressCount();
		for (size_t key = 0; key < Keyboard::KeyCount; ++key)
		{
			m_keyPresses[key] = Keyboard::GetPressCount(static_cast<Keyboard::eKey>(key));
		}
		for (size_t control = 0; control < ControlCount; ++control)
		{
			m_controlPresses[control] = Gamepad::GetPressCount(static_cast<Gamepad::eControl>(control));
		}
	}

	void cInputCapture::Stop()
	{
		m_isWaiting = false;
	}

	bool cInputCapture::WasKeyPressed(const Keyboard::eKey i_key) const
	{
		return Keyboard::GetPressCount(i_key) != m_keyPresses[static_cast<size_t>(i_key)];
	}

	bool cInputCapture::WasControlPressed(const Gamepad::eControl i_control) const
	{
		return Gamepad::GetPressCount(i_control) != m_controlPresses[static_cast<size_t>(i_control)];
	}

	cInputCapture::eResult cInputCapture::Poll()
	{
		if (!m_isWaiting)
		{
			return eResult::Idle;
		}
		// Spares the scan over all keys on polls where no key was pressed.
		const bool isAnyKeyPressed = Keyboard::GetTotalPressCount() != m_totalKeyPresses;
		// Tested before the scans, so that cancelling wins over another input pressed since Start.
		if ((isAnyKeyPressed && WasKeyPressed(Keyboard::eKey::Escape)) || WasControlPressed(Gamepad::eControl::East))
		{
			m_isWaiting = false;
			return eResult::Cancelled;
		}
		for (size_t key = 0; isAnyKeyPressed && key < Keyboard::KeyCount; ++key)
		{
			const auto asKey = static_cast<Keyboard::eKey>(key);
			// Keys are tried in table order, so of two pressed since Start the lower value wins,
			// not the earlier press. A key without a name is passed over and does not end the
			// wait.
			if (WasKeyPressed(asKey) && Keyboard::GetKeyName(asKey) != nullptr)
			{
				m_isWaiting = false;
				m_key = asKey;
				return eResult::Key;
			}
		}
		for (size_t control = 0; control < ControlCount; ++control)
		{
			const auto asControl = static_cast<Gamepad::eControl>(control);
			if (WasControlPressed(asControl))
			{
				m_isWaiting = false;
				m_control = asControl;
				return eResult::Control;
			}
		}
		return eResult::Waiting;
	}
}
