/*
 * Decides whether the program runs beside its data or from an installation, and keeps the answer
 * in one shared record that the getters read. Settle notes the starting folder first, then fixes
 * the log and settings paths, moves the working directory to the data, and only then logs. A step
 * that fails adds a text to a problem list and falls back on the starting folder.
 */
#include "Locations.h"

#include "LocationsPlatform.h"
#include "Log.h"
#include "UserDataFolder.h"

#include <system_error>
#include <vector>

namespace brenvik::Locations
{
	namespace
	{
		using Platform::eUserFolder;

		struct sPlaces
		{
			// These defaults are the self-contained answer, so the getters give usable names
			// before Settle runs.
			bool isInstalled = false;
			// Empty until Settle runs, or when the current folder cannot be read; Join then yields
			// the bare file name.
			std::string startingFolder;
			std::string settingsFile = SettingsFileName;
			std::string logFile = LogFileName;
		};
		// Never destroyed: the log may reopen its file during static destruction.
		sPlaces& Places()
		{
			static sPlaces* const places = new sPlaces();
			return *places;
		}

		std::string Join(const std::string& i_folder, const char* const i_name)
		{
			return ToUtf8(ToPath(i_folder) / ToPath(i_name));
		}

		// The user's folder of that kind, or the starting folder when there is none.
		std::string UserFolder(
			const eUserFolder i_kind, const char* const i_name, std::vector<std::string>& io_problems)
		{
			std::string problem;
			std::string folder = Platform::UserFolder(i_kind, i_name, problem);
			if (folder.empty())
			{
				io_problems.push_back(problem);
				return Places().startingFolder;
			}
			return folder;
		}

		// The log's folder must exist before the first line, which names the file.
		void SettleLogFile(const char* const i_name, std::vector<std::string>& io_problems)
		{
			Places().logFile = Join(UserFolder(eUserFolder::State, i_name, io_problems), LogFileName);
			if (!MakeFoldersFor(Places().logFile))
			{
				io_problems.push_back("the log's folder for \"" + Places().logFile + "\" cannot be made");
				Places().logFile = Join(Places().startingFolder, LogFileName);
			}
		}

		// Where a game keeps its records, for the log line alone: the game finds it for itself.
		std::string RecordsFolder(const char* const i_name, std::vector<std::string>& io_problems)
		{
			std::string folder;
			std::string problem;
			if (!Os::FindUserDataFolder(i_name, folder, problem))
			{
				io_problems.push_back(problem);
				return Places().startingFolder;
			}
			return folder;
		}

		std::string EnterDataHome(const char* const i_dataHomeFromExecutable, std::vector<std::string>& io_problems)
		{
			std::string problem;
			const std::string executable = Platform::ExecutablePath(problem);
			if (executable.empty())
			{
				io_problems.push_back(problem);
				return Places().startingFolder;
			}
			// With the executable at /opt/game/bin/app and "..", this gives /opt/game/, which the
			// step below trims to /opt/game.
			std::filesystem::path home =
				(ToPath(executable).parent_path() / ToPath(i_dataHomeFromExecutable)).lexically_normal();
			// A relative part ending in ".." normalises to a path that ends in a separator.
			if (!home.has_filename())
			{
				home = home.parent_path();
			}
			std::error_code error;
			// Moves the whole process, so relative paths resolve in the data's folder from here
			// on; on an error it stays where it was.
			std::filesystem::current_path(home, error);
			if (error)
			{
				io_problems.push_back(
					"the data's folder \"" + ToUtf8(home) + "\" cannot be entered: " + error.message());
				return Places().startingFolder;
			}
			return ToUtf8(home);
		}
	}

