// The game loop's state that its own files share and nothing else reads.
// Game thread only.
#pragma once

#include <cstdint>

// The tick of the last idle pass given to the window.
extern uint32_t LastIdleTick;
// The tick of the cursor sprite's last frame change.
extern uint32_t CursorFrameTick;
