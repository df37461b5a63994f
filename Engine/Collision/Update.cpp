#include "Collision.h"

#include "cCollider.h"
#include "World.h"

#include <Math/sMotionState.h>

#include <cstdint>
#include <limits>

namespace brenvik::Collision
{
	namespace
	{
		// The lists of one update. They live from one update to the next and are only emptied, so that a world
		// that does not grow allocates nothing. No callback can reach them: a nested Update returns at once.
		struct sUpdateLists
		{
			std::vector<sWorldShape> shapes;
			std::vector<sPairContact> found;
			std::vector<sPairContact> ended;
			std::vector<sPairContact> begun;
			std::vector<sPairContact> continuing;
			// Released colliders taken out of the world whose reference the world has not dropped yet.
			std::vector<cCollider*> setAside;
			std::vector<sPairContact> purgedContacts;

			void Clear()
			{
				shapes.clear();
				found.clear();
				ended.clear();
				begun.clear();
				continuing.clear();
				setAside.clear();
				purgedContacts.clear();
			}
		};
		sUpdateLists s_lists;

		// Ends the update however it ends, a callback's exception included, so that the world is usable again.
		class cUpdateScope
		{
		public:
			cUpdateScope() { s_isUpdating = true; }
			~cUpdateScope()
			{
				// A purge cut short by an exception has taken these out of the world already.
				for (cCollider* const collider : s_lists.setAside)
				{
					collider->DecrementReferenceCount();
				}
				s_lists.Clear();
				s_isUpdating = false;
			}
			cUpdateScope(const cUpdateScope&) = delete;
			cUpdateScope& operator=(const cUpdateScope&) = delete;
		};

		bool IsStatic(const cCollider& i_collider)
		{
			return HasFlags(i_collider.description, eColliderFlags::Static);
		}

		bool IsTrigger(const cCollider& i_collider)
		{
			return HasFlags(i_collider.description, eColliderFlags::Trigger);
		}

		// Keeps the held colliders in order and sets the others aside; false when none was released.
		bool SetAsideUnheldColliders()
		{
			size_t keptCount = 0;
			for (cCollider* const collider : s_colliders)
			{
				if (IsHeldByGame(*collider))
				{
					s_colliders[keptCount++] = collider;
				}
				else
				{
					s_lists.setAside.push_back(collider);
				}
			}
			s_colliders.resize(keptCount);
			return !s_lists.setAside.empty();
		}

		// Moves the contacts of set-aside colliders to the purged list, as ended contacts.
		void SetAsideTheirContacts()
		{
			size_t keptCount = 0;
			for (const sColliderPair& pair : s_currentContacts)
			{
				if (IsHeldByGame(*pair.first) && IsHeldByGame(*pair.second))
				{
					s_currentContacts[keptCount++] = pair;
				}
				else
				{
					s_lists.purgedContacts.push_back(sPairContact{pair.first, pair.second, {}, 0.0f});
				}
			}
			s_currentContacts.resize(keptCount);
		}

		void Deliver(cCollider& io_receiver, const eContactKind i_kind, const sContact& i_contact)
		{
			if (!IsHeldByGame(io_receiver))
			{
				return;
			}
			// A copy, so that the callback may replace or clear the collider's callbacks while it runs.
			const cCollider::tContactCallback callback = i_kind == eContactKind::Begin
				? io_receiver.onContactBegin
				: (i_kind == eContactKind::Stay ? io_receiver.onContactStay : io_receiver.onContactEnd);
			if (callback)
			{
				callback(i_contact);
			}
		}

		// The filters of a pair after the first collider's own: i_firstMask is the mask of its layer.
		bool ShouldTestPair(
			const cCollider& i_a, const uint32_t i_firstMask, const cCollider& i_b, const uint32_t i_layerCount)
		{
			const uint8_t layer = i_b.description.layer;
			return i_b.isEnabled && !(IsStatic(i_a) && IsStatic(i_b)) && layer < i_layerCount &&
				((i_firstMask >> layer) & 1u) != 0;
		}

		void PlaceColliders()
		{
			for (const cCollider* const collider : s_colliders)
			{
				s_lists.shapes.push_back(PlaceShape(*collider));
			}
		}

		void DetectOverlaps()
		{
			const uint32_t layerCount = GetLayerCount();
			const size_t count = s_colliders.size();
			for (size_t i = 0; i < count; ++i)
			{
				cCollider* const a = s_colliders[i];
				if (!a->isEnabled || a->description.layer >= layerCount)
				{
					continue;
				}
				const uint32_t mask = GetLayerMask(a->description.layer);
				for (size_t j = i + 1; j < count; ++j)
				{
					cCollider* const b = s_colliders[j];
					sOverlap overlap;
					if (ShouldTestPair(*a, mask, *b, layerCount) &&
						ComputeOverlap(s_lists.shapes[i], s_lists.shapes[j], overlap))
					{
						s_lists.found.push_back(sPairContact{a, b, overlap.normal, overlap.penetrationDepth});
					}
				}
			}
			s_lists.shapes.clear();
		}

