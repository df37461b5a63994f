/*
 * Counts every problem but lets only the first five through, so after eight calls of Admit the
 * closing line says 3.
 */
#include "cProblemLines.h"

#include <Platform/Locations.h>
#include <Platform/Log.h>

namespace brenvik::Settings
{
	bool cProblemLines::Admit()
	{
		return ++m_count <= WrittenLimit;
	}

	void cProblemLines::WriteLeftOut(const char* const i_what) const
	{
		if (m_count <= WrittenLimit)
		{
			return;
		}
		Log::Write("The user settings file %s has %zu more %s", Locations::SettingsFile().c_str(),
			m_count - WrittenLimit, i_what);
	}
}
