// The game's actions: their names in settings.ini's "keys" table, their default keys (the
// game's keys before any setting) and the pad controls that also play them. The menus' share
// keys with the run's (Space jumps and chooses): a pass goes to one or the other, never both.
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
		m_actions.Add("menuUp", {eKey::Up, eKey::W}, {eControl::Up});
		m_actions.Add("menuDown", {eKey::Down, eKey::S}, {eControl::Down});
		m_actions.Add("menuLeft", {eKey::Left, eKey::A}, {eControl::Left});
		m_actions.Add("menuRight", {eKey::Right, eKey::D}, {eControl::Right});
		m_actions.Add("menuChoose", {eKey::Return, eKey::Space}, {eControl::South});
		m_actions.Add("menuBack", {eKey::Escape}, {eControl::East});
		m_actions.Add("menu", {eKey::Escape}, {eControl::Start});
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
