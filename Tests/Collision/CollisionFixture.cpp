/*
 * Writes the engine's layers and collider files byte by byte, so that tests of the collision world
 * need no asset builder, and runs a fresh world around each test. SetUp writes a default layers
 * file and starts the world from it; Load turns a description into a file, loads it and keeps the
 * reference in m_held; Release or TearDown gives it back. The contact recorder turns callbacks
 * into short texts that a test can compare in order.
 */
#include "CollisionFixture.h"

#include <Collision/World.h>
#include <Platform/Log.h>

#include <algorithm>
#include <bit>
#include <filesystem>

namespace brenvik::Testing
{
	namespace
	{
		// Low byte first whatever the machine: 0x01020304 is appended as 04 03 02 01.
		void AppendU32(std::string& io_bytes, const uint32_t i_value)
		{
			for (int shift = 0; shift < 32; shift += 8)
			{
				io_bytes.push_back(static_cast<char>((i_value >> shift) & 0xFF));
			}
		}

		void AppendVec3(std::string& io_bytes, const Math::sVec3& i_vector)
		{
			// Copies the float's bits unchanged, so 1.0f is stored as 00 00 80 3F.
			AppendU32(io_bytes, std::bit_cast<uint32_t>(i_vector.x));
			AppendU32(io_bytes, std::bit_cast<uint32_t>(i_vector.y));
			AppendU32(io_bytes, std::bit_cast<uint32_t>(i_vector.z));
		}
	}

	// Layout: the layer count, all masks, all name offsets, then the names, each ended by a NUL.
	// Offsets count from the start of the names, so "world" and "player" get 0 and 6.
	std::string MakeLayersFile(const std::vector<sLayer>& i_layers)
	{
		std::string bytes;
		AppendU32(bytes, static_cast<uint32_t>(i_layers.size()));
		for (const sLayer& layer : i_layers)
		{
			AppendU32(bytes, layer.mask);
		}
		std::string names;
		for (const sLayer& layer : i_layers)
		{
			// The offset is the length of the names so far, so it must be taken before this name
			// is added.
			AppendU32(bytes, static_cast<uint32_t>(names.size()));
			names += layer.name;
			names.push_back('\0');
		}
		return bytes + names;
	}

	// Six floats, the radius and four single bytes make 24 + 4 + 4 = 32 bytes. Their order is the
	// file format and must match what the loader reads.
	std::string MakeColliderFile(const Collision::sColliderDescription& i_description)
	{
		std::string bytes;
		AppendVec3(bytes, i_description.center);
		AppendVec3(bytes, i_description.halfExtents);
		AppendU32(bytes, std::bit_cast<uint32_t>(i_description.radius));
		bytes.push_back(static_cast<char>(i_description.shape));
		bytes.push_back(static_cast<char>(i_description.layer));
		bytes.push_back(static_cast<char>(i_description.flags));
		bytes.push_back(static_cast<char>(i_description.unused));
		return bytes;
	}

	Collision::sColliderDescription MakeBox(
		const Math::sVec3& i_halfExtents, const uint8_t i_layer, const uint8_t i_flags, const Math::sVec3& i_center)
	{
		Collision::sColliderDescription description;
		description.center = i_center;
		description.halfExtents = i_halfExtents;
		description.shape = Collision::eShape::Box;
		description.layer = i_layer;
		description.flags = i_flags;
		return description;
	}

	Collision::sColliderDescription MakeSphere(
		const float i_radius, const uint8_t i_layer, const uint8_t i_flags, const Math::sVec3& i_center)
	{
		Collision::sColliderDescription description =
			MakeBox({i_radius, i_radius, i_radius}, i_layer, i_flags, i_center);
		description.radius = i_radius;
		description.shape = Collision::eShape::Sphere;
		return description;
	}

	// The callbacks keep the addresses of this recorder and of the collider, so both must stay in
	// place for as long as contacts can be reported. Watching replaces callbacks set earlier.
	void cContactRecorder::Watch(cCollider& io_collider, const std::string& i_name)
	{
		m_names[&io_collider] = i_name;
		cCollider* const receiver = &io_collider;
		io_collider.onContactBegin = [this, receiver](const sContact& i_contact)
		{
			Record(*receiver, "begin", i_contact);
		};
		io_collider.onContactStay = [this, receiver](const sContact& i_contact)
		{
			Record(*receiver, "stay", i_contact);
		};
		io_collider.onContactEnd = [this, receiver](const sContact& i_contact)
		{
			Record(*receiver, "end", i_contact);
		};
	}

	std::vector<std::string> cContactRecorder::GetTexts() const
	{
		std::vector<std::string> texts;
		for (const sEvent& event : m_events)
		{
			texts.push_back(event.text);
		}
		return texts;
	}

	void cContactRecorder::Record(const cCollider& i_receiver, const char* const i_kind, const sContact& i_contact)
	{
		m_events.push_back(sEvent{NameOf(&i_receiver) + " " + i_kind + " " + NameOf(i_contact.other), i_contact.normal,
			i_contact.penetrationDepth});
	}

	std::string cContactRecorder::NameOf(const cCollider* const i_collider) const
	{
		const auto found = m_names.find(i_collider);
		// A collider that was not watched shows up as "?" in the text.
		return found == m_names.end() ? "?" : found->second;
	}

	cCollisionTest::cCollisionTest()
	{
		// Open before any capture, so that its opening line is not among the lines tested.
		Log::EnsureOpen();
	}

	void cCollisionTest::SetUp()
	{
		// Bit 0 set in the mask of layer 0: the layer touches itself.
		WriteLayersFile({{"solid", 1u}});
		ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
	}

	void cCollisionTest::TearDown()
	{
		// Before CleanUp, and while the entities that own the colliders still exist.
		for (cCollider* const collider : m_held)
		{
			collider->DecrementReferenceCount();
		}
		m_held.clear();
		EXPECT_EQ(Collision::CleanUp(), Outcomes::Success);
	}

	void cCollisionTest::WriteLayersFile(const std::vector<sLayer>& i_layers) const
	{
		std::filesystem::create_directories("data/collision");
		m_directory.WriteFile(Testing::LayersFilePath, MakeLayersFile(i_layers));
	}

	cCollider* cCollisionTest::Load(const Collision::sColliderDescription& i_description, cEntity& io_owner)
	{
		// The counter gives each load its own file, so colliders of one test do not overwrite each
		// other's.
		const std::string path = "collider" + std::to_string(m_fileCount++) + ".bincollider";
		m_directory.WriteFile(path, MakeColliderFile(i_description));
		cCollider* collider = nullptr;
		EXPECT_EQ(cCollider::Load(path.c_str(), io_owner, collider), Outcomes::Success);
		if (collider != nullptr)
		{
			m_held.push_back(collider);
		}
		return collider;
	}

	void cCollisionTest::Release(cCollider*& io_collider)
	{
		// The collider must be one still held here. It leaves the list so that TearDown does not
		// give its reference back a second time.
		m_held.erase(std::find(m_held.begin(), m_held.end(), io_collider));
		io_collider->DecrementReferenceCount();
		io_collider = nullptr;
	}

	cEntity& cCollisionTest::MakeEntity(const Math::sVec3& i_position, const Math::sVec3& i_velocity)
	{
		// Adding at the end of a deque leaves references to its elements valid, so entities handed
		// out earlier stay usable.
		cEntity& entity = m_entities.emplace_back();
		entity.position = i_position;
		entity.velocity = i_velocity;
		return entity;
	}

	size_t CountWorldColliders()
	{
		return Collision::s_colliders.size();
	}
}
