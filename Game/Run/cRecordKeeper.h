// cRecordKeeper: the records folder of the player: reads the record at start, and writes the
// record (and the best run's replay) on a worker thread, each file replaced atomically, so that
// the simulation never waits on the disk.
//
// Programs sharing the folder take turns at it (a lock on records.lock): each write reads the
// file again and keeps the better best with its replay, adds this session's finished runs to the
// count on file, and changes the ghost choice only when this session made one. The replay is
// named by its contents and the record names it, so the two are one unit: the old replay is
// removed only once the record names the new one. A records file that cannot be used is set
// aside as records.bad-N, never deleted or overwritten; a folder that cannot be written costs one
// line per write and nothing else. It does not decide what is a best: cParvelle does. Load, Start
// and Stop on the main thread (Stop waits for a write in progress); Keep on the application-loop
// thread, which it never makes wait: the hand-over to the writer takes no lock and, within the room
// Start made, allocates nothing.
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
		inline static constexpr const char* LockName = "records.lock";
		// How the writer replaces a file: AtomicFile::Write, or a test's stand-in that fails.
		using tWriteFile = cOutcome (*)(const char* i_path, const void* i_bytes, size_t i_size, std::string* o_problem);

		// Where the files go, and the count of splits a record there holds (its course's checkpoints after the
		// start's); call before Load.
		void SetFolder(const std::string& i_folder, const size_t i_splitCount)
		{
			m_folder = i_folder;
			m_splitCount = i_splitCount;
		}
		const std::string& GetFolder() const { return m_folder; }
		// True with o_record when a usable record is on file; a damaged one is logged and set aside. Removes the
		// temporary files a killed program left.
		bool Load(sRecord& o_record);
		// For tests: replaces how the writer replaces each file.
		void SetWriteFileForTesting(const tWriteFile i_writeFile) { m_writeFile = i_writeFile; }
		// Starts the writer, with room in each hand-over for a record's trace and a long session's keys.
		cOutcome Start();
		// Hands a copy of the record to the writer, with the keys of the program run up to i_lastStep as the best
		// run's replay when i_isNewBest (every later hand-over carries it), from i_firstStep on alone when it is
		// not 0 (the run's restart replayed as a press of the pad's Back); a hand-over the writer has not taken is
		// replaced.
		void Keep(const sRecord& i_record, bool i_isNewBest, uint64_t i_lastStep, uint64_t i_firstStep = 0);
		// Waits for what was handed over to be written, then ends the writer.
		cOutcome Stop();

	private:
		struct sWrite
		{
			sRecord record;
			std::vector<Application::DeterministicRun::sKeyChange> keys;
			bool hasReplay = false;
			uint64_t firstStep = 0;
			uint64_t lastStep = 0;
		};

		// One slot is the loop's to fill, one the writer's, and the third waits between them.
		static constexpr uint8_t SlotCount = 3;
		// In m_waiting beside the index: the waiting slot holds a hand-over the writer has not taken.
		static constexpr uint8_t FreshBit = 4;

		static void Write(void* io_keeper);
		// The best run's replay: the program run's keys, or the run's own steps alone.
		static std::string FormatBestReplay(const sWrite& i_write);
		void WriteFiles(const sWrite& i_write);
		// The record on file as Load reads it; false for none or a damaged one (logged and set aside).
		bool ReadOnFile(sRecord& o_record);
		// The folder's own temporary files, left by a program killed while it wrote.
		void RemoveLeftovers() const;
		// o_merged: i_write's record, or the one on file where that is as good, with this session's runs added.
		bool Merge(const sWrite& i_write, sRecord& o_merged);
		// The one line of a write that failed.
		void LogUnwritten(const std::string& i_problem) const;
		// Removes the replay i_replay unless it is i_named, the one the record on file names.
		void RemoveUnnamed(const std::string& i_replay, const char* i_named) const;
		std::string PathOf(const char* i_name) const { return m_folder + "/" + i_name; }
		// Renames the file at i_path to the first free records.bad-N; the name it got, or "" (o_problem set).
		std::string SetAside(const std::string& i_path, std::string& o_problem) const;

		std::string m_folder;
		size_t m_splitCount = 0;
		// Set when a damaged file could not be moved aside: it is never written over.
		bool m_isWriteRefused = false;
		tWriteFile m_writeFile = nullptr;
		// The session's count of finished runs when it was last on file: what it adds since is the session's.
		uint32_t m_writtenRunCount = 0;
		// Likewise its ghost choice: one that differs from it is the session's own.
		bool m_writtenGhostChoice = true;
		// The writer's copy of the record on file, read again before each write.
		sRecord m_onFile;
		sWrite m_slots[SlotCount];
		// Exchanged whole: the loop gives its filled slot for the waiting one, the writer its written one.
		std::atomic<uint8_t> m_waiting = 1;
		// The application-loop thread's: the slot it fills, and where the best run's replay ends in the session's
		// keys (its count of key changes and its last step; no step before a best).
		uint8_t m_filling = 0;
		size_t m_bestChangeCount = 0;
		uint64_t m_bestFirstStep = 0;
		uint64_t m_bestLastStep = 0;
		// The writer's: the slot it writes.
		uint8_t m_writing = 2;
		Sync::cBackgroundWorker m_writer;
	};
}
