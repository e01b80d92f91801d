// The flight keys: the 34 bindings the player configures (stored with the
// preferences, in slot order) and the 19 fixed keys that are never stored.
// Codes are the platform's key codes. Game thread only.
#pragma once

#include <cstdint>

constexpr int kKeyBindingCount = 34;
constexpr int kFixedKeyCount = 19;

struct KeyBindingTable {
    int16_t keys[kKeyBindingCount];
    int16_t fixedKeys[kFixedKeyCount];
};

extern KeyBindingTable KeyBindings;

// Every slot and every fixed key to its default.
void SetDefaultKeys();
