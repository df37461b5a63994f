// The game's reader of .coursebin files: the built rooftops course read in place, and a table of
// damaged files made from it, each refused with its one line.
#include "CourseBytes.h"

#include <Course/CourseFile.h>
#include <Run/sRunSplits.h>

#include <Platform/Log.h>
#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		namespace Format = CourseFormat;

		// Just the name that Read puts in its log lines; the tests hand it bytes from memory.
		constexpr const char* Path = "rooftops.coursebin";

		std::vector<uint8_t> ReadBuiltRooftops()
		{
			// Binary mode, since text mode on Windows would translate line ends and change the
			// bytes. A file that can't be opened gives an empty vector, which the first test
			// catches by its size.
			std::ifstream file(BRENVIK_DATA_PARENT "/data/courses/rooftops.coursebin", std::ios::binary);
			return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
		}

		// The header of i_bytes, changed by i_change in place.
		template <typename tChange> std::vector<uint8_t> WithHeader(std::vector<uint8_t> i_bytes, tChange i_change)
		{
			Format::sHeader header;
			// Copied out and back instead of cast in place, because a byte buffer promises no
			// alignment for the header. i_bytes must hold at least a whole header. It is taken by
			// value, so the caller's bytes stay as built.
			std::memcpy(&header, i_bytes.data(), sizeof header);
			i_change(header);
			std::memcpy(i_bytes.data(), &header, sizeof header);
			return i_bytes;
		}

		// i_bytes with the first i_old in them replaced by i_new, of the same length.
		std::vector<uint8_t> WithText(std::vector<uint8_t> i_bytes, const std::string& i_old, const std::string& i_new)
		{
			const auto at = std::search(i_bytes.begin(), i_bytes.end(), i_old.begin(), i_old.end());
			EXPECT_NE(at, i_bytes.end()) << i_old;
			if (at != i_bytes.end())
			{
				// Overwrites in place and never resizes, so the counts, offsets and sizes in the
				// header still hold and the reader gets as far as the text itself. For example,
				// the 9 bytes of deco_tank become the 9 of "../../../".
				std::copy(i_new.begin(), i_new.end(), at);
			}
			return i_bytes;
		}

		class CourseFileTest : public testing::Test
		{
		protected:
			CourseFileTest() { Log::EnsureOpen(); }

			// Const, so the damaged files are made from copies and each case starts from the built
			// course. gtest makes a new fixture for each test, which reads the file again.
			const std::vector<uint8_t> m_built = ReadBuiltRooftops();
		};
	}

	TEST_F(CourseFileTest, TheBuiltCourseIsReadInPlaceWithItsCountsAndTexts)
	{
		// Stops here when the built course is missing or cut short, before the header is used.
		ASSERT_GT(m_built.size(), sizeof(Format::sHeader));
		sCourse course;
		ASSERT_EQ(CourseFile::Read(m_built, Path, course), Outcomes::Success);
		EXPECT_EQ(course.Text(course.header->name), "Rooftops");
		EXPECT_EQ(course.Text(course.header->replay), "replays/full-course.replay");
		EXPECT_EQ(course.header->gold, 23.5f);
		EXPECT_EQ(course.header->hint.size, 0u) << "rooftops has no hint";
		EXPECT_GE(course.checkpoints.size(), 2u);
		EXPECT_FALSE(course.killzones.empty());
		// A move keeps the views on the same bytes.
		const sCourse moved = std::move(course);
		// Both the header pointer and the text must still be readable through the new object after
		// the move.
		EXPECT_EQ(moved.Text(moved.header->name), "Rooftops");
	}

	TEST_F(CourseFileTest, ADamagedFileIsRefusedWithItsOneLine)
	{
		// Begins the lines for files whose size fits their counts but whose contents are refused;
		// the size, magic and version cases have wordings of their own.
		const std::string invalid = std::string("The course file ") + Path + " is invalid: ";
		// Comparisons with NaN are false, so a plain test such as wait < 0 would let it through;
		// the NaN cases make sure the reader refuses it.
		const float nan = std::numeric_limits<float>::quiet_NaN();
		// The counts are damaged without moving a byte, so the size no longer adds up. The
		// wrapping slice aims at 32-bit sums: an offset of 8 plus 0xFFFFFFFF would wrap to 7,
		// which looks as if it lay inside the block. The medal case makes silver equal to bronze,
		// so equal times are refused as well.
		const struct
		{
			const char* what;
			std::vector<uint8_t> bytes;
			std::string line;
		} cases[] = {
			{"empty", {}, std::string("The course file ") + Path + " is too small to contain a header"},
			{"short", std::vector<uint8_t>(m_built.begin(), m_built.begin() + 100),
				std::string("The course file ") + Path + " is too small to contain a header"},
			{"wrong magic", WithHeader(m_built, [](Format::sHeader& io_header) { io_header.magic[0] = 'X'; }),
				std::string("The course file ") + Path + " isn't a course file (it doesn't begin as one)"},
			{"wrong version", WithHeader(m_built, [](Format::sHeader& io_header) { io_header.version = 1; }),
				std::string("The course file ") + Path +
					" has version 1, but this version of the game can only load version 2 (build the assets again)"},
			{"a count past the end", WithHeader(m_built, [](Format::sHeader& io_header) { ++io_header.crumbleCount; }),
				std::string("The course file ") + Path + " is " + std::to_string(m_built.size()) +
					" bytes, which doesn't match the counts in its header"},
			{"a huge count", WithHeader(m_built, [](Format::sHeader& io_header) { io_header.gateCount = 0xFFFFFFFFu; }),
				std::string("The course file ") + Path + " is " + std::to_string(m_built.size()) +
					" bytes, which doesn't match the counts in its header"},
			{"a text past the block",
				WithHeader(m_built, [](Format::sHeader& io_header) { io_header.replay.offset = io_header.blockSize; }),
				invalid + "its name or its replay's isn't a text of its block"},
			{"a slice whose end wraps",
				WithHeader(m_built, [](Format::sHeader& io_header) { io_header.name.size = 0xFFFFFFFFu; }),
				invalid + "its name or its replay's isn't a text of its block"},
			{"a hint longer than the HUD shows",
				WithHeader(m_built,
					[](Format::sHeader& io_header) {
						// One character more than the limit; the min keeps the slice from running
						// past the block, so that its length is what gets tested.
						io_header.hint = {0, std::min(io_header.blockSize, Format::LargestHintLength + 1)};
					}),
				invalid + "its hint isn't a text of its block as short as the HUD shows"},
			{"a hint past the block",
				WithHeader(m_built,
					[](Format::sHeader& io_header) {
						// Starts right behind the block's last byte, so even a single character
						// lies outside.
						io_header.hint = {io_header.blockSize, 1};
					}),
				invalid + "its hint isn't a text of its block as short as the HUD shows"},
			{"NaN at the start", WithHeader(m_built, [nan](Format::sHeader& io_header) { io_header.start.y = nan; }),
				invalid + "its start or its goal isn't a place"},
			{"medals out of order",
				WithHeader(m_built, [](Format::sHeader& io_header) { io_header.silver = io_header.bronze; }),
				invalid + "its medal times aren't gold < silver < bronze"},
			{"a named mesh that leaves its folder", WithText(m_built, "roof_start", "../../xyz"),
				invalid + "a piece names a mesh or collider that isn't a built file's name"},
			{"a decoration's mesh that leaves its folder", WithText(m_built, "deco_tank", "../../../"),
				invalid + "a decoration names a mesh that isn't a built file's name"},
			{"a mover without speed",
				Testing::WithFirstRecord<Format::sMoverRecord>(m_built, Testing::eCourseTable::Movers,
					[](Format::sMoverRecord& io_mover) { io_mover.speed = 0.0f; }),
				invalid + "a mover has no two ends, no speed or a wait or delay below 0"},
			{"a mover's NaN wait",
				Testing::WithFirstRecord<Format::sMoverRecord>(m_built, Testing::eCourseTable::Movers,
					[nan](Format::sMoverRecord& io_mover) { io_mover.wait = nan; }),
				invalid + "a mover has no two ends, no speed or a wait or delay below 0"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			// A new capture for each case, in place before Read, so it holds this case's lines and
			// none from the case before.
			const Testing::cLogCapture log;
			sCourse course;
			EXPECT_EQ(CourseFile::Read(c.bytes, Path, course), Outcomes::InvalidFile);
			// A refused file must leave no header behind for a caller to follow.
			EXPECT_EQ(course.header, nullptr);
			// Compares with a list of one, so a second log line fails the case as much as a wrong
			// one.
			EXPECT_EQ(log.GetLines(), std::vector<std::string>{c.line});
		}
	}

	TEST_F(CourseFileTest, MoreCheckpointsThanARunKeepsAreRefusedNamingBothCounts)
	{
		// The file's own count grows with the table: a checkpoint record more before the kill zones.
		std::vector<uint8_t> bytes = m_built;
		Format::sHeader header = Testing::ReadCourseHeader(bytes);
		// The kill zones follow the checkpoints, so their offset is also the end of the checkpoint
		// table, where the new records belong.
		const size_t end = Testing::GetTableOffset(header, Testing::eCourseTable::Killzones);
		const uint32_t tooMany = static_cast<uint32_t>(MaxCheckpointCount) + 1;
		// Adds zeroed records until the table holds tooMany: with a limit of 16 and 5 checkpoints
		// built, 17 - 5 = 12 records. This needs the old count, so the header is changed
		// afterwards. Without the added bytes the file would be refused for its size and never
		// reach the checkpoint limit.
		bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(end),
			sizeof(Format::sCheckpointRecord) * (tooMany - header.checkpointCount), 0);
		header.checkpointCount = tooMany;
		// Asks for data() again, because the insert may have moved the buffer.
		std::memcpy(bytes.data(), &header, sizeof header);
		const Testing::cLogCapture log;
		sCourse course;
		EXPECT_EQ(CourseFile::Read(bytes, Path, course), Outcomes::InvalidFile);
		// Both numbers come from MaxCheckpointCount, so the test follows a change of the limit.
		EXPECT_EQ(log.GetLines(),
			std::vector<std::string>{std::string("The course file ") + Path + " is invalid: it has " +
				std::to_string(tooMany) + " checkpoints, but a course has 2 to " +
				std::to_string(MaxCheckpointCount) + " (the start's and the route's)"});
	}
}
