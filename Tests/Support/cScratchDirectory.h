// cScratchDirectory: a fresh directory under the system's temporary folder, made the current
// directory for its lifetime and removed with everything in it afterwards. The log and the
// settings file are relative paths, so each test that touches them gets its own.
#pragma once

#include <string>

namespace brenvik::Testing
{
	class cScratchDirectory
	{
	public:
		cScratchDirectory();
		~cScratchDirectory();
		cScratchDirectory(const cScratchDirectory&) = delete;
		cScratchDirectory& operator=(const cScratchDirectory&) = delete;

		// With forward slashes, on Windows too.
		const std::string& GetPath() const { return m_path; }
		// Writes a file relative to the directory, replacing what was there.
		void WriteFile(const std::string& i_name, const std::string& i_contents) const;
		std::string ReadFile(const std::string& i_name) const;

	private:
		std::string m_path;
		std::string m_previousDirectory;
	};

	// The whole contents of a file, empty when it cannot be read.
	std::string ReadWholeTextFile(const std::string& i_path);
}
