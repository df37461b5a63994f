/*
 * Holds one atomic word of state and one press counter for each key. SetKeyDown turns key events
 * into both, and the readers either poll the state or compare counts. GetKeyState is a read that
 * also writes: it uses up the pressed mark, so two callers polling the same key take presses from
 * each other. IsDown and the counters disturb nothing.
 */
#include "Keyboard.h"

#include <array>
#include <atomic>

namespace brenvik::Application::Keyboard
{
	namespace
	{
		std::array<std::atomic<uint16_t>, KeyCount> s_keyStates{};
		std::array<std::atomic<uint32_t>, KeyCount> s_pressCounts{};
		std::atomic<uint32_t> s_totalPressCount = 0;
		std::atomic<bool> s_hasLostFocus = false;

		bool IsKey(const eKey i_key)
		{
			return static_cast<size_t>(i_key) < KeyCount;
		}

		std::atomic<uint16_t>& StateOf(const eKey i_key)
		{
			return s_keyStates[static_cast<size_t>(i_key)];
		}
	}

	uint16_t GetKeyState(const eKey i_key)
	{
		if (!IsKey(i_key))
		{
			return 0;
		}
		// Returns the value from before the clearing: a fresh press reads 0x8001, and the next
		// call while it is held reads 0x8000.
		return StateOf(i_key).fetch_and(static_cast<uint16_t>(~PressedSinceLastQueryBit));
	}

	bool IsDown(const eKey i_key)
	{
		return IsKey(i_key) && (StateOf(i_key).load() & DownBit) != 0;
	}

	void ReadDownKeys(tKeyWords& o_isDown)
	{
		for (size_t word = 0; word < KeyWordCount; ++word)
		{
			uint64_t bits = 0;
			for (size_t bit = 0; bit < 64; ++bit)
			{
				// Key 80 lands in word 1, bit 16. Each key is read atomically, but the whole is no
				// snapshot of one instant.
				const bool isDown = (s_keyStates[word * 64 + bit].load(std::memory_order_relaxed) & DownBit) != 0;
				bits |= static_cast<uint64_t>(isDown) << bit;
			}
			o_isDown[word] = bits;
		}
	}

	void SetKeyDown(const eKey i_key, const bool i_isDown)
	{
		if (!IsKey(i_key))
		{
			return;
		}
		std::atomic<uint16_t>& state = StateOf(i_key);
		if (!i_isDown)
		{
			state.fetch_and(static_cast<uint16_t>(~DownBit));
			return;
		}
		// Auto-repeat while held is not a new press.
		uint16_t previous = state.load();
		// A failed exchange reloads previous, so the press is judged on the state actually
		// replaced.
		while (!state.compare_exchange_weak(previous,
			static_cast<uint16_t>(previous | DownBit | ((previous & DownBit) ? 0 : PressedSinceLastQueryBit))))
		{
		}
		if ((previous & DownBit) == 0)
		{
			s_pressCounts[static_cast<size_t>(i_key)].fetch_add(1);
			s_totalPressCount.fetch_add(1);
		}
	}

	uint32_t GetTotalPressCount()
	{
		return s_totalPressCount.load();
	}

	uint32_t GetPressCount(const eKey i_key)
	{
		return IsKey(i_key) ? s_pressCounts[static_cast<size_t>(i_key)].load() : 0;
	}

	void Reset()
	{
		for (std::atomic<uint16_t>& state : s_keyStates)
		{
			state.store(0);
		}
	}

	void LoseFocus()
	{
		for (std::atomic<uint16_t>& state : s_keyStates)
		{
			// Unlike Reset, this keeps PressedSinceLastQueryBit, so a press just before the loss
			// can still be read.
			state.fetch_and(static_cast<uint16_t>(~DownBit));
		}
		s_hasLostFocus = true;
	}

	bool TakeFocusLoss()
	{
		// Several losses between two calls give a single true.
		return s_hasLostFocus.exchange(false);
	}
}
