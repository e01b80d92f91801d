// The flight keys: the 34 bindings the player configures (stored with the
// preferences, in slot order) and the 19 fixed keys that are never stored.
// The stored table and the live keys the game reads are kept apart, so that
// the key dialog can edit the table and still leave the live keys alone.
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
// The bindings in force, in slot order.
extern int16_t GameKeys[kKeyBindingCount];
// The slot of the key that ends a flight (Escape by default).
constexpr int16_t kLeaveKeySlot = 23;

// Every slot and every fixed key to its default.
void SetDefaultKeys();

// The stored table's slots become the live keys (LoadKeyBindings), or the
// live keys are copied into it (SaveKeyBindings); the fixed keys stay.
void LoadKeyBindings();
void SaveKeyBindings();
// True when a slot of the stored table other than ignoredSlot holds code.
bool IsKeyBound(int16_t code, int16_t ignoredSlot);
