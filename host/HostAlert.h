// The alert box: a modal message box with an OK button.
#pragma once
#include <cstdint>

// Shows caption and text (UTF-8) in a message box owned by window (an SDL window,
// or null) when the display is up, with the mouse cursor visible while it is
// open; without a display, or while an input script runs (HALCYRA_INPUT_SCRIPT),
// the text goes to standard error instead. 1 once dismissed (or printed), 0
// when the box could not be shown.
int32_t HostAlert_Show(void* window, const char* caption, const char* text);
