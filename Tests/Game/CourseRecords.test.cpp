// The played course's records: a records file made for another count of checkpoints is set aside
// as a damaged one is, and the next best is kept with the course's own count.
#include "GameFixture.h"

#include <Course/CourseFile.h>
#include <Run/RecordsFile.h>
#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace brenvik
{
	namespace
	{
		class CourseRecordsTest : public Testing::GameFixture
		{
		protected:
			Testing::cLogCapture m_log;
		};

		TEST_F(CourseRecordsTest, ARecordOfAnotherCheckpointCountIsSetAsideAndTheNextBestHasTheCoursesCount)
		{
			const std::string folder = m_directory.GetPath() + "/records/courses/" + m_game.GetCourseName();
			// Before Initialize the game knows no course yet: its count comes from the course's file.
			sCourse course;
			const std::string coursePath = "data/courses/" + m_game.GetCourseName() + ".coursebin";
			ASSERT_TRUE(CourseFile::Load(coursePath.c_str(), course));
			const size_t splitCount = course.checkpoints.size() - 1;
			sRecord other;
			other.splitCount = static_cast<uint32_t>(splitCount + 1);
			// Faster than any run of the course: kept, it would stand.
			other.bestTime = 1.0f;
			other.finishedRunCount = 1;
			std::snprintf(other.date, sizeof other.date, "2026-12-18");
			const std::string text = RecordsFile::Format(other);
			std::filesystem::create_directories(folder);
			std::ofstream(folder + "/records", std::ios::binary) << text;

			m_game.UseRecords((m_directory.GetPath() + "/records").c_str());
			InitializeGame();
			EXPECT_TRUE(m_log.HasLine("Parvelle: the records file " + folder + "/records is of a course of " +
				std::to_string(splitCount + 2) + " checkpoints, not " + std::to_string(splitCount + 1) +
				"; it is kept as " + folder + "/records.bad-1 and play goes on with no record"))
				<< testing::PrintToString(m_log.GetLines());
			EXPECT_EQ(m_game.GetRecord(), nullptr);
			ASSERT_TRUE(PlayReplay(m_game, m_directory.ReadFile("data/replays/full-course.replay")));
			ASSERT_NE(m_game.GetRecord(), nullptr);
			const float best = m_game.GetRecord()->bestTime;
			m_game.CleanUp();

			EXPECT_EQ(Testing::ReadWholeTextFile(folder + "/records.bad-1"), text);
			sRecord read;
			std::string problem;
			ASSERT_TRUE(RecordsFile::Parse(Testing::ReadWholeTextFile(folder + "/records"), splitCount, read, problem))
				<< problem;
			EXPECT_EQ(read.bestTime, best);
		}
	}
}