	void Settle(const char* const i_name, const char* const i_dataHomeFromExecutable, const bool i_keepsRecords)
	{
		std::error_code error;
		// Taken before EnterDataHome changes the working directory, since the fallbacks and
		// FromStartingFolder need the original one.
		Places().startingFolder = ToUtf8(std::filesystem::current_path(error));
		// An error while looking counts as no data, which leads to the installed case.
		if (std::filesystem::exists("data", error))
		{
			return;
		}
		Places().isInstalled = true;
		// Problems are gathered, not logged at once: a line written before the log's path is
		// settled would open the file at the default place.
		std::vector<std::string> problems;
		SettleLogFile(i_name, problems);
		Places().settingsFile = Join(UserFolder(eUserFolder::Config, i_name, problems), SettingsFileName);
		const std::string recordsFolder = i_keepsRecords ? RecordsFolder(i_name, problems) : std::string();
		const std::string dataHome = EnterDataHome(i_dataHomeFromExecutable, problems);
		if (i_keepsRecords)
		{
			Log::Write("Locations: installed; data from \"%s\", settings from \"%s\", records in \"%s\"",
				dataHome.c_str(), Places().settingsFile.c_str(), recordsFolder.c_str());
		}
		else
		{
			Log::Write("Locations: installed; data from \"%s\", settings from \"%s\"", dataHome.c_str(),
				Places().settingsFile.c_str());
		}
		for (const std::string& problem : problems)
		{
			Log::Write("Locations: %s; the starting folder \"%s\" serves instead", problem.c_str(),
				Places().startingFolder.c_str());
		}
	}

	std::string DescribePlaces(const char* const i_name)
	{
		std::vector<std::string> problems;
		// Before Settle the fallback folder is empty, which the lambda below words as "the
		// starting folder"; the problems are dropped.
		const std::string settings = UserFolder(eUserFolder::Config, i_name, problems);
		const std::string log = UserFolder(eUserFolder::State, i_name, problems);
		const auto named = [](const std::string& i_folder)
		{
			return i_folder.empty() ? "the starting folder" : i_folder;
		};
		return "  started in a folder that holds data/ (a build, an unpacked zip): data/, " +
			std::string(SettingsFileName) + " and " + LogFileName +
			" there\n  installed: the data from the installation, " + SettingsFileName + " in " + named(settings) +
			", " + LogFileName + " in " + named(log) + "\n";
	}

	bool IsInstalled()
	{
		return Places().isInstalled;
	}

	const std::string& SettingsFile()
	{
		return Places().settingsFile;
	}

	const std::string& LogFile()
	{
		return Places().logFile;
	}

	std::string FromStartingFolder(const char* const i_path)
	{
		const std::filesystem::path path = ToPath(i_path);
		// Started in /home/me, an installed program turns "a.txt" into "/home/me/a.txt"; otherwise
		// Settle never moved the working directory and the path holds as given.
		if (path.is_absolute() || !Places().isInstalled)
		{
			return i_path;
		}
		return ToUtf8(ToPath(Places().startingFolder) / path);
	}

	bool MakeFoldersFor(const std::string& i_file)
	{
		// Collected deepest first: for /a/b/c/file with only /a present it holds /a/b/c, then
		// /a/b, and the reverse loop makes each parent before its child. A bare file name has an
		// empty parent, so nothing is made and the result is true.
		std::vector<std::filesystem::path> missing;
		std::error_code error;
		for (std::filesystem::path folder = ToPath(i_file).parent_path();
			 !folder.empty() && !std::filesystem::exists(folder, error); folder = folder.parent_path())
		{
			missing.push_back(folder);
			// A root is its own parent, so without this stop a missing root would keep the walk
			// going forever.
			if (folder == folder.parent_path())
			{
				break;
			}
		}
		for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
		{
			if (!Platform::MakeFolder(ToUtf8(*folder)))
			{
				return false;
			}
		}
		return true;
	}

	std::filesystem::path ToPath(const std::string& i_utf8)
	{
		// The char8_t string marks the bytes as UTF-8; plain char would be read in the native
		// narrow encoding, which on Windows need not be UTF-8.
		return std::filesystem::path(std::u8string(i_utf8.begin(), i_utf8.end()));
	}

	std::string ToUtf8(const std::filesystem::path& i_path)
	{
		const std::u8string text = i_path.u8string();
		return std::string(text.begin(), text.end());
	}

	void ResetForTesting()
	{
		// The working directory stays where Settle moved it.
		Places() = sPlaces{};
	}
}
