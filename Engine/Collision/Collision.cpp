/*
 * Owns the collision world's lifetime and its layer table. Initialize reads the layers file,
 * validates it whole and only then keeps its bytes; the layer queries afterwards read straight
 * from those bytes without copying or checking them again. CleanUp drops the world's reference on
 * the colliders and returns the shared state to empty, after which Initialize may be called again.
 * With no table loaded the layer count is 0, which makes the queries answer with zero, null or
 * false.
 */
#include "Collision.h"

#include "cCollider.h"
#include "LittleEndian.h"
#include "World.h"

#include <Platform/Log.h>

#include <cstring>
#include <string>

namespace brenvik::Collision
{
	bool s_isInitialized = false;
	bool s_isUpdating = false;
	uint32_t s_nextColliderId = 1;
	// Its masks, offsets and names point into its own bytes, so they are valid only until those
	// bytes are freed.
	sLayerTable s_layerTable;
	// Each entry stands for one reference held by the world, which CleanUp gives back.
	std::vector<cCollider*> s_colliders;
	std::vector<sColliderPair> s_currentContacts;

	namespace
	{
		constexpr uint64_t HeaderSize = 4;
		// A mask and a name offset per layer.
		constexpr uint64_t BytesPerLayer = 8;

		// i_index counts 32-bit words, not bytes; it is widened before the multiplication so the
		// offset is computed in 64 bits.
		uint32_t ReadLayerWord(const uint8_t* const i_words, const uint32_t i_index)
		{
			return ReadU32LittleEndian(i_words + 4 * static_cast<uint64_t>(i_index));
		}

		// The first reason the file is not a valid layers file, or null.
		const char* FindLayersFileProblem(const sFileContents& i_file)
		{
			if (i_file.size < HeaderSize)
			{
				return "it is too small";
			}
			const uint32_t count = ReadU32LittleEndian(i_file.data);
			// The layout is the count, one mask per layer, one name offset per layer, then the
			// names. Two layers take 4 + 16 bytes, so the file needs at least 21: the comparison
			// insists on a name block that isn't empty, which the subtraction below relies on.
			if (count == 0 || count > MaximumLayerCount || i_file.size - HeaderSize <= BytesPerLayer * count)
			{
				return "the number of layers doesn't match the size of the file";
			}
			// A zero as the very last byte means that a name starting anywhere in the block ends
			// within the file, so the offsets need just a range check.
			if (i_file.data[i_file.size - 1] != 0)
			{
				return "the last layer name isn't terminated";
			}
			const uint64_t nameBlockSize = i_file.size - HeaderSize - BytesPerLayer * count;
			const uint8_t* const masks = i_file.data + HeaderSize;
			const uint8_t* const nameOffsets = masks + 4 * static_cast<uint64_t>(count);
			// With 32 layers every bit names a layer.
			const uint32_t unknownLayerBits = count < 32 ? ~((1u << count) - 1u) : 0u;
			for (uint32_t i = 0; i < count; ++i)
			{
				if (ReadLayerWord(nameOffsets, i) >= nameBlockSize)
				{
					return "a layer name is outside of the file";
				}
				// With 3 layers the unknown bits are 0xFFFFFFF8, so a mask of binary 1001 is
				// refused for its bit 3.
				if ((ReadLayerWord(masks, i) & unknownLayerBits) != 0)
				{
					return "a layer interacts with a layer that doesn't exist";
				}
			}
			return nullptr;
		}

		// Expects a file that passed FindLayersFileProblem, and takes ownership of its bytes.
		// Blanking io_file leaves the table as their one owner, so they aren't freed twice.
		void KeepLayerTable(sFileContents& io_file)
		{
			s_layerTable.bytes.Free();
			s_layerTable.bytes = io_file;
			io_file = sFileContents{};
			s_layerTable.count = ReadU32LittleEndian(s_layerTable.bytes.data);
			// With 3 layers the masks start at byte 4, the name offsets at 16 and the names at 28.
			s_layerTable.masks = s_layerTable.bytes.data + HeaderSize;
			s_layerTable.nameOffsets = s_layerTable.masks + 4 * static_cast<uint64_t>(s_layerTable.count);
			s_layerTable.nameBlock =
				reinterpret_cast<const char*>(s_layerTable.nameOffsets + 4 * static_cast<uint64_t>(s_layerTable.count));
			s_layerTable.nameBlockSize = s_layerTable.bytes.size - HeaderSize - BytesPerLayer * s_layerTable.count;
		}

