// A windowed Windows program has no console whose Ctrl+C or close would reach it: every end
// comes through its window.
#include "../EndingSignal.h"

namespace brenvik::Application::EndingSignal
{
	bool HasArrived()
	{
		return false;
	}
}
