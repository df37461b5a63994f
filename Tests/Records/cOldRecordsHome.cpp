/*
 * Builds an old-layout data home in a scratch directory and judges what a move made of it. The
 * constructor keeps the exact texts it writes, and the checks compare the files found later
 * against those copies. One check demands a finished move; the other also accepts one that stopped
 * partway.
 */
#include "cOldRecordsHome.h"

#include <Run/CourseRecordsFolder.h>
#include <Run/cRecordKeeper.h>
#include <Run/RecordsFile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace brenvik::Testing
{
	cOldRecordsHome::cOldRecordsHome(const uint32_t i_version)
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
			// The version 1 text is cut from the version 2 text: everything from the last
			// "checksum " on is dropped, and the edited body is signed anew because the old
			// checksum covered different text.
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

	std::string cOldRecordsHome::GetCourse() const
	{
		return CourseRecordsFolder::Of(GetPath(), "rooftops");
	}

	std::string cOldRecordsHome::GetMovedLine() const
	{
		return "Parvelle: the records in " + GetPath() + " are of the course rooftops and were moved to " + GetCourse();
	}

	bool cOldRecordsHome::IsAtHome(const std::string& i_name) const
	{
		return std::filesystem::exists(GetPath() + "/" + i_name);
	}

	std::string cOldRecordsHome::ReadEither(const std::string& i_name, bool& o_isInCourse) const
	{
		// Home is looked at first, so a file present in both places is read from home; true means
		// only that it is not at home.
		o_isInCourse = !IsAtHome(i_name);
		return ReadWholeTextFile((o_isInCourse ? GetCourse() : GetPath()) + "/" + i_name);
	}

	void cOldRecordsHome::ExpectMovedWhole() const
	{
		EXPECT_EQ(ReadWholeTextFile(GetCourse() + "/" + cRecordKeeper::RecordsName), m_records);
		EXPECT_EQ(ReadWholeTextFile(GetCourse() + "/" + m_replayName), m_replay);
		EXPECT_FALSE(IsAtHome(cRecordKeeper::RecordsName));
		EXPECT_FALSE(IsAtHome(m_replayName));
		EXPECT_EQ(m_home.ReadFile("records.bad-1"), "an earlier one") << "what is set aside stays where it is";
		cRecordKeeper keeper;
		keeper.SetFolder(GetCourse(), m_splitCount);
		sRecord read;
		// ASSERT leaves this function on failure, so the name below is never compared in a record
		// that did not load.
		ASSERT_TRUE(keeper.Load(read));
		// Holds for version 1 too, whose text has no replay line: the loaded record must still
		// name best.replay.
		EXPECT_EQ(read.replay, m_replayName);
	}

	void cOldRecordsHome::ExpectEachFileWholeSomewhere() const
	{
		bool isInCourse = false;
		EXPECT_EQ(ReadEither(cRecordKeeper::RecordsName, isInCourse), m_records);
		EXPECT_EQ(ReadEither(m_replayName, isInCourse), m_replay);
		// A replay in the course folder without its record passes; a record there without its
		// replay fails.
		const bool isRecordInCourse = std::filesystem::exists(GetCourse() + "/" + cRecordKeeper::RecordsName);
		EXPECT_TRUE(!isRecordInCourse || std::filesystem::exists(GetCourse() + "/" + m_replayName))
			<< "the record stands where its replay is not";
	}
}
