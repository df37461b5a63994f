// cMesh: a coloured triangle list in two immutable GPU buffers, loaded from a .meshbin file and
// drawn with one indexed draw.
//
// The file is two 16-bit counts V and I, then V sMeshVertex, then I 16-bit indices (three per
// triangle, used in the stored order), little-endian, exactly 4 + 16 V + 2 I bytes; every index
// must be below V. Shared through a 16-bit atomic reference count: the application-loop thread
// and the main thread both hold references, and the thread that gives back the last one destroys
// the mesh there and then. Loading and drawing run on the main thread with the renderer started.
// A mesh changes only when live reload loads its file again, on the main thread between frames.
#pragma once

#include "cInputLayout.h"

#include <Platform/cLiveObjects.h>
#include <Platform/cLoadedFiles.h>
#include <Platform/cOutcome.h>

#include <atomic>
#include <cstdint>

namespace brenvik
{
	class cMesh
	{
	public:
		cMesh(const cMesh&) = delete;
		cMesh& operator=(const cMesh&) = delete;

		// o_mesh gets a new mesh with count 1, with its own vertex format, or null on any failure (each logged).
		// i_path is used unchanged for reading and in messages.
		static cOutcome Load(const char* i_path, cMesh*& o_mesh);
		// The same from the bytes such a file holds (embedded in another file); i_name stands for the file in
		// the lines. Not recorded for live reload: the file that holds the bytes is reloaded as a whole.
		static cOutcome Load(const uint8_t* i_bytes, uint64_t i_size, const char* i_name, cMesh*& o_mesh);
		// Loads i_path again into every mesh loaded from it, which keep their identities and references;
		// on failure (logged) they keep what they had. o_count: the meshes changed. Main thread.
		static cOutcome Reload(const char* i_path, size_t& o_count);
		// The meshes loaded from each file; recorded only once live reload enables it.
		static cLoadedFiles<cMesh> s_loadedFiles;
		// Every mesh not yet destroyed, with its file; one still listed at exit ends the process abnormally.
		static cLiveObjects<cMesh> s_liveMeshes;

		// Atomic +1. Any thread.
		void IncrementReferenceCount();
		// Atomic -1, returning the new count; the decrement that reaches 0 destroys the mesh. Any thread.
		uint16_t DecrementReferenceCount();
		// The count now; only meaningful while no other thread changes it.
		uint16_t GetReferenceCount() const { return m_referenceCount.load(std::memory_order_relaxed); }

		// Binds the mesh's buffers and vertex format and draws all its indices as a triangle list. Main thread.
		void Draw() const;

		uint32_t GetVertexCount() const { return m_vertexCount; }
		uint32_t GetIndexCount() const { return m_indexCount; }
		const cInputLayout* GetVertexFormat() const { return m_vertexFormat; }
		// The graphics interface's buffers (OpenGL buffer names); 0 while there are none.
		uintptr_t GetPlatformVertexBuffer() const { return m_vertexBuffer; }
		uintptr_t GetPlatformIndexBuffer() const { return m_indexBuffer; }

	private:
		cMesh() = default;
		~cMesh() = default;

		// Load without the record.
		static cOutcome LoadUnrecorded(const char* i_path, cMesh*& o_mesh);
		// Checks the file's size against its counts, then makes the mesh.
		static cOutcome Create(const char* i_path, const uint8_t* i_bytes, uint64_t i_size, cMesh*& o_mesh);
		// The counts come from a file of the right size; checks them and every index, then makes the GPU side.
		cOutcome Initialize(const char* i_path, const uint8_t* i_vertices, const uint8_t* i_indices,
			uint16_t i_vertexCount, uint16_t i_indexCount);
		// The platform half: each buffer made straight from the file's bytes; logs its own failure.
		cOutcome CreateVertexBuffer(const uint8_t* i_vertices);
		cOutcome CreateIndexBuffer(const uint8_t* i_indices);
		void ReleaseBuffers();

		uint32_t m_vertexCount = 0;
		uint32_t m_indexCount = 0;
		std::atomic<uint16_t> m_referenceCount = 1;
		cInputLayout* m_vertexFormat = nullptr;
		uintptr_t m_vertexBuffer = 0;
		uintptr_t m_indexBuffer = 0;
	};
}
