/*
 * Shared ground for the platform halves of the file watch: a walk that offers each entry below a
 * root to the caller's callbacks, the two log lines for folders that go and come, and an append
 * that keeps a path list free of duplicates. It holds no state of its own; the watch counts as
 * running while its platform state exists.
 */
#include "cFileWatch.h"

#include "cFileWatchPlatform.h"
#include "Log.h"

#include <algorithm>
#include <system_error>

namespace brenvik
{
	bool FileWatch::Platform::AddFoldersUnder(const std::filesystem::path& i_root, const char* const i_folder,
		const char* const i_system, const tVisit& i_add, const tVisit& i_addFile)
	{
		std::error_code error;
		// The iterator yields what lies below i_root, not i_root itself, so a caller that wants
		// the root followed adds it separately.
		for (auto entry = std::filesystem::recursive_directory_iterator(i_root, error);
			 !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
		{
			const bool isFolder = entry->is_directory(error);
			if (isFolder ? !i_add(entry->path()) : (i_addFile && !i_addFile(entry->path())))
			{
				return false;
			}
		}
		// The loop also ends on an error, so this test tells a broken listing from a finished one.
		// A refusal by a callback has returned earlier, without a line from here.
		if (error)
		{
			Log::WriteError(
				"%s failed to list the folder %s to watch it: %s", i_system, i_folder, error.message().c_str());
			return false;
		}
		return true;
	}

	void FileWatch::Platform::ReportRemovedFolder(const std::string& i_folder)
	{
		Log::Write("File watch: the folder %s was removed; it is watched again if it is made again", i_folder.c_str());
	}

	void FileWatch::Platform::ReportNewFolder(const std::string& i_folder)
	{
		Log::Write("File watch: the folder %s was made; it is watched from now on", i_folder.c_str());
	}

	void FileWatch::Platform::AddUnique(std::vector<std::string>& io_paths, std::string i_path)
	{
		if (std::find(io_paths.begin(), io_paths.end(), i_path) == io_paths.end())
		{
			io_paths.push_back(std::move(i_path));
		}
	}

	bool cFileWatch::IsWatching() const
	{
		return m_platform != nullptr;
	}
}
