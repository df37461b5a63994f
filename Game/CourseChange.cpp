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
		std::string name;
		{
			const std::lock_guard lock(m_courseChange.lock);
			retired = std::move(m_courseChange.retired);
			name = std::move(m_courseChange.requested);
			m_courseChange.requested.clear();
		}
		if (retired)
		{
			retired->ReleaseMeshes();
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
		const std::lock_guard lock(m_courseChange.lock);
		// A world made ready before and not yet swapped in gives way to the later one.
		if (m_courseChange.ready)
		{
			m_courseChange.ready->ReleaseMeshes();
		}
		m_courseChange.ready = std::move(world);
		m_courseChange.isReady = true;
	}

	void cParvelle::SwapInReadyCourse()
	{
		if (!m_courseChange.isReady.load(std::memory_order_acquire))
		{
			return;
		}
		std::unique_ptr<cCourseWorld> world;
		{
			const std::lock_guard lock(m_courseChange.lock);
			world = std::move(m_courseChange.ready);
			m_courseChange.isReady = false;
		}
		if (!world->MakeBodies(m_objectKinds, m_player.entity.position))
		{
			world->ReleaseBodies();
			const std::lock_guard lock(m_courseChange.lock);
			m_courseChange.retired = std::move(world);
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
			// The records and the best run compared with are the started course's.
			m_run.SetBestRun({});
			if (m_records.StopKeeping())
			{
				Log::Write("Parvelle: no records are kept for the course \"%s\" in this program run", name.c_str());
			}
		}
		{
			const std::lock_guard lock(m_courseChange.lock);
			m_courseChange.played = name;
			m_courseChange.retired = std::move(world);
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
		m_courseChange.isReady = false;
	}
}
