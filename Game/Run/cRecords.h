// cRecords: what lasts of a course between program runs: its record (the best run's time,
// splits and date, the count of finished runs), the trace of the current run that becomes the
// ghost of a new best, and the choice whether the ghost is shown; kept on disk through
// cRecordKeeper. It decides what is a new record; the session's own best and the run's log lines
// are cRun's, and drawing the ghost is the screen's.
//
// Use, Start and Stop on the main thread, outside the loop; the rest on the application-loop
// thread, which no call makes wait or allocate (the trace's room is made at Start).
#pragma once

#include "cRecordKeeper.h"
#include "sRecord.h"
#include "sRunSplits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik
{
	namespace Testing
	{
		class cParvelleProbe;
	}

	class cRecords
	{
	public:
		// Keeps the records in the data home i_dataHome; null keeps none (nothing read or written).
		void Use(const char* i_dataHome);
		bool IsKeeping() const { return m_isKeeping; }
		// The data home the records are kept in; empty while none are.
		std::string GetDataHome() const { return m_isKeeping ? m_dataHome : std::string(); }
		// Reads the record of course i_courseName, whose runs have i_splits' checkpoints, moving records of before
		// courses first; on a record, o_bestRun is its run and true comes back in o_hasBest.
		cOutcome Start(
			const std::string& i_courseName, const sRunSplits& i_splits, sRunSplits& o_bestRun, bool& o_hasBest);
		void Stop();
		// No record shown and nothing more kept in this program run, for a course other than the one started;
		// whether records were kept until now. Application-loop thread.
		bool StopKeeping();

		// A new run: its trace starts empty.
		void ClearTrace() { m_runTrace.clear(); }
		// Where the player is after this step of a timed run.
		void Trace(float i_x, float i_y);
		// A finished run of i_time seconds with i_splits counted, and kept as the record when it is a best; its
		// replay is the session's keys from i_firstStep (0: all of them) to i_lastStep.
		void Keep(float i_time, const sRunSplits& i_splits, uint64_t i_lastStep, uint64_t i_firstStep);
		// G: the ghost shown or hidden, a choice kept with the record at i_step.
		void ToggleGhost(uint64_t i_step);

		// The best run on record; null while there is none.
		const sRecord* Get() const { return m_hasRecord ? &m_record : nullptr; }
		bool IsGhostShown() const { return m_isGhostShown; }
		// The ghost shown or hidden from the options, until G or the next start.
		void SetGhostShown(bool i_isShown) { m_isGhostShown = i_isShown; }
		// Where the ghost is after i_runStepCount steps of a run (before its first, at its first); false when no
		// ghost shows.
		bool FindGhost(uint32_t i_runStepCount, sTracePoint& o_place) const;

	private:
		friend class Testing::cParvelleProbe;

		bool m_isKeeping = false;
		std::string m_dataHome;
		bool m_hasRecord = false;
		bool m_isGhostShown = true;
		sRecord m_record;
		std::vector<sTracePoint> m_runTrace;
		cRecordKeeper m_keeper;
	};
}
