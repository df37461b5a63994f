/*
 * Registers each row's two callbacks under its state name, the third left null, all sharing one
 * userData.
 */
#include "StateBindings.h"

namespace brenvik
{
	void BindStateCallbacks(
		cStateMachine& io_stateMachine, const std::span<const sStateBinding> i_bindings, void* const i_userData)
	{
		for (const sStateBinding& binding : i_bindings)
		{
			io_stateMachine.SetStateCallbacksByName(
				binding.stateName, {binding.onEnter, binding.onUpdate, nullptr, i_userData});
		}
	}
}
