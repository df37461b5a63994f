// The game's entry where the platform's own entry is not main: on Windows, WinMain (in the
// Windows half) calls the game's main under this name, with the command line as UTF-8
// arguments. Linux has no such function; main is the entry. Main thread only.
#pragma once

// Defined by the game: its main, compiled under this name where WinMain is the entry.
int BrenvikGameMain(int i_argumentCount, char** i_arguments);
