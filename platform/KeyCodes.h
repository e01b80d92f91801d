// Which key codes name a key of the keyboard.
#pragma once

#include <cstdint>

// A key with a name (GetKeyName), or the unnamed key beside the left Shift of
// 102-key keyboards, which the keyboard gives like any other.
bool IsKnownKeyCode(uint32_t code);
