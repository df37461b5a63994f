/*
 * Mounts a small tmpfs on a folder, fills it until a write fails for lack of space, and takes it
 * down again on destruction. Old files go in through WriteFile before Fill takes the remaining
 * room; ListNames then shows what the code under test left behind. The flag set after a successful
 * mount decides whether there is anything to unmount.
 */
#include "cFullDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace brenvik::Testing
{
	namespace
	{
		// Room for a few old files; the filler takes the rest.
		constexpr const char* MountOptions = "size=256k,mode=0755";
	}

	cFullDisk::cFullDisk(std::string i_folder) : m_path(std::move(i_folder))
	{
		std::error_code error;
		std::filesystem::create_directories(m_path, error);
		if (mount("brenvik-full-disk", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, MountOptions) != 0)
		{
			ADD_FAILURE() << "a tmpfs could not be mounted on " << m_path
						  << " (the test needs root): " << std::strerror(errno);
			return;
		}
		m_isMounted = true;
	}

	cFullDisk::~cFullDisk()
	{
		// Lazily, so that a file a failed test left open cannot keep the mount.
		if (m_isMounted)
		{
			umount2(m_path.c_str(), MNT_DETACH);
		}
		// Comes after the unmount because a mount point cannot be removed; without the tmpfs's
		// files the folder is empty, which this non-recursive remove needs.
		std::error_code ignored;
		std::filesystem::remove(m_path, ignored);
	}

	void cFullDisk::WriteFile(const std::string& i_name, const std::string& i_contents) const
	{
		std::ofstream file(m_path + "/" + i_name, std::ios::binary | std::ios::trunc);
		file << i_contents;
		// Closed before the check so that an error in flushing buffered bytes also shows in the
		// stream's state.
		file.close();
		EXPECT_TRUE(file) << "the full disk's file " << i_name << " could not be written";
	}

	void cFullDisk::Fill() const
	{
		const std::string path = m_path + "/filler";
		const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		ASSERT_GE(file, 0) << std::strerror(errno);
		const std::vector<char> block(4096, 'f');
		// A short write still returns more than 0, so the loop goes on until a call gets nothing
		// in.
		while (write(file, block.data(), block.size()) > 0)
		{
		}
		// Saved first, since close may change errno.
		const int error = errno;
		close(file);
		EXPECT_EQ(error, ENOSPC);
	}

	std::vector<std::string> cFullDisk::ListNames() const
	{
		std::vector<std::string> names;
		std::error_code error;
		for (const auto& entry : std::filesystem::directory_iterator(m_path, error))
		{
			names.push_back(entry.path().filename().string());
		}
		std::sort(names.begin(), names.end());
		return names;
	}
}
