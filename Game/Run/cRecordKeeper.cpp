/*
 * Carries records from the game loop to disk through three slots whose indexes change hands in one
 * atomic, so a whole copy is handed over by a single exchange. Load sets the run count and ghost
 * choice that later writes are measured against, and Start then reserves the slots and starts the
 * worker. Keep fills a slot, publishes it and signals; Write takes the newest and passes it to
 * WriteFiles. That merges it with the file as it now stands, under the folder's lock, and writes
 * the replay before the record.
 */
#include "cRecordKeeper.h"

#include "RecordsFile.h"

#include <Application/Gamepad.h>
#include <Platform/AtomicFile.h>
#include <Platform/cFileLock.h>
#include <Platform/Locations.h>
#include <Platform/Log.h>
#include <Platform/MoveAside.h>
#include <Platform/Os.h>
#include <Platform/UserDataFolder.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <string_view>

namespace brenvik
{
	namespace
	{
		// Far more than a folder ever holds; past it the file stays where it is.
		constexpr uint32_t LargestBadCopyNumber = 10000;
		constexpr size_t ReservedKeyChangeCount = 1u << 16;

		// Capped at the largest the game writes, so that a huge file (a sparse one, another program's) costs nothing
		// to refuse.
		cOutcome ReadCapped(const std::string& i_path, sFileContents& o_contents, std::string& o_problem)
		{
			std::string readProblem;
			const cOutcome read = Os::ReadWholeFileUpTo(i_path.c_str(), RecordsFile::LargestSize, o_contents, &readProblem);
			if (!read)
			{
				// Worded to follow "the records file <path>" in ReadOnFile's log lines, as Parse's
				// problems are.
				o_problem = "can't be read (" + readProblem + ")";
			}
			return read;
		}
	}

	bool cRecordKeeper::Load(sRecord& o_record)
	{
		m_writtenRunCount = 0;
		m_writtenGhostChoice = true;
		if (!Os::DoesPathExist(m_folder.c_str()))
		{
			return false;
		}
		// Unlocked (a folder this program may not write) the file is still whole: it is only ever renamed into
		// place. The leftovers are another writer's own until the lock says none is writing.
		Sync::cFileLock lock;
		std::string problem;
		if (lock.Lock(PathOf(LockName).c_str(), problem))
		{
			RemoveLeftovers();
		}
		const bool isRead = ReadOnFile(o_record);
		m_writtenRunCount = isRead ? o_record.finishedRunCount : 0;
		// With no record the baseline is "shown", so only hiding the ghost then counts as a
		// choice.
		m_writtenGhostChoice = !isRead || o_record.isGhostShown;
		return isRead;
	}

	bool cRecordKeeper::ReadOnFile(sRecord& o_record)
	{
		const std::string path = PathOf(RecordsName);
		sFileContents contents;
		std::string problem;
		const cOutcome read = ReadCapped(path, contents, problem);
		// No file is the ordinary first run: nothing to log or set aside.
		if (read == Outcomes::FileNotFound)
		{
			return false;
		}
		if (read)
		{
			const std::string_view text(reinterpret_cast<const char*>(contents.data), contents.size);
			const bool isParsed = RecordsFile::Parse(text, m_splitCount, o_record, problem);
			// The text views these bytes, so they are freed only once Parse is done, whether it
			// succeeded or not.
			contents.Free();
			if (isParsed)
			{
				return true;
			}
		}
		// A failed read and a failed parse both end here, each with its reason in problem.
		std::string moveProblem;
		const std::string badPath = SetAside(path, moveProblem);
		if (badPath.empty())
		{
			m_isWriteRefused = true;
			Log::Write("Parvelle: the records file %s %s; it could not be set aside (%s), so no record is written "
					   "this session",
				path.c_str(), problem.c_str(), moveProblem.c_str());
			return false;
		}
		Log::Write("Parvelle: the records file %s %s; it is kept as %s and play goes on with no record", path.c_str(),
			problem.c_str(), badPath.c_str());
		return false;
	}

