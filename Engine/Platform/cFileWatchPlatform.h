// What the platform halves of cFileWatch share: the walk over the folders to follow and the list
// of changed paths. cFileWatch and its halves only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brenvik::FileWatch::Platform
{
	using tVisit = std::function<bool(const std::filesystem::path&)>;

	// Calls i_add(folder) for every folder under i_root, and i_addFile(file), when given, for every other
	// entry; false at the first refusal, or when the listing fails (logged as "<i_system> failed to list the
	// folder <i_folder> to watch it").
	bool AddFoldersUnder(const std::filesystem::path& i_root, const char* i_folder, const char* i_system,
		const tVisit& i_add, const tVisit& i_addFile = {});
	// The lines of a folder under the watched one that was removed, and of one made since the start (or made
	// again), which is watched from then on.
	void ReportRemovedFolder(const std::string& i_folder);
	void ReportNewFolder(const std::string& i_folder);
	// Appends i_path unless io_paths holds it already.
	void AddUnique(std::vector<std::string>& io_paths, std::string i_path);
}
