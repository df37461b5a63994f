/*
 * Turns a record into the text of a records file and back. Format writes the fields in a fixed
 * order and closes the text with a checksum of what came before. Parse checks the first line, the
 * version and the checksum before cReader hands the lines one by one to ReadBody, which must ask
 * for the keys in the order Format writes them. Reading is strict: a word with something left
 * over, a missing line or an extra one refuses the whole text, and the caller's record may by then
 * be partly filled.
 */
#include "RecordsFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace brenvik::RecordsFile
{
	namespace
	{
		constexpr std::string_view Magic = "parvelle-records ";
		constexpr std::string_view ChecksumKey = "checksum ";

		uint64_t Checksum(const std::string_view i_bytes)
		{
			// The byte is mixed in before the multiplication, and the product wraps at 64 bits as
			// unsigned arithmetic does. An empty text gives this starting value.
			uint64_t hash = 0xCBF29CE484222325u;
			for (const char byte : i_bytes)
			{
				// Through unsigned char, as a plain char may be signed: a byte of 0x80 or more
				// would then be sign-extended and change the upper bits of the hash.
				hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3u;
			}
			return hash;
		}

		void AppendNumber(std::string& io_text, const double i_value, const char* const i_format)
		{
			char buffer[40];
			std::snprintf(buffer, sizeof buffer, i_format, i_value);
			io_text += buffer;
		}

		// Reads the lines in order; each failure names the first line that is wrong.
		class cReader
		{
		public:
			explicit cReader(const std::string_view i_text) : m_rest(i_text) {}

			bool NextLine(std::string_view& o_line)
			{
				if (m_rest.empty())
				{
					return false;
				}
				const size_t end = m_rest.find('\n');
				if (end == std::string_view::npos)
				{
					// A last line without its newline is refused, not handed out, and is not
					// counted.
					return false;
				}
				o_line = m_rest.substr(0, end);
				m_rest.remove_prefix(end + 1);
				++m_lineNumber;
				return true;
			}

			// The value after "key ", or false.
			bool Field(const std::string_view i_key, std::string_view& o_value)
			{
				std::string_view line;
				// The size test comes first, so that the character after the key exists when it is
				// read. "best 12.5" gives "12.5"; "best" alone and "bestow 1" are refused.
				if (!NextLine(line) || line.size() <= i_key.size() || line.substr(0, i_key.size()) != i_key ||
					line[i_key.size()] != ' ')
				{
					return false;
				}
				o_value = line.substr(i_key.size() + 1);
				return true;
			}

			bool AtEnd() const { return m_rest.empty(); }
			size_t LineNumber() const { return m_lineNumber; }

		private:
			// A view of the caller's text: the lines and values handed out point into it and live
			// no longer than it does.
			std::string_view m_rest;
			size_t m_lineNumber = 0;
		};

		bool ReadFloat(const std::string_view i_word, float& o_value)
		{
			const auto [last, error] = std::from_chars(i_word.data(), i_word.data() + i_word.size(), o_value);
			// The whole word must be used up, so "1.5x" fails. from_chars also reads "inf" and
			// "nan", which the last test refuses.
			return error == std::errc() && last == i_word.data() + i_word.size() && std::isfinite(o_value);
		}

		template <typename tInteger> bool ReadInteger(const std::string_view i_word, tInteger& o_value)
		{
			const auto [last, error] = std::from_chars(i_word.data(), i_word.data() + i_word.size(), o_value);
			// A number too large for tInteger is an error here, not a wrapped value, and an
			// unsigned type takes no minus sign.
			return error == std::errc() && last == i_word.data() + i_word.size();
		}

		// Two numbers parted by one space.
		bool ReadPair(const std::string_view i_text, float& o_first, float& o_second)
		{
			const size_t space = i_text.find(' ');
			return space != std::string_view::npos && ReadFloat(i_text.substr(0, space), o_first) &&
				ReadFloat(i_text.substr(space + 1), o_second);
		}

		bool ReadDate(const std::string_view i_text, char (&o_date)[11])
		{
			// Only the shape is checked, not the calendar. The length test is also what makes the
			// copy below fit o_date with its terminator.
			if (i_text.size() != 10 || i_text[4] != '-' || i_text[7] != '-')
			{
				return false;
			}
			for (size_t i = 0; i < i_text.size(); ++i)
			{
				if (i != 4 && i != 7 && (i_text[i] < '0' || i_text[i] > '9'))
				{
					return false;
				}
			}
			std::memcpy(o_date, i_text.data(), 10);
			o_date[10] = '\0';
			return true;
		}

		bool ReadGhostChoice(const std::string_view i_text, bool& o_isShown)
		{
			o_isShown = i_text == "shown";
			return o_isShown || i_text == "hidden";
		}

		bool ReadSplits(std::string_view i_text, float (&o_splits)[SplitCount])
		{
			for (size_t i = 0; i < SplitCount; ++i)
			{
				const size_t space = std::min(i_text.find(' '), i_text.size());
				const std::string_view word = i_text.substr(0, space);
				if (word == "-")
				{
					// -1 stands for a split without a time; Format writes any negative one back as
					// "-".
					o_splits[i] = -1.0f;
				}
				else if (!ReadFloat(word, o_splits[i]) || o_splits[i] < 0.0f)
				{
					return false;
				}
				// The text must end with the last split and not before: a word too few, a word too
				// many or a trailing space fails here.
				const bool isLast = i + 1 == SplitCount;
				if (isLast != (space == i_text.size()))
				{
					return false;
				}
				// After the last word, space + 1 is one past the end, further than remove_prefix
				// may go.
				i_text.remove_prefix(std::min(space + 1, i_text.size()));
			}
			return true;
		}

		bool ReadBody(cReader& io_reader, sRecord& o_record)
		{
			std::string_view value;
			size_t traceCount = 0;
			// One chain in file order: && stops at the first field that fails, so the reader's
			// line number stays there. The trace count is bounded before the resize below, so a
			// wrong count can't ask for unlimited memory.
			const bool isRead = io_reader.Field("best", value) && ReadFloat(value, o_record.bestTime) &&
				o_record.bestTime > 0.0f && io_reader.Field("date", value) && ReadDate(value, o_record.date) &&
				io_reader.Field("runs", value) && ReadInteger(value, o_record.finishedRunCount) &&
				o_record.finishedRunCount > 0 && io_reader.Field("ghost", value) &&
				ReadGhostChoice(value, o_record.isGhostShown) && io_reader.Field("splits", value) &&
				ReadSplits(value, o_record.splits) && io_reader.Field("trace", value) &&
				ReadInteger(value, traceCount) && traceCount <= LargestTraceCount;
			if (!isRead)
			{
				return false;
			}
			o_record.trace.resize(traceCount);
			for (sTracePoint& point : o_record.trace)
			{
				std::string_view line;
				if (!io_reader.NextLine(line) || !ReadPair(line, point.x, point.y))
				{
					return false;
				}
			}
			// Lines left over mean that the trace count and the points disagree.
			return io_reader.AtEnd();
		}
	}

	std::string Format(const sRecord& i_record)
	{
		std::string text = std::string(Magic) + std::to_string(Version) + "\n";
		text += "best ";
		// Nine digits give the float back exactly, so a record read again compares as it was kept.
		AppendNumber(text, i_record.bestTime, "%.9g");
		text += std::string("\ndate ") + i_record.date + "\nruns " + std::to_string(i_record.finishedRunCount) +
			"\nghost " + (i_record.isGhostShown ? "shown" : "hidden") + "\nsplits";
		for (const float split : i_record.splits)
		{
			text += ' ';
			if (split < 0.0f)
			{
				text += '-';
			}
			else
			{
				AppendNumber(text, split, "%.9g");
			}
		}
		text += "\ntrace " + std::to_string(i_record.trace.size()) + "\n";
		// Millimetres: the ghost needs no more, and ten minutes of steps stay under half a megabyte.
		for (const sTracePoint& point : i_record.trace)
		{
			AppendNumber(text, point.x, "%.3f");
			text += ' ';
			AppendNumber(text, point.y, "%.3f");
			text += '\n';
		}
		char checksum[32];
		// Taken before the checksum line is added, with the last newline included; Parse cuts its
		// body at the same byte.
		std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(Checksum(text)));
		return text + std::string(ChecksumKey) + checksum + "\n";
	}

	bool Parse(const std::string_view i_text, sRecord& o_record, std::string& o_problem)
	{
		const size_t lineEnd = i_text.find('\n');
		const std::string_view first = i_text.substr(0, lineEnd == std::string_view::npos ? i_text.size() : lineEnd);
		uint32_t version = 0;
		if (first.substr(0, Magic.size()) != Magic || !ReadInteger(first.substr(Magic.size()), version))
		{
			o_problem = "is not a records file";
			return false;
		}
		// Judged before the checksum and the fields, so that a newer layout is reported as newer
		// and not as damaged.
		if (version > Version)
		{
			o_problem = "has a newer version (" + std::to_string(version) + ") than this program reads (" +
				std::to_string(Version) + ")";
			return false;
		}
		// The checksum line is the last: a file cut short has none.
		const size_t checksumLine = i_text.size() < 2 ? std::string_view::npos : i_text.rfind('\n', i_text.size() - 2);
		// The search above starts one before the final character, to pass over the newline that
		// ends the text. back() has a character to read, as the text holds at least Magic by now.
		if (i_text.back() != '\n' || checksumLine == std::string_view::npos ||
			i_text.substr(checksumLine + 1, ChecksumKey.size()) != ChecksumKey)
		{
			o_problem = "is truncated (it has no checksum line)";
			return false;
		}
		const std::string_view body = i_text.substr(0, checksumLine + 1);
		uint64_t expected = 0;
		const std::string_view digits = i_text.substr(checksumLine + 1 + ChecksumKey.size());
		// The size less one leaves out the final newline; everything before it must be hex digits.
		const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size() - 1, expected, 16);
		if (error != std::errc() || last != digits.data() + digits.size() - 1 || expected != Checksum(body))
		{
			o_problem = "fails its checksum";
			return false;
		}
		cReader reader(body);
		std::string_view line;
		// The version line was judged above; taking it here makes the line numbers count from the
		// top of the file.
		reader.NextLine(line);
		if (!ReadBody(reader, o_record))
		{
			o_problem = "is damaged at line " + std::to_string(reader.LineNumber());
			return false;
		}
		return true;
	}
}
