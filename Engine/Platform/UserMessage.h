// UserMessage: the one way the engine speaks to the user directly, a modal information box
// captioned "Message to User", for problems bad enough that the user must know.
//
// It writes nothing to the log; callers log their own line first. Where no box can be shown
// (no display) the text goes to standard error. Any thread may call Show; it blocks only the
// calling thread.
#pragma once

#include "PrintfFormat.h"
#include "tWindowHandle.h"

namespace brenvik::UserMessage
{
	inline constexpr const char* Caption = "Message to User";

	// Shows a printf-formatted text and returns once the user has dismissed it. A text that
	// does not fit in 511 characters, or cannot be formatted, is shown in an error form.
	void Show(const char* i_format, ...) BRENVIK_PRINTF_FORMAT(1, 2);

	// Boxes belong to this window while it is set (the framework sets it while the main window
	// exists); null means no owner.
	extern tWindowHandle s_ownerWindow;

	// A sink receives each text in place of the box, on the showing thread, and must not show a
	// message itself. Tests record with it so that nothing blocks. Null restores the box.
	using tSink = void (*)(const char* i_caption, const char* i_text, tWindowHandle i_owner, void* io_userData);
	void SetSink(tSink i_sink, void* io_userData);

	// The platform half of Show: one box with the formatted text, or standard error where no
	// box can be shown. Only Show calls it.
	void ShowBox(const char* i_caption, const char* i_text, tWindowHandle i_owner);
}
