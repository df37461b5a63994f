/*
 * Turns the bytes of a course file into an sCourse whose tables are spans straight into those
 * bytes. Load reads the file into a vector and passes it to Read, which compares the size with the
 * header's counts before any table is viewed, because the views rely on those counts. The problem
 * finders then walk the tables, each returning a text for the first problem it meets or null. The
 * course is built in a local variable and moved out after the last check, so a failure leaves the
 * caller's course empty.
 */
#include "CourseFile.h"

#include "Run/sRunSplits.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brenvik::CourseFile
{
	namespace
	{
		namespace Format = CourseFormat;

		// The game's runs keep a time per checkpoint; a course may have no more than they hold.
		constexpr uint32_t LargestCheckpointCount = Format::LargestCheckpointCount;
		static_assert(LargestCheckpointCount <= MaxCheckpointCount);

		// The exact size the header's counts call for; one piece, two checkpoints, one kill zone
		// and a block of 100 bytes give 116 + 32 + 24 + 20 + 100 = 292.
		uint64_t ExpectedFileSize(const Format::sHeader& i_header)
		{
			// Each record size is widened to 64 bits before the multiplication, so large counts
			// can't wrap round to the size of a small file.
			return sizeof(Format::sHeader) + uint64_t{sizeof(Format::sPieceRecord)} * i_header.pieceCount +
				uint64_t{sizeof(Format::sDecorationRecord)} * i_header.decorationCount +
				uint64_t{sizeof(Format::sCrumbleRecord)} * i_header.crumbleCount +
				uint64_t{sizeof(Format::sMoverRecord)} * i_header.moverCount +
				uint64_t{sizeof(Format::sGateRecord)} * i_header.gateCount +
				uint64_t{sizeof(Format::sCheckpointRecord)} * i_header.checkpointCount +
				uint64_t{sizeof(Format::sKillzoneRecord)} * i_header.killzoneCount + i_header.blockSize;
		}

		// Views i_count records at io_offset and moves the offset past them, so the order of the
		// calls has to be the order of the tables in the file. The span owns nothing and lives
		// only as long as the vector's buffer.
		template <typename tRecord>
		std::span<const tRecord> TableAt(
			const std::vector<uint8_t>& i_bytes, uint64_t& io_offset, const uint32_t i_count)
		{
			const std::span<const tRecord> table{reinterpret_cast<const tRecord*>(i_bytes.data() + io_offset), i_count};
			io_offset += table.size_bytes();
			return table;
		}

		// Needs bytes whose size already matched the header's counts, as nothing here checks a
		// bound. The pieces start at 116, right after the header; with one piece of 32 bytes the
		// decorations start at 148.
		void SetViews(sCourse& io_course)
		{
			const std::vector<uint8_t>& bytes = io_course.bytes;
			const Format::sHeader& header = *reinterpret_cast<const Format::sHeader*>(bytes.data());
			io_course.header = &header;
			uint64_t offset = sizeof(Format::sHeader);
			io_course.pieces = TableAt<Format::sPieceRecord>(bytes, offset, header.pieceCount);
			io_course.decorations = TableAt<Format::sDecorationRecord>(bytes, offset, header.decorationCount);
			io_course.crumbles = TableAt<Format::sCrumbleRecord>(bytes, offset, header.crumbleCount);
			io_course.movers = TableAt<Format::sMoverRecord>(bytes, offset, header.moverCount);
			io_course.gates = TableAt<Format::sGateRecord>(bytes, offset, header.gateCount);
			io_course.checkpoints = TableAt<Format::sCheckpointRecord>(bytes, offset, header.checkpointCount);
			io_course.killzones = TableAt<Format::sKillzoneRecord>(bytes, offset, header.killzoneCount);
			io_course.block = TableAt<uint8_t>(bytes, offset, header.blockSize);
		}

		bool IsInside(const Format::sSlice& i_slice, const uint32_t i_blockSize)
		{
			// The sum is made in 64 bits: offset 4294967295 with size 2 would wrap to 1 in 32 bits
			// and pass. An empty slice may sit right at the block's end.
			return uint64_t{i_slice.offset} + i_slice.size <= i_blockSize;
		}

		// A built file's name, which the game makes a path under data/ of: nothing that leaves its folder.
		bool IsFileName(const std::string_view i_name)
		{
			// Dots and slashes aren't in the set, so "../x" is refused at its first character.
			return !i_name.empty() && i_name.size() <= Format::LargestFileNameLength &&
				i_name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
				std::string_view::npos;
		}

		bool IsFinite(const Format::sPlace& i_place)
		{
			return std::isfinite(i_place.x) && std::isfinite(i_place.y) && std::isfinite(i_place.z);
		}

		// Each number, so that NaN fails the comparisons too.
		bool IsPositive(const float i_value)
		{
			// Infinity is greater than 0, so the comparison alone would let it through.
			return i_value > 0.0f && std::isfinite(i_value);
		}

		bool IsTimeOrZero(const float i_value)
		{
			return i_value >= 0.0f && std::isfinite(i_value);
		}

		// Returns null for a good header, otherwise the words that Read puts after "is invalid:"
		// in its log line.
		const char* FindHeaderProblem(const Format::sHeader& i_header)
		{
			// The name must have at least one character, while the replay may be empty as long as
			// its slice lies in the block.
			if (i_header.name.size == 0 || i_header.name.size > Format::LargestNameLength ||
				!IsInside(i_header.name, i_header.blockSize) || !IsInside(i_header.replay, i_header.blockSize))
			{
				return "its name or its replay's isn't a text of its block";
			}
			if (i_header.hint.size > Format::LargestHintLength || !IsInside(i_header.hint, i_header.blockSize))
			{
				return "its hint isn't a text of its block as short as the HUD shows";
			}
			if (i_header.pieceCount == 0 || i_header.killzoneCount == 0)
			{
				return "it has no piece to stand on or no kill zone";
			}
			if (!IsFinite(i_header.start) || !IsFinite(i_header.goal))
			{
				return "its start or its goal isn't a place";
			}
			// Equal bounds are allowed and hold the camera still on that axis. The comparisons
			// refuse NaN but not infinity, hence the four finite checks.
			if (!(i_header.cameraLeft <= i_header.cameraRight && i_header.cameraBottom <= i_header.cameraTop) ||
				!std::isfinite(i_header.cameraLeft) || !std::isfinite(i_header.cameraRight) ||
				!std::isfinite(i_header.cameraBottom) || !std::isfinite(i_header.cameraTop))
			{
				return "its camera bounds aren't left <= right and bottom <= top";
			}
			// Silver needs no finite check of its own, since it lies between a positive gold and a
			// finite bronze. Times of 20, 25 and 30 pass; 20, 20 and 30 don't.
			if (!IsPositive(i_header.gold) || !(i_header.gold < i_header.silver && i_header.silver < i_header.bronze) ||
				!std::isfinite(i_header.bronze))
			{
				return "its medal times aren't gold < silver < bronze";
			}
			return nullptr;
		}

		const char* FindPieceProblem(const sCourse& i_course)
		{
			const uint32_t blockSize = i_course.header->blockSize;
			for (const Format::sPieceRecord& piece : i_course.pieces)
			{
				// A piece may only be Roof (0) or Wall (1). The tint is unsigned, so the upper
				// limit is enough.
				if (!IsFinite(piece.at) || !IsInside(piece.mesh, blockSize) || !IsInside(piece.collider, blockSize) ||
					piece.tint > Format::eTint::Wall || piece.isNamed > 1)
				{
					return "a piece has no place, a mesh or collider outside the block, or an unknown tint";
				}
				// The slices are known to lie in the block by now, so their text can be read.
				// Without isNamed they hold mesh and collider bytes, which aren't looked into
				// here.
				if (piece.isNamed == 1 &&
					!(IsFileName(i_course.Text(piece.mesh)) && IsFileName(i_course.Text(piece.collider))))
				{
					return "a piece names a mesh or collider that isn't a built file's name";
				}
			}
			for (const Format::sDecorationRecord& decoration : i_course.decorations)
			{
				// Decorations take the other two tints, Brick (2) and Metal (3), so this range
				// needs both limits.
				if (!IsFinite(decoration.at) || !IsInside(decoration.mesh, blockSize) ||
					decoration.tint < Format::eTint::Brick || decoration.tint > Format::eTint::Metal)
				{
					return "a decoration has no place, a mesh outside the block, or an unknown tint";
				}
				if (!IsFileName(i_course.Text(decoration.mesh)))
				{
					return "a decoration names a mesh that isn't a built file's name";
				}
			}
			return nullptr;
		}

		bool IsSamePlace(const Format::sPlace& i_one, const Format::sPlace& i_other)
		{
			return i_one.x == i_other.x && i_one.y == i_other.y && i_one.z == i_other.z;
		}

		const char* FindObjectProblem(const sCourse& i_course)
		{
			const uint32_t blockSize = i_course.header->blockSize;
			// Works for whichever record keeps its place in "at"; a crumble calls it "home" and so
			// gets a lambda of its own below.
			const auto hasNoPlace = [](const auto& i_record)
			{
				return !IsFinite(i_record.at);
			};
			if (std::any_of(i_course.crumbles.begin(), i_course.crumbles.end(),
					[](const Format::sCrumbleRecord& i_crumble) { return !IsFinite(i_crumble.home); }) ||
				std::any_of(i_course.checkpoints.begin(), i_course.checkpoints.end(), hasNoPlace))
			{
				return "a crumble or a checkpoint isn't a place";
			}
			for (const Format::sMoverRecord& mover : i_course.movers)
			{
				// A mover needs two different ends and a speed above 0 to have a way to travel,
				// but its wait and delay may both be 0.
				if (!IsFinite(mover.from) || !IsFinite(mover.to) || IsSamePlace(mover.from, mover.to) ||
					!IsPositive(mover.speed) || !IsTimeOrZero(mover.wait) || !IsTimeOrZero(mover.delay))
				{
					return "a mover has no two ends, no speed or a wait or delay below 0";
				}
			}
			for (const Format::sGateRecord& gate : i_course.gates)
			{
				// The shut time is only checked for a gate without a trigger, which cycles on its
				// own and so needs one.
				if (!IsFinite(gate.closed) || !IsFinite(gate.triggerAt) || !IsPositive(gate.rise) ||
					!IsPositive(gate.open) || !IsTimeOrZero(gate.delay) || !IsInside(gate.trigger, blockSize) ||
					(gate.trigger.size == 0 && !IsPositive(gate.shut)))
				{
					return "a gate has no place, no rise, no open or shut time, or a trigger outside the block";
				}
			}
			for (const Format::sKillzoneRecord& killzone : i_course.killzones)
			{
				if (hasNoPlace(killzone) || !IsInside(killzone.collider, blockSize))
				{
					return "a kill zone has no place or a collider outside the block";
				}
			}
			return nullptr;
		}

		// The order matters: the size is checked before any header field is read, and the magic
		// and version before the counts, whose position is only known for this version's layout.
		bool CheckHeader(const std::vector<uint8_t>& i_bytes, const char* i_path)
		{
			if (i_bytes.size() < sizeof(Format::sHeader))
			{
				Log::WriteError("The course file %s is too small to contain a header", i_path);
				return false;
			}
			const Format::sHeader& header = *reinterpret_cast<const Format::sHeader*>(i_bytes.data());
			if (std::memcmp(header.magic, Format::Magic, sizeof Format::Magic) != 0)
			{
				Log::WriteError("The course file %s isn't a course file (it doesn't begin as one)", i_path);
				return false;
			}
			if (header.version != Format::Version)
			{
				Log::WriteError("The course file %s has version %u, but this version of the game can only load "
								"version %u (build the assets again)",
					i_path, unsigned{header.version}, unsigned{Format::Version});
				return false;
			}
			// A file with bytes left over is refused just like one cut short.
			if (i_bytes.size() != ExpectedFileSize(header))
			{
				Log::WriteError("The course file %s is %zu bytes, which doesn't match the counts in its header", i_path,
					i_bytes.size());
				return false;
			}
			return true;
		}
	}

	cOutcome Read(std::vector<uint8_t> i_bytes, const char* const i_path, sCourse& o_course)
	{
		o_course = {};
		if (!CheckHeader(i_bytes, i_path))
		{
			return Outcomes::InvalidFile;
		}
		sCourse course;
		course.bytes = std::move(i_bytes);
		SetViews(course);
		const uint32_t checkpointCount = course.header->checkpointCount;
		// Kept apart from the problem finders because its line reports numbers, which their fixed
		// texts can't carry.
		if (checkpointCount < Format::SmallestCheckpointCount || checkpointCount > LargestCheckpointCount)
		{
			Log::WriteError("The course file %s is invalid: it has %u checkpoints, but a course has %u to %u (the "
							"start's and the route's)",
				i_path, checkpointCount, Format::SmallestCheckpointCount, LargestCheckpointCount);
			return Outcomes::InvalidFile;
		}
		// The first problem found ends the search, so one line is logged however many there are.
		const char* problem = FindHeaderProblem(*course.header);
		problem = problem ? problem : FindPieceProblem(course);
		problem = problem ? problem : FindObjectProblem(course);
		if (problem)
		{
			Log::WriteError("The course file %s is invalid: %s", i_path, problem);
			return Outcomes::InvalidFile;
		}
		// Moving a vector keeps its buffer, so the header pointer and the spans still point at the
		// right bytes afterwards.
		o_course = std::move(course);
		return Outcomes::Success;
	}

	cOutcome Load(const char* const i_path, sCourse& o_course)
	{
		// Cleared here too, because a failed read returns without reaching Read.
		o_course = {};
		sFileContents file;
		std::string readError;
		if (const cOutcome read = Os::ReadWholeFile(i_path, file, &readError); !read)
		{
			Log::WriteError("Failed to load the course file %s: %s", i_path, readError.c_str());
			return read;
		}
		// The course needs bytes of its own, so they are copied out before the file's buffer is
		// freed.
		std::vector<uint8_t> bytes(file.data, file.data + file.size);
		file.Free();
		return Read(std::move(bytes), i_path, o_course);
	}
}
