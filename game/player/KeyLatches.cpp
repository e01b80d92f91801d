#include "game/player/KeyLatches.h"

#include <algorithm>
#include <iterator>

#include "game/flow/GameLoop.h"

#include "platform/Forbidden.h"

bool KeyLatch = false;

namespace {

bool gLatches[static_cast<int>(FlightLatch::Count)];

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
    LatchHeldLeaveKey();
}
