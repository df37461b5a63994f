// cMesh: a coloured triangle list in GPU buffers, drawn with one indexed draw.
//
// Shared through a 16-bit atomic reference count: the application-loop thread and the main
// thread both hold references, and the thread that gives back the last one destroys the mesh
// there and then. Drawing runs on the main thread only. A mesh is never changed once made.
#pragma once

#include <atomic>
#include <cstdint>

namespace brenvik
{
	class cMesh
	{
	public:
		cMesh(const cMesh&) = delete;
		cMesh& operator=(const cMesh&) = delete;

		// Atomic +1. Any thread.
		void IncrementReferenceCount();
		// Atomic -1, returning the new count; the decrement that reaches 0 destroys the mesh. Any thread.
		uint16_t DecrementReferenceCount();

		// Binds the mesh's buffers and vertex format and draws all its indices as a triangle list. Main thread.
		void Draw() const;

	private:
		cMesh() = default;
		~cMesh() = default;

		std::atomic<uint16_t> m_referenceCount = 1;
	};
}
