// cFileWatch: tells which files under a folder were finished (written and closed, or renamed into
// place as the asset builder does), so that a running program can load them again.
//
// It does not read the files and does not tell removals. A folder made under the watched one
// after the start, or removed and made again (a build that replaces data/meshes), is watched from
// then on, each file already in it told as finished; both are logged. The watched folder itself
// is not followed once removed. Waits for nothing: the owner asks at a point of its own. One
// thread owns a watch and makes every call on it.
#pragma once

#include "cOutcome.h"

#include <memory>
#include <string>
#include <vector>

namespace brenvik
{
	class cFileWatch
	{
	public:
		cFileWatch();
		~cFileWatch();
		cFileWatch(const cFileWatch&) = delete;
		cFileWatch& operator=(const cFileWatch&) = delete;

		// Watches i_folder (UTF-8) and every folder under it; one logged line on failure.
		cOutcome Start(const char* i_folder);
		// Appends, each once, the path (i_folder + "/" + the path under it, '/'-separated) of every file
		// finished since the last call. Never waits; nothing while not started.
		void TakeChanges(std::vector<std::string>& io_paths);
		// Stops watching; Start may follow.
		void Stop();
		bool IsWatching() const;

		// The platform half's state, defined there alone.
		struct sPlatform;

	private:
		std::unique_ptr<sPlatform> m_platform;
	};
}
