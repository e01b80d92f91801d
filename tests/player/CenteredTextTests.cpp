/*
 * Draws short strings between two edges into an offscreen port and works back from the final pen
 * position to where each one started.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/player/Util.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

namespace {

std::vector<uint8_t> Pascal(const std::string& text)
{
    std::vector<uint8_t> out(text.size() + 1);
    // The length takes one byte, so the text can have at most 255 characters.
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out.data() + 1, text.data(), text.size());
    return out;
}

// The text starts at the midpoint less half its width, each halving truncated;
// drawing then leaves the pen one width further on.
TEST(CenteredText, StartsHalfItsWidthLeftOfTheMidpoint)
{
    MM_SetBudget(16u << 20);
    MM_Start();
    InitFonts();
    GrafPort* port = nullptr;
    Rect bounds{0, 0, 40, 300};
    ASSERT_EQ(NewGWorld(&port, 16, &bounds), kNoErr);
    SetPort(port);
    TextSize(12);

    struct Case {
        const char* text;
        int16_t left, right;
    };
    for (const Case& c : {Case{"Cargo", 0, 300}, Case{"Fuel", 11, 200}, Case{"", 7, 8}, Case{"W", -20, 41}}) {
        std::vector<uint8_t> text = Pascal(c.text);
        int16_t width = StringWidth(text.data());
        DrawCenteredString(text.data(), c.left, c.right, 25);
        // Edges 7 and 8 give 15 / 2 = 7, and the empty string leaves the pen there; -20 and 41
        // give 21 / 2 = 10.
        EXPECT_EQ(port->penLocation.h, (c.left + c.right) / 2 - width / 2 + width) << c.text;
        EXPECT_EQ(port->penLocation.v, 25) << c.text;
    }
    // The port is deselected before it is disposed of, so the current port does not dangle.
    SetPort(nullptr);
    DisposeGWorld(port);
}

}  // namespace
