// Locations: the one place that answers where the program's files live: its data, the settings
// file, the log and the player's records.
//
// A folder that holds data/ when the program starts is a self-contained place (a build folder,
// an unpacked zip): everything stays in it, as the names alone say. Otherwise the program is an
// installed one: the data comes from the installation found from the executable's own path (the
// working directory moves there, so data paths keep their spelling), settings.ini is read from
// the user's config folder ($XDG_CONFIG_HOME/<name>, %APPDATA%\<Name>) and brenvik.log goes to
// the state folder ($XDG_STATE_HOME/<name>, %LOCALAPPDATA%\<Name>); the log names the records
// folder a game finds with Os::FindUserDataFolder. Folders for files the program writes are made
// on demand (0700 on POSIX).
//
// Does not look for data anywhere else, and never fails start-up: a folder that cannot be found
// or made is logged and its files stay in the starting folder.
//
// Main thread only for Settle, before anything writes to the log; the getters from any thread
// afterwards (before it, they give the self-contained names).
#pragma once

#include <filesystem>
#include <string>

namespace brenvik::Locations
{
	inline constexpr const char* SettingsFileName = "settings.ini";
	inline constexpr const char* LogFileName = "brenvik.log";

	// Decides the places once, as above. i_name names the user folders ("Parvelle"; lower case on
	// POSIX); i_dataHomeFromExecutable is the folder holding data/, relative to the executable's;
	// only a game that keeps records has the log name their folder.
	void Settle(const char* i_name, const char* i_dataHomeFromExecutable, bool i_keepsRecords = false);

	// Where the files go, as a program's usage tells it: a line for a folder holding data/ and one for an installed
	// program's folders, found as Settle finds them but without making any or logging. i_name as for Settle.
	std::string DescribePlaces(const char* i_name);
	// Whether Settle found no data/ in the starting folder and moved to the installation.
	bool IsInstalled();
	// The settings file and the log file, UTF-8.
	const std::string& SettingsFile();
	const std::string& LogFile();
	// A path the user gave (an option's file) as it names that file once the program is in its
	// data's folder: an installed program takes a relative one from the starting folder.
	std::string FromStartingFolder(const char* i_path);
	// Makes the folders above i_file that are missing; false when one cannot be made.
	bool MakeFoldersFor(const std::string& i_file);

	// A UTF-8 path as the file system takes it on every platform.
	std::filesystem::path ToPath(const std::string& i_utf8);
	std::string ToUtf8(const std::filesystem::path& i_path);

	// For tests only: back to the self-contained names in the current folder.
	void ResetForTesting();
}
