// cWorkingDirectory: makes a folder the current directory for its lifetime, for the in-process
// runs of the game, which find their data and write their log relative to it. POSIX only, as the
// suites that use it; the thread that runs the game.
#pragma once

#include <string>

#include <unistd.h>

namespace brenvik::Testing
{
	class cWorkingDirectory
	{
	public:
		explicit cWorkingDirectory(const std::string& i_path)
		{
			m_isChanged = getcwd(m_previous, sizeof(m_previous)) != nullptr && chdir(i_path.c_str()) == 0;
		}
		~cWorkingDirectory()
		{
			if (m_isChanged)
			{
				(void)chdir(m_previous);
			}
		}
		cWorkingDirectory(const cWorkingDirectory&) = delete;
		cWorkingDirectory& operator=(const cWorkingDirectory&) = delete;

		// False when the folder could not be entered (nothing to restore then).
		bool IsChanged() const { return m_isChanged; }

	private:
		char m_previous[4096] = {};
		bool m_isChanged = false;
	};
}
