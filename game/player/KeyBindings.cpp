#include "game/player/KeyBindings.h"

#include <algorithm>

#include "platform/Forbidden.h"

KeyBindingTable KeyBindings;
int16_t GameKeys[kKeyBindingCount];

namespace {

// Slot order: up, down, right, left, Z, A, H, \, J, N, Y, L, space, left
// control, W, S, `, R, E, F, D, V, C, escape, enter, B, K, X, -, U, M, P, I, F12.
constexpr int16_t kDefaultKeys[kKeyBindingCount] = {97, 102, 100, 99, 44, 30, 35, 43, 36, 49, 21, 38,
                                                    57, 29,  17,  31, 41, 19, 18, 33, 32, 47, 46, 1,
                                                    28, 48,  37,  45, 12, 22, 50, 25, 23, 88};

// F1-F4, insert, delete, home, page up, page down, keypad *, 4, end, keypad +,
// keypad -, then the digits 1 to 5.
constexpr int16_t kFixedKeys[kFixedKeyCount] = {59, 60,  61, 62, 104, 105, 96, 98, 103, 55,
                                                5,  101, 78, 74, 2,   3,   4,  5,  6};

}  // namespace

void SetDefaultKeys()
{
    std::copy(kDefaultKeys, kDefaultKeys + kKeyBindingCount, KeyBindings.keys);
    std::copy(kFixedKeys, kFixedKeys + kFixedKeyCount, KeyBindings.fixedKeys);
}

void LoadKeyBindings() { std::copy(KeyBindings.keys, KeyBindings.keys + kKeyBindingCount, GameKeys); }

void SaveKeyBindings() { std::copy(GameKeys, GameKeys + kKeyBindingCount, KeyBindings.keys); }

bool IsKeyBound(int16_t code, int16_t ignoredSlot)
{
    for (int16_t slot = 0; slot < kKeyBindingCount; ++slot) {
        if (slot != ignoredSlot && KeyBindings.keys[slot] == code) return true;
    }
    return false;
}
