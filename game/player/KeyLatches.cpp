/*
 * Turns held keys into single presses by remembering, per command, whether its key was already
 * down; the leave key has a flag of its own outside the array.
 */
#include "game/player/KeyLatches.h"

#include <algorithm>
#include <iterator>

#include "game/player/KeyBindings.h"
#include "platform/Events.h"

#include "platform/Forbidden.h"

bool KeyLatch = false;

namespace {

bool gLatches[static_cast<int>(FlightLatch::Count)];
bool gLeaveLatch = false;

}  // namespace

bool& KeyLatchState(FlightLatch latch) { return gLatches[static_cast<int>(latch)]; }

bool LatchedPress(FlightLatch latch, bool down)
{
    bool& state = KeyLatchState(latch);
    if (!down) {
        state = false;
        return false;
    }
    if (state) return false;
    state = true;
    return true;
}

void LatchAllKeys()
{
    std::fill(std::begin(gLatches), std::end(gLatches), true);
    // Not forced on like the others: with the leave key up, its flag clears and the next press
    // counts.
    LatchHeldLeaveKey();
}

bool& LeaveKeyLatch() { return gLeaveLatch; }

bool LeaveKeyOnKeyboard()
{
    const int16_t key = GameKeys[kLeaveKeySlot];
    return key >= 0 && KeyHeldOnKeyboard(static_cast<uint32_t>(key));
}

void LatchHeldLeaveKey() { gLeaveLatch = LeaveKeyOnKeyboard(); }
