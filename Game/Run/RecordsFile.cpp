/*
 * Writes a record as text closed by a checksum and reads it back, for courses that differ in their
 * number of splits. Parse works inward, each step relying on the ones before: the version, the
 * place of the checksum line, the checksum, the fields, and last the split count and the times. It
 * reads version 1, which has no replay line, as well as the layout with one that Format writes.
 * The helpers for times, run counts and replay names keep what is written within what the reader
 * accepts. A failed Parse may leave the record partly filled.
 */
#include "RecordsFile.h"

#include "RunTimeText.h"

#include <algorithm>
#include <cfloat>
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
		// Before version 2 the replay had one name.
		constexpr const char* FirstReplayName = "best.replay";

		// Serves two ends: it guards the body of a records file, and it gives a replay the hash in
		// its name. A change here would make existing files fail their check.
		uint64_t Checksum(const std::string_view i_bytes)
		{
			uint64_t hash = 0xCBF29CE484222325u;
			for (const char byte : i_bytes)
			{
				// The cast keeps bytes of 0x80 and more from being sign-extended where char is
				// signed, so the hash is the same on every platform.
				hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3u;
			}
			return hash;
		}

		std::string Hex(const uint64_t i_value)
		{
			char text[32];
			// Padded with zeros to 16 digits, so 0xAB gives 00000000000000ab and the length never
			// varies.
			std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(i_value));
			return text;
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
					return false;
				}
				o_line = m_rest.substr(0, end);
				m_rest.remove_prefix(end + 1);
				// Counted only once a whole line is taken, so after a failure on a line's contents
				// the count is that line's number.
				++m_lineNumber;
				return true;
			}

			// The value after "key ", or false.
			bool Field(const std::string_view i_key, std::string_view& o_value)
			{
				std::string_view line;
				// The size test guards the index after it. A key with a space but nothing after it
				// passes with an empty value, which the field's own reader then has to refuse.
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
			// Shrinks from the front as lines are taken. It owns nothing: the text must outlive
			// the reader and the values it hands out.
			std::string_view m_rest;
			size_t m_lineNumber = 0;
		};

		bool ReadFloat(const std::string_view i_word, float& o_value)
		{
			const auto [last, error] = std::from_chars(i_word.data(), i_word.data() + i_word.size(), o_value);
			// An empty word fails as well, since from_chars finds no number in it; this is how
			// doubled spaces are caught.
			return error == std::errc() && last == i_word.data() + i_word.size() && std::isfinite(o_value);
		}

		template <typename tInteger> bool ReadInteger(const std::string_view i_word, tInteger& o_value)
		{
			const auto [last, error] = std::from_chars(i_word.data(), i_word.data() + i_word.size(), o_value);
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
			// The two dashes are tested by place, the other eight characters in the loop; a day
			// such as 2024-02-31 passes.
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
			// Any other word also sets false, so the result counts only when this returns true.
			o_isShown = i_text == "shown";
			return o_isShown || i_text == "hidden";
		}

		// One word (a time or "-") each, at most MaxSplitCount; the count is the course's to judge.
		bool ReadSplits(std::string_view i_text, sRecord& o_record)
		{
			o_record.splitCount = 0;
			while (o_record.splitCount < MaxSplitCount)
			{
				const size_t space = std::min(i_text.find(' '), i_text.size());
				const std::string_view word = i_text.substr(0, space);
				// Counted before the word is judged, so the count is meaningful only on success.
				// "12.5 - 40" gives 12.5, -1 and 40, and a count of 3.
				float& split = o_record.splits[o_record.splitCount++];
				if (word == "-")
				{
					split = -1.0f;
				}
				else if (!ReadFloat(word, split) || split < 0.0f)
				{
					return false;
				}
				// No space after this word, so it was the last. Otherwise space is inside the text
				// and the step past it below stays in range.
				if (space == i_text.size())
				{
					return true;
				}
				i_text.remove_prefix(space + 1);
			}
			// MaxSplitCount words are read and the text still goes on.
			return false;
		}

		// A plain name in the records folder: the keeper removes the replay a record stops naming.
		bool ReadReplayName(const std::string_view i_text, char (&o_name)[32])
		{
			const bool isNone = i_text == "-";
			// With no separator among the allowed characters and no dot in front, the name can't
			// lead to another folder. Its size stays below the array's, which leaves room for the
			// terminator.
			const bool isPlain = !i_text.empty() && i_text.size() < sizeof o_name && i_text[0] != '.' &&
				i_text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
					std::string_view::npos;
			if (!isNone && !isPlain)
			{
				return false;
			}
			// "-" becomes the empty name, which Format turns into "-" again.
			const size_t size = isNone ? 0 : i_text.size();
			std::copy_n(i_text.data(), size, o_name);
			o_name[size] = '\0';
			return true;
		}

		bool IsShownTime(const float i_seconds)
		{
			// Compared in the hundredths that are shown, so a time counts as too large only when
			// its rounded value is.
			return RunTimeText::ToLoggedHundredths(i_seconds) <= RunTimeText::LargestHundredths;
		}

		std::string DescribeTime(const char* const i_field, const float i_seconds)
		{
			// Room for the largest float, which takes 42 characters with two decimals.
			char seconds[64];
			std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(i_seconds));
			const std::string start = std::string("has ") + i_field + " of " + seconds + " s, ";
			// Called only for a time that was refused, so one above 0 can only be too large.
			if (i_seconds <= 0.0f)
			{
				return start + "which no run takes";
			}
			// What the screen shows for every time past its largest.
			char largest[RunTimeText::MaxLength];
			RunTimeText::FormatRunTime(FLT_MAX, largest);
			return start + "past the largest time the game shows (" + largest + ")";
		}

		// A time the writer never writes: the problem names its field.
		bool CheckTimes(const sRecord& i_record, std::string& o_problem)
		{
			if (!IsKeptTime(i_record.bestTime))
			{
				o_problem = DescribeTime("a best time", i_record.bestTime);
				return false;
			}
			// Only the upper limit is tested: ReadSplits has let through nothing below 0 but the
			// -1 of a missing split.
			for (size_t i = 0; i < i_record.splitCount; ++i)
			{
				if (!IsShownTime(i_record.splits[i]))
				{
					const std::string field = "a split at checkpoint " + std::to_string(i + 1);
					o_problem = DescribeTime(field.c_str(), i_record.splits[i]);
					return false;
				}
			}
			return true;
		}

		bool ReadBody(cReader& io_reader, const uint32_t i_version, sRecord& o_record)
		{
			std::string_view value;
			size_t traceCount = 0;
			// Read in the order Format writes, stopping at the first failure. The best time's
			// range is left to CheckTimes, which can name the field where a failure here gives
			// only a line number.
			const bool isRead = io_reader.Field("best", value) && ReadFloat(value, o_record.bestTime) &&
				io_reader.Field("date", value) && ReadDate(value, o_record.date) && io_reader.Field("runs", value) &&
				ReadInteger(value, o_record.finishedRunCount) && o_record.finishedRunCount > 0 &&
				io_reader.Field("ghost", value) && ReadGhostChoice(value, o_record.isGhostShown) &&
				io_reader.Field("splits", value) && ReadSplits(value, o_record);
			if (!isRead)
			{
				return false;
			}
			if (i_version == 1)
			{
				// Version 1 has no replay line, so the name is filled in and the next line read is
				// the trace's.
				std::snprintf(o_record.replay, sizeof o_record.replay, "%s", FirstReplayName);
			}
			else if (!io_reader.Field("replay", value) || !ReadReplayName(value, o_record.replay))
			{
				return false;
			}
			// The limit is tested before the resize, so that a wrong count is refused without
			// allocating for it.
			if (!io_reader.Field("trace", value) || !ReadInteger(value, traceCount) || traceCount > LargestTraceCount)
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
			return io_reader.AtEnd();
		}

		// The first line that begins "checksum ": no line before it can (each begins with its own key or a
		// number).
		size_t FindChecksumLine(const std::string_view i_text)
		{
			const size_t found = i_text.find(std::string("\n") + std::string(ChecksumKey));
			// Steps over the newline that was part of the search. npos must be passed on as it is,
			// since adding 1 would wrap it to 0, a valid position.
			return found == std::string_view::npos ? found : found + 1;
		}

		// Where the checksum line starts, or npos with o_problem set.
		size_t CheckShape(const std::string_view i_text, std::string& o_problem)
		{
			const size_t checksumLine = FindChecksumLine(i_text);
			// A missing checksum line and one without its newline both end as npos here, and so
			// are both reported as truncated.
			const size_t lineEnd =
				checksumLine == std::string_view::npos ? checksumLine : i_text.find('\n', checksumLine);
			if (lineEnd == std::string_view::npos)
			{
				o_problem = "is truncated (it has no checksum line)";
				return std::string_view::npos;
			}
			// The checksum doesn't cover what follows its line, so this test is what refuses added
			// text.
			if (lineEnd + 1 != i_text.size())
			{
				o_problem = "has text after its checksum line";
				return std::string_view::npos;
			}
			return checksumLine;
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
		for (size_t i = 0; i < i_record.splitCount; ++i)
		{
			const float split = i_record.splits[i];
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
		// An empty name would leave nothing after the key, which Field accepts but ReadReplayName
		// refuses; hence the "-".
		text += std::string("\nreplay ") + (i_record.replay[0] != '\0' ? i_record.replay : "-");
		text += "\ntrace " + std::to_string(i_record.trace.size()) + "\n";
		// Millimetres: the ghost needs no more, and ten minutes of steps stay under half a megabyte.
		for (const sTracePoint& point : i_record.trace)
		{
			AppendNumber(text, point.x, "%.3f");
			text += ' ';
			AppendNumber(text, point.y, "%.3f");
			text += '\n';
		}
		return Sign(text);
	}

	// The body must end with a newline: FindChecksumLine finds the checksum only at the start of a
	// line.
	std::string Sign(const std::string_view i_body)
	{
		return std::string(i_body) + std::string(ChecksumKey) + Hex(Checksum(i_body)) + "\n";
	}

	std::string ReplayNameFor(const std::string_view i_replay)
	{
		// The name follows from the contents: the same bytes give the same name, and other bytes
		// almost surely another. Its 28 characters fit the 32 of a record's replay field.
		return "best-" + Hex(Checksum(i_replay)) + ".replay";
	}

	bool IsKeptTime(const float i_seconds)
	{
		// The first test also turns away NaN, for which every comparison is false. KeepRecord asks
		// this before it takes a best time, and CheckTimes asks it again on reading.
		return i_seconds > 0.0f && IsShownTime(i_seconds);
	}

	uint32_t AddRuns(const uint32_t i_count, const uint32_t i_more)
	{
		// Stops at the largest value instead of wrapping, as a count back at 0 would make ReadBody
		// refuse the file. The subtraction can't overflow: with i_count at UINT32_MAX - 1, adding
		// 3 compares 3 with 1 and gives UINT32_MAX.
		return i_more > UINT32_MAX - i_count ? UINT32_MAX : i_count + i_more;
	}

	bool Parse(const std::string_view i_text, const size_t i_splitCount, sRecord& o_record, std::string& o_problem)
	{
		const size_t lineEnd = i_text.find('\n');
		const std::string_view first = i_text.substr(0, lineEnd == std::string_view::npos ? i_text.size() : lineEnd);
		uint32_t version = 0;
		if (first.substr(0, Magic.size()) != Magic || !ReadInteger(first.substr(Magic.size()), version))
		{
			o_problem = "is not a records file";
			return false;
		}
		if (version > Version)
		{
			o_problem = "has a newer version (" + std::to_string(version) + ") than this program reads (" +
				std::to_string(Version) + ")";
			return false;
		}
		// Has to stop here: ReadBody takes every version but 1 to have a replay line.
		if (version == 0)
		{
			o_problem = "has an unknown version (0)";
			return false;
		}
		const size_t checksumLine = CheckShape(i_text, o_problem);
		if (checksumLine == std::string_view::npos)
		{
			return false;
		}
		const std::string_view body = i_text.substr(0, checksumLine);
		uint64_t expected = 0;
		const std::string_view digits = i_text.substr(checksumLine + ChecksumKey.size());
		// CheckShape has made sure that the text ends with the checksum line's newline, so there
		// is a character to leave off.
		const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size() - 1, expected, 16);
		if (error != std::errc() || last != digits.data() + digits.size() - 1 || expected != Checksum(body))
		{
			o_problem = "fails its checksum";
			return false;
		}
		cReader reader(body);
		std::string_view line;
		// Takes the version line, which is already judged, so that ReadBody starts at "best" and
		// the line numbers match the file's.
		reader.NextLine(line);
		if (!ReadBody(reader, version, o_record))
		{
			o_problem = "is damaged at line " + std::to_string(reader.LineNumber());
			return false;
		}
		// Asked only once the file is known to be whole, so a mismatch means another course layout
		// and not damage.
		if (o_record.splitCount != i_splitCount)
		{
			// Counted as the course counts them, the start's marker included.
			o_problem = "is of a course of " + std::to_string(o_record.splitCount + 1) + " checkpoints, not " +
				std::to_string(i_splitCount + 1);
			return false;
		}
		return CheckTimes(o_record, o_problem);
	}
}
