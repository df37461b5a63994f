// The Windows half of UserMessage: MessageBoxW, with the caption and text in UTF-16.
#include "../UserMessage.h"

#include "../Os.h"
#include "WindowsApi.h"

#include <cstdio>

namespace brenvik::UserMessage
{
	void ShowBox(const char* const i_caption, const char* const i_text, const tWindowHandle i_owner)
	{
		const std::u16string caption = Os::Utf8ToUtf16(i_caption);
		const std::u16string text = Os::Utf8ToUtf16(i_text);
		if (MessageBoxW(reinterpret_cast<HWND>(i_owner), Windows::AsWide(text), Windows::AsWide(caption),
				MB_OK | MB_ICONINFORMATION) != 0)
		{
			return;
		}
		// No box could be shown: the user may still see the text in a console.
		const DWORD error = GetLastError();
		std::fprintf(stderr, "%s\n%s\n(Windows failed to show a message box: %s)\n", i_caption, i_text,
			Os::DescribeSystemError(error).c_str());
		std::fflush(stderr);
	}
}
