/*
 * Looks into a running game for its tests and changes nothing there. Effects are counted, a state
 * machine's state index is turned into its name, and a whole-game check gathers pointers into one
 * list that must be all null. That check reads through the game's world pointer, so a world must
 * exist when it is called.
 */
#include "cParvelleProbe.h"

#include <vector>

namespace brenvik::Testing
{
	namespace
	{
		template <typename tRecord>
		void Collect(std::vector<const cEntity*>& io_entities, std::vector<const cCollider*>& io_colliders,
			const tRecord& i_record)
		{
			// The entity's address is kept, not its mesh or effect, so the record must outlive the
			// list.
			io_entities.push_back(&i_record.entity);
			io_colliders.push_back(i_record.collider);
		}
	}

	size_t cParvelleProbe::EffectCount() const
	{
		size_t count = 0;
		for (const cEffect* const effect : m_game.m_effects)
		{
			count += effect != nullptr ? 1 : 0;
		}
		return count;
	}

	const char* cParvelleProbe::StateName(const cStateMachine& i_stateMachine)
	{
		const cStateMachineDefinition* const definition = i_stateMachine.GetDefinition();
		const uint16_t state = i_stateMachine.GetCurrentState();
		// The null test comes first because the size is read through the definition. An index
		// equal to the state count is already out of range.
		if (definition == nullptr || state >= definition->GetStates().size())
		{
			return "";
		}
		return definition->GetName(definition->GetStates()[state].nameOffset);
	}

	bool cParvelleProbe::HoldsNothing() const
	{
		std::vector<const cEntity*> entities;
		std::vector<const cCollider*> colliders;
		const cCourseWorld& world = *m_game.m_world;
		Collect(entities, colliders, m_game.m_player);
		const auto collectAll = [&entities, &colliders](const auto& i_records)
		{
			for (const auto& record : i_records)
			{
				Collect(entities, colliders, record);
			}
		};
		collectAll(world.m_pieces);
		collectAll(world.m_crumbles);
		collectAll(world.m_movers);
		collectAll(world.m_gates);
		collectAll(world.m_checkpoints);
		Collect(entities, colliders, world.m_goal);
		collectAll(world.m_killzones);
		// A gate has a second collider, which Collect does not take: it reads only the member
		// named collider.
		for (const cGate& gate : world.m_gates)
		{
			colliders.push_back(gate.triggerCollider);
		}
		for (const cEntity& decoration : world.m_decorations)
		{
			entities.push_back(&decoration);
		}
		entities.push_back(&m_game.m_silhouettes.m_outline);
		// Untyped pointers let meshes, effects, colliders and definitions share one list and one
		// null test.
		std::vector<const void*> references(colliders.begin(), colliders.end());
		for (const cEntity* const entity : entities)
		{
			references.push_back(entity->mesh);
			references.push_back(entity->effect);
		}
		references.insert(references.end(),
			{m_game.m_player.m_mesh, world.m_crumbleMesh, world.m_moverMesh, world.m_gateMesh, world.m_checkpointMesh,
				m_game.m_playerKind.definition, m_game.m_objectKinds.crumble.definition,
				m_game.m_objectKinds.mover.definition, m_game.m_objectKinds.gate.definition});
		references.insert(references.end(), std::begin(m_game.m_effects), std::end(m_game.m_effects));
		references.insert(
			references.end(), std::begin(m_game.m_silhouettes.m_effects), std::end(m_game.m_silhouettes.m_effects));
		for (const void* const reference : references)
		{
			if (reference != nullptr)
			{
				return false;
			}
		}
		return true;
	}
}
