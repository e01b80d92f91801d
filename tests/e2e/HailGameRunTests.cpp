// Hailing in the real program. A new pilot hails the nearest ship and then,
// with Alt, Aurelis, and greets both; another hires an escort in Aurelis's
// bar, hails it, asks to flag it for sale and opens the escort-orders panel.
// The checks hold whatever the hails draw: the dialogs and the panel's rows
// show, the program ends cleanly and the escort stays with the pilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot in flight at 11.5 s. Alt+R targets the nearest ship, Y hails
// it, "g" greets and Return closes; F5 makes Aurelis the navigation target,
// Alt+Y hails it, "g" asks to land and Return closes. Escape leaves the
// flight and "q" the program. Each hail dialog waits for its key, so a frame
// just before the key shows it.
constexpr char kHailShipAndStellar[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13000 down Left Alt\n13050 down R\n13150 up R\n13200 up Left Alt\n"
    "13500 down Y\n13500 text y\n13600 up Y\n14900 frame ship\n15000 text g\n16500 down Return\n16550 up Return\n"
    "18000 down F5\n18050 up F5\n"
    "19000 down Left Alt\n19050 down Y\n19050 text y\n19150 up Y\n19200 up Left Alt\n"
    "20400 frame stellar\n20500 text g\n22000 down Return\n22050 up Return\n"
    "24000 down Escape\n24050 up Escape\n27000 text q\n";

// A new pilot lands at Aurelis at 15.5 s (F5, L, L). "b" opens the bar, "d"
// declines its mission offer (Return closes the refusal), "h" its escorts for
// hire, Down selects the first (the Sparrow) and "h" hires it; Return leaves
// the bar and then the spaceport. In flight, Ctrl+backquote targets the first
// ship of the player's side, Y hails it (the escort dialog), "s" asks to flag
// it for sale and Return closes; E opens the orders panel. Then out. Frames
// show the escort dialog before and after the "s", and the panel before the
// Escape.
constexpr char kHireAndHailEscort[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
    "17500 text b\n18500 text d\n19500 down Return\n19550 up Return\n21000 text h\n22500 down Down\n22550 up "
    "Down\n23500 text h\n"
    "25500 down Return\n25550 up Return\n27500 down Return\n27550 up Return\n"
    "30000 down Left Ctrl\n30050 down `\n30150 up `\n30200 up Left Ctrl\n"
    "31000 down Y\n31000 text y\n31100 up Y\n32400 frame escort\n32500 text s\n33900 frame asked\n"
    "34000 down Return\n34050 up Return\n"
    "35500 down E\n35500 text e\n35600 up E\n37900 frame orders\n"
    "38000 down Escape\n38050 up Escape\n41000 text q\n";

// The class index of the Sparrow Runabout (shïp 141), the bar's first hire.
constexpr int16_t kSparrow = 13;

// The hail dialogs (440 x 250) centred in the 1024 x 768 frame; their comm
// box (items 10 and 4 alike) reads white on black.
constexpr int32_t kDialogLeft = (1024 - 440) / 2;
constexpr int32_t kDialogTop = (768 - 250) / 2;
constexpr uint32_t kBlack = 0x000000;

bool ShowsCommBox(const Frame& frame)
{
    // The comm box's inside, away from its text lines' starts.
    for (const auto& [h, v] : {std::pair{420, 198}, std::pair{20, 198}, std::pair{420, 126}})
        if (frame.Pixel(kDialogLeft + h, kDialogTop + v) != kBlack) return false;
    return frame.Pixel(kDialogLeft + 2, kDialogTop + 2) != kBlack;
}

// Whether any pixel of the area (right and bottom included) is not black.
bool AnyLit(const Frame& frame, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    for (int32_t v = top; v <= bottom; ++v)
        for (int32_t h = left; h <= right; ++h)
            if (frame.Pixel(h, v) != kBlack) return true;
    return false;
}

bool SameArea(const Frame& a, const Frame& b, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    for (int32_t v = top; v <= bottom; ++v)
        for (int32_t h = left; h <= right; ++h)
            if (a.Pixel(h, v) != b.Pixel(h, v)) return false;
    return true;
}

// The escort-orders panel (160 x 120) at (15, 150) of the flight view: its
// rim, its text and the grey of a group the player has no escort in. The
// panel is laid over the flight view by OR-ing its 16-bit pixels onto what
// is there, so each colour shows OR-ed with the system's backdrop (and a
// panel fading in by a step or two lies near it).
constexpr int32_t kPanelLeft = 15;
constexpr int32_t kPanelTop = 150;
constexpr int32_t kPanelWidth = 160;
constexpr int32_t kPanelHeight = 120;
constexpr uint32_t kPanelRim = 0x6080A0;
constexpr uint32_t kPanelText = 0xC0C0C0;
constexpr uint32_t kAbsentGrey = 0x404040;

bool Near(uint32_t pixel, uint32_t colour)
{
    for (const int shift : {16, 8, 0}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(a - b) > 14) return false;
    }
    return pixel != 0xFFFFFFFFu;
}

// The panel's inside is mostly its black, which shows the backdrop alone.
uint32_t PanelBackdrop(const Frame& frame)
{
    std::map<uint32_t, int32_t> counts;
    for (int32_t v = kPanelTop + 1; v < kPanelTop + kPanelHeight - 1; ++v)
        for (int32_t h = kPanelLeft + 1; h < kPanelLeft + kPanelWidth - 1; ++h) ++counts[frame.Pixel(h, v)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The colour as the frame shows it over the backdrop: 5 bits a channel,
// OR-ed, then widened back to 8 bits.
uint32_t OverBackdrop(uint32_t colour, uint32_t backdrop)
{
    uint32_t shown = 0;
    for (const int shift : {16, 8, 0}) {
        const uint32_t bits = (((colour >> shift) & 0xFF) >> 3) | (((backdrop >> shift) & 0xFF) >> 3);
        shown |= ((bits << 3) | (bits >> 2)) << shift;
    }
    return shown;
}

bool ShowsOrdersPanel(const Frame& frame, uint32_t backdrop)
{
    const uint32_t rim = OverBackdrop(kPanelRim, backdrop);
    for (const auto& [h, v] : {std::pair{80, 0}, std::pair{0, 60}, std::pair{159, 60}, std::pair{80, 119}})
        if (!Near(frame.Pixel(kPanelLeft + h, kPanelTop + v), rim)) return false;
    return true;
}

// The pixels of the colour in row r's text (r -1 all escorts, 0..3 the
// groups), in the left half (the group's name) or the right (its order).
int32_t RowPixels(const Frame& frame, int32_t r, bool right, uint32_t colour)
{
    const int32_t baseline = kPanelTop + 18 * (r + 1) + 40;
    const int32_t from = kPanelLeft + (right ? 80 : 4);
    int32_t count = 0;
    for (int32_t v = baseline - 8; v <= baseline; ++v)
        for (int32_t h = from; h < from + 76; ++h) count += Near(frame.Pixel(h, v), colour) ? 1 : 0;
    return count;
}

// All escorts and group one (the Sparrow's) in the panel's text colour, the
// group's order beside it; the three groups without escorts in grey, with no
// order.
bool OrdersPanelRowsRead(const Frame& frame, uint32_t backdrop)
{
    const uint32_t text = OverBackdrop(kPanelText, backdrop);
    const uint32_t grey = OverBackdrop(kAbsentGrey, backdrop);
    if (RowPixels(frame, -1, false, text) < 10 || RowPixels(frame, 0, false, text) < 10 ||
        RowPixels(frame, 0, true, text) < 5)
        return false;
    for (int32_t r = 1; r <= 3; ++r) {
        if (RowPixels(frame, r, false, grey) < 10 || RowPixels(frame, r, false, text) > 0 ||
            RowPixels(frame, r, true, text) > 0)
            return false;
    }
    return true;
}

class HailGameRun : public SampleUniverseRun {};

TEST_F(HailGameRun, ANewPilotHailsAPassingShipAndAurelis)
{
    gamerun::Options options;
    options.inputScript = kHailShipAndStellar;
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "showing main screen again", "clean exit"})) << run.log;
    EXPECT_TRUE(ShowsCommBox(gamerun::NamedFrame(run, "ship")));
    EXPECT_TRUE(ShowsCommBox(gamerun::NamedFrame(run, "stellar")));

    ReadProgramPilot(program, "Vega.plt");
    EXPECT_EQ(Ships[0].credits, 15000) << "a greeting costs nothing";
}

