/*
 * Registers a static callback as the log's line sink on construction and takes it out again on
 * destruction; in between, each line is copied into a vector. One mutex guards that vector and
 * readers get copies, so lines may arrive while a test looks at earlier ones.
 */
#include "cLogCapture.h"

#include "cAllocationCounter.h"

#include <Platform/Log.h>

#include <algorithm>
#include <iterator>

namespace brenvik::Testing
{
	cLogCapture::cLogCapture()
	{
		Log::SetLineSink(&cLogCapture::Record, this);
	}

	cLogCapture::~cLogCapture()
	{
		// The sink holds a pointer to this object, so it has to go before the members do.
		Log::SetLineSink(nullptr, nullptr);
	}

	std::vector<std::string> cLogCapture::GetLines() const
	{
		const std::lock_guard lock(m_mutex);
		return m_lines;
	}

	std::vector<std::string> cLogCapture::GetLinesStartingWith(const std::string& i_start) const
	{
		const std::lock_guard lock(m_mutex);
		std::vector<std::string> lines;
		std::copy_if(m_lines.begin(), m_lines.end(), std::back_inserter(lines),
			[&i_start](const std::string& i_line) { return i_line.starts_with(i_start); });
		return lines;
	}

	bool cLogCapture::HasLine(const std::string& i_line) const
	{
		const std::lock_guard lock(m_mutex);
		return std::find(m_lines.begin(), m_lines.end(), i_line) != m_lines.end();
	}

	void cLogCapture::Clear()
	{
		const std::lock_guard lock(m_mutex);
		m_lines.clear();
	}

	void cLogCapture::Record(const char* const i_line, void* const io_capture)
	{
		// The record is the test's, not the measured code's.
		const cAllocationPause pause;
		// This is the pointer the constructor gave to SetLineSink.
		auto& capture = *static_cast<cLogCapture*>(io_capture);
		const std::lock_guard lock(capture.m_mutex);
		capture.m_lines.emplace_back(i_line);
	}
}
