// The .coursebin course file: a header, then the tables of pieces, decorations, crumbles, movers,
// gates, checkpoints and kill zones in that order, then a block of bytes the records point into
// (texts, and the built mesh and collider bytes of what the builder made: box pieces, kill zones,
// gate triggers). Little-endian and without padding.
//
// The records are laid out exactly as they are stored, so a loaded file is read in place; the
// asset builder writes this same layout. It checks nothing itself (CourseFile does). Plain data:
// any thread.
#pragma once

#include <bit>
#include <cstdint>

namespace brenvik::CourseFormat
{
	// Records are read in place, so the host must store numbers the way the file does.
	static_assert(std::endian::native == std::endian::little, "course files are read in place");

	inline constexpr char Magic[4] = {'P', 'V', 'C', 'B'};
	// The only version this game loads.
	inline constexpr uint16_t Version = 2;
	// The start and at least one more; at most as many as a record keeps splits for.
	inline constexpr uint32_t SmallestCheckpointCount = 2;
	inline constexpr uint32_t LargestCheckpointCount = 16;
	// Far beyond any course, so that a damaged count cannot ask for gigabytes.
	inline constexpr uint32_t LargestObjectCount = 4096;
	inline constexpr uint32_t LargestNameLength = 40;
	// A named mesh's or collider's: letters, digits, - and _ only.
	inline constexpr uint32_t LargestFileNameLength = 64;
	// The HUD shows a hint on one line along the bottom, smaller where it would not fit: in a 16:9 window
	// this many characters still read at four fifths of the font's size.
	inline constexpr uint32_t LargestHintLength = 64;

	// What an object's tint is, in the file's own numbers (the game's tints may be renumbered).
	enum class eTint : uint8_t
	{
		Roof = 0,
		Wall = 1,
		Brick = 2,
		Metal = 3,
	};
	inline constexpr uint8_t LargestTint = static_cast<uint8_t>(eTint::Metal);

	struct sPlace
	{
		float x;
		float y;
		float z;
	};

	// Bytes of the block at the file's end: [offset, offset + size).
	struct sSlice
	{
		uint32_t offset;
		uint32_t size;
	};

	struct sHeader
	{
		char magic[4];
		uint16_t version;
		uint16_t unused;
		uint32_t pieceCount;
		uint32_t decorationCount;
		uint32_t crumbleCount;
		uint32_t moverCount;
		uint32_t gateCount;
		uint32_t checkpointCount;
		uint32_t killzoneCount;
		uint32_t blockSize;
		// Texts, without a terminating NUL: the name shown, the reference replay's file under data/, and the
		// hint shown with the controls before the first run (size 0: none).
		sSlice name;
		sSlice replay;
		sSlice hint;
		sPlace start;
		sPlace goal;
		float cameraLeft;
		float cameraRight;
		float cameraBottom;
		float cameraTop;
		float gold;
		float silver;
		float bronze;
	};

	struct sPieceRecord
	{
		sPlace at;
		// With isNamed, the names of data/meshes/NAME.meshbin and data/colliders/NAME.bincollider;
		// otherwise the bytes such files would hold.
		sSlice mesh;
		sSlice collider;
		eTint tint;
		uint8_t isNamed;
		uint16_t unused;
	};

	struct sDecorationRecord
	{
		sPlace at;
		// The name of data/meshes/NAME.meshbin.
		sSlice mesh;
		eTint tint;
		uint8_t unused[3];
	};

	struct sCrumbleRecord
	{
		sPlace home;
	};

	struct sMoverRecord
	{
		sPlace from;
		sPlace to;
		// Units a second, then seconds.
		float speed;
		float wait;
		float delay;
	};

	struct sGateRecord
	{
		sPlace closed;
		float rise;
		float shut;
		float open;
		float delay;
		// A trigger box's place and collider bytes; a size of 0 for a gate that cycles on its own.
		sPlace triggerAt;
		sSlice trigger;
	};

	struct sCheckpointRecord
	{
		sPlace at;
	};

	struct sKillzoneRecord
	{
		sPlace at;
		// The collider bytes.
		sSlice collider;
	};

	static_assert(sizeof(sHeader) == 116);
	static_assert(sizeof(sPieceRecord) == 32);
	static_assert(sizeof(sDecorationRecord) == 24);
	static_assert(sizeof(sCrumbleRecord) == 12);
	static_assert(sizeof(sMoverRecord) == 36);
	static_assert(sizeof(sGateRecord) == 48);
	static_assert(sizeof(sCheckpointRecord) == 12);
	static_assert(sizeof(sKillzoneRecord) == 20);
}