		void LogLayerTable(const char* const i_path)
		{
			Log::Write("Collision: initialized with %u layers from \"%s\"", s_layerTable.count, i_path);
			for (uint32_t i = 0; i < s_layerTable.count; ++i)
			{
				std::string touched;
				const uint32_t mask = GetLayerMask(i);
				for (uint32_t j = 0; j < s_layerTable.count; ++j)
				{
					if ((mask >> j) & 1u)
					{
						touched += touched.empty() ? "" : ", ";
						touched += GetLayerName(j);
					}
				}
				Log::Write("Collision:   layer %u \"%s\" touches: %s", i, GetLayerName(i),
					touched.empty() ? "(nothing)" : touched.c_str());
			}
		}
	}

	cOutcome Initialize(const char* const i_layersFilePath)
	{
		if (s_isInitialized)
		{
			Log::WriteError("Collision::Initialize() was called twice without calling Collision::CleanUp() in between");
			return Outcomes::Failure;
		}
		sFileContents file;
		std::string readError;
		const cOutcome read = Os::ReadWholeFile(i_layersFilePath, file, &readError);
		if (read.Failed())
		{
			Log::WriteError("Failed to load the collision layers file \"%s\": %s", i_layersFilePath, readError.c_str());
			return read;
		}
		if (const char* const problem = FindLayersFileProblem(file))
		{
			Log::WriteError("The collision layers file \"%s\" is invalid: %s", i_layersFilePath, problem);
			// Until KeepLayerTable takes the bytes they belong to this function, so the refusal
			// has to free them.
			file.Free();
			return Outcomes::InvalidFile;
		}
		KeepLayerTable(file);
		s_isInitialized = true;
		// Must follow KeepLayerTable, because the log is built with the getters that read the kept
		// table.
		LogLayerTable(i_layersFilePath);
		return Outcomes::Success;
	}

	cOutcome CleanUp()
	{
		if (s_isUpdating)
		{
			Log::WriteError("Collision::CleanUp() was called from inside a collision event, which isn't allowed");
			return Outcomes::Failure;
		}
		unsigned int stillHeldCount = 0;
		for (cCollider* const collider : s_colliders)
		{
			// Counted before the decrement, which lowers the very count being tested and may end
			// the collider's life.
			stillHeldCount += IsHeldByGame(*collider) ? 1 : 0;
			collider->DecrementReferenceCount();
		}
		if (stillHeldCount != 0)
		{
			Log::Write("Collision: %u collider(s) were still held by the game when the collision system was cleaned up "
					   "(release your colliders before calling Collision::CleanUp())",
				stillHeldCount);
		}
		// Swapping with an empty temporary releases the vector's memory, which clear() would keep.
		std::vector<cCollider*>().swap(s_colliders);
		std::vector<sColliderPair>().swap(s_currentContacts);
		ReleaseUpdateLists();
		// The bytes go first: resetting the table beforehand would lose the pointer to them.
		s_layerTable.bytes.Free();
		s_layerTable = sLayerTable{};
		s_isInitialized = false;
		return Outcomes::Success;
	}

	bool FindLayerIndex(const char* const i_name, uint8_t& o_layerIndex)
	{
		if (i_name == nullptr)
		{
			return false;
		}
		for (uint32_t i = 0; i < s_layerTable.count; ++i)
		{
			if (std::strcmp(GetLayerName(i), i_name) == 0)
			{
				// The cast can't lose anything, as a valid file has at most 32 layers. When no
				// name matches, o_layerIndex is left untouched.
				o_layerIndex = static_cast<uint8_t>(i);
				return true;
			}
		}
		return false;
	}

	uint32_t GetLayerCount()
	{
		return s_layerTable.count;
	}

	uint32_t GetLayerMask(const uint32_t i_layerIndex)
	{
		return i_layerIndex < s_layerTable.count ? ReadLayerWord(s_layerTable.masks, i_layerIndex) : 0u;
	}

	const char* GetLayerName(const uint32_t i_layerIndex)
	{
		if (i_layerIndex >= s_layerTable.count)
		{
			return nullptr;
		}
		return s_layerTable.nameBlock + ReadLayerWord(s_layerTable.nameOffsets, i_layerIndex);
	}

	uint32_t GetColliderCount()
	{
		return static_cast<uint32_t>(s_colliders.size());
	}

	const cCollider* GetCollider(const uint32_t i_index)
	{
		return i_index < s_colliders.size() ? s_colliders[i_index] : nullptr;
	}

	// The first id fills the upper 32 bits, so ids 5 and 7 give 5 * 2^32 + 7. Swapping the
	// arguments gives a different key, so callers must keep to one order for a pair.
	uint64_t GetPairKey(const cCollider& i_first, const cCollider& i_second)
	{
		return (static_cast<uint64_t>(i_first.id) << 32) + i_second.id;
	}

	// The world holds one reference itself, so a count of 1 means the game has let go and 2 or
	// more means it hasn't.
	bool IsHeldByGame(const cCollider& i_collider)
	{
		return i_collider.GetReferenceCount() > 1;
	}
}
