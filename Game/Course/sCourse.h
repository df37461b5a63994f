// sCourse: one course as its .coursebin file holds it (Game/Course/CourseFileFormat.h), read and
// checked by CourseFile. It keeps the file's bytes and views its tables in place; a text or an
// embedded built file is a view into the same bytes. Only data: cParvelle builds the world from it.
// Moving it keeps the views; it is not copied. The thread that owns it alone touches it.
#pragma once

#include "CourseFileFormat.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace brenvik
{
	struct sCourse
	{
		sCourse() = default;
		sCourse(sCourse&&) = default;
		sCourse& operator=(sCourse&&) = default;
		sCourse(const sCourse&) = delete;
		sCourse& operator=(const sCourse&) = delete;

		// The bytes of i_slice of the block; every slice of a checked course lies inside it.
		std::span<const uint8_t> Bytes(const CourseFormat::sSlice& i_slice) const
		{
			return block.subspan(i_slice.offset, i_slice.size);
		}
		std::string_view Text(const CourseFormat::sSlice& i_slice) const
		{
			const std::span<const uint8_t> bytes = Bytes(i_slice);
			return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
		}

		std::vector<uint8_t> bytes;
		const CourseFormat::sHeader* header = nullptr;
		std::span<const CourseFormat::sPieceRecord> pieces;
		std::span<const CourseFormat::sDecorationRecord> decorations;
		std::span<const CourseFormat::sCrumbleRecord> crumbles;
		std::span<const CourseFormat::sMoverRecord> movers;
		std::span<const CourseFormat::sGateRecord> gates;
		std::span<const CourseFormat::sCheckpointRecord> checkpoints;
		std::span<const CourseFormat::sKillzoneRecord> killzones;
		std::span<const uint8_t> block;
	};
}
