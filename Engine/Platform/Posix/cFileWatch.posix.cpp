#include "../cFileWatch.h"

#include "../cFileWatchPlatform.h"
#include "../Log.h"
#include "../Os.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>

#include <sys/inotify.h>
#include <unistd.h>

namespace brenvik
{
	// A file is finished when its writer closes it or renames it into place (the builder's
	// temporary). Of folders, only their coming and going is wanted.
	struct cFileWatch::sPlatform
	{
		int descriptor = -1;
		// Watch descriptor to the folder's path as Start named it.
		std::map<int, std::string> folders;
	};

	namespace
	{
		constexpr uint32_t FinishedFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
		// A folder made or moved in under a watched one, and a watched folder's own end.
		constexpr uint32_t NewFolderEvents = IN_CREATE | IN_MOVED_TO;
		constexpr uint32_t FolderGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF;

		bool AddFolder(const int i_descriptor, const std::string& i_folder, std::map<int, std::string>& io_folders)
		{
			const int watch = inotify_add_watch(
				i_descriptor, i_folder.c_str(), FinishedFileEvents | NewFolderEvents | FolderGoneEvents | IN_ONLYDIR);
			if (watch < 0)
			{
				Log::WriteError("Linux failed to watch the folder %s: %s", i_folder.c_str(),
					Os::DescribeSystemError(static_cast<uint32_t>(errno)).c_str());
				return false;
			}
			io_folders[watch] = i_folder;
			return true;
		}

		// Watches a folder made since the start, and what is under it already, whose files were
		// finished before its watch began.
		void FollowNewFolder(
			cFileWatch::sPlatform& io_platform, const std::string& i_folder, std::vector<std::string>& io_paths)
		{
			if (!AddFolder(io_platform.descriptor, i_folder, io_platform.folders))
			{
				return;
			}
			FileWatch::Platform::ReportNewFolder(i_folder);
			FileWatch::Platform::AddFoldersUnder(
				i_folder, i_folder.c_str(), "Linux",
				[&io_platform](const std::filesystem::path& i_path)
				{ return AddFolder(io_platform.descriptor, i_path.generic_string(), io_platform.folders); },
				[&io_paths](const std::filesystem::path& i_path)
				{
					FileWatch::Platform::AddUnique(io_paths, i_path.generic_string());
					return true;
				});
		}

		// A watched folder was removed or moved away: its watch ends, and a folder made in its place is new.
		void ForgetFolder(cFileWatch::sPlatform& io_platform, const std::map<int, std::string>::iterator i_folder)
		{
			FileWatch::Platform::ReportRemovedFolder(i_folder->second);
			inotify_rm_watch(io_platform.descriptor, i_folder->first);
			io_platform.folders.erase(i_folder);
		}

		void TakeEvent(
			cFileWatch::sPlatform& io_platform, const inotify_event& i_event, std::vector<std::string>& io_paths)
		{
			const auto folder = io_platform.folders.find(i_event.wd);
			if (folder == io_platform.folders.end())
			{
				return;
			}
			if ((i_event.mask & FolderGoneEvents) != 0)
			{
				ForgetFolder(io_platform, folder);
				return;
			}
			if (i_event.len == 0)
			{
				return;
			}
			const std::string path = folder->second + "/" + i_event.name;
			if ((i_event.mask & IN_ISDIR) != 0)
			{
				if ((i_event.mask & NewFolderEvents) != 0)
				{
					FollowNewFolder(io_platform, path, io_paths);
				}
				return;
			}
			if ((i_event.mask & FinishedFileEvents) != 0)
			{
				FileWatch::Platform::AddUnique(io_paths, path);
			}
		}
	}

	// Here, where the platform's state is complete.
	cFileWatch::cFileWatch() = default;

	cFileWatch::~cFileWatch()
	{
		Stop();
	}

	cOutcome cFileWatch::Start(const char* const i_folder)
	{
		Stop();
		auto platform = std::make_unique<sPlatform>();
		platform->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
		if (platform->descriptor < 0)
		{
			Log::WriteError("Linux failed to start watching the folder %s: %s", i_folder,
				Os::DescribeSystemError(static_cast<uint32_t>(errno)).c_str());
			return Outcomes::Failure;
		}
		m_platform = std::move(platform);
		if (!AddFolder(m_platform->descriptor, i_folder, m_platform->folders))
		{
			Stop();
			return Outcomes::Failure;
		}
		if (!FileWatch::Platform::AddFoldersUnder(i_folder, i_folder, "Linux",
				[this](const std::filesystem::path& i_path)
				{ return AddFolder(m_platform->descriptor, i_path.generic_string(), m_platform->folders); }))
		{
			Stop();
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void cFileWatch::TakeChanges(std::vector<std::string>& io_paths)
	{
		if (!m_platform)
		{
			return;
		}
		alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
		for (;;)
		{
			const ssize_t size = read(m_platform->descriptor, buffer, sizeof(buffer));
			if (size <= 0)
			{
				// EAGAIN: nothing more waits.
				return;
			}
			for (ssize_t at = 0; at < size;)
			{
				const auto* const event = reinterpret_cast<const inotify_event*>(buffer + at);
				at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
				TakeEvent(*m_platform, *event, io_paths);
			}
		}
	}

	void cFileWatch::Stop()
	{
		if (m_platform && m_platform->descriptor >= 0)
		{
			close(m_platform->descriptor);
		}
		m_platform.reset();
	}
}
