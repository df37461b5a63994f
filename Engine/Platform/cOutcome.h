// cOutcome: the 32-bit result of every operation that can fail.
//
// It carries no text: the operation that meets a problem logs why at that point and hands back
// only the code. Bit 31 set means success; callers test that and pass any other code on
// unchanged. Any thread may use it.
#pragma once

#include <cstdint>

namespace brenvik
{
	class cOutcome
	{
	public:
		constexpr explicit cOutcome(const uint32_t i_value) : m_value(i_value) {}

		constexpr uint32_t GetValue() const { return m_value; }
		// True exactly when bit 31 is set.
		constexpr bool Succeeded() const { return (m_value & 0x80000000u) != 0; }
		// True exactly when bit 31 is clear.
		constexpr bool Failed() const { return !Succeeded(); }
		constexpr explicit operator bool() const { return Succeeded(); }

		constexpr bool operator==(const cOutcome& i_other) const = default;

	private:
		uint32_t m_value;
	};

	namespace Outcomes
	{
		inline constexpr cOutcome Success(0x80000015u);
		inline constexpr cOutcome Failure(0x007F0016u);
		// The file was read, but its contents are not valid.
		inline constexpr cOutcome InvalidFile(0x007F001Au);
		// The file, or a directory on its path, does not exist.
		inline constexpr cOutcome FileNotFound(0x007F001Cu);
		inline constexpr cOutcome OutOfMemory(0x007F001Eu);
		// A wait on an event or a thread ran out of time; not a success.
		inline constexpr cOutcome TimedOut(0x00010022u);
		// What a result holds before its owner has set one; not a success.
		inline constexpr cOutcome Unset(0x00FF007Fu);
	}

	// The clean-up rule: the first failure of a sequence is the one it reports.
	constexpr void MergeOutcome(cOutcome& io_accumulated, const cOutcome i_step)
	{
		if (io_accumulated.Succeeded() && i_step.Failed())
		{
			io_accumulated = i_step;
		}
	}
}
