// Mouse cursors beyond the arrow of the game window: the system's named cursors
// and one made from a two-plane image. No SDL type crosses this header.
#pragma once
#include <cstdint>

struct HostCursor;

// The system cursor for a Windows cursor identifier (32512 arrow, 32513 text,
// 32514 wait, 32515 cross, 32649 hand, ...), made once and kept; null when the
// system has none or no display is up.
HostCursor* HostCursor_System(int32_t identifier);
// A 32 x 32 cursor from AND and XOR planes (128 bytes each, rows of 4 bytes,
// most significant bit first: AND 1 XOR 0 transparent, AND 0 XOR 0 black,
// AND 0 XOR 1 white, AND 1 XOR 1 inverted); null on failure.
HostCursor* HostCursor_FromPlanes(const uint8_t* andPlane, const uint8_t* xorPlane, int32_t hotX, int32_t hotY);
void HostCursor_Set(HostCursor* cursor);
