/*
 * Turns the bytes of a mesh file into a counted object with a vertex format and two GPU buffers.
 * Both Load overloads end in Create, which checks the size before it trusts the counts, and then
 * in Initialize, which checks the indices before anything reaches the GPU. Reload builds a
 * complete new mesh first and only then swaps its contents into the existing ones. The last
 * DecrementReferenceCount undoes it all, and failed loads use it for their cleanup too.
 */
#include "cMesh.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace brenvik
{
	namespace
	{
		constexpr uint64_t CountsSize = 4;
		constexpr uint64_t IndexSize = 2;

		uint16_t ReadU16(const uint8_t* const i_bytes)
		{
			// Low byte first, whatever the machine's own order: the bytes 0x34 0x12 give 0x1234.
			return static_cast<uint16_t>(i_bytes[0] | (i_bytes[1] << 8));
		}

		uint64_t GetExpectedSize(const uint16_t i_vertexCount, const uint16_t i_indexCount)
		{
			// Summed in 64 bits, so the largest 16-bit counts can't overflow. With 3 vertices and
			// 3 indices: 4 + 48 + 6 = 58 bytes.
			return CountsSize + sizeof(sMeshVertex) * i_vertexCount + IndexSize * i_indexCount;
		}

		cOutcome ReportNoMemoryForMesh()
		{
			Log::WriteError("Failed to allocate memory for a mesh");
			return Outcomes::OutOfMemory;
		}

		// The position of the first index that is not below the vertex count, or i_indexCount when there is none.
		uint32_t FindIndexOutOfRange(
			const uint8_t* const i_indices, const uint16_t i_indexCount, const uint16_t i_vertexCount)
		{
			for (uint32_t i = 0; i < i_indexCount; ++i)
			{
				// Equal is already out of range: with 4 vertices the highest valid index is 3.
				if (ReadU16(i_indices + IndexSize * i) >= i_vertexCount)
				{
					return i;
				}
			}
			// Can't be confused with a found position, since those are all below the count.
			return i_indexCount;
		}
	}

	cLoadedFiles<cMesh> cMesh::s_loadedFiles;
	// Destroyed after every static of default priority, which may still hold a mesh.
	__attribute__((init_priority(102))) cLiveObjects<cMesh> cMesh::s_liveMeshes("mesh");

	cOutcome cMesh::Load(const char* const i_path, cMesh*& o_mesh)
	{
		return s_loadedFiles.LoadAndAdd(i_path, o_mesh, LoadUnrecorded);
	}

	cOutcome cMesh::Load(const uint8_t* const i_bytes, const uint64_t i_size, const char* const i_name, cMesh*& o_mesh)
	{
		// Create sets o_mesh only on success, so it is cleared here for the failures.
		o_mesh = nullptr;
		return Create(i_name, i_bytes, i_size, o_mesh);
	}

	cOutcome cMesh::Reload(const char* const i_path, size_t& o_count)
	{
		return s_loadedFiles.Reload(
			i_path, o_count, [i_path](cMesh&, cMesh*& o_fresh) { return LoadUnrecorded(i_path, o_fresh); },
			[](cMesh& io_mesh, cMesh& io_fresh)
			{
				// The reference count is left out of the swap because holders of io_mesh still
				// count on it. The old buffers and format end up in io_fresh and go when that is
				// destroyed.
				std::swap(io_mesh.m_vertexCount, io_fresh.m_vertexCount);
				std::swap(io_mesh.m_indexCount, io_fresh.m_indexCount);
				std::swap(io_mesh.m_vertexFormat, io_fresh.m_vertexFormat);
				std::swap(io_mesh.m_vertexBuffer, io_fresh.m_vertexBuffer);
				std::swap(io_mesh.m_indexBuffer, io_fresh.m_indexBuffer);
				return Outcomes::Success;
			});
	}

	cOutcome cMesh::LoadUnrecorded(const char* const i_path, cMesh*& o_mesh)
	{
		o_mesh = nullptr;
		sFileContents file;
		std::string readError;
		if (const cOutcome outcome = Os::ReadWholeFile(i_path, file, &readError); !outcome)
		{
			Log::WriteError("Failed to load the mesh file %s: %s", i_path, readError.c_str());
			return outcome;
		}
		const cOutcome outcome = Create(i_path, file.data, file.size, o_mesh);
		// The buffers have been made from these bytes by now, and the mesh keeps no pointer into
		// them.
		file.Free();
		return outcome;
	}

	cOutcome cMesh::Create(
		const char* const i_path, const uint8_t* const i_bytes, const uint64_t i_size, cMesh*& o_mesh)
	{
		// Must come before the counts are read, which takes the first four bytes.
		if (i_size < CountsSize)
		{
			Log::WriteError("The mesh file %s is too small to contain the vertex and index counts", i_path);
			return Outcomes::InvalidFile;
		}
		const uint16_t vertexCount = ReadU16(i_bytes);
		const uint16_t indexCount = ReadU16(i_bytes + 2);
		// An exact match, so trailing bytes are refused as well as missing ones. Initialize relies
		// on this when it walks the indices.
		if (i_size != GetExpectedSize(vertexCount, indexCount))
		{
			Log::WriteError("The mesh file %s is %zu bytes, which doesn't match its %u vertices and %u indices", i_path,
				static_cast<size_t>(i_size), static_cast<unsigned>(vertexCount), static_cast<unsigned>(indexCount));
			return Outcomes::InvalidFile;
		}
		auto* const mesh = new (std::nothrow) cMesh();
		if (mesh == nullptr)
		{
			return ReportNoMemoryForMesh();
		}
		const uint8_t* const vertices = i_bytes + CountsSize;
		const cOutcome outcome =
			mesh->Initialize(i_path, vertices, vertices + sizeof(sMeshVertex) * vertexCount, vertexCount, indexCount);
		if (!outcome)
		{
			// Drops the only reference, which destroys the mesh with whatever part of it
			// Initialize had made.
			mesh->DecrementReferenceCount();
			return outcome;
		}
		// Listed last, so that a failure before leaves the list as it was.
		if (!s_liveMeshes.Add(mesh, i_path))
		{
			mesh->DecrementReferenceCount();
			return ReportNoMemoryForMesh();
		}
		o_mesh = mesh;
		return outcome;
	}

	cOutcome cMesh::Initialize(const char* const i_path, const uint8_t* const i_vertices,
		const uint8_t* const i_indices, const uint16_t i_vertexCount, const uint16_t i_indexCount)
	{
		// Three indices make a triangle, so 7 would leave one over. Zero needs its own test
		// because 0 % 3 is 0.
		if (i_vertexCount == 0 || i_indexCount == 0 || i_indexCount % 3 != 0)
		{
			Log::WriteError("Mesh initialization failed because the supplied vertex/index data is invalid");
			return Outcomes::Failure;
		}
		// The GPU must never read outside the vertex buffer.
		if (const uint32_t position = FindIndexOutOfRange(i_indices, i_indexCount, i_vertexCount);
			position != i_indexCount)
		{
			Log::WriteError("The mesh file %s has the index %u at position %u, which isn't below its %u vertices",
				i_path, static_cast<unsigned>(ReadU16(i_indices + IndexSize * position)),
				static_cast<unsigned>(position), static_cast<unsigned>(i_vertexCount));
			return Outcomes::InvalidFile;
		}
		// On failure this leaves m_vertexFormat null, which the destruction in
		// DecrementReferenceCount checks for.
		if (const cOutcome outcome = cInputLayout::Load(m_vertexFormat); !outcome)
		{
			return outcome;
		}
		m_vertexCount = i_vertexCount;
		if (const cOutcome outcome = CreateVertexBuffer(i_vertices); !outcome)
		{
			return outcome;
		}
		m_indexCount = i_indexCount;
		return CreateIndexBuffer(i_indices);
	}

	void cMesh::IncrementReferenceCount()
	{
		m_referenceCount.fetch_add(1, std::memory_order_relaxed);
	}

	uint16_t cMesh::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the mesh happens before its destruction.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		if (newCount == 0)
		{
			// Both lists know the mesh by its address, so it leaves them before its contents are
			// released and the address can be used again.
			s_loadedFiles.Remove(this);
			s_liveMeshes.Remove(this);
			ReleaseBuffers();
			if (m_vertexFormat)
			{
				m_vertexFormat->DecrementReferenceCount();
				m_vertexFormat = nullptr;
			}
			delete this;
		}
		return newCount;
	}
}
