#!/usr/bin/env bash
# The filter makes documentation of exactly the opening comment and the comment blocks directly
# above declarations in scopes; comments in bodies and initialisers, beside code, above a blank
# line, a closing brace, an access label, an #include or a static_assert stay plain, and no line
# is added or removed. Outside code spans and quoted texts the documentation's markup
# characters (<, >, #, %, and two or three dashes) are escaped, so that it prints as written;
# a command (\ref) stays one.
set -euo pipefail
filter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/cSample.h" <<'HEADER'
// cSample: what the file is.
//
// More about it.
#pragma once

// Above an include.
#include <cstdint>

namespace brenvik
{
	// Stays plain: a blank line follows.

	// A documented class.
	class cSample
	{
	public:
		// Above an access label.
	private:
		// A documented function
		// over two lines.
		int Get() const
		{
			// In a body.
			return m_value; // beside code
		}
		// Above a closing brace.
	};
	static_assert(sizeof(int) == 4);

	// A documented table.
	inline constexpr int Table[2] = {
		// In an initialiser.
		1,
		2,
	};
	// Above a static_assert.
	static_assert(sizeof(Table) == 8);

	enum class eKind : uint8_t
	{
		// A documented enumerator.
		First,
	};
	// A documented function after a string with a brace.
	inline const char* Brace() { return "{"; }
	// A documented variable.
	extern int s_count;
	// Reads --name and `--code <kept> #kept`; -- 1 - 2 --- 3 ----.
	// Writes <step> "<kept> --kept "<path>" 50% #kept" #version in 50% of \ref cases.
	void ReadOptions(); // beside code: --kept <kept>
}
HEADER
expected='/// cSample: what the file is. \file
///
/// More about it.
#pragma once

// Above an include.
#include <cstdint>

namespace brenvik
{
	// Stays plain: a blank line follows.

	/// A documented class.
	class cSample
	{
	public:
		// Above an access label.
	private:
		/// A documented function
		/// over two lines.
		int Get() const
		{
			// In a body.
			return m_value; // beside code
		}
		// Above a closing brace.
	};
	static_assert(sizeof(int) == 4);

	/// A documented table.
	inline constexpr int Table[2] = {
		// In an initialiser.
		1,
		2,
	};
	// Above a static_assert.
	static_assert(sizeof(Table) == 8);

	enum class eKind : uint8_t
	{
		/// A documented enumerator.
		First,
	};
	/// A documented function after a string with a brace.
	inline const char* Brace() { return "{"; }
	/// A documented variable.
	extern int s_count;
	/// Reads \--name and `--code <kept> #kept`; \-- 1 - 2 \--- 3 ----.
	/// Writes \<step\> "<kept> --kept "\<path\>" 50% #kept" \#version in 50\% of \ref cases.
	void ReadOptions(); // beside code: --kept <kept>
}'
actual=$("$filter" "$work/cSample.h")
if [ "$actual" != "$expected" ]; then
	diff <(echo "$expected") <(echo "$actual") >&2 || true
	echo "doxygen-comments: the filtered header differs from the expected one (above: expected < > printed)" >&2
	exit 1
fi
echo "doxygen-comments: ok"
