/*
 * Refuses each request with false and a log line, leaving the display, text size and keys as they
 * were.
 */
#include "iOptionsHost.h"

#include <Platform/Log.h>

namespace brenvik
{
	namespace
	{
		// i_what opens the logged sentence, so it must be a phrase such as "rebinding a key". The
		// constant false lets a caller log and refuse in one return.
		bool Refuse(const char* const i_what)
		{
			Log::Write("Parvelle: %s is not possible while the program runs", i_what);
			return false;
		}
	}

	bool cUnwiredOptionsHost::Keep(const std::string& i_key, const std::string& i_value, std::string& o_problem)
	{
		(void)i_value;
		// Unlike the other refusals, this one also hands its reason back to the caller.
		o_problem = "not kept: the settings can't be written from the game";
		Log::Write("Parvelle: the option %s was not kept: the settings can't be written from the game", i_key.c_str());
		return false;
	}

	bool cUnwiredOptionsHost::ApplyDisplay(const sDisplayChoice& i_display)
	{
		(void)i_display;
		return Refuse("changing the display");
	}

	bool cUnwiredOptionsHost::SetLargerText(const bool i_isLarger)
	{
		(void)i_isLarger;
		return Refuse("changing the text size");
	}

	bool cUnwiredOptionsHost::Rebind(const size_t i_action, const Application::Keyboard::eKey i_key)
	{
		(void)i_action;
		(void)i_key;
		return Refuse("rebinding a key");
	}

	bool cUnwiredOptionsHost::ResetBindings()
	{
		return Refuse("resetting the keys");
	}
}
