// A collision world for one test: a scratch directory holding the layers file and collider
// files, entities that live as long as the test, and a log of contact callbacks.
#pragma once

#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cEntity.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	// Where the tests' worlds read their layers: the path a game gives Collision::Initialize.
	inline constexpr const char* LayersFilePath = "data/collision/game.binlayers";

	struct sLayer
	{
		std::string name;
		uint32_t mask = 0;
	};

	// The bytes of a layers file with these layers, names packed in order.
	std::string MakeLayersFile(const std::vector<sLayer>& i_layers);
	// The 32 bytes of a built collider.
	std::string MakeColliderFile(const Collision::sColliderDescription& i_description);

	Collision::sColliderDescription MakeBox(
		const Math::sVec3& i_halfExtents, uint8_t i_layer = 0, uint8_t i_flags = 0, const Math::sVec3& i_center = {});
	// Its bounding box is the sphere's own.
	Collision::sColliderDescription MakeSphere(
		float i_radius, uint8_t i_layer = 0, uint8_t i_flags = 0, const Math::sVec3& i_center = {});

	// Records every contact callback of the colliders it watches, in order.
	class cContactRecorder
	{
	public:
		struct sEvent
		{
			std::string text;
			Math::sVec3 normal;
			float depth = 0.0f;
		};

		// Installs the three callbacks on i_collider, naming it i_name in the records ("A begin B").
		void Watch(cCollider& io_collider, const std::string& i_name);
		// The "receiver kind other" texts, in order.
		std::vector<std::string> GetTexts() const;
		const std::vector<sEvent>& GetEvents() const { return m_events; }
		void Clear() { m_events.clear(); }

		void Record(const cCollider& i_receiver, const char* i_kind, const sContact& i_contact);

	private:
		std::string NameOf(const cCollider* i_collider) const;

		std::map<const cCollider*, std::string> m_names;
		std::vector<sEvent> m_events;
	};

	// Each test gets its own directory with a layers file (by default layer 0 touching itself),
	// an initialised world, and a clean-up that releases whatever the test still holds.
	class cCollisionTest : public testing::Test
	{
	protected:
		cCollisionTest();
		void SetUp() override;
		void TearDown() override;

		void WriteLayersFile(const std::vector<sLayer>& i_layers) const;
		// Writes the description to a file of its own and loads it; fails the test on a failed load.
		cCollider* Load(const Collision::sColliderDescription& i_description, cEntity& io_owner);
		// The game giving its reference back.
		void Release(cCollider*& io_collider);
		cEntity& MakeEntity(const Math::sVec3& i_position = {}, const Math::sVec3& i_velocity = {});

		cScratchDirectory m_directory;
		std::deque<cEntity> m_entities;
		std::vector<cCollider*> m_held;
		cContactRecorder m_recorder;
		int m_fileCount = 0;
	};

	// Every collider the world holds, in order.
	size_t CountWorldColliders();
}
