// RecordsFile: the records file's text, written and read back exactly.
//
//   parvelle-records 2
//   best <seconds>
//   date <YYYY-MM-DD>
//   runs <finished runs>
//   ghost <shown|hidden>
//   splits <seconds or -> ...   (one for each checkpoint of its course after the start's)
//   replay <file name of the best run's replay, or ->   (version 2; version 1's is best.replay)
//   trace <count>
//   <x> <y>                (count lines)
//   checksum <16 hex digits: FNV-1a 64 of every byte before this line>
//
// It neither reads nor writes files, and logs nothing. Any thread.
#pragma once

#include "sRecord.h"

#include <string>
#include <string_view>

namespace brenvik::RecordsFile
{
	inline constexpr uint32_t Version = 2;
	// The most Format writes: every trace point at a float's widest, with room for the other lines.
	inline constexpr uint64_t LargestSize = 1024 + LargestTraceCount * 90;

	std::string Format(const sRecord& i_record);
	// False with o_problem saying what is wrong ("fails its checksum", "is truncated", ...), o_record then
	// undefined. A record of a course with other than i_splitCount checkpoints after the start's is wrong too.
	bool Parse(std::string_view i_text, size_t i_splitCount, sRecord& o_record, std::string& o_problem);

	// i_body (whole lines) followed by its checksum line.
	std::string Sign(std::string_view i_body);
	// The name a replay with this text is kept under: two different runs never share one.
	std::string ReplayNameFor(std::string_view i_replay);
	// Whether a run of i_seconds can be the best on record: a time that the screen shows, and not 0.
	bool IsKeptTime(float i_seconds);
	// The count of finished runs with i_more added, standing at the largest count rather than wrapping.
	uint32_t AddRuns(uint32_t i_count, uint32_t i_more);
}