		void RemoveApproach(Math::sVec3& io_velocity, const Math::sVec3& i_outward)
		{
			const float speed = Math::Dot(io_velocity, i_outward);
			if (speed < 0.0f)
			{
				io_velocity = io_velocity - i_outward * speed;
			}
		}

		// One pair of one pass; true when it moved something.
		bool ResolvePair(const cCollider& i_a, const cCollider& i_b)
		{
			sOverlap overlap;
			if (!ComputeOverlap(PlaceShape(i_a), PlaceShape(i_b), overlap))
			{
				return false;
			}
			const Math::sVec3& normal = overlap.normal;
			const float depth = overlap.penetrationDepth;
			sMotionState& a = *i_a.owner;
			sMotionState& b = *i_b.owner;
			if (IsStatic(i_b))
			{
				a.position = a.position + normal * depth;
				RemoveApproach(a.velocity, normal);
			}
			else if (IsStatic(i_a))
			{
				b.position = b.position - normal * depth;
				RemoveApproach(b.velocity, Math::sVec3{} - normal);
			}
			else
			{
				a.position = a.position + normal * (depth / 2.0f);
				b.position = b.position - normal * (depth / 2.0f);
				const float approach = Math::Dot(a.velocity - b.velocity, normal);
				if (approach < 0.0f)
				{
					a.velocity = a.velocity - normal * (approach / 2.0f);
					b.velocity = b.velocity + normal * (approach / 2.0f);
				}
			}
			return depth > 0.0f;
		}

		// Sorts the found pairs against the previous ones into ended, begun and continuing, both in key order.
		void ClassifyContacts()
		{
			constexpr uint64_t Exhausted = std::numeric_limits<uint64_t>::max();
			size_t previous = 0;
			size_t found = 0;
			while (previous < s_currentContacts.size() || found < s_lists.found.size())
			{
				const uint64_t previousKey = previous < s_currentContacts.size()
					? GetPairKey(*s_currentContacts[previous].first, *s_currentContacts[previous].second)
					: Exhausted;
				const uint64_t foundKey = found < s_lists.found.size()
					? GetPairKey(*s_lists.found[found].first, *s_lists.found[found].second)
					: Exhausted;
				if (previousKey < foundKey)
				{
					const sColliderPair& pair = s_currentContacts[previous++];
					s_lists.ended.push_back(sPairContact{pair.first, pair.second, {}, 0.0f});
				}
				else if (foundKey < previousKey)
				{
					s_lists.begun.push_back(s_lists.found[found++]);
				}
				else
				{
					s_lists.continuing.push_back(s_lists.found[found++]);
					++previous;
				}
			}
		}

		void RememberFoundContacts()
		{
			s_currentContacts.clear();
			for (const sPairContact& pair : s_lists.found)
			{
				s_currentContacts.push_back(sColliderPair{pair.first, pair.second});
			}
		}
	}

	sWorldShape PlaceShape(const cCollider& i_collider)
	{
		const sColliderDescription& description = i_collider.description;
		return sWorldShape{i_collider.owner->position + description.center, description.halfExtents, description.radius,
			description.shape};
	}

	void ReleaseUnheldColliders()
	{
		while (SetAsideUnheldColliders())
		{
			SetAsideTheirContacts();
			DispatchContacts(eContactKind::End, s_lists.purgedContacts);
			s_lists.purgedContacts.clear();
			while (!s_lists.setAside.empty())
			{
				cCollider* const collider = s_lists.setAside.back();
				s_lists.setAside.pop_back();
				collider->DecrementReferenceCount();
			}
		}
	}

	void ResolvePenetrations(const std::span<const sPairContact> i_foundPairs)
	{
		constexpr int MaximumPassCount = 4;
		for (int pass = 0; pass < MaximumPassCount; ++pass)
		{
			bool hasMoved = false;
			for (const sPairContact& pair : i_foundPairs)
			{
				if (!IsTrigger(*pair.first) && !IsTrigger(*pair.second))
				{
					hasMoved = ResolvePair(*pair.first, *pair.second) || hasMoved;
				}
			}
			if (!hasMoved)
			{
				return;
			}
		}
	}

	void DispatchContacts(const eContactKind i_kind, const std::span<const sPairContact> i_pairs)
	{
		for (const sPairContact& pair : i_pairs)
		{
			Deliver(*pair.first, i_kind, sContact{pair.second, pair.normal, pair.penetrationDepth});
			Deliver(*pair.second, i_kind, sContact{pair.first, Math::sVec3{} - pair.normal, pair.penetrationDepth});
		}
	}

	void ReleaseUpdateLists()
	{
		s_lists = sUpdateLists{};
	}

	void Update()
	{
		if (!s_isInitialized || s_isUpdating)
		{
			return;
		}
		const cUpdateScope scope;
		ReleaseUnheldColliders();
		PlaceColliders();
		DetectOverlaps();
		ResolvePenetrations(s_lists.found);
		ClassifyContacts();
		RememberFoundContacts();
		DispatchContacts(eContactKind::End, s_lists.ended);
		DispatchContacts(eContactKind::Begin, s_lists.begun);
		DispatchContacts(eContactKind::Stay, s_lists.continuing);
		ReleaseUnheldColliders();
	}
}
