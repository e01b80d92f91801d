/*
 * Switches the pointer shape by number, asking the platform for a system cursor first and falling
 * back to a hand drawn from the text picture below. The hand is built on first need and kept for
 * later calls. The current number changes only when a cursor was found, so after a failure the
 * same request is tried anew.
 */
#include <array>
#include <cstddef>

#include "net/WebAddress.h"
#include "platform/Events.h"
#include "platform/Forbidden.h"

int16_t CurrentCursorID = -1;

namespace {

// The built-in pointing hand: '#' black, '.' white, blank transparent. The
// fingertip (column 13, row 5) is the hot spot.
constexpr std::array<const char*, 32> kHandImage = {
    "                                ", "                                ", "                                ",
    "                                ", "            ##                  ", "           #..#                 ",
    "           #..#                 ", "           #..#                 ", "           #..#                 ",
    "           #..###               ", "           #..#..###            ", "           #..#..#..##          ",
    "        ## #..#..#..#.#         ", "       #..##........#..#        ", "       #...#...........#        ",
    "        #..............#        ", "         #.............#        ", "         #............#         ",
    "          #...........#         ", "          #..........#          ", "           #.........#          ",
    "           #.........#          ", "           ###########          ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ",
};
constexpr int32_t kHandHotX = 13;
constexpr int32_t kHandHotY = 5;

HostCursor* gHandCursor = nullptr;

// Turns the picture into two planes of one bit per pixel, 4 bytes per row, leftmost pixel in the
// highest bit. The hot spot at column 13, row 5 is bit 0x04 of byte 5 * 4 + 1 = 21.
HostCursor* MakeHandCursor()
{
    uint8_t andPlane[128];
    uint8_t xorPlane[128];
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            const char pixel = kHandImage[static_cast<size_t>(row)][column];
            const int byte = row * 4 + column / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (column % 8));
            // The arrays start uninitialised, so each byte is cleared at its first pixel.
            if (column % 8 == 0) andPlane[byte] = xorPlane[byte] = 0;
            // Blank sets the AND bit and keeps the screen, white sets the XOR bit, and black
            // leaves both clear.
            if (pixel == ' ') andPlane[byte] |= bit;
            if (pixel == '.') xorPlane[byte] |= bit;
        }
    }
    return Platform_CursorFromPlanes(andPlane, xorPlane, kHandHotX, kHandHotY);
}

}  // namespace

int32_t SetCursorByID(int16_t identifier)
{
    // -1 asks for no change and counts as success.
    if (identifier == CurrentCursorID || identifier == -1) return 0;
    const int32_t wanted = identifier == 0 ? int32_t{kCursorArrow} : int32_t{identifier};
    // The game has no cursor resources of its own, so only the system's remain.
    HostCursor* cursor = Platform_SystemCursor(wanted);
    if (cursor == nullptr && wanted == kCursorHand) {
        if (gHandCursor == nullptr) gHandCursor = MakeHandCursor();
        if (gHandCursor == nullptr) return -7004;
        cursor = gHandCursor;
    }
    if (cursor == nullptr) return -7005;
    // Keeps the number asked for, not the one looked up, so that a repeated 0 is recognised above.
    CurrentCursorID = identifier;
    Platform_SetCursor(cursor);
    return 0;
}
