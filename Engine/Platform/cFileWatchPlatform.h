// What the platform halves of cFileWatch share: the walk over the folders to follow and the list
// of changed paths. cFileWatch and its halves only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brenvik::FileWatch::Platform
{
	// Calls i_add(folder) for every folder under i_root; false at the first refusal, or when the listing
	// fails (logged as "<i_system> failed to list the folder <i_folder> to watch it").
	bool AddFoldersUnder(const std::filesystem::path& i_root, const char* i_folder, const char* i_system,
		const std::function<bool(const std::filesystem::path&)>& i_add);
	// Appends i_path unless io_paths holds it already.
	void AddUnique(std::vector<std::string>& io_paths, std::string i_path);
}
