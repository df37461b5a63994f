// UserDataFolder: where a program keeps what a player makes and keeps between sessions, and the
// making of that folder readable by the player alone.
//
// POSIX follows the XDG base directories ($XDG_DATA_HOME, by default ~/.local/share) and names
// the program's folder in lower case; Windows asks for the local application data folder. It
// does not look at a folder's contents. Any thread may call any function.
#pragma once

#include "cOutcome.h"

#include <string>

namespace brenvik::Os
{
	// The program's own folder under the user's data folder, without a trailing separator; Failure with o_problem
	// when the system tells no such folder (no HOME, or Windows refuses).
	cOutcome FindUserDataFolder(const char* i_programName, std::string& o_folder, std::string& o_problem);

	// Makes i_folder and any missing parents, the new ones readable and writable by the user alone; Success
	// when it is already a folder.
	cOutcome MakePrivateFolder(const std::string& i_folder, std::string& o_problem);
}
