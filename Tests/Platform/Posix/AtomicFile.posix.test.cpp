// The whole-file replacement against what only POSIX has: FIFOs, device nodes, links, modes,
// and a disk that is full.
#include <Platform/AtomicFile.h>

#include <Support/cScratchDirectory.h>
#include <Support/Posix/cFullDisk.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace brenvik
{
	TEST(AtomicFilePosix, AFifoOrADeviceAtThePathIsRefusedAndStays)
	{
		const Testing::cScratchDirectory directory;
		// A FIFO would block a writer that opened it; the node is the system's null device.
		ASSERT_EQ(mkfifo("fifo", 0600), 0);
		ASSERT_EQ(mknod("device", S_IFCHR | 0600, makedev(1, 3)), 0) << "the test needs root";
		for (const char* const path : {"fifo", "device"})
		{
			SCOPED_TRACE(path);
			std::string errorMessage;
			// The refusal has to come from looking at the kind of file, not from a failed open:
			// the null device would accept the bytes and report success.
			EXPECT_EQ(AtomicFile::Write(path, "bytes", 5, &errorMessage), Outcomes::Failure);
			EXPECT_EQ(errorMessage, std::string("Failed to write the file \"") + path + "\": it is not a regular file");
		}
		// Replacing by name would have put regular files here, so the kinds are checked as well as
		// the outcome.
		EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
		EXPECT_TRUE(std::filesystem::is_character_file("device"));
		// Just the two nodes are left, so a refused write leaves no temporary file beside them.
		EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
	}

	TEST(AtomicFilePosix, ALinkIsReplacedNotWrittenThroughAndAFileKeepsItsMode)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile("target", "kept");
		std::filesystem::create_symlink("target", "link");
		// The new file takes over the name "link" itself. Writing through the link would have
		// changed "target", which the checks below rule out.
		ASSERT_EQ(AtomicFile::Write("link", "new", 3), Outcomes::Success);
		EXPECT_FALSE(std::filesystem::is_symlink("link"));
		EXPECT_EQ(directory.ReadFile("link"), "new");
		EXPECT_EQ(directory.ReadFile("target"), "kept");

		// The replacement is a new file, so it has the old mode only if the write carries it over.
		// chmod sets exactly 0640, whatever the umask.
		ASSERT_EQ(chmod("target", 0640), 0);
		ASSERT_EQ(AtomicFile::Write("target", "newer", 5), Outcomes::Success);
		struct stat status;
		ASSERT_EQ(stat("target", &status), 0);
		// The mask drops the file type bits and keeps the permissions with the set-user-ID,
		// set-group-ID and sticky bits.
		EXPECT_EQ(status.st_mode & 07777, 0640u);
	}

	TEST(AtomicFilePosix, OnAFullDiskTheOldFileStaysWholeAndNoTemporaryIsLeft)
	{
		const Testing::cScratchDirectory directory;
		const Testing::cFullDisk disk(directory.GetPath() + "/full");
		const std::string old(1000, 'o');
		// The old file must be in place before the disk is filled, or there would be no room for
		// it either.
		disk.WriteFile("out.bin", old);
		disk.Fill();
		const std::string path = disk.GetPath() + "/out.bin";
		const std::string bytes(64 * 1024, 'n');
		std::string errorMessage;
		EXPECT_EQ(AtomicFile::Write(path.c_str(), bytes.data(), bytes.size(), &errorMessage), Outcomes::Failure);
		// The failure is met while writing the temporary file, before the old file is touched,
		// which is why the old bytes can still be whole.
		EXPECT_NE(errorMessage.find("Linux failed to write the temporary file"), std::string::npos) << errorMessage;
		EXPECT_NE(errorMessage.find("for \"" + path + "\": No space left on device"), std::string::npos)
			<< errorMessage;
		EXPECT_EQ(Testing::ReadWholeTextFile(path), old);
		// The whole list is compared: "filler" is what used up the disk, and a leftover temporary
		// would be a third name.
		EXPECT_EQ(disk.ListNames(), (std::vector<std::string>{"filler", "out.bin"}));
	}
}
