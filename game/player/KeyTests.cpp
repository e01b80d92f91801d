/*
 * Tells whether a key is down by range-checking its code and reading the platform's key map; the
 * variants differ in whether they pump events first and in what holds them back.
 */
#include "game/player/EscortPanel.h"
#include "game/player/KeyTests.h"

#include "game/flow/GameLoop.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "platform/Events.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kKeyCodeCount = 128;
// The fixed keys that order escort groups: the digits 1 to 5.
constexpr int kFirstDigitKey = 14;
constexpr int kDigitKeyCount = 5;

bool InKeyMap(int16_t code) { return code >= 0 && code < kKeyCodeCount && TestKeyMap(static_cast<uint32_t>(code)); }

bool IsDigitKey(int16_t code)
{
    // The five digits end the 19 fixed keys (14 + 5 = 19), so reordering that table means moving
    // this index.
    const int16_t* digits = KeyBindings.fixedKeys + kFirstDigitKey;
    for (int i = 0; i < kDigitKeyCount; ++i) {
        if (digits[i] == code) return true;
    }
    return false;
}

bool IsReservedKey(int16_t code)
{
    return (code >= 2 && code <= 5) || (code >= 58 && code <= 63) || code == 112 || code == 113;
}

}  // namespace

bool IsKeyDown(int16_t code)
{
    PeekKeyDown();
    return InKeyMap(code);
}

bool IsGameKeyDown(int16_t code)
{
    if (InputBlocked) return false;
    // Compared by code, so a flight command bound to a digit's code is held back too.
    if (EscortPanelTime > 0 && IsDigitKey(code)) return false;
    return InKeyMap(code);
}

bool IsGameKeyDownAlways(int16_t code) { return !InputBlocked && InKeyMap(code); }

void ClearKeyLatch() { KeyLatch = false; }

int16_t GetPressedKey()
{
    PeekKeyDown();
    for (int16_t code = 0; code < kKeyCodeCount; ++code) {
        if (!IsReservedKey(code) && InKeyMap(code)) return code;
    }
    return -1;
}

void GetKeyCodeName(char* buf, size_t size, int16_t code)
{
    if (buf == nullptr || size == 0) return;
    // Emptied first, so an out-of-range code still leaves a terminated string.
    buf[0] = '\0';
    if (code >= 0 && code < kKeyCodeCount) GetKeyName(buf, size, static_cast<uint32_t>(code));
}
