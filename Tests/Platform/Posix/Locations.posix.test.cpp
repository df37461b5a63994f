// Locations of an installed program on POSIX: the XDG base directory variables, their fallbacks
// under HOME, and what an installed run does with the starting folder and the data's folder.
#include <Platform/Locations.h>
#include <Platform/Log.h>

#include "../../Support/cLogCapture.h"
#include "../../Support/cScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace brenvik
{
	namespace
	{
		// The variables that cEnvironment controls. A name given to it that is missing here would
		// be ignored without a word, so a test that needs another variable must add it to this
		// list.
		const char* const Variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"};

		// Sets the variables for one test (unset where absent) and puts them back afterwards.
		class cEnvironment
		{
		public:
			// Variables that the test doesn't give are unset, so that the settings of whoever runs
			// the tests can't reach them.
			explicit cEnvironment(const std::map<std::string, std::string>& i_values)
			{
				for (const char* const name : Variables)
				{
					const char* const value = std::getenv(name);
					// Copied into a string before Set runs, because changing the environment may
					// invalidate the pointer from getenv. An empty optional means unset, which is
					// not the same as set to an empty text.
					m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
					const auto given = i_values.find(name);
					Set(name, given != i_values.end() ? std::optional<std::string>(given->second) : std::nullopt);
				}
			}
			~cEnvironment()
			{
				for (const auto& [name, value] : m_saved)
				{
					Set(name.c_str(), value);
				}
			}

		private:
			static void Set(const char* const i_name, const std::optional<std::string>& i_value)
			{
				if (i_value)
				{
					setenv(i_name, i_value->c_str(), 1);
				}
				else
				{
					unsetenv(i_name);
				}
			}

			std::map<std::string, std::optional<std::string>> m_saved;
		};

		class InstalledLocationsTest : public testing::Test
		{
		protected:
			// This body runs before m_scratch is destroyed, so the log is closed while its folder
			// still exists.
			~InstalledLocationsTest() override
			{
				// The log may have opened in the folders of the test; the next line opens it here again.
				Log::Close();
				Locations::ResetForTesting();
			}

			// Joins the texts as they are, so i_path has to start with a slash.
			std::string In(const std::string& i_path) const { return m_scratch.GetPath() + i_path; }

			Testing::cScratchDirectory m_scratch;
		};
	}

	TEST_F(InstalledLocationsTest, EachFileGoesToItsXdgFolderOrItsFallbackUnderHome)
	{
		struct sCase
		{
			std::map<std::string, std::string> environment;
			std::string settings, log, records;
		};
		// The test doesn't create this folder: Settle has to make it on the way to the log's
		// folder.
		const std::string home = In("/home");
		const sCase cases[] = {
			{{{"HOME", home}}, home + "/.config/parvelle/settings.ini", home + "/.local/state/parvelle/brenvik.log",
				home + "/.local/share/parvelle"},
			{{{"HOME", home}, {"XDG_CONFIG_HOME", In("/c")}, {"XDG_STATE_HOME", In("/s")}, {"XDG_DATA_HOME", In("/d")}},
				In("/c/parvelle/settings.ini"), In("/s/parvelle/brenvik.log"), In("/d/parvelle")},
			// Relative or empty values are not base directories.
			{{{"HOME", home}, {"XDG_CONFIG_HOME", "c"}, {"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", "./d"}},
				home + "/.config/parvelle/settings.ini", home + "/.local/state/parvelle/brenvik.log",
				home + "/.local/share/parvelle"},
		};
		for (const sCase& test : cases)
		{
			// Has to be in place before Settle, which picks the folders from these variables, and
			// is put back at the end of each round.
			const cEnvironment environment(test.environment);
			const Testing::cLogCapture log;
			Locations::Settle("Parvelle", ".", true);
			EXPECT_TRUE(Locations::IsInstalled());
			EXPECT_EQ(Locations::SettingsFile(), test.settings);
			EXPECT_EQ(Locations::LogFile(), test.log);
			const std::vector<std::string> lines = log.GetLines();
			// The records folder is read from the end of the line that Settle logs. The start of
			// that line names the data folder, which depends on where the test program was built.
			EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
				[&test](const std::string& i_line) { return i_line.ends_with("records in \"" + test.records + "\""); }))
				<< testing::PrintToString(lines);
			struct stat status
			{
			};
			ASSERT_EQ(stat(Locations::ToPath(test.log).parent_path().c_str(), &status), 0) << test.log;
			EXPECT_EQ(status.st_mode & 0777, 0700u) << "the log's folder is the user's alone";
			EXPECT_FALSE(std::filesystem::exists(Locations::ToPath(test.settings).parent_path()))
				<< "nothing is made for a file that is only read";
			// Settle moves the process to the data folder and takes the folder it was called in as
			// the starting folder. Each round therefore has to forget the last one and go back to
			// the scratch folder.
			Locations::ResetForTesting();
			std::filesystem::current_path(m_scratch.GetPath());
		}
	}

	TEST_F(InstalledLocationsTest, TheRunMovesToTheDataButTheUsersPathsStayWhereTheyWereMeant)
	{
		const cEnvironment environment({{"HOME", In("/home")}});
		// Resolves the link to the real program file. The data folder is relative to the program's
		// folder, not to the current one: for /a/b/test and "..", it is /a.
		const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe");
		const std::string places = "Locations: installed; data from \"" +
			executable.parent_path().parent_path().string() + "\", settings from \"" + In("/home") +
			"/.config/parvelle/settings.ini\"";
		// Only a game that keeps records names their folder.
		for (const bool keepsRecords : {true, false})
		{
			const Testing::cLogCapture log;
			Locations::Settle("Parvelle", "..", keepsRecords);
			EXPECT_EQ(std::filesystem::current_path(), executable.parent_path().parent_path());
			// A relative path from the user still means the folder the run started in, although
			// the process has moved since. An absolute path comes back unchanged.
			EXPECT_EQ(Locations::FromStartingFolder("runs/a.replay"), In("/runs/a.replay"));
			EXPECT_EQ(Locations::FromStartingFolder("/tmp/a.png"), "/tmp/a.png");
			EXPECT_TRUE(log.HasLine(
				keepsRecords ? places + ", records in \"" + In("/home") + "/.local/share/parvelle\"" : places));
			// The destructor's cleanup is needed between the rounds too, so that the second Settle
			// starts from the same state as the first.
			Log::Close();
			Locations::ResetForTesting();
			std::filesystem::current_path(m_scratch.GetPath());
		}
	}

	TEST_F(InstalledLocationsTest, WithoutAnyUserFolderTheFilesStayInTheStartingFolderAndSaySo)
	{
		// An empty map unsets all four variables.
		const cEnvironment environment({});
		const Testing::cLogCapture log;
		Locations::Settle("Parvelle", ".");
		// The path is absolute and in the starting folder, not in the data folder that is now the
		// current one.
		EXPECT_EQ(Locations::LogFile(), In("/brenvik.log"));
		EXPECT_EQ(Locations::SettingsFile(), In("/settings.ini"));
		EXPECT_TRUE(log.HasLine("Locations: neither XDG_STATE_HOME nor HOME names an absolute folder; the "
								"starting folder \"" +
			m_scratch.GetPath() + "\" serves instead"));
	}
}
