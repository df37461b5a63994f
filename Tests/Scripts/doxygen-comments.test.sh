#!/usr/bin/env bash
# The filter makes documentation of exactly the opening comment and the comment blocks directly
# above declarations in scopes; comments in bodies and initialisers, beside code, above a blank
# line, a closing brace, an access label, an #include or a static_assert stay plain, and no line
# is added or removed. Dashes of documentation outside code spans are escaped, so that an
# option's --name is not printed with one dash.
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
	// Reads --name and `--code`; -- 1 - 2 --- 3 ----.
	void ReadOptions(); // beside code: --kept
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
	/// Reads \--name and `--code`; \-- 1 - 2 \--- 3 ----.
	void ReadOptions(); // beside code: --kept
}'
actual=$("$filter" "$work/cSample.h")
if [ "$actual" != "$expected" ]; then
	diff <(echo "$expected") <(echo "$actual") >&2 || true
	echo "doxygen-comments: the filtered header differs from the expected one (above: expected < > printed)" >&2
	exit 1
fi
echo "doxygen-comments: ok"
