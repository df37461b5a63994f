/*
 * Translates between keys and their names from one table of usage and name pairs. GetKeyName
 * indexes an array that the compiler builds from the table, while FindKey walks the table itself
 * and compares names without regard to case. Nothing here changes at run time, so no call order or
 * locking is needed. A new key needs only a new row, provided that its usage is below KeyCount and
 * its name differs from the others by more than case.
 */
#include "KeyNames.h"

#include <array>

namespace brenvik::Application::Keyboard
{
	namespace
	{
		// One row of the table: the usage is the number an eKey holds, and the name is the
		// spelling GetKeyName returns.
		struct sNamedKey
		{
			uint16_t usage;
			const char* name;
		};

		// SDL's names of its scancodes, which are USB HID usages (and SDL's own codes from 257 on
		// for keys that have no usage). A usage SDL names twice (the second Return) keeps the name
		// for the first only, so that every name leads back to its key.
		constexpr sNamedKey NamedKeys[] = {
			{4, "A"},
			{5, "B"},
			{6, "C"},
			{7, "D"},
			{8, "E"},
			{9, "F"},
			{10, "G"},
			{11, "H"},
			{12, "I"},
			{13, "J"},
			{14, "K"},
			{15, "L"},
			{16, "M"},
			{17, "N"},
			{18, "O"},
			{19, "P"},
			{20, "Q"},
			{21, "R"},
			{22, "S"},
			{23, "T"},
			{24, "U"},
			{25, "V"},
			{26, "W"},
			{27, "X"},
			{28, "Y"},
			{29, "Z"},
			{30, "1"},
			{31, "2"},
			{32, "3"},
			{33, "4"},
			{34, "5"},
			{35, "6"},
			{36, "7"},
			{37, "8"},
			{38, "9"},
			{39, "0"},
			{40, "Return"},
			{41, "Escape"},
			{42, "Backspace"},
			{43, "Tab"},
			{44, "Space"},
			{45, "-"},
			{46, "="},
			{47, "["},
			{48, "]"},
			{49, "\\"},
			{50, "#"},
			{51, ";"},
			{52, "'"},
			{53, "`"},
			{54, ","},
			{55, "."},
			{56, "/"},
			{57, "CapsLock"},
			{58, "F1"},
			{59, "F2"},
			{60, "F3"},
			{61, "F4"},
			{62, "F5"},
			{63, "F6"},
			{64, "F7"},
			{65, "F8"},
			{66, "F9"},
			{67, "F10"},
			{68, "F11"},
			{69, "F12"},
			{70, "PrintScreen"},
			{71, "ScrollLock"},
			{72, "Pause"},
			{73, "Insert"},
			{74, "Home"},
			{75, "PageUp"},
			{76, "Delete"},
			{77, "End"},
			{78, "PageDown"},
			{79, "Right"},
			{80, "Left"},
			{81, "Down"},
			{82, "Up"},
			{83, "Numlock"},
			{84, "Keypad /"},
			{85, "Keypad *"},
			{86, "Keypad -"},
			{87, "Keypad +"},
			{88, "Keypad Enter"},
			{89, "Keypad 1"},
			{90, "Keypad 2"},
			{91, "Keypad 3"},
			{92, "Keypad 4"},
			{93, "Keypad 5"},
			{94, "Keypad 6"},
			{95, "Keypad 7"},
			{96, "Keypad 8"},
			{97, "Keypad 9"},
			{98, "Keypad 0"},
			{99, "Keypad ."},
			{101, "Application"},
			{102, "Power"},
			{103, "Keypad ="},
			{104, "F13"},
			{105, "F14"},
			{106, "F15"},
			{107, "F16"},
			{108, "F17"},
			{109, "F18"},
			{110, "F19"},
			{111, "F20"},
			{112, "F21"},
			{113, "F22"},
			{114, "F23"},
			{115, "F24"},
			{116, "Execute"},
			{117, "Help"},
			{118, "Menu"},
			{119, "Select"},
			{120, "Stop"},
			{121, "Again"},
			{122, "Undo"},
			{123, "Cut"},
			{124, "Copy"},
			{125, "Paste"},
			{126, "Find"},
			{127, "Mute"},
			{128, "VolumeUp"},
			{129, "VolumeDown"},
			{133, "Keypad ,"},
			{134, "Keypad = (AS400)"},
			{153, "AltErase"},
			{154, "SysReq"},
			{155, "Cancel"},
			{156, "Clear"},
			{157, "Prior"},
			{159, "Separator"},
			{160, "Out"},
			{161, "Oper"},
			{162, "Clear / Again"},
			{163, "CrSel"},
			{164, "ExSel"},
			{176, "Keypad 00"},
			{177, "Keypad 000"},
			{178, "ThousandsSeparator"},
			{179, "DecimalSeparator"},
			{180, "CurrencyUnit"},
			{181, "CurrencySubUnit"},
			{182, "Keypad ("},
			{183, "Keypad )"},
			{184, "Keypad {"},
			{185, "Keypad }"},
			{186, "Keypad Tab"},
			{187, "Keypad Backspace"},
			{188, "Keypad A"},
			{189, "Keypad B"},
			{190, "Keypad C"},
			{191, "Keypad D"},
			{192, "Keypad E"},
			{193, "Keypad F"},
			{194, "Keypad XOR"},
			{195, "Keypad ^"},
			{196, "Keypad %"},
			{197, "Keypad <"},
			{198, "Keypad >"},
			{199, "Keypad &"},
			{200, "Keypad &&"},
			{201, "Keypad |"},
			{202, "Keypad ||"},
			{203, "Keypad :"},
			{204, "Keypad #"},
			{205, "Keypad Space"},
			{206, "Keypad @"},
			{207, "Keypad !"},
			{208, "Keypad MemStore"},
			{209, "Keypad MemRecall"},
			{210, "Keypad MemClear"},
			{211, "Keypad MemAdd"},
			{212, "Keypad MemSubtract"},
			{213, "Keypad MemMultiply"},
			{214, "Keypad MemDivide"},
			{215, "Keypad +/-"},
			{216, "Keypad Clear"},
			{217, "Keypad ClearEntry"},
			{218, "Keypad Binary"},
			{219, "Keypad Octal"},
			{220, "Keypad Decimal"},
			{221, "Keypad Hexadecimal"},
			{224, "Left Ctrl"},
			{225, "Left Shift"},
			{226, "Left Alt"},
			{227, "Left GUI"},
			{228, "Right Ctrl"},
			{229, "Right Shift"},
			{230, "Right Alt"},
			{231, "Right GUI"},
			{257, "ModeSwitch"},
			{258, "AudioNext"},
			{259, "AudioPrev"},
			{260, "AudioStop"},
			{261, "AudioPlay"},
			{262, "AudioMute"},
			{263, "MediaSelect"},
			{264, "WWW"},
			{265, "Mail"},
			{266, "Calculator"},
			{267, "Computer"},
			{268, "AC Search"},
			{269, "AC Home"},
			{270, "AC Back"},
			{271, "AC Forward"},
			{272, "AC Stop"},
			{273, "AC Refresh"},
			{274, "AC Bookmarks"},
			{275, "BrightnessDown"},
			{276, "BrightnessUp"},
			{277, "DisplaySwitch"},
			{278, "KBDIllumToggle"},
			{279, "KBDIllumDown"},
			{280, "KBDIllumUp"},
			{281, "Eject"},
			{282, "Sleep"},
			{283, "App1"},
			{284, "App2"},
			{285, "AudioRewind"},
			{286, "AudioFastForward"},
			{287, "SoftLeft"},
			{288, "SoftRight"},
			{289, "Call"},
			{290, "EndCall"},
		};

