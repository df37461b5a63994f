// The records file and its keeper: the text read back exactly, every damaged form set aside with
// its line, atomic replacement, and a folder that cannot be written.
#include <cRecordKeeper.h>
#include <RecordsFile.h>

#include <Platform/UserDataFolder.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		sRecord MakeRecord()
		{
			sRecord record;
			record.bestTime = 22.8164902f;
			record.splits[0] = 5.40001535f;
			record.splits[2] = 20.2998619f;
			record.finishedRunCount = 7;
			std::snprintf(record.date, sizeof record.date, "2026-12-18");
			record.isGhostShown = false;
			record.trace = {{0.1f, 0.5f}, {-3.25f, 7.0f}, {82.958f, 7.0f}};
			return record;
		}

		class RecordsTest : public testing::Test
		{
		protected:
			std::string Path(const std::string& i_name) const { return m_directory.GetPath() + "/" + i_name; }
			bool Load(sRecord& o_record)
			{
				m_keeper.SetFolder(m_directory.GetPath());
				return m_keeper.Load(o_record);
			}

			// The game's lines alone: the log's own (its opening) are not the records'.
			std::vector<std::string> GameLines() const
			{
				std::vector<std::string> lines;
				for (const std::string& line : m_log.GetLines())
				{
					if (line.rfind("Parvelle: ", 0) == 0)
					{
						lines.push_back(line);
					}
				}
				return lines;
			}

			Testing::cScratchDirectory m_directory;
			Testing::cLogCapture m_log;
			cRecordKeeper m_keeper;
		};

		TEST_F(RecordsTest, ARecordWrittenAndReadBackIsExactlyTheSame)
		{
			const sRecord record = MakeRecord();
			m_directory.WriteFile(cRecordKeeper::RecordsName, RecordsFile::Format(record));
			sRecord read;
			ASSERT_TRUE(Load(read));
			EXPECT_EQ(read.bestTime, record.bestTime);
			EXPECT_EQ(read.splits[0], record.splits[0]);
			EXPECT_LT(read.splits[1], 0.0f) << "a checkpoint the run did not touch";
			EXPECT_EQ(read.splits[2], record.splits[2]);
			EXPECT_EQ(read.finishedRunCount, 7u);
			EXPECT_STREQ(read.date, "2026-12-18");
			EXPECT_FALSE(read.isGhostShown);
			ASSERT_EQ(read.trace.size(), 3u);
			EXPECT_FLOAT_EQ(read.trace[1].x, -3.25f);
			EXPECT_FLOAT_EQ(read.trace[2].x, 82.958f);
			EXPECT_EQ(RecordsFile::Format(read), RecordsFile::Format(record));
			EXPECT_TRUE(GameLines().empty());
		}

		TEST_F(RecordsTest, NoFileIsNoRecordAndNoLine)
		{
			sRecord read;
			EXPECT_FALSE(Load(read));
			EXPECT_TRUE(GameLines().empty());
		}

		TEST_F(RecordsTest, TenMinutesOfTraceStayUnderAMegabyte)
		{
			sRecord record = MakeRecord();
			record.trace.assign(LargestTraceCount, {-123.456f, 78.9f});
			EXPECT_LT(RecordsFile::Format(record).size(), 1000000u);
		}

		struct sDamage
		{
			const char* name;
			// The good file's text in, the damaged text out.
			std::string (*damage)(std::string i_text);
			const char* problem;
		};

		std::string ReplaceFirst(std::string i_text, const std::string& i_old, const std::string& i_new)
		{
			i_text.replace(i_text.find(i_old), i_old.size(), i_new);
			return i_text;
		}

		const sDamage Damages[] = {
			{"Truncated", [](std::string i_text) { return i_text.substr(0, i_text.size() / 2); },
				"is truncated (it has no checksum line)"},
			{"Empty", [](std::string) { return std::string(); }, "is not a records file"},
			{"OneByteChanged", [](std::string i_text) { return ReplaceFirst(i_text, "runs 7", "runs 8"); },
				"fails its checksum"},
			{"NewerVersion", [](std::string i_text) { return ReplaceFirst(i_text, "records 1", "records 2"); },
				"has a newer version (2) than this program reads (1)"},
			{"NotARecordsFile", [](std::string) { return std::string("best 1.0\n"); }, "is not a records file"},
			{"WithoutItsChecksumLine", [](std::string i_text) { return i_text.substr(0, i_text.rfind("checksum")); },
				"is truncated (it has no checksum line)"},
		};

		class DamagedRecordsTest : public RecordsTest, public testing::WithParamInterface<sDamage>
		{
		};

		TEST_P(DamagedRecordsTest, GivesItsLineIsKeptAsideWholeAndPlayStartsWithNoRecord)
		{
			const std::string damaged = GetParam().damage(RecordsFile::Format(MakeRecord()));
			m_directory.WriteFile(cRecordKeeper::RecordsName, damaged);
			// An earlier bad copy is never overwritten: this one takes the next number.
			m_directory.WriteFile("records.bad-1", "an earlier one");
			sRecord read;
			EXPECT_FALSE(Load(read));
			const std::string path = Path(cRecordKeeper::RecordsName);
			EXPECT_TRUE(m_log.HasLine("Parvelle: the records file " + path + " " + GetParam().problem +
				"; it is kept as " + path + ".bad-2 and play goes on with no record"))
				<< testing::PrintToString(m_log.GetLines());
			EXPECT_EQ(m_directory.ReadFile("records.bad-2"), damaged);
			EXPECT_EQ(m_directory.ReadFile("records.bad-1"), "an earlier one");
			EXPECT_FALSE(std::filesystem::exists(path));
		}

		INSTANTIATE_TEST_SUITE_P(Forms, DamagedRecordsTest, testing::ValuesIn(Damages),
			[](const testing::TestParamInfo<sDamage>& i_case) { return std::string(i_case.param.name); });

		TEST_F(RecordsTest, AFolderInTheFilesPlaceIsSetAsideLikeADamagedFile)
		{
			const std::string path = Path(cRecordKeeper::RecordsName);
			std::filesystem::create_directory(path);
			sRecord read;
			EXPECT_FALSE(Load(read));
			const std::vector<std::string> lines = GameLines();
			ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(m_log.GetLines());
			EXPECT_NE(lines[0].find("can't be read"), std::string::npos) << lines[0];
			EXPECT_TRUE(std::filesystem::is_directory(path + ".bad-1"));
		}

		TEST_F(RecordsTest, AKeptRecordAndItsReplayAreOnFileOnceTheWriterStops)
		{
			m_keeper.SetFolder(Path("made/on/first/need"));
			ASSERT_EQ(m_keeper.Start(), Outcomes::Success);
			m_keeper.Keep(MakeRecord(), true, 1389);
			ASSERT_EQ(m_keeper.Stop(), Outcomes::Success);
			sRecord read;
			ASSERT_TRUE(m_keeper.Load(read));
			EXPECT_EQ(read.bestTime, MakeRecord().bestTime);
			EXPECT_EQ(m_directory.ReadFile("made/on/first/need/best.replay"), "parvelle-replay 2\n1389 end\n");
			EXPECT_TRUE(GameLines().empty()) << testing::PrintToString(m_log.GetLines());
		}

		TEST_F(RecordsTest, AFolderThatCannotBeWrittenCostsOneLineAndNothingElse)
		{
			// A regular file where a folder of the path should be: no user, root included, can make it.
			m_directory.WriteFile("blocker", "");
			m_keeper.SetFolder(Path("blocker/parvelle"));
			ASSERT_EQ(m_keeper.Start(), Outcomes::Success);
			m_keeper.Keep(MakeRecord(), true, 10);
			EXPECT_EQ(m_keeper.Stop(), Outcomes::Success);
			const std::vector<std::string> lines = GameLines();
			ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(m_log.GetLines());
			EXPECT_EQ(
				lines[0].rfind("Parvelle: the records can't be written to " + Path("blocker/parvelle") + ": ", 0), 0u)
				<< lines[0];
			EXPECT_NE(lines[0].find("this session's best is kept in memory"), std::string::npos);
		}

		TEST_F(RecordsTest, TheUserDataFolderIsTheProgramsOwnFolderInTheUsersDataFolder)
		{
			std::string folder;
			std::string problem;
			ASSERT_EQ(Os::FindUserDataFolder("Parvelle", folder, problem), Outcomes::Success) << problem;
			const std::string name = std::filesystem::path(folder).filename().string();
			EXPECT_TRUE(name == "parvelle" || name == "Parvelle") << folder;
			ASSERT_EQ(Os::MakePrivateFolder(Path("a/b"), problem), Outcomes::Success) << problem;
			EXPECT_TRUE(std::filesystem::is_directory(Path("a/b")));
		}
	}
}
