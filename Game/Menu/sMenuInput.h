// sMenuInput: what a menu reads in one pass, the same whether it came from the keys, the pad or
// a pointer: the moves and choices pressed since the last pass, and where the pointer is. The
// game fills it from its actions (and, once it has one, from the mouse); a menu only reads it.
// Plain data: the thread that owns a copy alone touches it.
#pragma once

namespace brenvik
{
	struct sMenuInput
	{
		bool isUpPressed = false;
		bool isDownPressed = false;
		bool isLeftPressed = false;
		bool isRightPressed = false;
		bool isChoosePressed = false;
		bool isBackPressed = false;
		// In window pixels; a pointer that did not move since the last pass selects nothing, so the keys win.
		bool hasPointerMoved = false;
		bool isPointerClicked = false;
		float pointerX = 0.0f;
		float pointerY = 0.0f;
	};
}
