// AlsaErrors: where SDL's audio goes through ALSA, ALSA's own error text, which it would print
// on standard error (eight lines at every start on a machine without a sound card), goes through
// the log instead. It neither opens nor closes anything of ALSA's. A build without ALSA gathers
// nothing. Any thread.
#pragma once

#include <string>

namespace brenvik::Audio::AlsaErrors
{
	// From now on ALSA's errors are gathered instead of printed, each distinct message once.
	void BeginGathering();
	// What ALSA reported since the last take, its messages in the order of their text joined by "; "
	// (the first few, then "..."); "" when nothing.
	std::string TakeReports();
}
