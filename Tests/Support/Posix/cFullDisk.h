// cFullDisk: a file system of its own, a small tmpfs mounted on a new folder, that a test
// fills to the last byte to see what a writer does when the disk is full. Mounting needs root,
// as the test command runs; without it the test that made it fails. Main thread of a test.
#pragma once

#include <string>
#include <vector>

namespace brenvik::Testing
{
	class cFullDisk
	{
	public:
		// Mounts on i_folder, which it makes; unmounted and removed at the end.
		explicit cFullDisk(std::string i_folder);
		~cFullDisk();
		cFullDisk(const cFullDisk&) = delete;
		cFullDisk& operator=(const cFullDisk&) = delete;

		const std::string& GetPath() const { return m_path; }
		// A file on the disk, written while it has room.
		void WriteFile(const std::string& i_name, const std::string& i_contents) const;
		// Takes every byte left; from then on a write fails with "No space left on device".
		void Fill() const;
		// The names in the folder, sorted, the filler included.
		std::vector<std::string> ListNames() const;

	private:
		std::string m_path;
		bool m_isMounted = false;
	};
}