TEST_F(HailGameRun, AnEscortHiredAtTheBarIsHailedAndOrdered)
{
    gamerun::Options options;
    options.inputScript = kHireAndHailEscort;
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "landing on spob 128 (Aurelis)", "clean exit"})) << run.log;

    // The escort dialog: a hire is never for sale, so "s" changes nothing
    // it shows, and it shows the hire's pay but no sale price.
    const Frame before = gamerun::NamedFrame(run, "escort");
    for (const char* name : {"escort", "asked"}) {
        SCOPED_TRACE(name);
        const Frame frame = gamerun::NamedFrame(run, name);
        ASSERT_TRUE(ShowsCommBox(frame));
        EXPECT_FALSE(AnyLit(frame, kDialogLeft + 12, kDialogLeft + 428, kDialogTop + 140, kDialogTop + 147))
            << "a sale price";
        EXPECT_TRUE(AnyLit(frame, kDialogLeft + 12, kDialogLeft + 428, kDialogTop + 154, kDialogTop + 162))
            << "the pay";
        EXPECT_TRUE(SameArea(frame, before, kDialogLeft + 10, kDialogLeft + 430, kDialogTop + 214, kDialogTop + 238))
            << "the button bar changed";
    }
    const Frame orders = gamerun::NamedFrame(run, "orders");
    const uint32_t backdrop = PanelBackdrop(orders);
    ASSERT_TRUE(ShowsOrdersPanel(orders, backdrop));
    EXPECT_TRUE(OrdersPanelRowsRead(orders, backdrop));

    ReadProgramPilot(program, "Vega.plt");
    int32_t escorts = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& s = Ships[slot];
        if (s.active == 0 || s.leader != 0) continue;
        ++escorts;
        EXPECT_EQ(s.shipClass, kSparrow);
        EXPECT_NE(s.hiredEscort, 0);
    }
    EXPECT_EQ(escorts, 1);
}

}  // namespace
