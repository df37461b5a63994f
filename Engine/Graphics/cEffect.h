// cEffect: how a mesh is drawn, a vertex and a fragment shader with a set of render states.
//
// Shared through a 16-bit atomic reference count: entities on the application-loop thread and
// submitted frames on the main thread both hold references, and the thread that gives back the
// last one destroys the effect there and then. Binding runs on the main thread only.
#pragma once

#include <atomic>
#include <cstdint>

namespace brenvik
{
	class cEffect
	{
	public:
		cEffect(const cEffect&) = delete;
		cEffect& operator=(const cEffect&) = delete;

		// Atomic +1. Any thread.
		void IncrementReferenceCount();
		// Atomic -1, returning the new count; the decrement that reaches 0 destroys the effect. Any thread.
		uint16_t DecrementReferenceCount();

		// Makes the effect's shaders and render states those of the next draws. Main thread.
		void Bind() const;

	private:
		cEffect() = default;
		~cEffect() = default;

		std::atomic<uint16_t> m_referenceCount = 1;
	};
}
