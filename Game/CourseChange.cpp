// Changing the course while the program runs: RequestCourse on the loop thread, the file and its
// meshes on the main thread between frames, the swap and the run's restart before a pass's steps,
// and the old world's meshes released on the main thread (frames still to draw hold their own
// references to them).
#include "cParvelle.h"

#include <Platform/Log.h>

#include <string>
#include <utility>

namespace brenvik
{
	void cParvelle::RequestCourse(const char* const i_name)
	{
		const std::lock_guard lock(m_courseChange.lock);
		m_courseChange.requested = i_name;
	}

	void cParvelle::ReactToChangedDataFile(const char* const i_path)
	{
		const std::lock_guard lock(m_courseChange.lock);
		if (i_path == "data/courses/" + m_courseChange.played + ".coursebin")
		{
			m_courseChange.requested = m_courseChange.played;
		}
	}

	void cParvelle::BetweenFrames()
	{
		std::unique_ptr<cCourseWorld> retired;
		std::unique_ptr<cRecords> retiredRecords;
		std::string name;
		std::string played;
		{
			const std::lock_guard lock(m_courseChange.lock);
			retired = std::move(m_courseChange.retired);
			retiredRecords = std::move(m_courseChange.retiredRecords);
			name = std::move(m_courseChange.requested);
			m_courseChange.requested.clear();
			played = m_courseChange.played;
		}
		if (retired)
		{
			retired->ReleaseMeshes();
		}
		if (retiredRecords)
		{
			retiredRecords->Stop();
		}
		if (name.empty())
		{
			return;
		}
		auto world = std::make_unique<cCourseWorld>();
		if (!world->Load(name) || !world->MakeMeshes(*this))
		{
			world->ReleaseMeshes();
			return;
		}
		sRunSplits best;
		bool hasBest = false;
		std::unique_ptr<cRecords> records =
			name != played ? StartCourseRecords(name, world->GetCourse(), best, hasBest) : nullptr;
		const std::lock_guard lock(m_courseChange.lock);
		// A world made ready before and not yet swapped in gives way to the later one.
		if (m_courseChange.ready)
		{
			m_courseChange.ready->ReleaseMeshes();
		}
		if (m_courseChange.readyRecords)
		{
			m_courseChange.readyRecords->Stop();
		}
		m_courseChange.ready = std::move(world);
		m_courseChange.readyRecords = std::move(records);
		m_courseChange.readyBest = best;
		m_courseChange.hasReadyBest = hasBest;
		m_courseChange.isReady = true;
	}

	std::unique_ptr<cRecords> cParvelle::StartCourseRecords(
		const std::string& i_name, const sCourse& i_course, sRunSplits& o_best, bool& o_hasBest) const
	{
		if (m_courseChange.dataHome.empty())
		{
			return nullptr;
		}
		auto records = std::make_unique<cRecords>();
		records->Use(m_courseChange.dataHome.c_str());
		if (!records->Start(i_name, sRunSplits::ForCourse(i_course.checkpoints.size()), o_best, o_hasBest))
		{
			records->Stop();
			return nullptr;
		}
		return records;
	}

	void cParvelle::SwapInReadyCourse()
	{
		if (!m_courseChange.isReady.load(std::memory_order_acquire))
		{
			return;
		}
		std::unique_ptr<cCourseWorld> world;
		std::unique_ptr<cRecords> records;
		sRunSplits best;
		bool hasBest = false;
		{
			const std::lock_guard lock(m_courseChange.lock);
			world = std::move(m_courseChange.ready);
			records = std::move(m_courseChange.readyRecords);
			best = m_courseChange.readyBest;
			hasBest = m_courseChange.hasReadyBest;
			m_courseChange.isReady = false;
		}
		if (!world->MakeBodies(m_objectKinds, m_player.entity.position))
		{
			world->ReleaseBodies();
			const std::lock_guard lock(m_courseChange.lock);
			m_courseChange.retired = std::move(world);
			m_courseChange.retiredRecords = std::move(records);
			return;
		}
		m_world->ReleaseBodies();
		std::swap(m_world, world);
		// Whatever it stood on was the old world's.
		m_player.mover = nullptr;
		m_run.SizeFor(GetCourse().checkpoints.size());
		// The camera keeps the bounds of the course it was placed on.
		m_camera.Place(*GetCourse().header, m_world->GetStart());
		const std::string& name = m_world->GetName();
		if (name != world->GetName())
		{
			// The best run compared with is the new course's record, or none.
			m_run.SetBestRun(hasBest ? best : sRunSplits{});
			if (records)
			{
				std::swap(m_records, records);
			}
			else if (m_records->StopKeeping())
			{
				Log::Write("Parvelle: no records are kept for the course \"%s\" in this program run", name.c_str());
			}
		}
		{
			const std::lock_guard lock(m_courseChange.lock);
			m_courseChange.played = name;
			m_courseChange.retired = std::move(world);
			// The old course's, or the new course's that were not needed.
			m_courseChange.retiredRecords = std::move(records);
		}
		Log::Write("Parvelle: the course \"%s\" was loaded; the run was restarted", name.c_str());
		RestartRun();
	}

	void cParvelle::DropCourseChange()
	{
		const std::lock_guard lock(m_courseChange.lock);
		for (std::unique_ptr<cCourseWorld>* const world : {&m_courseChange.ready, &m_courseChange.retired})
		{
			if (*world)
			{
				(*world)->Release();
				world->reset();
			}
		}
		for (std::unique_ptr<cRecords>* const records : {&m_courseChange.readyRecords, &m_courseChange.retiredRecords})
		{
			if (*records)
			{
				(*records)->Stop();
				records->reset();
			}
		}
		m_courseChange.isReady = false;
	}
}