	void cRecordKeeper::RemoveLeftovers() const
	{
		std::error_code error;
		for (std::filesystem::directory_iterator entry(Locations::ToPath(m_folder), error);
			 !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
		{
			const std::string name = Locations::ToUtf8(entry->path().filename());
			const bool isOurs = name.starts_with(".records.") || name.starts_with(".best");
			std::error_code removeError;
			// Both ends of the name must match, so the records file and its lock are never
			// candidates.
			if (isOurs && name.ends_with(".tmp"))
			{
				std::filesystem::remove(entry->path(), removeError);
			}
		}
	}

	std::string cRecordKeeper::SetAside(const std::string& i_path, std::string& o_problem) const
	{
		for (uint32_t number = 1; number <= LargestBadCopyNumber; ++number)
		{
			const std::string badPath = m_folder + "/" + RecordsName + ".bad-" + std::to_string(number);
			const cOutcome moved = Os::MoveWithoutReplacing(i_path.c_str(), badPath.c_str(), o_problem);
			if (moved)
			{
				return badPath;
			}
			// InvalidFile is taken to mean that the name is in use, so the next number is tried:
			// with bad-1 and bad-2 there, the file becomes bad-3. Another failure would meet every
			// number alike and ends the search.
			if (moved != Outcomes::InvalidFile)
			{
				return "";
			}
		}
		o_problem = "every name up to records.bad-" + std::to_string(LargestBadCopyNumber) + " is taken";
		return "";
	}

	std::string cRecordKeeper::FormatBestReplay(const sWrite& i_write)
	{
		namespace Run = Application::DeterministicRun;
		if (i_write.firstStep == 0)
		{
			return Run::FormatReplay(i_write.keys.data(), i_write.keys.size(), i_write.lastStep);
		}
		// Back restarts the run whatever the keys are bound to, as the session's restart did.
		constexpr auto Back = static_cast<uint16_t>(
			Application::Keyboard::KeyCount + static_cast<size_t>(Application::Gamepad::eControl::Back));
		return Run::FormatReplayFrom(
			i_write.keys.data(), i_write.keys.size(), i_write.firstStep, i_write.lastStep, Back);
	}

	cOutcome cRecordKeeper::Start()
	{
		// Done before the worker starts, while no other thread can be using a slot.
		for (sWrite& slot : m_slots)
		{
			slot.record.trace.reserve(LargestTraceCount);
			slot.keys.reserve(ReservedKeyChangeCount);
		}
		return m_writer.Start(&Write, this);
	}

	void cRecordKeeper::Keep(
		const sRecord& i_record, const bool i_isNewBest, const uint64_t i_lastStep, const uint64_t i_firstStep)
	{
		size_t count = 0;
		const Application::DeterministicRun::sKeyChange* const changes =
			Application::DeterministicRun::GetRecordedChanges(count);
		if (i_isNewBest)
		{
			// Later hand-overs copy only this many changes: a best at 40 changes still carries 40
			// when the session has reached 55.
			m_bestChangeCount = count;
			m_bestFirstStep = i_firstStep;
			m_bestLastStep = i_lastStep;
		}
		sWrite& slot = m_slots[m_filling];
		slot.record = i_record;
		// A slot that went round with this best's keys still holds them.
		if (m_bestLastStep > 0 && !(slot.hasReplay && slot.lastStep == m_bestLastStep))
		{
			// Within the room Start made; only a session with more key changes than that grows it here.
			slot.keys.assign(changes, changes + m_bestChangeCount);
			slot.firstStep = m_bestFirstStep;
			slot.lastStep = m_bestLastStep;
		}
		// Set on hand-overs that are no new best too, since the one that brought the best may be
		// replaced before the writer takes it.
		slot.hasReplay = m_bestLastStep > 0;
		// From filling 0, waiting 1, this stores 4 (slot 0, fresh) and gets back slot 1 to fill
		// next. The release half publishes the slot's contents; the acquire half makes sure the
		// writer is done with the slot received. An untaken hand-over comes back with its bit set,
		// which is masked off.
		m_filling = m_waiting.exchange(m_filling | FreshBit, std::memory_order_acq_rel) & ~FreshBit;
		m_writer.Signal();
	}

	cOutcome cRecordKeeper::Stop()
	{
		return m_writer.Stop();
	}

	void cRecordKeeper::Write(void* const io_keeper)
	{
		cRecordKeeper& keeper = *static_cast<cRecordKeeper*>(io_keeper);
		// Without this check a spare wake-up would swap a stale slot in and write it again. Only
		// this thread clears the bit, so a Keep between the load and the exchange can only put a
		// newer slot there.
		if ((keeper.m_waiting.load(std::memory_order_acquire) & FreshBit) == 0)
		{
			return;
		}
		keeper.m_writing = keeper.m_waiting.exchange(keeper.m_writing, std::memory_order_acq_rel) & ~FreshBit;
		keeper.WriteFiles(keeper.m_slots[keeper.m_writing]);
	}

	bool cRecordKeeper::Merge(const sWrite& i_write, sRecord& o_merged)
	{
		const bool hasOnFile = ReadOnFile(m_onFile);
		// The same time stands as it is on file: its replay is there already.
		const bool isFileAsGood = hasOnFile && m_onFile.bestTime <= i_write.record.bestTime;
		o_merged = isFileAsGood ? m_onFile : i_write.record;
		// Only a choice this session made (G pressed) replaces the one on file.
		const bool isGhostChosen = i_write.record.isGhostShown != m_writtenGhostChoice;
		o_merged.isGhostShown = isGhostChosen || !hasOnFile ? i_write.record.isGhostShown : m_onFile.isGhostShown;
		// If 10 runs were last written, the session now counts 12 and another program has brought
		// the file to 15, 2 are added to make 17. The min keeps the unsigned subtraction from
		// wrapping.
		const uint32_t sessionRuns =
			i_write.record.finishedRunCount - std::min(m_writtenRunCount, i_write.record.finishedRunCount);
		o_merged.finishedRunCount =
			hasOnFile ? RecordsFile::AddRuns(m_onFile.finishedRunCount, sessionRuns) : i_write.record.finishedRunCount;
		if (!hasOnFile)
		{
			// A failed read may leave an earlier name here, which WriteFiles would go on to
			// remove.
			m_onFile.replay[0] = '\0';
		}
		return !isFileAsGood;
	}

	void cRecordKeeper::RemoveUnnamed(const std::string& i_replay, const char* const i_named) const
	{
		// An empty name would make the path the folder itself.
		if (!i_replay.empty() && i_replay != i_named)
		{
			std::error_code error;
			std::filesystem::remove(Locations::ToPath(PathOf(i_replay.c_str())), error);
		}
	}

	void cRecordKeeper::LogUnwritten(const std::string& i_problem) const
	{
		Log::Write("Parvelle: the records can't be written to %s: %s; this session's best is kept in memory",
			m_folder.c_str(), i_problem.c_str());
	}

	void cRecordKeeper::WriteFiles(const sWrite& i_write)
	{
		if (m_isWriteRefused)
		{
			return;
		}
		std::string problem;
		Sync::cFileLock lock;
		// The lock file lives in the folder, so the folder has to exist first.
		cOutcome turn = Os::MakePrivateFolder(m_folder, problem);
		if (turn)
		{
			turn = lock.Lock(PathOf(LockName).c_str(), problem);
		}
		if (!turn)
		{
			LogUnwritten(problem);
			return;
		}
		sRecord merged;
		const bool isOurs = Merge(i_write, merged);
		// Merge may have just found a damaged file that could not be moved; writing on would
		// replace it.
		if (m_isWriteRefused)
		{
			return;
		}
		const tWriteFile writeFile = m_writeFile ? m_writeFile : &AtomicFile::Write;
		// The replay first, under a name of its own: a record never names a replay that is not on file.
		std::string newReplay;
		if (isOurs && i_write.hasReplay)
		{
			const std::string replay = FormatBestReplay(i_write);
			newReplay = RecordsFile::ReplayNameFor(replay);
			if (!writeFile(PathOf(newReplay.c_str()).c_str(), replay.data(), replay.size(), &problem))
			{
				Log::Write("Parvelle: the best run's replay can't be written: %s", problem.c_str());
				// The record on file still names its old replay, and the baselines stay put, so
				// the next hand-over brings these runs again.
				return;
			}
			std::snprintf(merged.replay, sizeof merged.replay, "%s", newReplay.c_str());
		}
		const std::string text = RecordsFile::Format(merged);
		if (!writeFile(PathOf(RecordsName).c_str(), text.data(), text.size(), &problem))
		{
			LogUnwritten(problem);
			// The file still names the old replay, so the new one goes, unless both have the same
			// name.
			RemoveUnnamed(newReplay, m_onFile.replay);
			return;
		}
		// The session's own count, not the merged one: after 12 is written into a file of 17, a
		// count of 13 adds 1.
		m_writtenRunCount = i_write.record.finishedRunCount;
		m_writtenGhostChoice = i_write.record.isGhostShown;
		RemoveUnnamed(m_onFile.replay, merged.replay);
	}
}
