/*
 * Builds one sentence from the keys in the action map: the run keys open it, and each further
 * action adds a clause that brings its own leading comma. The hint and the log line share these
 * pieces and differ in the restart's wording and the last clause. Nothing is cached, so each call
 * names the keys the map holds then.
 */
#include "ControlsText.h"

#include "eAction.h"

#include <Application/KeyNames.h>

#include <vector>

namespace brenvik::ControlsText
{
	namespace
	{
		using Application::Keyboard::eKey;

		const std::vector<eKey>& KeysOf(const Application::cActionMap& i_actions, const eAction i_action)
		{
			// The map knows an action only by number, so eAction's values must be the indices its
			// keys were bound under.
			return i_actions.GetKeys(static_cast<size_t>(i_action));
		}

		std::string NameKey(const eKey i_key)
		{
			// The start line has always said Esc.
			if (i_key == eKey::Escape)
			{
				return "Esc";
			}
			const char* const name = Application::Keyboard::GetKeyName(i_key);
			// A key without a name gives null, from which no string may be built.
			return name ? name : "?";
		}

		// "A", "A or B", "A, B or C".
		std::string JoinAlternatives(const std::vector<std::string>& i_names)
		{
			std::string text;
			for (size_t i = 0; i < i_names.size(); ++i)
			{
				if (i > 0)
				{
					// Only the last name gets "or": of three, the second follows a comma and the
					// third " or ".
					text += i + 1 == i_names.size() ? " or " : ", ";
				}
				text += i_names[i];
			}
			return text;
		}

		std::string NameKeys(const std::vector<eKey>& i_keys)
		{
			std::vector<std::string> names;
			for (const eKey key : i_keys)
			{
				names.push_back(NameKey(key));
			}
			return JoinAlternatives(names);
		}

		// Left and right keys in pairs ("A/D", the arrows as "arrows") when they pair up, else each side alone.
		std::string DescribeRun(const Application::cActionMap& i_actions)
		{
			const std::vector<eKey>& left = KeysOf(i_actions, eAction::Left);
			const std::vector<eKey>& right = KeysOf(i_actions, eAction::Right);
			// Pairing reads both lists at the same index, so it needs equal counts.
			if (left.size() != right.size())
			{
				return NameKeys(left) + " runs left, " + NameKeys(right) + " runs right";
			}
			std::vector<std::string> pairs;
			for (size_t i = 0; i < left.size(); ++i)
			{
				// Keys pair by position: both arrows must stand at the same place in their lists
				// to be called "arrows".
				const bool isArrows = left[i] == eKey::Left && right[i] == eKey::Right;
				pairs.push_back(isArrows ? "arrows" : NameKey(left[i]) + "/" + NameKey(right[i]));
			}
			return JoinAlternatives(pairs) + " run";
		}

		std::string DescribeAction(
			const Application::cActionMap& i_actions, const eAction i_action, const char* const i_verb)
		{
			return ", " + NameKeys(KeysOf(i_actions, i_action)) + " " + i_verb;
		}
	}

	std::string DescribeForHint(const Application::cActionMap& i_actions)
	{
		return DescribeRun(i_actions) + DescribeAction(i_actions, eAction::Jump, "jumps") +
			DescribeAction(i_actions, eAction::Restart, "restarts") +
			DescribeAction(i_actions, eAction::Pause, "pauses");
	}

	std::string DescribeForLog(const Application::cActionMap& i_actions)
	{
		return DescribeRun(i_actions) + DescribeAction(i_actions, eAction::Jump, "jumps") +
			DescribeAction(i_actions, eAction::Restart, "restarts the run") +
			DescribeAction(i_actions, eAction::Quit, "quits");
	}
}
