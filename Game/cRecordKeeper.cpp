/*
 * Loads the saved record, then writes later ones on a background thread through three slots whose
 * indices are traded in one atomic byte. Keep fills its slot, swaps it for the waiting one and
 * signals; Write swaps the waiting slot for the one it last wrote and puts its contents on disk.
 * Load has to finish before Start, since it sets a plain flag that the writer reads.
 */
#include "cRecordKeeper.h"

#include "RecordsFile.h"

#include <Platform/AtomicFile.h>
#include <Platform/Log.h>
#include <Platform/MoveAside.h>
#include <Platform/Os.h>
#include <Platform/UserDataFolder.h>

#include <string_view>

namespace brenvik
{
	namespace
	{
		// Far more than a folder ever holds; past it the file stays where it is.
		constexpr uint32_t LargestBadCopyNumber = 10000;
		constexpr size_t ReservedKeyChangeCount = 1u << 16;
	}

	bool cRecordKeeper::Load(sRecord& o_record)
	{
		const std::string path = m_folder + "/" + RecordsName;
		sFileContents contents;
		std::string problem;
		const cOutcome read = Os::ReadWholeFile(path.c_str(), contents, &problem);
		// A missing file is an ordinary first start: nothing is logged or set aside, and writing
		// stays allowed.
		if (read == Outcomes::FileNotFound)
		{
			return false;
		}
		if (read)
		{
			// The view borrows the buffer in contents, so Free has to wait until Parse is done.
			const std::string_view text(reinterpret_cast<const char*>(contents.data), contents.size);
			const bool isParsed = RecordsFile::Parse(text, o_record, problem);
			contents.Free();
			if (isParsed)
			{
				return true;
			}
		}
		else
		{
			problem = "can't be read (" + problem + ")";
		}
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
			// InvalidFile counts as a taken name and the next number is tried: with bad-1 and
			// bad-2 present, the file becomes bad-3. Any other failure ends the search with the
			// move's own problem text.
			if (moved != Outcomes::InvalidFile)
			{
				return "";
			}
		}
		o_problem = "every name up to records.bad-" + std::to_string(LargestBadCopyNumber) + " is taken";
		return "";
	}

	cOutcome cRecordKeeper::Start()
	{
		for (sWrite& slot : m_slots)
		{
			slot.record.trace.reserve(LargestTraceCount);
			slot.keys.reserve(ReservedKeyChangeCount);
		}
		return m_writer.Start(&Write, this);
	}

	void cRecordKeeper::Keep(const sRecord& i_record, const bool i_isNewBest, const uint64_t i_lastStep)
	{
		size_t count = 0;
		const Application::DeterministicRun::sKeyChange* const changes =
			Application::DeterministicRun::GetRecordedChanges(count);
		if (i_isNewBest)
		{
			// Keeping the count lets a later hand-over that is no new best copy the same leading
			// key changes, without those recorded since.
			m_bestChangeCount = count;
			m_bestLastStep = i_lastStep;
		}
		sWrite& slot = m_slots[m_filling];
		slot.record = i_record;
		// A slot that went round with this best's keys still holds them.
		if (m_bestLastStep > 0 && !(slot.hasReplay && slot.lastStep == m_bestLastStep))
		{
			// Within the room Start made; only a session with more key changes than that grows it here.
			slot.keys.assign(changes, changes + m_bestChangeCount);
			slot.lastStep = m_bestLastStep;
		}
		slot.hasReplay = m_bestLastStep > 0;
		// Release publishes the filled slot; acquire ensures the writer is done with the one
		// received. The first call stores 4 (slot 0, fresh) and gets 1; if the writer has not come
		// by the second, that stores 5 and gets 4, so slot 0 is filled again.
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
		if ((keeper.m_waiting.load(std::memory_order_acquire) & FreshBit) == 0)
		{
			return;
		}
		// Only this thread clears the bit, so a Keep since the load just leaves a newer slot to
		// take. The index given back carries no FreshBit, which marks that slot as already
		// handled.
		keeper.m_writing = keeper.m_waiting.exchange(keeper.m_writing, std::memory_order_acq_rel) & ~FreshBit;
		keeper.WriteFiles(keeper.m_slots[keeper.m_writing]);
	}

	void cRecordKeeper::WriteFiles(const sWrite& i_write)
	{
		if (m_isWriteRefused)
		{
			return;
		}
		std::string problem;
		if (const cOutcome made = Os::MakePrivateFolder(m_folder, problem); !made)
		{
			Log::Write("Parvelle: the records can't be written to %s: %s; this session's best is kept in memory",
				m_folder.c_str(), problem.c_str());
			return;
		}
		// The replay first: a record is never on file without the run that proves it.
		if (i_write.hasReplay && i_write.lastStep != m_writtenReplayStep)
		{
			const std::string replay =
				Application::DeterministicRun::FormatReplay(i_write.keys.data(), i_write.keys.size(), i_write.lastStep);
			const std::string path = m_folder + "/" + ReplayName;
			if (!AtomicFile::Write(path.c_str(), replay.data(), replay.size(), &problem))
			{
				Log::Write("Parvelle: the best run's replay can't be written: %s", problem.c_str());
				return;
			}
			// Set only after a successful write, so a failed replay is tried again at the next
			// hand-over.
			m_writtenReplayStep = i_write.lastStep;
		}
		const std::string text = RecordsFile::Format(i_write.record);
		const std::string path = m_folder + "/" + RecordsName;
		if (!AtomicFile::Write(path.c_str(), text.data(), text.size(), &problem))
		{
			Log::Write("Parvelle: the records can't be written to %s: %s; this session's best is kept in memory",
				m_folder.c_str(), problem.c_str());
		}
	}
}
