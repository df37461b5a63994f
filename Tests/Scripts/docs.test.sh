#!/usr/bin/env bash
# scripts/docs makes pages from a clean header, its // comments shown as documentation exactly
# as written (a plain comment may hold what Doxygen would read as markup), and fails on a
# header whose comment holds a reference Doxygen cannot resolve, naming its line.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/clean" "$work/broken"
cat >"$work/clean/cClean.h" <<'HEADER'
// cClean: a header whose comments are plain text.
#pragma once

namespace brenvik
{
	// Counts the apples in the basket <name>, like --all: 100% of them.
	int CountApples();
}
HEADER
cat >"$work/broken/cBroken.h" <<'HEADER'
// cBroken: a header with a reference to nothing.
#pragma once

namespace brenvik
{
	// Counts like \ref CountPears, which does not exist.
	int CountApples();
}
HEADER

if ! "$script" --output "$work/clean-out" "$work/clean" >"$work/clean.log" 2>&1; then
	cat "$work/clean.log" >&2
	echo "docs: a clean header failed" >&2
	exit 1
fi
if ! grep -rqF "Counts the apples in the basket &lt;name&gt;, like --all: 100% of them." "$work/clean-out/html" ||
	! grep -rqF "a header whose comments are plain text." "$work/clean-out/html"; then
	echo "docs: the clean header's comments are not in its pages" >&2
	exit 1
fi

if "$script" --output "$work/broken-out" "$work/broken" >"$work/broken.log" 2>&1; then
	cat "$work/broken.log" >&2
	echo "docs: a header with a broken reference passed" >&2
	exit 1
fi
if ! grep -qE "cBroken\.h:6: .*CountPears" "$work/broken.log"; then
	cat "$work/broken.log" >&2
	echo "docs: the failure does not name the broken reference's line" >&2
	exit 1
fi
echo "docs: ok"
