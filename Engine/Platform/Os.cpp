#include "Os.h"

#include "Log.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

#include <utf8.h>

namespace
{
	using namespace brenvik;

	constexpr uint32_t ReplacementCharacter = 0xFFFD;

	constexpr bool IsSurrogate(const uint32_t i_unit)
	{
		return i_unit >= 0xD800 && i_unit <= 0xDFFF;
	}

	constexpr bool IsLeadSurrogate(const uint32_t i_unit)
	{
		return i_unit >= 0xD800 && i_unit <= 0xDBFF;
	}

	constexpr bool IsTrailSurrogate(const uint32_t i_unit)
	{
		return i_unit >= 0xDC00 && i_unit <= 0xDFFF;
	}

	void LogNullInput(const char* const i_conversion)
	{
		Log::WriteError("Couldn't convert a %s: no string was given (a null pointer)", i_conversion);
	}
}

namespace brenvik
{
	void sFileContents::Free()
	{
		std::free(data);
		data = nullptr;
		size = 0;
	}

	namespace Os
	{
		std::u16string Utf8ToUtf16(const char* const i_utf8)
		{
			if (!i_utf8)
			{
				LogNullInput("UTF-8 string to UTF-16");
				return u"INVALIDCONVERSION";
			}
			const std::string_view text(i_utf8);
			// Repaired first: the library's own conversion rejects ill-formed input.
			std::string wellFormed;
			wellFormed.reserve(text.size());
			utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(wellFormed), ReplacementCharacter);
			std::u16string result;
			result.reserve(wellFormed.size());
			utf8::unchecked::utf8to16(wellFormed.begin(), wellFormed.end(), std::back_inserter(result));
			return result;
		}

		std::string Utf16ToUtf8(const char16_t* const i_utf16)
		{
			if (!i_utf16)
			{
				LogNullInput("UTF-16 string to UTF-8");
				return "INVALIDCONVERSION";
			}
			std::string result;
			for (const char16_t* unit = i_utf16; *unit != 0; ++unit)
			{
				uint32_t codePoint = *unit;
				// A lead surrogate is never last: at worst the terminator follows it.
				if (IsLeadSurrogate(codePoint) && IsTrailSurrogate(unit[1]))
				{
					codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (unit[1] - 0xDC00u);
					++unit;
				}
				else if (IsSurrogate(codePoint))
				{
					codePoint = ReplacementCharacter;
				}
				utf8::append(codePoint, std::back_inserter(result));
			}
			return result;
		}
	}
}
