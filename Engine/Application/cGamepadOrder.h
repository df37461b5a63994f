// cGamepadOrder: the connected pads in the order they came, so that the first one plays and,
// when it goes, the next one takes over. A pad is known by its reader's id (SDL's instance id,
// XInput's slot). Fixed room, no allocation; one thread (the reader's).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace brenvik::Application
{
	class cGamepadOrder
	{
	public:
		static constexpr size_t Capacity = 16;
		static constexpr int32_t NoPad = -1;

		// Appends the pad; false when it is already there, when there is no room, or for NoPad.
		bool Add(int32_t i_id);
		// Removes the pad; false when it was not there.
		bool Remove(int32_t i_id);
		bool Contains(int32_t i_id) const;
		// The pad that plays, NoPad when none is connected.
		int32_t GetPlaying() const { return m_count > 0 ? m_ids[0] : NoPad; }
		size_t GetCount() const { return m_count; }
		void Clear() { m_count = 0; }

	private:
		std::array<int32_t, Capacity> m_ids{};
		size_t m_count = 0;
	};
}
