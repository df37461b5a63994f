// The asset builder's "icon" kind: a .ico file whose directory and 32-bit images Windows reads
// (LoadIconW in the Windows build's checks), here read back field by field.
#include <AssetBuilder/BuildIcon.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// Only the top-left of the four pixels is coloured, so a picture flipped or mirrored would
		// show. Red, green and blue differ, so a wrong channel order would too. Size 2 takes the
		// pattern as it is, and size 4 makes each pixel a 2 x 2 block.
		const std::string SmallSource = R"(return {
			sizes = {2, 4},
			palette = {{".", 0, 0, 0, 0}, {"r", 200, 100, 50, 255}},
			rows = {"r.", ".."},
		})";

		// Reads the lowest byte first. The top byte is widened to unsigned before its shift, since
		// as an int a value of 128 or more would run into the sign bit. The offset isn't checked,
		// so a caller first makes sure that four bytes are there.
		uint32_t ReadU32(const std::vector<uint8_t>& i_bytes, const size_t i_offset)
		{
			return i_bytes[i_offset] | (i_bytes[i_offset + 1] << 8) | (i_bytes[i_offset + 2] << 16) |
				(static_cast<uint32_t>(i_bytes[i_offset + 3]) << 24);
		}

		uint16_t ReadU16(const std::vector<uint8_t>& i_bytes, const size_t i_offset)
		{
			return static_cast<uint16_t>(i_bytes[i_offset] | (i_bytes[i_offset + 1] << 8));
		}

		// On failure o_bytes keeps what it had and o_error has the reason. A source that doesn't
		// load is never built, so the loader's message isn't written over. The name given to the
		// text here is the one that the expected errors start with.
		bool Build(const std::string& i_source, std::vector<uint8_t>& o_bytes, std::string& o_error)
		{
			const Assets::cLuaTable source = Assets::cLuaTable::LoadText(i_source, "icon.lua", o_error);
			Assets::cByteWriter bytes;
			if (!source.IsValid() || !Assets::BuildIcon(source, bytes, o_error))
			{
				return false;
			}
			o_bytes = bytes.GetBytes();
			return true;
		}
	}

	TEST(IconBuilder, EverySizeIsAScaled32BitImageWithAClearMask)
	{
		std::vector<uint8_t> bytes;
		std::string error;
		ASSERT_TRUE(Build(SmallSource, bytes, error)) << error;
		// A header of 6 bytes and two directory entries of 16. This has to stop the test, since
		// the reads below index without a check.
		ASSERT_GE(bytes.size(), 6u + 2 * 16u);
		EXPECT_EQ(ReadU16(bytes, 0), 0u);
		EXPECT_EQ(ReadU16(bytes, 2), 1u);
		ASSERT_EQ(ReadU16(bytes, 4), 2u);
		// Images follow the directory and each other without gaps. The first starts at 38 and
		// takes 40 + 16 + 8 = 64 bytes; the second starts at 102 and takes 40 + 64 + 16 = 120, so
		// the file ends at 222.
		size_t expectedOffset = 6 + 2 * 16;
		for (const uint32_t edge : {2u, 4u})
		{
			const size_t entry = 6 + (edge == 2 ? 0 : 16);
			// Colour rows of 4 bytes a pixel, then mask rows padded to 4 bytes.
			const uint32_t imageBytes = 40 + edge * edge * 4 + 4 * edge;
			EXPECT_EQ(bytes[entry], edge);
			EXPECT_EQ(bytes[entry + 1], edge);
			EXPECT_EQ(ReadU16(bytes, entry + 6), 32u);
			EXPECT_EQ(ReadU32(bytes, entry + 8), imageBytes);
			ASSERT_EQ(ReadU32(bytes, entry + 12), expectedOffset);
			const size_t image = expectedOffset;
			EXPECT_EQ(ReadU32(bytes, image), 40u);
			EXPECT_EQ(ReadU32(bytes, image + 4), edge);
			// The height in an icon's image header counts the colour rows and the mask rows
			// together, hence twice the edge.
			EXPECT_EQ(ReadU32(bytes, image + 8), edge * 2);
			EXPECT_EQ(ReadU16(bytes, image + 14), 32u);
			// The pattern's top-left pixel covers the top-left quarter; the top row is stored last.
			const size_t topLeft = image + 40 + (edge - 1) * edge * 4;
			// Pixels are stored blue first, so the palette's 200, 100, 50 comes back as 50, 100,
			// 200, with alpha last.
			EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + topLeft, bytes.begin() + topLeft + 4),
				(std::vector<uint8_t>{50, 100, 200, 255}));
			const size_t topRight = topLeft + (edge - 1) * 4;
			EXPECT_EQ(bytes[topRight + 3], 0u) << "transparent";
			// The mask has one bit a pixel, so a row of 2 or 4 pixels fits one byte and is padded
			// to 4. All bits are zero because the transparency is in the alpha channel.
			const size_t mask = image + 40 + edge * edge * 4;
			EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + mask, bytes.begin() + mask + 4 * edge),
				std::vector<uint8_t>(4 * edge, 0));
			expectedOffset += imageBytes;
		}
		EXPECT_EQ(bytes.size(), expectedOffset);
	}

	TEST(IconBuilder, TheGamesIconHasTheSizesTheWindowClassAsksFor)
	{
		std::string error;
		const Assets::cLuaTable source = Assets::cLuaTable::LoadFile(BRENVIK_ASSETS_DIR "/icons/parvelle.lua", error);
		Assets::cByteWriter bytes;
		// The build is skipped when the file didn't load, so the message shown is that of the step
		// that failed.
		ASSERT_TRUE(source.IsValid() && Assets::BuildIcon(source, bytes, error)) << error;
		const std::vector<uint8_t>& built = bytes.GetBytes();
		std::vector<uint32_t> edges;
		for (uint16_t i = 0; i < ReadU16(built, 4); ++i)
		{
			// The first byte of each 16-byte entry is the image's width.
			edges.push_back(built[6 + 16 * i]);
		}
		EXPECT_EQ(edges, (std::vector<uint32_t>{16, 32, 48}));
	}

	TEST(IconBuilder, ABadSourceFailsNamingTheField)
	{
		// Each source has a single fault, and the whole message is compared. Positions count from
		// 1, as in Lua: palette[1][5] is the first colour's alpha, since the character is element
		// 1.
		const struct
		{
			const char* source;
			const char* error;
		} cases[] = {
			{R"(return {sizes = {16}, palette = {{"r", 1, 2, 3, 4}}, rows = {"rr", "r"}})",
				"icon.lua: rows: row 2 has 1 characters, not 2 (as many as there are rows)"},
			{R"(return {sizes = {16}, palette = {{"r", 1, 2, 3, 4}}, rows = {"x"}})",
				"icon.lua: rows: row 1 has the character 'x', which is not in the palette"},
			{R"(return {sizes = {16}, palette = {{"r", 1, 2, 3, 4}, {"r", 0, 0, 0, 0}}, rows = {"r"}})",
				"icon.lua: palette[2]: expected one character first, one that no other colour has"},
			{R"(return {sizes = {16}, palette = {{"r", 1, 2, 3, 400}}, rows = {"r"}})",
				"icon.lua: palette[1][5]: expected an integer from 0 to 255, got 400"},
			{R"(return {sizes = {32, 16}, palette = {{"r", 1, 2, 3, 4}}, rows = {"r"}})",
				"icon.lua: sizes: 16 after 32: expected sizes from the smallest up, each once"},
			{R"(return {sizes = {257}, palette = {{"r", 1, 2, 3, 4}}, rows = {"r"}})",
				"icon.lua: sizes[1]: expected an integer from 1 to 256, got 257"},
			{R"(return {sizes = {}, palette = {{"r", 1, 2, 3, 4}}, rows = {"r"}})",
				"icon.lua: sizes: expected at least one size"},
		};
		for (const auto& testCase : cases)
		{
			std::vector<uint8_t> bytes;
			std::string error;
			EXPECT_FALSE(Build(testCase.source, bytes, error)) << testCase.source;
			EXPECT_EQ(error, testCase.error) << testCase.source;
		}
	}

	// The desktop's icons: one RGBA PNG of the asked edge, drawn from the same pattern and
	// refused for the same faults as the .ico.
	TEST(IconBuilder, APngIconIsOneRgbaImageOfTheAskedEdge)
	{
		std::string error;
		const Assets::cLuaTable source = Assets::cLuaTable::LoadText(SmallSource, "icon.lua", error);
		Assets::cByteWriter bytes;
		// The edge is the caller's: 6 is not among the source's sizes, and each pattern pixel
		// covers 3 x 3 here.
		ASSERT_TRUE(Assets::BuildIconPng(source, 6, bytes, error)) << error;
		const std::vector<uint8_t>& png = bytes.GetBytes();
		// The 8-byte signature and the complete first chunk: 4 bytes of length, 4 of type, 13 of
		// data and 4 of checksum.
		ASSERT_GE(png.size(), 33u);
		EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
			(std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
		EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
		// Width and height big-endian, then 8 bits a channel, colour type 6: RGBA.
		EXPECT_EQ(std::vector<uint8_t>(png.begin() + 16, png.begin() + 26),
			(std::vector<uint8_t>{0, 0, 0, 6, 0, 0, 0, 6, 8, 6}));

		// Has no sizes at all, and the error is still about the rows, so a PNG doesn't need that
		// field.
		const Assets::cLuaTable bad =
			Assets::cLuaTable::LoadText(R"(return {palette = {{"r", 1, 2, 3, 4}}, rows = {"x"}})", "icon.lua", error);
		Assets::cByteWriter none;
		EXPECT_FALSE(Assets::BuildIconPng(bad, 16, none, error));
		EXPECT_EQ(error, "icon.lua: rows: row 1 has the character 'x', which is not in the palette");
	}
}
