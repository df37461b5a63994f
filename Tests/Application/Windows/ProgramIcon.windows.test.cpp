// The icon the game's two icon slots name: icon group 101 of parvelle.exe, read from the built
// program as the window class's LoadIconW reads it from the running one.
#include <Platform/Os.h>
#include <Platform/Windows/WindowsApi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		constexpr uint16_t IconGroup = 101;

		// An icon group's directory as the resource holds it: a header of three words, then
		// 14 bytes an image whose first two are its width and height (0 for 256).
		std::vector<int> ReadImageEdges(const HMODULE i_program)
		{
			const HRSRC found = FindResourceW(i_program, MAKEINTRESOURCEW(IconGroup), MAKEINTRESOURCEW(14));
			const HGLOBAL loaded = found ? LoadResource(i_program, found) : nullptr;
			const auto* const bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
			if (bytes == nullptr || SizeofResource(i_program, found) < 6)
			{
				return {};
			}
			const unsigned count = bytes[4] | (bytes[5] << 8);
			std::vector<int> edges;
			for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= SizeofResource(i_program, found); ++i)
			{
				edges.push_back(bytes[6 + 14 * i] == 0 ? 256 : bytes[6 + 14 * i]);
			}
			return edges;
		}
	}

	TEST(ProgramIcon, TheProgramHoldsIconGroup101WithTheSmallAndLargeSizes)
	{
		const HMODULE program =
			LoadLibraryExW(Windows::AsWide(Os::Utf8ToUtf16(PARVELLE_PATH)), nullptr, LOAD_LIBRARY_AS_DATAFILE);
		ASSERT_NE(program, nullptr) << PARVELLE_PATH << ": " << Os::DescribeSystemError(GetLastError());
		EXPECT_EQ(ReadImageEdges(program), (std::vector<int>{16, 32, 48}));
		const HICON icon = LoadIconW(program, MAKEINTRESOURCEW(IconGroup));
		EXPECT_NE(icon, nullptr) << Os::DescribeSystemError(GetLastError());
		EXPECT_NE(icon, LoadIconW(nullptr, IDI_APPLICATION));
		FreeLibrary(program);
	}
}
