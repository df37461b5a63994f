// A child process for what the log does at process exit, which a test can only see from
// outside. The mode names what it does before it returns from main.
#include <Platform/Log.h>

#include <cstring>

namespace
{
	bool s_writeAfterDestruction = false;

	// Runs after every static destructor, the log's own included.
	__attribute__((destructor)) void WriteAfterStaticDestruction()
	{
		if (s_writeAfterDestruction)
		{
			brenvik::Log::Write("late line");
		}
	}
}

int main(const int argc, char** const argv)
{
	using namespace brenvik;
	if (argc != 2)
	{
		return 2;
	}
	const char* const mode = argv[1];
	if (std::strcmp(mode, "open-at-exit") == 0)
	{
		Log::Write("a line");
		return 0;
	}
	if (std::strcmp(mode, "write-after-close") == 0)
	{
		Log::Write("first");
		Log::Close();
		Log::Write("second");
		return 0;
	}
	if (std::strcmp(mode, "write-after-destruction") == 0)
	{
		Log::Write("first");
		Log::Close();
		s_writeAfterDestruction = true;
		return 0;
	}
	return 2;
}
