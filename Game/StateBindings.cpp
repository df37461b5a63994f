#include "StateBindings.h"

#include <StateMachine/cStateMachineDefinition.h>

namespace brenvik
{
	void BindStateCallbacks(
		cStateMachine& io_stateMachine, const std::span<const sStateBinding> i_bindings, void* const i_userData)
	{
		const cStateMachineDefinition* const definition = io_stateMachine.GetDefinition();
		if (definition == nullptr)
		{
			return;
		}
		for (const sStateBinding& binding : i_bindings)
		{
			// The instance itself skips an index that is invalid or beyond its states.
			io_stateMachine.SetStateCallbacks(definition->FindStateIndex(binding.stateName),
				{binding.onEnter, binding.onUpdate, nullptr, i_userData});
		}
	}
}
