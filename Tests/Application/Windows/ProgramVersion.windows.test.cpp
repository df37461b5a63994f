// The version resource of parvelle.exe, read as Explorer's file properties read it: the
// project's version in the fixed numbers and in the product's text.
#include <Platform/Os.h>
#include <Platform/Windows/WindowsApi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik
{
	TEST(ProgramVersion, TheProgramCarriesTheProjectsVersion)
	{
		const std::u16string path = Os::Utf8ToUtf16(PARVELLE_PATH);
		DWORD ignored = 0;
		const DWORD size = GetFileVersionInfoSizeW(Windows::AsWide(path), &ignored);
		ASSERT_NE(size, 0u) << "no version resource";
		std::vector<uint8_t> block(size);
		ASSERT_NE(GetFileVersionInfoW(Windows::AsWide(path), 0, size, block.data()), 0);

		VS_FIXEDFILEINFO* fixed = nullptr;
		UINT length = 0;
		ASSERT_NE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length), 0);
		EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(PARVELLE_VERSION_MAJOR << 16 | PARVELLE_VERSION_MINOR));
		EXPECT_EQ(fixed->dwProductVersionLS, static_cast<DWORD>(PARVELLE_VERSION_PATCH << 16));

		wchar_t* text = nullptr;
		ASSERT_NE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
					  reinterpret_cast<void**>(&text), &length),
			0);
		EXPECT_EQ(Os::Utf16ToUtf8(Windows::AsUtf16(text)), PARVELLE_VERSION);
	}
}
