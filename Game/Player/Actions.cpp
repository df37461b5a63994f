// The game's actions: their names in settings.ini's "keys" table, their default keys (the
// game's keys before any setting) and the pad controls that also play them.
#include "cParvelle.h"

namespace brenvik
{
	void cParvelle::BindActions()
	{
		using Application::Gamepad::eControl;
		using Application::Keyboard::eKey;
		m_actions = {};
		m_actions.Add("left", {eKey::Left, eKey::A}, {eControl::Left});
		m_actions.Add("right", {eKey::Right, eKey::D}, {eControl::Right});
		m_actions.Add("jump", {eKey::Space}, {eControl::South});
		m_actions.Add("restart", {eKey::R}, {eControl::Back});
		m_actions.Add("pause", {eKey::P}, {eControl::Start});
		m_actions.Add("quit", {eKey::Escape}, {});
		m_actions.Add("mute", {eKey::M}, {});
		m_actions.Add("ghost", {eKey::G}, {});
		m_actions.ApplyKeySettings();
	}

	bool cParvelle::IsActionDown(const eAction i_action) const
	{
		return m_actions.IsDown(static_cast<size_t>(i_action));
	}

	bool cParvelle::WasActionPressed(const eAction i_action)
	{
		return m_actions.WasPressed(static_cast<size_t>(i_action));
	}

	void cParvelle::ForgetActionPresses(const eAction i_action)
	{
		m_actions.ForgetPresses(static_cast<size_t>(i_action));
	}
}
