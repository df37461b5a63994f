/*
 * Routes changed files to the loader that made objects from them, on the thread that may touch
 * those objects. The main thread takes the changes from the watch, reloads its own kinds at once
 * and queues the paths of the others. The loop thread later empties that queue in
 * ReloadOnLoopThread. Enable must come before Start, which otherwise does nothing.
 */
#include "LiveReload.h"

#include "iApplication.h"

#include <Collision/cCollider.h>
#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Platform/cFileWatch.h>
#include <Platform/Log.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace brenvik::Application::LiveReload
{
	namespace
	{
		constexpr const char* WatchedFolder = "data";

		using tReload = cOutcome (*)(const char* i_path, size_t& o_count);

		// Which loader takes a file, and on which thread.
		struct sKind
		{
			// Compared with the end of the path, case included.
			const char* extension;
			tReload reload;
			bool isForTheLoop;
		};
		constexpr sKind Kinds[] = {
			{".meshbin", &cMesh::Reload, false},
			{".shader", &cEffect::ReloadShader, false},
			{".bincollider", &cCollider::Reload, true},
			{".fsmbin", &cStateMachineDefinition::Reload, true},
		};

		std::atomic<bool> s_isEnabled = false;
		cFileWatch s_watch;
		// Handed from the main thread to the loop.
		std::mutex s_forTheLoopLock;
		std::vector<std::string> s_forTheLoop;
		// Lets the loop thread skip the lock on passes with nothing queued.
		std::atomic<bool> s_hasForTheLoop = false;

		const sKind* FindKind(const std::string& i_path)
		{
			for (const sKind& kind : Kinds)
			{
				if (i_path.ends_with(kind.extension))
				{
					return &kind;
				}
			}
			return nullptr;
		}

		void Reload(const sKind& i_kind, const std::string& i_path)
		{
			size_t count = 0;
			// A successful reload that leaves the count at zero writes no line.
			if (i_kind.reload(i_path.c_str(), count) && count > 0)
			{
				Log::Write("Reloaded %s", i_path.c_str());
			}
		}

		// Takes the changed files into o_paths, reloading those of the main thread's kinds and handing the loop's over.
		void TakeAndReload(std::vector<std::string>& o_paths)
		{
			if (!s_watch.IsWatching())
			{
				return;
			}
			s_watch.TakeChanges(o_paths);
			for (const std::string& path : o_paths)
			{
				const sKind* const kind = FindKind(path);
				if (kind == nullptr)
				{
					// Files of no known kind stay in o_paths, so the application still hears of
					// them.
					continue;
				}
				if (!kind->isForTheLoop)
				{
					Reload(*kind, path);
					continue;
				}
				const std::lock_guard lock(s_forTheLoopLock);
				// Paths are not compared with those already queued, so a file reported twice
				// before the loop's next pass is reloaded twice.
				s_forTheLoop.push_back(path);
				s_hasForTheLoop = true;
			}
		}
	}

	void Enable()
	{
		s_isEnabled = true;
		cMesh::s_loadedFiles.Enable();
		cEffect::s_loadedFiles.Enable();
		cCollider::s_loadedFiles.Enable();
		cStateMachineDefinition::s_loadedFiles.Enable();
	}

	bool IsEnabled()
	{
		return s_isEnabled;
	}

	void Start()
	{
		if (s_isEnabled && s_watch.Start(WatchedFolder))
		{
			Log::Write("Watching %s/ for changed assets", WatchedFolder);
		}
	}

	void ReloadOnMainThread()
	{
		std::vector<std::string> paths;
		TakeAndReload(paths);
	}

	void ReloadOnMainThread(iApplication& io_application)
	{
		std::vector<std::string> paths;
		TakeAndReload(paths);
		for (const std::string& path : paths)
		{
			io_application.ReactToChangedDataFile(path.c_str());
		}
	}

	void ReloadOnLoopThread()
	{
		// Relaxed is enough, because the flag is only a hint: the mutex guards the paths, and a
		// flag seen late just leaves them for the next pass.
		if (!s_hasForTheLoop.load(std::memory_order_relaxed))
		{
			return;
		}
		std::vector<std::string> paths;
		{
			const std::lock_guard lock(s_forTheLoopLock);
			// Swapping empties the queue at once, so the reloads below run without the lock and
			// never hold up the main thread.
			paths.swap(s_forTheLoop);
			s_hasForTheLoop = false;
		}
		for (const std::string& path : paths)
		{
			// FindKind cannot return null here, since only paths with a kind are queued.
			Reload(*FindKind(path), path);
		}
	}

	void Stop()
	{
		// The watch stops before the queue is cleared.
		s_watch.Stop();
		const std::lock_guard lock(s_forTheLoopLock);
		s_forTheLoop.clear();
		s_hasForTheLoop = false;
	}
}
