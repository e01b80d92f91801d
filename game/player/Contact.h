// Contact with other ships and stellars from flight: hailing, boarding, and
// the screens they open. Game thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "game/player/KeyLatches.h"

// Hails the player's target ship, or the navigation stellar when there is no
// target or Alt is held. Once per press of the hail key.
void HailTarget();
// Docks with the disabled target ship and boards it, brings back a fighter or
// a former escort, or collects a mission's cargo. Every frame the board key is
// held; its latch allows one attempt per press.
void BoardTarget();

// What every screen opened from flight needs first: the target cursor hidden,
// the flight view redrawn, and the mouse cursor shown when the screen takes
// clicks.
void PrepareContactScreen(bool showCursor);

// Runs a screen opened from flight and gives its result. Keys still held when
// it closes do not act again.
template <typename Screen>
auto RunContactScreen(bool showCursor, Screen screen)
{
    PrepareContactScreen(showCursor);
    if constexpr (std::is_void_v<decltype(screen())>) {
        screen();
        LatchAllKeys();
    } else {
        auto result = screen();
        LatchAllKeys();
        return result;
    }
}
