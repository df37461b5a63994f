// The set-up the in-process benchmarks share: the log open, SDL's offscreen video, a hidden
// window of the game's size with the renderer started on it, in the folder that holds the
// game's data/; then Google Benchmark runs and everything is stopped again. Main thread.
#pragma once

// Runs the benchmarks named on the command line; i_name prefixes the lines of a failed set-up.
int RunBenchmarksWithRenderer(const char* i_name, int i_argumentCount, char** io_arguments);
