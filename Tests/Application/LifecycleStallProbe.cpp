// lifecycle_stall_probe DIRECTORY: a run whose application-loop thread does not end in time,
// which the framework answers by ending the process, so a test can only watch it from outside.
// A program of its own rather than a fork of the test: a process that has drawn already carries
// GL driver state into a fork that drops the fork's own context. Its log goes to DIRECTORY.
#include "cLifecycleApplication.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

int main(const int argc, char** const argv)
{
	using namespace brenvik;
	if (argc != 2)
	{
		return 100;
	}
	std::error_code error;
	std::filesystem::current_path(argv[1], error);
	if (error)
	{
		return 101;
	}
	setenv("SDL_VIDEODRIVER", "offscreen", 1);
	Testing::cLifecycleApplication application;
	application.m_exitAfterPasses = 0;
	application.m_stallInPass = 2;
	return Application::RunApplication(application, {});
}
