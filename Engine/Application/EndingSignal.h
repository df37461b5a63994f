// EndingSignal: whether a signal asked the program to end (SIGINT, SIGTERM, SIGHUP or SIGQUIT on
// POSIX). Such a signal ends the run as a close of the main window does, exit code included; a
// caller that must tell the two apart (a check of a replay cut short) asks here afterwards.
//
// It does not catch or end anything itself. Windows sends a windowed program no such signal, so
// there it is always false. Any thread.
#pragma once

namespace brenvik::Application::EndingSignal
{
	// True once any of those signals has arrived in this process.
	bool HasArrived();
}
