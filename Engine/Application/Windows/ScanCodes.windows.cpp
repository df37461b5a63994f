/*
 * Turns the parameters of a Windows key message into a key of the keyboard table. Two sparse lists
 * pair scan codes with usages, one for plain and one for extended codes, and MakeUsages spreads
 * each at compile time into an array indexed by scan code. TranslateKeyMessage settles Pause and
 * Num Lock by their virtual key, and for other keys takes the code and the extended bit from
 * lParam and reads the matching array. A zero in an array means that no key has that code.
 */
#include "ScanCodes.windows.h"

#include <Platform/Windows/WindowsApi.h>

#include <array>

namespace brenvik::Application::ScanCodes
{
	namespace
	{
		struct sScanCode
		{
			// Must stay below 0x80, since it becomes an index into an array of 128.
			uint8_t code;
			// Wider than a byte because the extended keys go up to 282.
			uint16_t usage;
		};

		// Scan code set 1, as the keyboard driver passes it on, without the E0 prefix.
		constexpr sScanCode PlainCodes[] = {
			{0x01, 41},
			{0x02, 30},
			{0x03, 31},
			{0x04, 32},
			{0x05, 33},
			{0x06, 34},
			{0x07, 35},
			{0x08, 36},
			{0x09, 37},
			{0x0A, 38},
			{0x0B, 39},
			{0x0C, 45},
			{0x0D, 46},
			{0x0E, 42},
			{0x0F, 43},
			{0x10, 20},
			{0x11, 26},
			{0x12, 8},
			{0x13, 21},
			{0x14, 23},
			{0x15, 28},
			{0x16, 24},
			{0x17, 12},
			{0x18, 18},
			{0x19, 19},
			{0x1A, 47},
			{0x1B, 48},
			{0x1C, 40},
			{0x1D, 224},
			{0x1E, 4},
			{0x1F, 22},
			{0x20, 7},
			{0x21, 9},
			{0x22, 10},
			{0x23, 11},
			{0x24, 13},
			{0x25, 14},
			{0x26, 15},
			{0x27, 51},
			{0x28, 52},
			{0x29, 53},
			{0x2A, 225},
			{0x2B, 49},
			{0x2C, 29},
			{0x2D, 27},
			{0x2E, 6},
			{0x2F, 25},
			{0x30, 5},
			{0x31, 17},
			{0x32, 16},
			{0x33, 54},
			{0x34, 55},
			{0x35, 56},
			{0x36, 229},
			{0x37, 85},
			{0x38, 226},
			{0x39, 44},
			{0x3A, 57},
			{0x3B, 58},
			{0x3C, 59},
			{0x3D, 60},
			{0x3E, 61},
			{0x3F, 62},
			{0x40, 63},
			{0x41, 64},
			{0x42, 65},
			{0x43, 66},
			{0x44, 67},
			{0x45, 72},
			{0x46, 71},
			{0x47, 95},
			{0x48, 96},
			{0x49, 97},
			{0x4A, 86},
			{0x4B, 92},
			{0x4C, 93},
			{0x4D, 94},
			{0x4E, 87},
			{0x4F, 89},
			{0x50, 90},
			{0x51, 91},
			{0x52, 98},
			{0x53, 99},
			{0x54, 154},
			{0x56, 100},
			{0x57, 68},
			{0x58, 69},
			{0x59, 103},
			{0x64, 104},
			{0x65, 105},
			{0x66, 106},
			{0x67, 107},
			{0x68, 108},
			{0x69, 109},
			{0x6A, 110},
			{0x6B, 111},
			{0x6C, 112},
			{0x6D, 113},
			{0x6E, 114},
			{0x76, 115},
			{0x7E, 133},
		};

		// With the E0 prefix (the extended bit): the keys a full keyboard doubles.
		constexpr sScanCode ExtendedCodes[] = {
			{0x10, 259},
			{0x19, 258},
			{0x1C, 88},
			{0x1D, 228},
			{0x20, 262},
			{0x21, 266},
			{0x22, 261},
			{0x24, 260},
			{0x2E, 129},
			{0x30, 128},
			{0x32, 269},
			{0x35, 84},
			{0x37, 70},
			{0x38, 230},
			{0x45, 83},
			{0x46, 72},
			{0x47, 74},
			{0x48, 82},
			{0x49, 75},
			{0x4B, 80},
			{0x4D, 79},
			{0x4F, 77},
			{0x50, 81},
			{0x51, 78},
			{0x52, 73},
			{0x53, 76},
			{0x5B, 227},
			{0x5C, 231},
			{0x5D, 101},
			{0x5E, 102},
			{0x5F, 282},
			{0x65, 268},
			{0x66, 274},
			{0x67, 273},
			{0x68, 272},
			{0x69, 271},
			{0x6A, 270},
			{0x6B, 267},
			{0x6C, 265},
			{0x6D, 263},
		};

		// Runs in constant expressions only for the two arrays below, so a code of 0x80 or more in
		// a list stops the build instead of writing past the array.
		constexpr std::array<uint16_t, 128> MakeUsages(const sScanCode* const i_codes, const size_t i_count)
		{
			// Zeroed first, so a code that the list leaves out, such as plain 0x55, reads as no
			// key.
			std::array<uint16_t, 128> usages{};
			for (size_t i = 0; i < i_count; ++i)
			{
				usages[i_codes[i].code] = i_codes[i].usage;
			}
			return usages;
		}

		constexpr std::array<uint16_t, 128> PlainUsages = MakeUsages(PlainCodes, std::size(PlainCodes));
		constexpr std::array<uint16_t, 128> ExtendedUsages = MakeUsages(ExtendedCodes, std::size(ExtendedCodes));

		// The same values the lists hold under code 0x45, plain and extended; keep them in step
		// with the lists.
		constexpr uint16_t PauseUsage = 72;
		constexpr uint16_t NumLockUsage = 83;
	}

	bool TranslateKeyMessage(const uint64_t i_lParam, const uint64_t i_wParam, Keyboard::eKey& o_key)
	{
		// Pause comes as 0x45 and Num Lock as E0 45 or the other way round, depending on who made the message.
		if (i_wParam == VK_PAUSE || i_wParam == VK_NUMLOCK)
		{
			o_key = static_cast<Keyboard::eKey>(i_wParam == VK_PAUSE ? PauseUsage : NumLockUsage);
			return true;
		}
		// Right Ctrl pressed once has lParam 0x011D0001: code 0x1D with bit 24 set, so usage 228.
		// Without bit 24 the same code gives 224.
		const size_t code = (i_lParam >> 16) & 0x7F;
		const bool isExtended = ((i_lParam >> 24) & 1) != 0;
		// A scan code above 0x7F is a key's release in the raw code, never a key of its own here.
		if (((i_lParam >> 16) & 0x80) != 0)
		{
			return false;
		}
		const uint16_t usage = isExtended ? ExtendedUsages[code] : PlainUsages[code];
		// o_key is left unwritten on this path, as on the other one that returns false.
		if (usage == 0)
		{
			return false;
		}
		o_key = static_cast<Keyboard::eKey>(usage);
		return true;
	}
}
