// The records of before courses, kept in the data home itself, moved into rooftops' folder: once,
// whole, from a half-done move as well, never over the course's own, and once when programs start
// together.
#include "cOldRecordsHome.h"

#include <Run/CourseRecordsFolder.h>
#include <Run/cRecordKeeper.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		class CourseRecordsFolderTest : public testing::Test
		{
		protected:
			std::vector<std::string> GameLines() const { return m_log.GetLinesStartingWith("Parvelle: "); }

			Testing::cLogCapture m_log;
		};

		TEST_F(CourseRecordsFolderTest, EachCoursesRecordsAreInItsOwnFolderOfTheDataHome)
		{
			EXPECT_EQ(CourseRecordsFolder::Of("/data/parvelle", "first-steps"), "/data/parvelle/courses/first-steps");
		}

		class OldLayoutTest : public CourseRecordsFolderTest, public testing::WithParamInterface<uint32_t>
		{
		};

		TEST_P(OldLayoutTest, IsMovedIntoRooftopsFolderOnceWithOneLine)
		{
			const Testing::cOldRecordsHome home(GetParam());
			CourseRecordsFolder::MoveOldRecords(home.GetPath());
			home.ExpectMovedWhole();
			EXPECT_EQ(GameLines(), std::vector<std::string>{home.GetMovedLine()});

			m_log.Clear();
			CourseRecordsFolder::MoveOldRecords(home.GetPath());
			home.ExpectMovedWhole();
			EXPECT_TRUE(GameLines().empty()) << testing::PrintToString(m_log.GetLines());
		}

		INSTANTIATE_TEST_SUITE_P(Versions, OldLayoutTest, testing::Values(1u, 2u),
			[](const testing::TestParamInfo<uint32_t>& i_case) { return "Version" + std::to_string(i_case.param); });

		TEST_F(CourseRecordsFolderTest, AHalfDoneMoveIsFinishedByTheNextStart)
		{
			const struct
			{
				const char* name;
				// Leaves the files as a program killed in the middle of the move left them. A cut within one file's
				// move (POSIX links, then unlinks) is the killed move's own test.
				void (*cut)(const std::string& i_home, const std::string& i_course, const std::string& i_replay);
			} cases[] = {
				{"CourseFolderMadeAndLocked",
					[](const std::string&, const std::string& i_course, const std::string&)
					{
						std::filesystem::create_directories(i_course);
						std::ofstream(i_course + "/records.lock");
					}},
				{"ReplayMoved",
					[](const std::string& i_home, const std::string& i_course, const std::string& i_replay)
					{
						std::filesystem::create_directories(i_course);
						std::filesystem::rename(i_home + "/" + i_replay, i_course + "/" + i_replay);
					}},
			};
			for (const auto& item : cases)
			{
				SCOPED_TRACE(item.name);
				const Testing::cOldRecordsHome home;
				item.cut(home.GetPath(), home.GetCourse(), home.GetReplayName());
				m_log.Clear();
				CourseRecordsFolder::MoveOldRecords(home.GetPath());
				home.ExpectMovedWhole();
				EXPECT_EQ(GameLines(), std::vector<std::string>{home.GetMovedLine()});
			}
		}

		// Only a program of before courses, run beside this one, writes the data home's records once they are
		// moved: neither its records nor the course's are lost.
		TEST_F(CourseRecordsFolderTest, TheCoursesOwnRecordsAreNeverReplaced)
		{
			const Testing::cOldRecordsHome home;
			const std::string courseRecords = home.GetCourse() + "/" + cRecordKeeper::RecordsName;
			std::filesystem::create_directories(home.GetCourse());
			std::ofstream(courseRecords) << "the course's own";
			bool isInCourse = false;
			const std::string records = home.ReadEither(cRecordKeeper::RecordsName, isInCourse);
			CourseRecordsFolder::MoveOldRecords(home.GetPath());
			EXPECT_EQ(Testing::ReadWholeTextFile(courseRecords), "the course's own");
			EXPECT_EQ(home.ReadEither(cRecordKeeper::RecordsName, isInCourse), records);
			EXPECT_FALSE(isInCourse);
			home.ExpectEachFileWholeSomewhere();
			EXPECT_EQ(GameLines(),
				std::vector<std::string>{"Parvelle: the records in " + home.GetPath() + " can't be moved to " +
					home.GetCourse() + ": " + courseRecords +
					" is another file; they stay there until the next start"});
		}

		TEST_F(CourseRecordsFolderTest, ProgramsStartingAtOnceMoveTheRecordsOnce)
		{
			const Testing::cOldRecordsHome home;
			std::vector<std::thread> programs;
			for (int program = 0; program < 4; ++program)
			{
				programs.emplace_back([&home] { CourseRecordsFolder::MoveOldRecords(home.GetPath()); });
			}
			for (std::thread& program : programs)
			{
				program.join();
			}
			home.ExpectMovedWhole();
			EXPECT_EQ(GameLines(), std::vector<std::string>{home.GetMovedLine()});
		}

		TEST_F(CourseRecordsFolderTest, ADataHomeWithoutRecordsOfBeforeIsLeftAsItIs)
		{
			const Testing::cScratchDirectory home;
			CourseRecordsFolder::MoveOldRecords(home.GetPath());
			CourseRecordsFolder::MoveOldRecords(home.GetPath() + "/not/made/yet");
			EXPECT_FALSE(std::filesystem::exists(home.GetPath() + "/courses"));
			EXPECT_FALSE(std::filesystem::exists(home.GetPath() + "/" + cRecordKeeper::LockName))
				<< "no lock made for nothing";
			EXPECT_FALSE(std::filesystem::exists(home.GetPath() + "/not"));
			EXPECT_TRUE(GameLines().empty()) << testing::PrintToString(m_log.GetLines());
		}
	}
}