		// Spreads the rows over an array indexed by usage. The array starts out all null, so
		// usages without a row, such as 100 or 130, stay nameless. If two rows shared a usage, the
		// later name would win here, while FindKey would still accept both.
		constexpr std::array<const char*, KeyCount> MakeNamesByUsage()
		{
			std::array<const char*, KeyCount> names{};
			for (const sNamedKey& key : NamedKeys)
			{
				names[key.usage] = key.name;
			}
			return names;
		}

		// Being constexpr, this is filled during compilation, so no other static initializer can
		// see it half built. A row with a usage of 512 or more would index past the array and stop
		// the build.
		constexpr std::array<const char*, KeyCount> NamesByUsage = MakeNamesByUsage();

		// Folds the letters A to Z only and leaves other characters alone, so the result does not
		// depend on the locale.
		char ToLower(const char i_character)
		{
			return (i_character >= 'A' && i_character <= 'Z') ? static_cast<char>(i_character - 'A' + 'a')
															  : i_character;
		}

		// Compares a view, which need not end in a null character, with a known name that does.
		bool IsSameName(const std::string_view i_name, const char* const i_known)
		{
			size_t i = 0;
			for (; i < i_name.size(); ++i)
			{
				// The end of the known name is tested first, so a longer i_name never reads past
				// it: "Spaces" against "Space" stops at index 5.
				if (i_known[i] == '\0' || ToLower(i_name[i]) != ToLower(i_known[i]))
				{
					return false;
				}
			}
			// All of i_name matched, but it may be just a beginning: "left" against "Left Shift"
			// ends at index 4, where a space stands, and is refused. An empty i_name fails here
			// too, since no row has an empty name.
			return i_known[i] == '\0';
		}
	}

	// Null has two causes, a key outside the table's range and a usage in range without a row, so
	// callers must check before printing the name.
	const char* GetKeyName(const eKey i_key)
	{
		const auto usage = static_cast<size_t>(i_key);
		return usage < KeyCount ? NamesByUsage[usage] : nullptr;
	}

	bool FindKey(const std::string_view i_name, eKey& o_key)
	{
		// A linear search through some two hundred rows, meant for looking up names now and then
		// rather than for every key in each frame.
		for (const sNamedKey& key : NamedKeys)
		{
			if (IsSameName(i_name, key.name))
			{
				// The result may have no enumerator, as "F12" gives 69. That is still a valid
				// eKey, because the enum's underlying type is fixed. When nothing matches, o_key
				// keeps its old value.
				o_key = static_cast<eKey>(key.usage);
				return true;
			}
		}
		return false;
	}
}
