// cLogCapture: records every line the log writes while it exists, so tests assert on exact
// texts. Only one may exist at a time. Lines from any thread are recorded.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	class cLogCapture
	{
	public:
		cLogCapture();
		~cLogCapture();
		cLogCapture(const cLogCapture&) = delete;
		cLogCapture& operator=(const cLogCapture&) = delete;

		std::vector<std::string> GetLines() const;
		// The recorded lines that begin with i_start (a subsystem's, "Parvelle: "), in order.
		std::vector<std::string> GetLinesStartingWith(const std::string& i_start) const;
		// True when some recorded line equals i_line exactly.
		bool HasLine(const std::string& i_line) const;
		void Clear();

	private:
		static void Record(const char* i_line, void* io_capture);

		mutable std::mutex m_mutex;
		std::vector<std::string> m_lines;
	};
}
