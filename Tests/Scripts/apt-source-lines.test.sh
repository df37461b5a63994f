#!/usr/bin/env bash
# The source lines come from the machine's own enabled binary entries, in both of apt's formats,
# and nothing else: no disabled stanza, no comment, no source-only entry, not the output file.
set -euo pipefail
script=$1
apt=$(mktemp -d)
trap 'rm -rf "$apt"' EXIT
mkdir -p "$apt/sources.list.d"
cat >"$apt/sources.list.d/mirror.sources" <<'SOURCES'
Types: deb
# a comment inside a stanza
URIs: http://mirror.example/debian
Suites: stable stable-updates
Components: main contrib
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb-src
URIs: http://sources-only.example/debian
Suites: stable
Components: main

Types: deb
Enabled: no
URIs: http://disabled.example/debian
Suites: stable
Components: main
SOURCES
cp "$apt/sources.list.d/mirror.sources" "$apt/sources.list.d/written-here.sources"
cat >"$apt/sources.list" <<'LIST'
# deb http://commented.example/debian stable main
deb [arch=amd64 signed-by=/usr/share/keyrings/other.gpg] http://other.example/debian testing main non-free
deb-src http://already-source.example/debian stable main
LIST

expected='Types: deb-src
URIs: http://mirror.example/debian
Suites: stable stable-updates
Components: main contrib
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb-src
URIs: http://other.example/debian
Suites: testing
Components: main non-free
Signed-By: /usr/share/keyrings/other.gpg'
actual=$("$script" "$apt" "$apt/sources.list.d/written-here.sources")
if [ "$actual" != "$expected" ]; then
	printf 'apt-source-lines printed:\n%s\n--- expected:\n%s\n' "$actual" "$expected" >&2
	exit 1
fi
echo "apt-source-lines: ok"
