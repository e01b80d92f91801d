// The star map in the real program: opened from flight, a destination and a
// route chosen by clicks, the governments' areas drawn, a system found by
// name; the overlay switch kept in the preferences file, and the navigation
// panel shown in flight while the next-link key is held.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::Options;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot in flight from about 12 s. The map key at 15 s; a click on
// Meridian (at the opening scale); Zoom Out; with Shift, clicks on Corvane
// and then on Solenne, its neighbour; the Governments button; Find with
// "tes"; the map closed, the next-link key held for two seconds, the main
// screen and out. A frame is named before each step's next one.
constexpr char kMapSession[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11700 down Return\n11750 up Return\n"
    "15000 down M\n15100 up M\n15900 frame opening\n"
    "16000 move 519 297\n16500 press left 519 297\n16600 release left 519 297\n"
    "17500 move 192 594\n17600 press left 192 594\n17700 release left 192 594\n"
    "18400 frame zoomed\n"
    "18500 down Left Shift\n18600 move 457 462\n18700 press left 457 462\n18800 release left 457 462\n"
    "19500 move 324 542\n19600 press left 324 542\n19700 release left 324 542\n19800 up Left Shift\n"
    "20400 frame route\n20500 move 457 594\n20600 press left 457 594\n20700 release left 457 594\n"
    "23900 frame areas\n24000 move 554 594\n24100 press left 554 594\n24200 release left 554 594\n"
    "25500 text tes\n26000 down Return\n26050 up Return\n"
    "27400 frame found\n27500 down Escape\n27550 up Escape\n29000 down \\\n30900 frame navigation\n31000 up \\\n"
    "32000 down Escape\n32050 up Escape\n35000 text q\n";

// The map dialog (720 x 460) centred in the 1024 x 768 frame: its map area
// from (162, 164) to (592, 574), centred on (377, 369), where the universe's
// origin (Halcyon) lies until the search scrolls. After Zoom Out one universe
// unit is 1.33 pixels.
constexpr uint32_t kFlightBackground = 0x081021;
constexpr uint32_t kRouteGreen = 0x00FF00;
constexpr uint32_t kChosenLinkGreen = 0x009C00;

bool IsMapFrame(const Frame& frame)
{
    const uint32_t plate = frame.Pixel(157, 159);
    return frame.Pixel(163, 165) == 0 && plate != kFlightBackground && (plate >> 16) >= 0x10;
}

// Whether the colour lies within the box of the given half-width around
// (h, v), as a line crossing there leaves it.
bool ColourNear(const Frame& frame, int32_t h, int32_t v, uint32_t colour)
{
    for (int32_t dv = -3; dv <= 3; ++dv) {
        for (int32_t dh = -3; dh <= 3; ++dh) {
            if (frame.Pixel(h + dh, v + dv) == colour) return true;
        }
    }
    return false;
}

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The status bar's navigation text, left of the dialog's reach.
std::vector<uint32_t> NavigationText(const Frame& frame)
{
    std::vector<uint32_t> text;
    for (int32_t v = 222; v < 237; ++v) {
        for (int32_t h = 880; h < 1010; ++h) text.push_back(frame.Pixel(h, v));
    }
    return text;
}

// The link to Meridian in the chosen colour, after Zoom Out.
bool DestinationLinkChosen(const Frame& frame) { return ColourNear(frame, 430, 342, kChosenLinkGreen); }

// Halcyon to Corvane, Corvane to Solenne.
bool RouteDrawn(const Frame& frame)
{
    return ColourNear(frame, 417, 415, kRouteGreen) && ColourNear(frame, 390, 502, kRouteGreen);
}

// Tessaly's government in green around it, the Concord's in blue around
// Corvane.
bool AreasColoured(const Frame& frame)
{
    const uint32_t tessaly = frame.Pixel(303, 309);
    const uint32_t corvane = frame.Pixel(477, 482);
    return Channel(tessaly, 8) > Channel(tessaly, 0) && Channel(tessaly, 8) > Channel(tessaly, 16) &&
           Channel(corvane, 0) > Channel(corvane, 8) && Channel(corvane, 0) > Channel(corvane, 16);
}

// The selection brackets around the middle of the area: Tessaly found and
// scrolled to.
bool FoundCentred(const Frame& frame)
{
    return frame.Pixel(373, 363) == kRouteGreen && frame.Pixel(381, 375) == kRouteGreen;
}

// The navigation panel over the flight view, the player's system in cyan at
// its middle.
bool NavigationPanelShown(const Frame& frame)
{
    const uint32_t middle = frame.Pixel(686, 278);
    return frame.Pixel(4, 4) == kFlightBackground && Channel(middle, 8) >= 0xF0 && Channel(middle, 0) >= 0xF0 &&
           Channel(middle, 16) < 0x40;
}

int16_t PreferencesWord(const std::string& bytes, size_t word)
{
    if (bytes.size() < 2 * word + 2) return -1;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * word]) |
                                (static_cast<uint8_t>(bytes[2 * word + 1]) << 8));
}

TEST(StarMapGameRun, ClicksChooseADestinationAndARouteTheOverlayAndFindShowAndTheSwitchIsKept)
{
    Options options;
    options.inputScript = kMapSession;
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "showing main screen again", "clean exit"})) << run.log;

    const Frame opening = gamerun::NamedFrame(run, "opening");
    const Frame zoomed = gamerun::NamedFrame(run, "zoomed");
    EXPECT_TRUE(IsMapFrame(opening));
    EXPECT_TRUE(IsMapFrame(zoomed));
    // The status bar names the destination chosen.
    EXPECT_TRUE(DestinationLinkChosen(zoomed));
    EXPECT_NE(NavigationText(zoomed), NavigationText(opening));
    EXPECT_TRUE(RouteDrawn(gamerun::NamedFrame(run, "route")));
    EXPECT_TRUE(AreasColoured(gamerun::NamedFrame(run, "areas")));
    // The last frame of the map: the search's result.
    const Frame found = gamerun::NamedFrame(run, "found");
    EXPECT_TRUE(IsMapFrame(found));
    EXPECT_TRUE(FoundCentred(found));
    EXPECT_TRUE(NavigationPanelShown(gamerun::NamedFrame(run, "navigation")));

    // Switched on in flight, the overlay is saved on closing (word 59).
    EXPECT_EQ(PreferencesWord(gamerun::ReadAll(folder.Root() / "xdg-data" / "Halcyra" / "Halcyra Prefs.prf"), 59), 1);
}

}  // namespace
