// The "replay" kind: a replay's text (Engine/Application/DeterministicRun.h), checked with the
// engine's own parser and written unchanged, so that a replay the game would refuse fails the
// build with the parser's message instead of failing the run that plays it. Single-threaded.
#pragma once

#include "Builders.h"

#include <string>

namespace brenvik::Assets
{
	// False with o_error the parser's problem ("full-course.replay:7: ...") when the text is no replay.
	bool BuildReplay(const std::string& i_text, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error);
}
