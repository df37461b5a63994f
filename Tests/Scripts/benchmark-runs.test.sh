#!/bin/sh
# Runs a benchmark program once, briefly, and fails if any benchmark skipped with an error: such a
# benchmark still exits with 0, so its figures would silently be missing.
set -u
output=$("$@" --benchmark_min_time=0.001 2>&1)
status=$?
printf '%s\n' "$output"
[ "$status" -eq 0 ] || exit "$status"
if printf '%s\n' "$output" | grep -q "ERROR OCCURRED"; then
	exit 1
fi
