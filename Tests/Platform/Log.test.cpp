/*
 * Checks what the log writes, what it returns when it can't, and when its file is opened and
 * closed. The log's state belongs to the whole process, so the fixture brings it to one known
 * state before each test. What happens at a process's first opening or at its exit is tested by
 * running a separate probe program and reading the file it leaves.
 */
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/EncodingErrors.h>
#include <Support/PlatformTraits.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		// Each test starts from a log that was opened before and is closed now, in a directory
		// of its own, so the next line re-opens "brenvik.log" there, whichever tests ran before
		// in this process.
		class LogTest : public testing::Test
		{
		protected:
			// The scratch directory member is made before this body runs, so the file lands there.
			// Opening once uses up the process's first opening, which is announced with a
			// different line, and the file is removed so that the test starts with none.
			LogTest()
			{
				Log::EnsureOpen();
				Log::Close();
				std::filesystem::remove(Log::FileName);
			}
			// Runs before the scratch directory member is destroyed, so the file is closed by
			// then; Windows does not normally delete a file that is open.
			~LogTest() override { Log::Close(); }

			Testing::cScratchDirectory m_directory;
		};

		std::vector<std::string> SplitLines(const std::string& i_text)
		{
			std::vector<std::string> lines;
			std::istringstream stream(i_text);
			// A line feed at the very end of the text adds no empty last line.
			for (std::string line; std::getline(stream, line);)
			{
				// Windows' text mode stores each line feed as carriage return + line feed.
				if (!line.empty() && line.back() == '\r')
				{
					line.pop_back();
				}
				lines.push_back(line);
			}
			return lines;
		}

		// The probe inherits the current directory, so its log lands in the scratch directory. The
		// call returns only after the probe has exited, so the file read here includes what was
		// written at exit.
		std::string RunProbe(const char* i_mode)
		{
			const std::string command = std::string(LOG_EXIT_PROBE_PATH) + " " + i_mode;
			EXPECT_EQ(std::system(command.c_str()), 0) << command;
			return Testing::ReadWholeTextFile(Log::FileName);
		}
	}

	TEST_F(LogTest, LinesUpTo511CharactersAreWrittenLongerOnesAreCutWithTheirLength)
	{
		struct sCase
		{
			size_t length;
			bool fits;
		};
		// The buffer of 512 includes the terminator, so 511 characters are the most that fit and
		// 512 are the first to be cut.
		for (const sCase c : {sCase{0, true}, sCase{511, true}, sCase{512, false}, sCase{600, false}})
		{
			const Testing::cLogCapture capture;
			const std::string message(c.length, 'x');
			const cOutcome outcome = Log::Write("%s", message.c_str());
			const std::vector<std::string> lines = capture.GetLines();
			ASSERT_FALSE(lines.empty());
			if (c.fits)
			{
				EXPECT_EQ(outcome, Outcomes::Success);
				// Only the last line is compared, because the first write of the test also logs
				// the re-opening.
				EXPECT_EQ(lines.back(), message);
			}
			else
			{
				EXPECT_EQ(outcome, Outcomes::Failure);
				// The reported length counts the terminator: a message of 512 characters is
				// reported as 513, and 511 of them are kept.
				EXPECT_EQ(lines.back(),
					"FORMATTING ERROR! (The internal logging buffer of size 512 was not big enough to hold the "
					"formatted message of length " +
						std::to_string(c.length + 1) + ".) Cut-off message is:\n\t" + std::string(511, 'x'));
			}
		}
	}

	TEST_F(LogTest, AMessageThatCannotBeEncodedIsLoggedUnformatted)
	{
		if (!Testing::DoesFormatterReportEncodingErrors())
		{
			GTEST_SKIP() << "this C library reports no encoding errors";
		}
		const Testing::cLogCapture capture;
		EXPECT_EQ(Log::WriteError("name %ls", Testing::UnencodableText), Outcomes::Failure);
		// The format string itself is logged, with its %ls still in it.
		EXPECT_EQ(capture.GetLines().back(), "ENCODING ERROR! Unformatted message was:\n\tname %ls");
	}

	TEST_F(LogTest, WritingAfterCloseReopensForAppending)
	{
		Log::Write("before");
		Log::Close();
		EXPECT_EQ(Log::s_closeOutcome, Outcomes::Success);
		Log::Write("after");
		Log::Close();
		EXPECT_EQ(SplitLines(Testing::ReadWholeTextFile(Log::FileName)),
			(std::vector<std::string>{"Re-opened log file", "before", "Closing log file", "Re-opened log file", "after",
				"Closing log file"}));
	}

	TEST_F(LogTest, CloseWithNoFileOpenWritesNothingAndSucceeds)
	{
		Log::Write("only line");
		Log::Close();
		// Set to a failure by hand, so that the success below must come from the second Close.
		Log::s_closeOutcome = Outcomes::Failure;
		Log::Close();
		EXPECT_EQ(Log::s_closeOutcome, Outcomes::Success);
		EXPECT_EQ(SplitLines(Testing::ReadWholeTextFile(Log::FileName)),
			(std::vector<std::string>{"Re-opened log file", "only line", "Closing log file"}));
	}

	TEST_F(LogTest, WriteErrorIsOnDiskAtOnce)
	{
		Log::WriteError("an error");
		// The file is read while the log is still open, so the line can't owe its presence to a
		// close.
		EXPECT_EQ(SplitLines(Testing::ReadWholeTextFile(Log::FileName)),
			(std::vector<std::string>{"Re-opened log file", "an error"}));
	}

	TEST_F(LogTest, AFileThatCannotBeOpenedFailsEveryWriteAndWritesNothing)
	{
		// A directory in the file's place: not even root can open it for writing.
		std::filesystem::create_directory(Log::FileName);
		const Testing::cLogCapture capture;
		EXPECT_EQ(Log::EnsureOpen(), Outcomes::Failure);
		EXPECT_EQ(Log::Write("lost"), Outcomes::Failure);
		EXPECT_EQ(Log::WriteError("lost too"), Outcomes::Failure);
		// A line that did not reach the file is not captured either.
		EXPECT_TRUE(capture.GetLines().empty());
		// Every later write tries again.
		std::filesystem::remove(Log::FileName);
		EXPECT_EQ(Log::Write("found"), Outcomes::Success);
		EXPECT_TRUE(capture.HasLine("found"));
	}

	TEST_F(LogTest, LinesFromManyThreadsArriveWholeAndNeverInterleave)
	{
		constexpr int threadCount = 8;
		constexpr int lineCount = 2000;
		std::vector<std::thread> threads;
		for (int t = 0; t < threadCount; ++t)
		{
			// The thread number is copied, since the loop changes its own while the threads run.
			threads.emplace_back(
				[t]
				{
					for (int i = 0; i < lineCount; ++i)
					{
						// Alternates the two functions, so that plain and error lines compete with
						// each other as well.
						if (i % 2 == 0)
							Log::Write("thread %d line %d %s", t, i, std::string(100, 'a' + t).c_str());
						else
							Log::WriteError("thread %d line %d %s", t, i, std::string(100, 'a' + t).c_str());
					}
				});
		}
		for (std::thread& thread : threads)
		{
			thread.join();
		}
		Log::Close();

		std::vector<std::string> lines = SplitLines(Testing::ReadWholeTextFile(Log::FileName));
		// 8 threads with 2000 lines each, plus the opening and closing lines, make 16002. A line
		// broken in two would raise the number.
		ASSERT_EQ(lines.size(), threadCount * lineCount + 2u);
		EXPECT_EQ(lines.front(), "Re-opened log file");
		EXPECT_EQ(lines.back(), "Closing log file");
		std::set<std::string> expected;
		for (int t = 0; t < threadCount; ++t)
		{
			for (int i = 0; i < lineCount; ++i)
			{
				expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
					std::string(100, static_cast<char>('a' + t)));
			}
		}
		// Threads finish in no fixed order, so the lines are compared as sets. Together with the
		// exact count above, equal sets mean that each line was written once.
		const std::set<std::string> written(lines.begin() + 1, lines.end() - 1);
		EXPECT_EQ(written, expected);
	}

	TEST_F(LogTest, TheFirstOpeningOfAProcessReplacesTheOldFileAndExitClosesIt)
	{
		// The probe is a new process, so its first opening must discard this text; the expected
		// lines don't contain it.
		m_directory.WriteFile(Log::FileName, "a previous run\n");
		EXPECT_EQ(SplitLines(RunProbe("open-at-exit")),
			(std::vector<std::string>{"Opened log file \"brenvik.log\"", "a line", "Closing log file"}));
	}

	TEST_F(LogTest, ALineAfterCloseInAChildIsClosedByTheStaticStream)
	{
		// The second line opens the file again after the explicit close, and the last closing line
		// comes from the end of the process.
		EXPECT_EQ(SplitLines(RunProbe("write-after-close")),
			(std::vector<std::string>{"Opened log file \"brenvik.log\"", "first", "Closing log file",
				"Re-opened log file", "second", "Closing log file"}));
	}

	TEST_F(LogTest, ALineAfterTheStreamWasDestroyedRecreatesItAndIsClosedAtExit)
	{
		// Where the probe's destructor function runs before the stream's holder is destroyed,
		// the line finds the stream still there; it must reach the file and be closed either way.
		const char* const reopening = Testing::DoDestructorFunctionsRunLast
			? "Re-opened log file after it had been destroyed"
			: "Re-opened log file";
		// Both outcomes have the same six lines apart from the re-opening one, so the late line
		// and its closing are required on every platform.
		EXPECT_EQ(SplitLines(RunProbe("write-after-destruction")),
			(std::vector<std::string>{"Opened log file \"brenvik.log\"", "first", "Closing log file", reopening,
				"late line", "Closing log file"}));
	}
}
