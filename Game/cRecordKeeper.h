// cRecordKeeper: the records folder of the player: reads the record at start, and writes the
// record (and the best run's replay) on a worker thread, each file replaced atomically, so that
// the simulation never waits on the disk.
//
// A records file that cannot be used is set aside as records.bad-N, never deleted or
// overwritten; a folder that cannot be written costs one line per write and nothing else. It
// does not decide what is a best: cParvelle does. Load, Start and Stop on the main thread (Stop
// waits for a write in progress); Keep on the application-loop thread, which it never makes wait:
// the hand-over to the writer takes no lock and, within the room Start made, allocates nothing.
#pragma once

#include "sRecord.h"

#include <Application/DeterministicRun.h>
#include <Platform/cBackgroundWorker.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace brenvik
{
	class cRecordKeeper
	{
	public:
		inline static constexpr const char* RecordsName = "records";
		inline static constexpr const char* ReplayName = "best.replay";

		// Where the files go; call before Load.
		void SetFolder(const std::string& i_folder) { m_folder = i_folder; }
		const std::string& GetFolder() const { return m_folder; }
		// True with o_record when a usable record is on file; a damaged one is logged and set aside.
		bool Load(sRecord& o_record);
		// Starts the writer, with room in each hand-over for a record's trace and a long session's keys.
		cOutcome Start();
		// Hands a copy of the record to the writer, with the keys of the program run up to i_lastStep as the best
		// run's replay when i_isNewBest (every later hand-over carries it; it is written once); a hand-over the
		// writer has not taken is replaced.
		void Keep(const sRecord& i_record, bool i_isNewBest, uint64_t i_lastStep);
		// Waits for what was handed over to be written, then ends the writer.
		cOutcome Stop();

	private:
		struct sWrite
		{
			sRecord record;
			std::vector<Application::DeterministicRun::sKeyChange> keys;
			bool hasReplay = false;
			uint64_t lastStep = 0;
		};

		// One slot is the loop's to fill, one the writer's, and the third waits between them.
		static constexpr uint8_t SlotCount = 3;
		// In m_waiting beside the index: the waiting slot holds a hand-over the writer has not taken.
		static constexpr uint8_t FreshBit = 4;

		static void Write(void* io_keeper);
		void WriteFiles(const sWrite& i_write);
		// Renames the file at i_path to the first free records.bad-N; the name it got, or "" (o_problem set).
		std::string SetAside(const std::string& i_path, std::string& o_problem) const;

		std::string m_folder;
		// Set when a damaged file could not be moved aside: it is never written over.
		bool m_isWriteRefused = false;
		sWrite m_slots[SlotCount];
		// Exchanged whole: the loop gives its filled slot for the waiting one, the writer its written one.
		std::atomic<uint8_t> m_waiting = 1;
		// The application-loop thread's: the slot it fills, and where the best run's replay ends in the session's
		// keys (its count of key changes and its last step; no step before a best).
		uint8_t m_filling = 0;
		size_t m_bestChangeCount = 0;
		uint64_t m_bestLastStep = 0;
		// The writer's: the slot it writes, and the last step of the replay it last wrote.
		uint8_t m_writing = 2;
		uint64_t m_writtenReplayStep = 0;
		Sync::cBackgroundWorker m_writer;
	};
}
