// cOldRecordsHome: a fresh data home as a program of before courses left it: its records, the
// replay they name, the lock and a damaged file set aside, all in the data home itself; and the
// checks that a move into rooftops' folder kept every one whole. Main thread of a test.
#pragma once

#include <Support/cScratchDirectory.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace brenvik::Testing
{
	class cOldRecordsHome
	{
	public:
		// Version 1 named its replay best.replay and wrote no replay line; version 2 names it by its contents.
		explicit cOldRecordsHome(uint32_t i_version = 2);

		const std::string& GetPath() const { return m_home.GetPath(); }
		// Rooftops' records folder in this data home.
		std::string GetCourse() const;
		const std::string& GetReplayName() const { return m_replayName; }
		// The line of a move of these records.
		std::string GetMovedLine() const;
		bool IsAtHome(const std::string& i_name) const;
		// The text of i_name, "" when neither this data home nor rooftops' folder holds it; i_isInCourse where.
		std::string ReadEither(const std::string& i_name, bool& o_isInCourse) const;
		// Fails the test unless both files are in rooftops' folder as they were, read there as rooftops' records,
		// with none left behind and the damaged file where it was set aside.
		void ExpectMovedWhole() const;
		// Fails the test unless each file is whole in one of the two places.
		void ExpectEachFileWholeSomewhere() const;

	private:
		cScratchDirectory m_home;
		std::string m_records;
		std::string m_replay;
		std::string m_replayName;
		size_t m_splitCount = 0;
	};
}
