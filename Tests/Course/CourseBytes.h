// CourseBytes: where the tables of a .coursebin lie, for tests that change one record of a built
// course file. Pure functions; any thread.
#pragma once

#include <Course/CourseFileFormat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace brenvik::Testing
{
	enum class eCourseTable
	{
		Pieces,
		Decorations,
		Crumbles,
		Movers,
		Gates,
		Checkpoints,
		Killzones,
	};

	inline CourseFormat::sHeader ReadCourseHeader(const std::vector<uint8_t>& i_bytes)
	{
		CourseFormat::sHeader header;
		std::memcpy(&header, i_bytes.data(), sizeof header);
		return header;
	}

	// The offset of the first record of i_table.
	inline size_t GetTableOffset(const CourseFormat::sHeader& i_header, const eCourseTable i_table)
	{
		namespace Format = CourseFormat;
		const size_t sizes[] = {sizeof(Format::sPieceRecord) * i_header.pieceCount,
			sizeof(Format::sDecorationRecord) * i_header.decorationCount,
			sizeof(Format::sCrumbleRecord) * i_header.crumbleCount, sizeof(Format::sMoverRecord) * i_header.moverCount,
			sizeof(Format::sGateRecord) * i_header.gateCount,
			sizeof(Format::sCheckpointRecord) * i_header.checkpointCount};
		size_t offset = sizeof i_header;
		for (size_t table = 0; table < static_cast<size_t>(i_table); ++table)
		{
			offset += sizes[table];
		}
		return offset;
	}

	// i_bytes with the first record of i_table changed by i_change.
	template <typename tRecord, typename tChange>
	std::vector<uint8_t> WithFirstRecord(std::vector<uint8_t> i_bytes, const eCourseTable i_table, tChange i_change)
	{
		const size_t offset = GetTableOffset(ReadCourseHeader(i_bytes), i_table);
		tRecord record;
		std::memcpy(&record, i_bytes.data() + offset, sizeof record);
		i_change(record);
		std::memcpy(i_bytes.data() + offset, &record, sizeof record);
		return i_bytes;
	}
}
