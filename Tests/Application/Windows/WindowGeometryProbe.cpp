// window_geometry_probe TITLE: waits up to a minute for a top-level window of that title and
// prints its client area and its outer size as "client W x H, outer W x H", the way the
// window's own program sees them; exits with 1 when no such window appears. scripts/test-windows
// runs it beside the real program under Wine.
#include <Platform/Os.h>
#include <Platform/Windows/WindowsApi.h>

#include <cstdio>
#include <string>

int main(const int argc, char** const argv)
{
	using namespace brenvik;
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: window_geometry_probe TITLE\n");
		return 2;
	}
	const std::u16string title = Os::Utf8ToUtf16(argv[1]);
	HWND window = nullptr;
	for (int attempt = 0; attempt < 600 && window == nullptr; ++attempt)
	{
		window = FindWindowW(nullptr, Windows::AsWide(title));
		// Found before it was sized and shown: the size it starts with is not the one it keeps.
		if (window != nullptr && !IsWindowVisible(window))
		{
			window = nullptr;
		}
		if (window == nullptr)
		{
			Sleep(100);
		}
	}
	RECT client{};
	RECT outer{};
	if (window == nullptr || !GetClientRect(window, &client) || !GetWindowRect(window, &outer))
	{
		std::fprintf(stderr, "no visible window \"%s\" appeared\n", argv[1]);
		return 1;
	}
	std::printf("client %ld x %ld, outer %ld x %ld\n", client.right - client.left, client.bottom - client.top,
		outer.right - outer.left, outer.bottom - outer.top);
	return 0;
}
