// Binding a level object's state callbacks by state name, so that a definition without one of
// the names still runs (that state without callbacks). Loop or main thread, before the
// instance's first update.
#pragma once

#include <StateMachine/cStateMachine.h>

#include <span>

namespace brenvik
{
	struct sStateBinding
	{
		const char* stateName;
		cStateMachine::tStateCallback onEnter;
		cStateMachine::tStateUpdateCallback onUpdate;
	};

	// Looks up each name in the instance's definition, in order; a missing one is logged by the
	// lookup and skipped. i_userData goes to every callback.
	void BindStateCallbacks(
		cStateMachine& io_stateMachine, std::span<const sStateBinding> i_bindings, void* i_userData);

	// The object a callback's userData is, as its type bound it.
	template <typename tObject> tObject& UserDataOf(void* const io_userData)
	{
		return *static_cast<tObject*>(io_userData);
	}
}
