// cProblemLines: the lines of one kind of settings problem, of which a file may hold any number:
// the first few are written, the rest only counted in one closing line, so that a file of a
// hundred thousand wrong entries costs the log a handful of lines. It knows nothing of what the
// problems are. One object per pass over the entries, on the thread making that pass.
#pragma once

#include <cstddef>

namespace brenvik::Settings
{
	class cProblemLines
	{
	public:
		static constexpr size_t WrittenLimit = 5;

		// True when the next problem's line is to be written; otherwise it is only counted.
		bool Admit();
		// Writes "The user settings file <path> has <count> more <i_what>" for the problems left
		// unwritten; nothing when there were none.
		void WriteLeftOut(const char* i_what) const;

	private:
		size_t m_count = 0;
	};
}
