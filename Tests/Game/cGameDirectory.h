// cGameDirectory: a scratch directory with the game's built data/ in it, as the directory the
// program is started in has; linked for runs that only read it, copied for tests that change
// a file of it. Main thread of a test.
#pragma once

#include <Support/cScratchDirectory.h>

#include <string>

namespace brenvik::Testing
{
	class cGameDirectory : public cScratchDirectory
	{
	public:
		enum class eData
		{
			Linked,
			Copied,
		};

		// A failure to provide the data fails the test that made the directory.
		explicit cGameDirectory(eData i_data = eData::Linked);

		// Removes a file of a copied data/, given relative to data/.
		void RemoveDataFile(const std::string& i_path) const;
		// Replaces a file of a copied data/ with i_contents.
		void WriteDataFile(const std::string& i_path, const std::string& i_contents) const;
		// Renames a name stored in a built file of a copied data/ to one of the same length, so the file
		// stays valid but no longer holds the name; fails the test if the name is not there.
		void RenameInDataFile(const std::string& i_path, const std::string& i_name, const std::string& i_newName) const;
	};
}
