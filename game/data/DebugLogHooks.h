// The debug log belongs to the game's flow; the loaders, the set-up and the
// clean-up write their progress and their repairs to it through these hooks,
// which the flow installs at start-up. Until then nothing is written and the
// log counts as closed. Game thread only.
#pragma once

#include <cstdint>

struct DebugLogHooks {
    // The text unchanged; a length-prefixed string; a decimal number; a text
    // and a line end.
    int (*string)(const char* text);
    int (*pString)(const uint8_t* text);
    int (*number)(int32_t value);
    int (*line)(const char* text);
    // One line for the evaluation of a control-bit expression.
    int (*controlBitTest)(const char* what, const void* name, int32_t nameIsPascalOrNumber, int32_t id,
                          const char* expression);
    bool (*isOpen)();
    int (*close)();
};

// Every function must be set; null restores the defaults.
void SetDebugLogHooks(const DebugLogHooks* hooks);
const DebugLogHooks& DebugLog();
