/*
 * Tests keys by binding slot or by fixed key code; a slot outside the binding table reads as up
 * instead of indexing past GameKeys.
 */
#include "game/player/FlightKeys.h"

#include "game/player/KeyBindings.h"
#include "game/player/KeyTests.h"

#include "platform/Forbidden.h"

namespace {

bool EitherDown(int16_t a, int16_t b) { return IsGameKeyDown(a) || IsGameKeyDown(b); }

}  // namespace

bool FlightKeyDown(int16_t slot)
{
    if (slot < 0 || slot >= kKeyBindingCount) return false;
    return IsGameKeyDown(GameKeys[slot]);
}

bool ShiftHeld() { return EitherDown(42, 54); }
bool ControlHeld() { return EitherDown(29, 107); }
bool AltHeld() { return EitherDown(56, 111); }
