// Key tests over the platform's key map. Codes are the platform's key codes;
// a code outside 0..127 is never down and has no name. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

// Takes the waiting window events first, so that it sees keys pressed since
// the last pump; never suppressed.
bool IsKeyDown(int16_t code);
// The flight keys as the handler reads them, without pumping: up while input
// is blocked, and the digit keys 1 to 5 also while the escort-orders panel is
// open (they order escorts there instead).
bool IsGameKeyDown(int16_t code);
// As IsGameKeyDown, but the digit keys are never held back.
bool IsGameKeyDownAlways(int16_t code);
// Clears the player handler's key latch and nothing else.
void ClearKeyLatch();
// After a pump, the lowest code held down, or -1. The digits 1 to 4, Caps
// Lock, F1 to F5 and codes 112 and 113 are skipped: keys the key dialog must
// not hand to a command.
int16_t GetPressedKey();
// The key's name (empty for a code without one).
void GetKeyCodeName(char* buf, size_t size, int16_t code);
