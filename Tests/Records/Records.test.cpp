// The records file and its keeper: the text read back exactly, every damaged form set aside with
// its line, atomic replacement, and a folder that cannot be written.
#include <Run/cRecordKeeper.h>
#include <Run/RecordsFile.h>

#include <Platform/AtomicFile.h>
#include <Platform/UserDataFolder.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		// The records' own: a course of four checkpoints.
		constexpr size_t SplitCount = 3;

		// A record with a value in each kind of field. splits[1] is left at its default, a
		// negative number that marks a checkpoint the run did not touch. The tests below change
		// the text by matching parts of it, such as "runs 7", so a new value here must be carried
		// over to them.
		sRecord MakeRecord()
		{
			sRecord record;
			record.splitCount = SplitCount;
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
			// Points the fixture's keeper at the scratch directory first, with a course of three
			// splits; a file with another number of splits is refused.
			bool Load(sRecord& o_record)
			{
				m_keeper.SetFolder(m_directory.GetPath(), SplitCount);
				return m_keeper.Load(o_record);
			}

			// The game's lines alone: the log's own (its opening) are not the records'.
			std::vector<std::string> GameLines() const
			{
				std::vector<std::string> lines;
				for (const std::string& line : m_log.GetLines())
				{
					// rfind with position 0 looks for the prefix at the start of the line alone.
					if (line.rfind("Parvelle: ", 0) == 0)
					{
						lines.push_back(line);
					}
				}
				return lines;
			}

			// Members are destroyed in reverse order, so the keeper goes while the log capture and
			// the directory still exist.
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
			// Trace points are compared within a few units in the last place, while the times
			// above must be equal to the bit. Formatting both records again then shows that
			// nothing else in the text differs.
			EXPECT_FLOAT_EQ(read.trace[1].x, -3.25f);
			EXPECT_FLOAT_EQ(read.trace[2].x, 82.958f);
			EXPECT_EQ(RecordsFile::Format(read), RecordsFile::Format(record));
			EXPECT_TRUE(GameLines().empty());
		}

		// Load returns false for a missing file as it does for a damaged one; the log line is what
		// tells the two apart.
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

		// What the game can keep it writes, and what it writes it reads: past that the reader names the field.
		TEST_F(RecordsTest, EveryRecordTheGameCanKeepReadsBackAndNoOtherDoes)
		{
			// 999999.94f is stored as 999999.9375, the float next below 1000000, so the cases at
			// the limit and just past it are neighbouring values. A best time of 0 is refused, but
			// a split of 0 is kept.
			const struct
			{
				const char* name;
				void (*change)(sRecord& io_record);
				// What the reader says of the record; empty when the record must read back.
				const char* problem;
			} cases[] = {
				{"BestAtTheLargestShown", [](sRecord& io_record) { io_record.bestTime = 999999.94f; }, ""},
				{"BestPastIt", [](sRecord& io_record) { io_record.bestTime = 1000000.0f; },
					"has a best time of 1000000.00 s, past the largest time the game shows (16666:39.99)"},
				{"BestAtAFloatsLargest", [](sRecord& io_record) { io_record.bestTime = 3e38f; },
					"has a best time of 300000000549775575777803994281145270272.00 s, past the largest time the game "
					"shows (16666:39.99)"},
				{"BestOf0", [](sRecord& io_record) { io_record.bestTime = 0.0f; },
					"has a best time of 0.00 s, which no run takes"},
				{"SplitAtTheLargestShown", [](sRecord& io_record) { io_record.splits[1] = 999999.94f; }, ""},
				{"SplitPastIt", [](sRecord& io_record) { io_record.splits[2] = 1000000.0f; },
					"has a split at checkpoint 3 of 1000000.00 s, past the largest time the game shows (16666:39.99)"},
				{"SplitOf0", [](sRecord& io_record) { io_record.splits[0] = 0.0f; }, ""},
				{"RunsAtTheLargestCount", [](sRecord& io_record) { io_record.finishedRunCount = UINT32_MAX; }, ""},
			};
			for (const auto& item : cases)
			{
				sRecord record = MakeRecord();
				item.change(record);
				sRecord read;
				std::string problem;
				// Format writes a value past the limit without complaint, so it is Parse that has
				// to refuse it.
				const bool isRead = RecordsFile::Parse(RecordsFile::Format(record), SplitCount, read, problem);
				EXPECT_EQ(problem, item.problem) << item.name;
				// IsKeptTime looks at the best time alone. In SplitPastIt the best is fine and the
				// problem text is what makes the expected result false; in BestOf0 both do.
				EXPECT_EQ(isRead, RecordsFile::IsKeptTime(record.bestTime) && problem.empty()) << item.name;
				if (isRead)
				{
					EXPECT_EQ(RecordsFile::Format(read), RecordsFile::Format(record)) << item.name;
				}
			}
		}

		// The sum stops at the largest count instead of wrapping: UINT32_MAX - 2 plus 5 would
		// otherwise come out as 2, and a player's count would start over.
		TEST(RecordsRunCount, OneMoreRunThanTheLargestCountStandsAtIt)
		{
			const struct
			{
				uint32_t count;
				uint32_t more;
				uint32_t sum;
			} cases[] = {{7, 1, 8}, {UINT32_MAX - 1, 1, UINT32_MAX}, {UINT32_MAX, 1, UINT32_MAX},
				{UINT32_MAX - 2, 5, UINT32_MAX}, {0, UINT32_MAX, UINT32_MAX}};
			for (const auto& item : cases)
			{
				EXPECT_EQ(RecordsFile::AddRuns(item.count, item.more), item.sum) << item.count << " + " << item.more;
			}
		}

		TEST_F(RecordsTest, TheLargestRecordTheGameCanWriteIsWithinTheReadersLimit)
		{
			sRecord record = MakeRecord();
			record.bestTime = 999999.94f;
			record.splitCount = MaxSplitCount;
			std::fill(std::begin(record.splits), std::end(record.splits), 999999.94f);
			record.finishedRunCount = UINT32_MAX;
			std::snprintf(record.replay, sizeof record.replay, "%s", RecordsFile::ReplayNameFor("any").c_str());
			// -FLT_MAX has the most digits before the point that a float can have, and a sign as
			// well, so this is the longest text a trace can give.
			record.trace.assign(LargestTraceCount, {-FLT_MAX, -FLT_MAX});
			const std::string text = RecordsFile::Format(record);
			EXPECT_LE(text.size(), RecordsFile::LargestSize);
			m_directory.WriteFile(cRecordKeeper::RecordsName, text);
			// The fixture's own Load passes three splits and would have this file refused as
			// another course's, so the folder is set here with the largest number.
			m_keeper.SetFolder(m_directory.GetPath(), MaxSplitCount);
			sRecord read;
			EXPECT_TRUE(m_keeper.Load(read)) << testing::PrintToString(GameLines());
			EXPECT_EQ(RecordsFile::Format(read), text);
		}

		// One way to spoil a good file, with the words the log must use for it. The test puts the
		// file's path before these words and the name of the kept copy after them.
		struct sDamage
		{
			const char* name;
			// The good file's text in, the damaged text out.
			std::string (*damage)(std::string i_text);
			// "{path}" stands for the file's path.
			const char* problem;
		};

		std::string ReplaceFirst(std::string i_text, const std::string& i_old, const std::string& i_new)
		{
			// i_old must be in the text: otherwise find gives npos and replace throws
			// std::out_of_range, so a change of the file's format shows up here instead of leaving
			// the text undamaged.
			i_text.replace(i_text.find(i_old), i_old.size(), i_new);
			return i_text;
		}

		// The text without its checksum line, for a change that is signed again.
		std::string Unsigned(const std::string& i_text)
		{
			// rfind takes the last "checksum " in the text, which begins the closing line. A text
			// without one comes back whole.
			return i_text.substr(0, i_text.rfind("checksum "));
		}

		// The text with its splits line holding i_splits, signed again: a record of another course.
		std::string WithSplits(const std::string& i_text, const std::string& i_splits)
		{
			// 8 is the length of "\nsplits ", so start is the first character after the label. The
			// position is found in i_text but holds in the unsigned copy as well, because that
			// copy loses text at its end alone.
			const size_t start = i_text.find("\nsplits ") + 8;
			std::string changed = Unsigned(i_text);
			changed.replace(start, i_text.find('\n', start) - start, i_splits);
			return RecordsFile::Sign(changed);
		}

		// A change that is not signed again normally stops at the checksum, so the cases aimed at
		// a later check sign their text anew. NewerVersion is not signed again and still gets the
		// words about its version, so that check must come before the checksum. A course has one
		// checkpoint more than its splits: "1 - 3 4" holds four splits, one of them untouched, and
		// is reported as 5 checkpoints.
		const sDamage Damages[] = {
			{"Truncated", [](std::string i_text) { return i_text.substr(0, i_text.size() / 2); },
				"is truncated (it has no checksum line)"},
			{"Empty", [](std::string) { return std::string(); }, "is not a records file"},
			{"OneByteChanged", [](std::string i_text) { return ReplaceFirst(i_text, "runs 7", "runs 8"); },
				"fails its checksum"},
			{"NewerVersion", [](std::string i_text) { return ReplaceFirst(i_text, "records 2", "records 3"); },
				"has a newer version (3) than this program reads (2)"},
			{"VersionZero",
				[](std::string i_text)
				{ return RecordsFile::Sign(ReplaceFirst(Unsigned(i_text), "records 2", "records 0")); },
				"has an unknown version (0)"},
			{"LargerThanTheGameWrites",
				[](std::string i_text)
				{
					// Padded to one byte past the limit: 3241024 + 1 = 3241025, the size named in
					// the expected text.
					i_text.resize(RecordsFile::LargestSize + 1, '\n');
					return i_text;
				},
				"can't be read (Failed to read the file \"{path}\": its size of 3241025 bytes is more than such a file "
				"can hold "
				"(at most 3241024 bytes))"},
			{"TextAfterItsChecksumLine", [](std::string i_text) { return i_text + "more\n"; },
				"has text after its checksum line"},
			{"NotARecordsFile", [](std::string) { return std::string("best 1.0\n"); }, "is not a records file"},
			{"WithoutItsChecksumLine", [](std::string i_text) { return i_text.substr(0, i_text.rfind("checksum")); },
				"is truncated (it has no checksum line)"},
			{"OfACourseWithMoreCheckpoints", [](std::string i_text) { return WithSplits(i_text, "1 - 3 4"); },
				"is of a course of 5 checkpoints, not 4"},
			{"OfACourseWithFewerCheckpoints", [](std::string i_text) { return WithSplits(i_text, "1.5"); },
				"is of a course of 2 checkpoints, not 4"},
			{"WithMoreSplitsThanAnyCourseHas",
				[](std::string i_text) { return WithSplits(i_text, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"); },
				"is damaged at line 6"},
		};

		class DamagedRecordsTest : public RecordsTest, public testing::WithParamInterface<sDamage>
		{
		};

		// Runs once for each entry of Damages. The file is moved aside, not copied: its bytes must
		// be found whole under the new name and the old path must be free for the next record.
		TEST_P(DamagedRecordsTest, GivesItsLineIsKeptAsideWholeAndPlayStartsWithNoRecord)
		{
			const std::string damaged = GetParam().damage(RecordsFile::Format(MakeRecord()));
			m_directory.WriteFile(cRecordKeeper::RecordsName, damaged);
			// An earlier bad copy is never overwritten: this one takes the next number.
			m_directory.WriteFile("records.bad-1", "an earlier one");
			sRecord read;
			EXPECT_FALSE(Load(read));
			const std::string path = Path(cRecordKeeper::RecordsName);
			std::string problem = GetParam().problem;
			// The path of the scratch directory is known only at run time, so the table holds a
			// placeholder, six characters long, that is filled in here.
			if (const size_t at = problem.find("{path}"); at != std::string::npos)
			{
				problem.replace(at, 6, path);
			}
			EXPECT_TRUE(m_log.HasLine("Parvelle: the records file " + path + " " + problem +
				"; it is kept as " + path + ".bad-2 and play goes on with no record"))
				<< testing::PrintToString(m_log.GetLines());
			EXPECT_EQ(m_directory.ReadFile("records.bad-2"), damaged);
			EXPECT_EQ(m_directory.ReadFile("records.bad-1"), "an earlier one");
			EXPECT_FALSE(std::filesystem::exists(path));
		}

		// The name becomes part of the test's name, so entries of Damages need distinct names of
		// letters and digits.
		INSTANTIATE_TEST_SUITE_P(Forms, DamagedRecordsTest, testing::ValuesIn(Damages),
			[](const testing::TestParamInfo<sDamage>& i_case) { return std::string(i_case.param.name); });

		TEST_F(RecordsTest, AFolderInTheFilesPlaceIsSetAsideLikeADamagedFile)
		{
			const std::string path = Path(cRecordKeeper::RecordsName);
			// A directory can't be read as a file, but it can be renamed like one, so it must end
			// up under the same kind of name.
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
			// No part of this path exists yet; the keeper has to make the folders itself.
			m_keeper.SetFolder(Path("made/on/first/need"), SplitCount);
			ASSERT_EQ(m_keeper.Start(), Outcomes::Success);
			m_keeper.Keep(MakeRecord(), true, 1389);
			ASSERT_EQ(m_keeper.Stop(), Outcomes::Success);
			sRecord read;
			ASSERT_TRUE(m_keeper.Load(read));
			EXPECT_EQ(read.bestTime, MakeRecord().bestTime);
			// The replay's name is derived from its text, and the step given to Keep, 1389, is the
			// number on its end line. The same text therefore serves to find the file and to check
			// it.
			EXPECT_EQ(read.replay, RecordsFile::ReplayNameFor("parvelle-replay 2\n1389 end\n"));
			EXPECT_EQ(m_directory.ReadFile(std::string("made/on/first/need/") + read.replay),
				"parvelle-replay 2\n1389 end\n");
			EXPECT_TRUE(GameLines().empty()) << testing::PrintToString(m_log.GetLines());
		}

		sRecord RecordOf(const float i_bestTime, const uint32_t i_runs)
		{
			sRecord record = MakeRecord();
			record.bestTime = i_bestTime;
			record.finishedRunCount = i_runs;
			return record;
		}

		// The replay a keeper is expected to write when nothing but the last step was handed over;
		// 100 gives "100 end" after the heading. ReplayNameFor turns this text into the file's
		// name.
		std::string ReplayOf(const uint64_t i_lastStep)
		{
			return "parvelle-replay 2\n" + std::to_string(i_lastStep) + " end\n";
		}

		// Two programs on one folder, each with what it read at its start: the one that writes later keeps
		// the other's better best, its replay and its runs.
		TEST_F(RecordsTest, TwoKeepersOnOneFolderKeepTheBetterBestWithItsReplayAndAddTheirRuns)
		{
			m_directory.WriteFile(cRecordKeeper::RecordsName, RecordsFile::Format(RecordOf(30.0f, 5)));
			cRecordKeeper first;
			cRecordKeeper second;
			sRecord read;
			// Both keepers load before either writes, so both start from a best of 30.0 and 5
			// runs. The second one's view is out of date as soon as the first has stopped.
			for (cRecordKeeper* const keeper : {&first, &second})
			{
				keeper->SetFolder(m_directory.GetPath(), SplitCount);
				ASSERT_TRUE(keeper->Load(read));
				ASSERT_EQ(keeper->Start(), Outcomes::Success);
			}
			// Its count of 6 is one more than it loaded, so the file now holds 22.0 and 6 runs.
			first.Keep(RecordOf(22.0f, 6), true, 100);
			ASSERT_EQ(first.Stop(), Outcomes::Success);
			// Only G pressed: the best it read at its start is stale.
			sRecord onlyGhost = RecordOf(30.0f, 5);
			onlyGhost.isGhostShown = true;
			second.Keep(onlyGhost, false, 50);
			// Keep takes the keeper's running total, not the number of new runs. 7 is two more
			// than the 5 this keeper loaded, and those two are added to the 6 on file to make 8.
			// Its 25.0 is better than the 30.0 it knew but not than the 22.0 on file, so its
			// replay must not be left there either.
			second.Keep(RecordOf(25.0f, 7), true, 200);
			ASSERT_EQ(second.Stop(), Outcomes::Success);

			ASSERT_TRUE(Load(read));
			EXPECT_EQ(read.bestTime, 22.0f);
			EXPECT_EQ(read.finishedRunCount, 8u) << "five on file, one of the first's, two of the second's";
			EXPECT_EQ(read.replay, RecordsFile::ReplayNameFor(ReplayOf(100)));
			EXPECT_EQ(m_directory.ReadFile(read.replay), ReplayOf(100));
			EXPECT_FALSE(std::filesystem::exists(Path(RecordsFile::ReplayNameFor(ReplayOf(200)))));
			EXPECT_TRUE(GameLines().empty()) << testing::PrintToString(m_log.GetLines());
		}

		// Neither keeper loads, so each counts its runs from zero up to 40. A hand-over that is
		// replaced before it is written loses nothing, because the next one carries the higher
		// total. If the two did not take turns between reading and replacing the file, one would
		// overwrite the other's runs and the sum would fall short of 80.
		TEST_F(RecordsTest, KeepersWritingAtOnceTakeTurnsAndLoseNoRun)
		{
			constexpr uint32_t RunsEach = 40;
			std::vector<std::thread> programs;
			for (int program = 0; program < 2; ++program)
			{
				programs.emplace_back(
					[this]
					{
						cRecordKeeper keeper;
						keeper.SetFolder(m_directory.GetPath(), SplitCount);
						ASSERT_EQ(keeper.Start(), Outcomes::Success);
						for (uint32_t run = 1; run <= RunsEach; ++run)
						{
							keeper.Keep(RecordOf(40.0f, run), false, run);
							// Gives the other keeper and the writers a chance to run in between,
							// so that their writes interleave.
							std::this_thread::yield();
						}
						ASSERT_EQ(keeper.Stop(), Outcomes::Success);
					});
			}
			for (std::thread& program : programs)
			{
				// Both threads have to end before the file is read, since each one's last runs are
				// sure to be on file only after its Stop.
				program.join();
			}
			sRecord read;
			ASSERT_TRUE(Load(read));
			EXPECT_EQ(read.finishedRunCount, 2 * RunsEach);
		}

		// A full disk or a kill at either rename: the record on file still names the replay of its own run.
		TEST_F(RecordsTest, AWriteThatFailsAtEitherFileLeavesTheRecordAndItsReplayAPair)
		{
			const struct
			{
				// The end of the path whose write is refused. Its first character is skipped when
				// the folder is named, giving "failingrecords" and "failingreplay".
				const char* failingName;
			} cases[] = {{"/records"}, {".replay"}};
			for (const auto& item : cases)
			{
				// Static so that the function below can read it without a capture. The value is
				// assigned separately, because a static's initializer runs once and would keep the
				// first case's name in the second.
				static const char* s_failingName = nullptr;
				s_failingName = item.failingName;
				// A folder of each case's own.
				const std::string name = std::string("failing") + (item.failingName + 1);
				const std::string folder = Path(name);
				const auto readFile = [this, &name](const std::string& i_file)
				{
					return m_directory.ReadFile(name + "/" + i_file);
				};
				// Puts a matching pair on file with the real writer: a best of 30.0 and the replay
				// that ends at step 100.
				cRecordKeeper earlier;
				earlier.SetFolder(folder, SplitCount);
				ASSERT_EQ(earlier.Start(), Outcomes::Success);
				earlier.Keep(RecordOf(30.0f, 1), true, 100);
				ASSERT_EQ(earlier.Stop(), Outcomes::Success);
				const std::string records = readFile(cRecordKeeper::RecordsName);

				cRecordKeeper keeper;
				keeper.SetFolder(folder, SplitCount);
				sRecord read;
				ASSERT_TRUE(keeper.Load(read));
				keeper.SetWriteFileForTesting(
					[](const char* const i_path, const void* const i_bytes, const size_t i_size,
						std::string* const o_problem)
					{
						// Refuses one of the two files and lets the other be written as usual, so
						// each case stops the hand-over at a different half.
						if (std::string_view(i_path).ends_with(s_failingName))
						{
							*o_problem = "the disk is full";
							return cOutcome(Outcomes::Failure);
						}
						return AtomicFile::Write(i_path, i_bytes, i_size, o_problem);
					});
				ASSERT_EQ(keeper.Start(), Outcomes::Success);
				keeper.Keep(RecordOf(20.0f, 2), true, 300);
				// A write that fails is not a failure of the writer itself, so Stop still reports
				// success.
				ASSERT_EQ(keeper.Stop(), Outcomes::Success);

				// The old pair must stand in both cases. If the replay can't be written, the new
				// record must not be either, as it would name a file that does not exist; if the
				// record can't be, the new replay must not stay behind.
				EXPECT_EQ(readFile(cRecordKeeper::RecordsName), records) << item.failingName;
				EXPECT_EQ(readFile(read.replay), ReplayOf(100)) << item.failingName;
				EXPECT_EQ(readFile(RecordsFile::ReplayNameFor(ReplayOf(300))), "")
					<< item.failingName << ": a replay no record names";
			}
		}

		// Hand-overs faster than the writer replace each other; a best's replay goes with the records after it.
		TEST_F(RecordsTest, AfterABurstOfHandOversTheLastRecordIsOnFileWithTheLastBestsReplay)
		{
			m_keeper.SetFolder(m_directory.GetPath(), SplitCount);
			ASSERT_EQ(m_keeper.Start(), Outcomes::Success);
			sRecord record = MakeRecord();
			// The best handed over last is the one at step 200. The two hand-overs after it bring
			// no new best, yet they may replace it before it is written, so its replay has to be
			// carried along with them; steps 260 and 270 must not appear in the file.
			const struct
			{
				bool isNewBest;
				uint64_t lastStep;
			} handOvers[] = {{true, 100}, {false, 150}, {true, 200}, {false, 260}, {false, 270}};
			for (const auto& handOver : handOvers)
			{
				++record.finishedRunCount;
				record.isGhostShown = !record.isGhostShown;
				// A new best is strictly faster, as the game keeps it.
				record.bestTime -= handOver.isNewBest ? 1.0f : 0.0f;
				m_keeper.Keep(record, handOver.isNewBest, handOver.lastStep);
			}
			ASSERT_EQ(m_keeper.Stop(), Outcomes::Success);
			sRecord read;
			ASSERT_TRUE(m_keeper.Load(read));
			EXPECT_EQ(read.finishedRunCount, record.finishedRunCount);
			EXPECT_EQ(read.isGhostShown, record.isGhostShown);
			EXPECT_EQ(read.bestTime, record.bestTime);
			EXPECT_EQ(m_directory.ReadFile(read.replay), "parvelle-replay 2\n200 end\n");
		}

		TEST_F(RecordsTest, AFolderThatCannotBeWrittenCostsOneLineAndNothingElse)
		{
			// A regular file where a folder of the path should be: no user, root included, can make it.
			m_directory.WriteFile("blocker", "");
			m_keeper.SetFolder(Path("blocker/parvelle"), SplitCount);
			// Start succeeds although the folder can't be made, so play is not held up by it; the
			// trouble shows in the log instead.
			ASSERT_EQ(m_keeper.Start(), Outcomes::Success);
			m_keeper.Keep(MakeRecord(), true, 10);
			EXPECT_EQ(m_keeper.Stop(), Outcomes::Success);
			const std::vector<std::string> lines = GameLines();
			ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(m_log.GetLines());
			// The text after the folder's name gives the cause, so the line is compared only up to
			// there.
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
			// Either spelling passes, as the folder's case may differ between systems; the Posix
			// test asks for the lower-case one.
			EXPECT_TRUE(name == "parvelle" || name == "Parvelle") << folder;
			// Neither a nor a/b exists, so one call has to make both.
			ASSERT_EQ(Os::MakePrivateFolder(Path("a/b"), problem), Outcomes::Success) << problem;
			EXPECT_TRUE(std::filesystem::is_directory(Path("a/b")));
		}
	}
}
