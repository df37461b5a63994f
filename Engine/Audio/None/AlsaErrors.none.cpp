// Without ALSA in the build nothing reports through it.
#include "../AlsaErrors.h"

namespace brenvik::Audio::AlsaErrors
{
	void BeginGathering()
	{
	}

	std::string TakeReports()
	{
		return {};
	}
}
