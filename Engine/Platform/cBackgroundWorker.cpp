/*
 * Runs a caller's function on one thread that sleeps on an event between calls. Signal and Stop
 * both set that event, and several sets before the thread wakes merge into one call.
 */
#include "cBackgroundWorker.h"

namespace brenvik::Sync
{
	cBackgroundWorker::~cBackgroundWorker()
	{
		Stop();
	}

	cOutcome cBackgroundWorker::Start(const tWork i_work, void* const io_userData)
	{
		if (const cOutcome outcome = m_wake.Create(eResetMode::Automatic, eStartState::Clear); !outcome)
		{
			return outcome;
		}
		// All set before the thread starts, since Run reads them without a lock.
		m_work = i_work;
		m_userData = io_userData;
		m_isStopping = false;
		return m_thread.Start(&Run, this);
	}

	void cBackgroundWorker::Signal()
	{
		if (IsRunning())
		{
			m_wake.Set();
		}
	}

	cOutcome cBackgroundWorker::Stop()
	{
		if (!IsRunning())
		{
			return Outcomes::Success;
		}
		// Must precede the wake-up: a thread woken first could miss the flag and wait again,
		// leaving Join to wait forever.
		m_isStopping = true;
		if (const cOutcome outcome = m_wake.Set(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = m_thread.Join(NoTimeLimit); !outcome)
		{
			return outcome;
		}
		return m_thread.Close();
	}

	void cBackgroundWorker::Run(void* const io_worker)
	{
		cBackgroundWorker& worker = *static_cast<cBackgroundWorker*>(io_worker);
		for (;;)
		{
			if (!worker.m_wake.Wait(NoTimeLimit))
			{
				return;
			}
			// Read before the work, so a stop that comes during it still gets one more call.
			const bool isStopping = worker.m_isStopping;
			worker.m_work(worker.m_userData);
			if (isStopping)
			{
				return;
			}
		}
	}
}
