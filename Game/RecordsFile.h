// RecordsFile: the records file's text, written and read back exactly.
//
//   parvelle-records 1
//   best <seconds>
//   date <YYYY-MM-DD>
//   runs <finished runs>
//   ghost <shown|hidden>
//   splits <seconds or -> <seconds or -> <seconds or ->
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
	inline constexpr uint32_t Version = 1;

	std::string Format(const sRecord& i_record);
	// False with o_problem saying what is wrong ("fails its checksum", "is truncated", ...), o_record then
	// undefined.
	bool Parse(std::string_view i_text, sRecord& o_record, std::string& o_problem);
}
