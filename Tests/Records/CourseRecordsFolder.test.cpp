// The records of before courses, kept in the data home itself, moved into rooftops' folder: once,
// whole, from a half-done move as well, never over the course's own, and once when two programs
// start together.
#include <CourseRecordsFolder.h>
#include <cRecordKeeper.h>
#include <RecordsFile.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		constexpr const char* CourseFolder = "courses/rooftops/";

		class CourseRecordsFolderTest : public testing::Test
		{
		protected:
			// The data home as a program of before courses left it: its records, the replay they name, the lock,
			// a damaged file set aside. Version 1 named its replay best.replay and wrote no replay line.
			void WriteOldLayout(const uint32_t i_version)
			{
				m_replay = "parvelle-replay 2\n1389 end\n";
				m_replayName = i_version == 1 ? "best.replay" : RecordsFile::ReplayNameFor(m_replay);
				sRecord record;
				record.bestTime = 22.8164902f;
				record.splitCount = 3;
				record.finishedRunCount = 7;
				std::snprintf(record.date, sizeof record.date, "2026-12-18");
				std::snprintf(record.replay, sizeof record.replay, "%s", m_replayName.c_str());
				record.trace = {{0.1f, 0.5f}, {82.958f, 7.0f}};
				m_splitCount = record.splitCount;
				m_records = RecordsFile::Format(record);
				if (i_version == 1)
				{
					std::string body = m_records.substr(0, m_records.rfind("checksum "));
					body.replace(body.find("records 2"), 9, "records 1");
					const size_t replayLine = body.find("replay ");
					body.erase(replayLine, body.find('\n', replayLine) + 1 - replayLine);
					m_records = RecordsFile::Sign(body);
				}
				m_home.WriteFile(cRecordKeeper::RecordsName, m_records);
				m_home.WriteFile(m_replayName, m_replay);
				m_home.WriteFile(cRecordKeeper::LockName, "");
				m_home.WriteFile("records.bad-1", "an earlier one");
			}

			std::string Home(const std::string& i_name) const { return m_home.GetPath() + "/" + i_name; }
			bool IsAtHome(const std::string& i_name) const { return std::filesystem::exists(Home(i_name)); }
			std::string Course() const { return CourseRecordsFolder::Of(m_home.GetPath(), "rooftops"); }

			std::vector<std::string> LinesStartingWith(const std::string& i_start) const
			{
				std::vector<std::string> lines;
				for (const std::string& line : m_log.GetLines())
				{
					if (line.starts_with(i_start))
					{
						lines.push_back(line);
					}
				}
				return lines;
			}

			// Both files in rooftops' folder as they were, read there as rooftops' records, none left behind.
			void ExpectMovedWhole() const
			{
				EXPECT_EQ(m_home.ReadFile(CourseFolder + std::string(cRecordKeeper::RecordsName)), m_records);
				EXPECT_EQ(m_home.ReadFile(CourseFolder + m_replayName), m_replay);
				EXPECT_FALSE(IsAtHome(cRecordKeeper::RecordsName));
				EXPECT_FALSE(IsAtHome(m_replayName));
				EXPECT_EQ(m_home.ReadFile("records.bad-1"), "an earlier one") << "what is set aside stays where it is";
				cRecordKeeper keeper;
				keeper.SetFolder(Course(), m_splitCount);
				sRecord read;
				ASSERT_TRUE(keeper.Load(read)) << testing::PrintToString(m_log.GetLines());
				EXPECT_EQ(read.replay, m_replayName);
			}

			std::string MovedLine() const
			{
				return "Parvelle: the records in " + m_home.GetPath() +
					" are of the course rooftops and were moved to " + Course();
			}

			Testing::cScratchDirectory m_home;
			Testing::cLogCapture m_log;
			std::string m_records;
			std::string m_replay;
			std::string m_replayName;
			size_t m_splitCount = 0;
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
			WriteOldLayout(GetParam());
			CourseRecordsFolder::MoveOldRecords(m_home.GetPath());
			ExpectMovedWhole();
			EXPECT_EQ(LinesStartingWith("Parvelle: "), std::vector<std::string>{MovedLine()});

			m_log.Clear();
			CourseRecordsFolder::MoveOldRecords(m_home.GetPath());
			ExpectMovedWhole();
			EXPECT_TRUE(LinesStartingWith("Parvelle: ").empty()) << testing::PrintToString(m_log.GetLines());
		}

		INSTANTIATE_TEST_SUITE_P(Versions, OldLayoutTest, testing::Values(1u, 2u),
			[](const testing::TestParamInfo<uint32_t>& i_case) { return "Version" + std::to_string(i_case.param); });

		TEST_F(CourseRecordsFolderTest, AHalfDoneMoveIsFinishedByTheNextStart)
		{
			const struct
			{
				const char* name;
				// Leaves the files as a program killed in the middle of the move left them.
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
				// A move is a link and an unlink on POSIX: cut between the two, the file has both names.
				{"ReplayUnderBothNames",
					[](const std::string& i_home, const std::string& i_course, const std::string& i_replay)
					{
						std::filesystem::create_directories(i_course);
						std::filesystem::create_hard_link(i_home + "/" + i_replay, i_course + "/" + i_replay);
					}},
				{"RecordsUnderBothNames",
					[](const std::string& i_home, const std::string& i_course, const std::string& i_replay)
					{
						std::filesystem::create_directories(i_course);
						std::filesystem::rename(i_home + "/" + i_replay, i_course + "/" + i_replay);
						std::filesystem::create_hard_link(i_home + "/records", i_course + "/records");
					}},
			};
			for (const auto& item : cases)
			{
				SCOPED_TRACE(item.name);
				std::filesystem::remove_all(m_home.GetPath() + "/courses");
				WriteOldLayout(2);
				item.cut(m_home.GetPath(), Course(), m_replayName);
				m_log.Clear();
				CourseRecordsFolder::MoveOldRecords(m_home.GetPath());
				ExpectMovedWhole();
				EXPECT_EQ(LinesStartingWith("Parvelle: "), std::vector<std::string>{MovedLine()});
			}
		}

		// Only a program of before courses, run beside this one, writes the data home's records once they are
		// moved: neither its records nor the course's are lost.
		TEST_F(CourseRecordsFolderTest, TheCoursesOwnRecordsAreNeverReplaced)
		{
			WriteOldLayout(2);
			std::filesystem::create_directories(Course());
			m_home.WriteFile(CourseFolder + std::string(cRecordKeeper::RecordsName), "the course's own");
			CourseRecordsFolder::MoveOldRecords(m_home.GetPath());
			EXPECT_EQ(m_home.ReadFile(CourseFolder + std::string(cRecordKeeper::RecordsName)), "the course's own");
			EXPECT_EQ(m_home.ReadFile(cRecordKeeper::RecordsName), m_records);
			EXPECT_EQ(m_home.ReadFile(CourseFolder + m_replayName), m_replay) << "the replay went first";
			const std::vector<std::string> lines = LinesStartingWith("Parvelle: ");
			ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(m_log.GetLines());
			EXPECT_EQ(lines[0],
				"Parvelle: the records in " + m_home.GetPath() + " can't be moved to " + Course() + ": " + Course() +
					"/records is another file; they stay there until the next start");
		}

		TEST_F(CourseRecordsFolderTest, ProgramsStartingAtOnceMoveTheRecordsOnce)
		{
			WriteOldLayout(2);
			std::vector<std::thread> programs;
			for (int program = 0; program < 4; ++program)
			{
				programs.emplace_back([this] { CourseRecordsFolder::MoveOldRecords(m_home.GetPath()); });
			}
			for (std::thread& program : programs)
			{
				program.join();
			}
			ExpectMovedWhole();
			EXPECT_EQ(LinesStartingWith("Parvelle: "), std::vector<std::string>{MovedLine()});
		}

		TEST_F(CourseRecordsFolderTest, ADataHomeWithoutRecordsOfBeforeIsLeftAsItIs)
		{
			CourseRecordsFolder::MoveOldRecords(m_home.GetPath());
			CourseRecordsFolder::MoveOldRecords(m_home.GetPath() + "/not/made/yet");
			EXPECT_FALSE(IsAtHome("courses"));
			EXPECT_FALSE(IsAtHome(cRecordKeeper::LockName)) << "no lock made for nothing";
			EXPECT_FALSE(IsAtHome("not"));
			EXPECT_TRUE(LinesStartingWith("Parvelle: ").empty()) << testing::PrintToString(m_log.GetLines());
		}
	}
}
