// The status bar drawn over a small layout and sampled by pixel on the window:
// the bars' directions and shares, cut and empty panel rectangles, the jammed
// radar, the homing arrow's range and the target panel's percentages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/RecordTexts.h"
#include "game/data/Setup.h"
#include "game/missions/ActiveMissions.h"
#include "game/data/SpriteTables.h"
#include "game/player/RadarInterference.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/StatusPanels.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "toolbox/Description.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWindowWidth = 640;
constexpr int16_t kWindowHeight = 480;
// The bar takes up the right edge of the window. Layout rectangles count from the bar's left edge,
// so this is added to x wherever a test touches the window itself.
constexpr int16_t kBarLeft = kWindowWidth - kStatusPanelWidth;

// Each part of the bar gets a colour of its own, so the colour of a pixel tells which setting
// painted it.
constexpr RGBColor kBright{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kDim{0x8000, 0x8000, 0x8000};
constexpr RGBColor kRadarBright{0xFFFF, 0xFFFF, 0};
constexpr RGBColor kRadarDim{0, 0xFFFF, 0};
constexpr RGBColor kShield{0, 0, 0xFFFF};
constexpr RGBColor kArmour{0xFFFF, 0, 0xFFFF};
constexpr RGBColor kFuel{0xFFFF, 0x8000, 0};
constexpr RGBColor kJumps{0, 0x8000, 0xFFFF};
constexpr RGBColor kBackground{0x2000, 0x2000, 0x6000};  // the panel buffer's picture
constexpr RGBColor kFlightView{0x6000, 0, 0};            // the window left of the bar
constexpr RGBColor kBlack{0, 0, 0};

// The radar: 120 x 100 pixels, centre (60, 60) in the bar.
constexpr Rect kRadar{10, 0, 110, 120};

// Makes a Pascal string: the length byte, then the text, in a zero-filled block of 256 bytes. Text
// can be at most 255 characters. The full block also lets tests copy a whole fixed-size name entry
// out of it.
std::vector<uint8_t> Pascal(const std::string& text)
{
    std::vector<uint8_t> out(256, 0);
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out.data() + 1, text.data(), text.size());
    return out;
}

// Draws the bar on an offscreen port used as the main window, over a layout with simple
// coordinates. The flight view, the panel background and each drawn element have different
// colours, so tests can tell from pixels what was painted, what was restored and what was left
// alone.
class StatusBarTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        InitFonts();
        MakeTrigTables();
        const Rect window{0, 0, kWindowHeight, kWindowWidth};
        const Rect panel{0, 0, kWindowHeight, kStatusPanelWidth};
        ASSERT_EQ(NewOffscreen(&FlightBuffer, 0, 16, &window), 0);
        ASSERT_EQ(NewOffscreen(&PanelBuffer, 0, 16, &panel), 0);
        ASSERT_EQ(NewGWorld(&window_, 16, &window), kNoErr);
        MainWindow = window_;
        // The panel buffer is the background that the bar's panels are drawn over. The window and
        // the flight buffer get the flight colour, so that drawing outside the bar would show.
        Fill(PanelBuffer.port, panel, kBackground);
        Fill(window_, window, kFlightView);
        Fill(FlightBuffer.port, window, kFlightView);

        StatusBarInterface& s = StatusInterface;
        // The panels are stacked with gaps between them, so a test can sample one without meeting
        // its neighbour. The rectangles are in the bar's coordinates.
        s.radarRectangle = kRadar;
        s.shieldBarRectangle = Rect{120, 10, 126, 110};
        s.armourBarRectangle = Rect{130, 10, 136, 110};
        s.thirdBarRectangle = Rect{140, 10, 146, 110};
        s.navigationRectangle = Rect{150, 0, 190, 194};
        s.weaponRectangle = Rect{200, 0, 220, 194};
        s.targetRectangle = Rect{230, 0, 330, 194};
        s.cargoRectangle = Rect{340, 0, 440, 194};
        s.color1 = kBright;
        s.color2 = kDim;
        s.color3 = kRadarBright;
        s.color4 = kRadarDim;
        s.color5 = kShield;
        s.color6 = kArmour;
        s.color7 = kFuel;
        s.color8 = kJumps;
        s.fontNumber = 0;
        s.fontSize = 12;
        s.secondSize = 10;
        InitStatusBar();
        // Fixed starting values, written after InitStatusBar, so that jamming and blinking depend
        // only on what a test sets.
        StatusBar.radarJammed = false;
        StatusBar.blinkPhase = 0;
        StatusBar.statusCopyHold = false;

        Ships[0].active = 1;
        Ships[0].systemIndex = 3;
        Ships[0].shipClass = 0;
        SystemAt(3).defined = SystemAt(3).active = 1;
        // With no pattern images a jammed radar has a plain black ground, which the jammed test
        // relies on to find the pixels drawn on top.
        for (DecodedImage*& pattern : RadarPatterns) pattern = nullptr;
    }
    void TearDown() override
    {
        // The global is cleared before the port it points to is disposed of.
        MainWindow = nullptr;
        DisposeGWorld(window_);
        DisposeOffscreen(&FlightBuffer);
        DisposeOffscreen(&PanelBuffer);
        UniverseTest::TearDown();
    }

    static void Fill(GrafPort* port, const Rect& r, const RGBColor& colour)
    {
        // Keeps the current port and puts it back, so that filling an area does not change where
        // later drawing goes.
        GrafPort* previous = nullptr;
        GetPort(&previous);
        SetPort(port);
        FillRectRGB(&r, &colour);
        SetPort(previous);
    }

    // A pixel of the window, x in the bar's coordinates.
    uint16_t At(int x, int y) const { return PixelOf(window_, kBarLeft + x, y); }
    static uint16_t PixelOf(GrafPort* port, int x, int y)
    {
        const PixMap* pixels = GetPortBitMapForCopyBits(port);
        uint16_t value;
        std::memcpy(&value, GetPixBaseAddr(pixels) + GetPixRowBytes(pixels) * y + 2 * x, 2);
        return value;
    }
    // Colours are compared after the reduction to 16 bits, since the window holds the reduced
    // value and not the 48-bit one.
    static uint16_t Pixel(const RGBColor& c) { return RGBToPixel(&c); }

    // The pixels of the bar's rectangle that are not the colour.
    std::vector<std::pair<int, int>> Others(const Rect& r, const RGBColor& colour) const
    {
        // The result is in the bar's coordinates. An empty list means that the rectangle is filled
        // with the one colour.
        std::vector<std::pair<int, int>> found;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) != Pixel(colour)) found.emplace_back(x, y);
        return found;
    }

    // A stellar of the current system at the world point.
    static void AddStellar(int slot, int16_t index, int16_t x, int16_t y)
    {
        StellarAt(index).exists = 1;
        StellarAt(index).x = x;
        StellarAt(index).y = y;
        // The stellar appears in the system only through this slot, so a test can remove it again
        // by writing -1 there.
        SystemAt(3).stellars[slot] = index;
    }
    static void AddShip(int16_t slot, float x, float y)
    {
        // Places the ship in the player's system, since Ships[0] is set to system 3 as well.
        Ships[slot].active = 1;
        Ships[slot].systemIndex = 3;
        Ships[slot].shipClass = 0;
        Ships[slot].x = x;
        Ships[slot].y = y;
    }

    // The bright pixels of the band (bar coordinates) on the window are those
    // that draw() puts on a blank window-sized port in the panels' font.
    template <typename Draw>
    void ExpectBrightText(const Rect& band, Draw draw) const
    {
        // The expected text is drawn here with the same text routines, and only pixel positions
        // are compared. The tests therefore hold whatever shapes the fonts have.
        GrafPort* expected = nullptr;
        const Rect window{0, 0, kWindowHeight, kWindowWidth};
        ASSERT_EQ(NewGWorld(&expected, 16, &window), kNoErr);
        SetPort(expected);
        // Font 0 at size 12 is what SetUp puts into the layout. The two must agree, or the glyphs
        // would differ.
        TextFont(0);
        TextSize(12);
        draw();
        SetPort(nullptr);
        std::set<std::pair<int, int>> want, got;
        for (int y = band.top; y < band.bottom; ++y) {
            for (int x = band.left; x < band.right; ++x) {
                if (PixelOf(expected, kBarLeft + x, y) == Pixel(kBright)) want.emplace(x, y);
                if (At(x, y) == Pixel(kBright)) got.emplace(x, y);
            }
        }
        DisposeGWorld(expected);
        // If draw() put nothing into the band, two empty sets would match and the test would prove
        // nothing.
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(got, want);
    }

    // The point or one of its eight neighbours is in the set: a line drawn
    // along a table angle may lie a pixel to the side.
    static bool Near(const std::set<std::pair<int, int>>& points, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (points.count({x + dx, y + dy}) != 0) return true;
        return false;
    }

    GrafPort* window_ = nullptr;
};

TEST_F(StatusBarTest, BarsFillTheirShareAlongTheLongerSide)
{
    struct Case {
        const char* what;
        Rect rect;
        float value, maximum;
        Rect filled;  // empty: nothing painted
    };
    // The filled length is the share of the longer side: 30 / 120 of 100 pixels is 25. The wide
    // bar covers x 0 to 25, the tall one y 75 to 100. 1 / 3 gives 33, not 34. A maximum of 0 or
    // less counts as full, which avoids the division, and a value of 0 or less paints nothing.
    const Case cases[] = {
        {"wide fills from the left", {0, 0, 6, 100}, 30, 120, {0, 0, 6, 25}},
        {"tall fills from the bottom", {0, 0, 100, 6}, 30, 120, {75, 0, 100, 6}},
        {"a square counts as tall", {0, 0, 10, 10}, 5, 10, {5, 0, 10, 10}},
        {"the share is truncated", {0, 0, 6, 100}, 1, 3, {0, 0, 6, 33}},
        {"above the maximum is full", {0, 0, 6, 100}, 500, 120, {0, 0, 6, 100}},
        {"no maximum is full", {0, 0, 6, 100}, 30, 0, {0, 0, 6, 100}},
        {"a negative maximum is full", {0, 0, 100, 6}, 30, -5, {0, 0, 100, 6}},
        {"nothing left is nothing", {0, 0, 6, 100}, 0, 120, {0, 0, 0, 0}},
        {"a negative value is nothing", {0, 0, 100, 6}, -3, 120, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(window_, Rect{0, 0, kWindowHeight, kWindowWidth}, kBlack);
        // PaintStatusBar works in window coordinates, so the rectangle is shifted to the bar
        // first. The cases stay in the bar's coordinates for reading pixels back.
        Rect onWindow = c.rect;
        OffsetRect(&onWindow, kBarLeft, 0);
        Fill(window_, onWindow, kBackground);
        SetPort(window_);
        PaintStatusBar(onWindow, c.value, c.maximum, &kShield);
        SetPort(nullptr);
        for (int y = c.rect.top; y < c.rect.bottom; ++y) {
            for (int x = c.rect.left; x < c.rect.right; ++x) {
                const bool inside =
                    x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
                // The unfilled part must still have the background. The function paints the share
                // and does not clear the rest.
                ASSERT_EQ(At(x, y), Pixel(inside ? kShield : kBackground)) << x << "," << y;
            }
        }
    }
}

TEST_F(StatusBarTest, FuelShowsItsWholeJumpsOverTheRest)
{
    // Fuel 250 of 400: 62.5% in the fuel colour, the first 200 units (50%) in
    // the colour of whole jumps.
    struct Case {
        const char* what;
        Rect rect;
        Rect jumps, fuel, rest;  // in the bar
    };
    // On a side of 80 pixels the fuel covers 50 and the whole jumps 40, which leaves 10 pixels in
    // the fuel colour for the unfinished jump. The tall bar is measured from the bottom, so its
    // fuel starts at 80 - 50 = 30 and the jumps at 80 - 40 = 40.
    const Case cases[] = {
        {"wide", {0, 0, 6, 80}, {0, 0, 6, 40}, {0, 40, 6, 50}, {0, 50, 6, 80}},
        {"tall", {0, 0, 80, 6}, {40, 0, 80, 6}, {30, 0, 40, 6}, {0, 0, 30, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rect onWindow = c.rect;
        OffsetRect(&onWindow, kBarLeft, 0);
        Fill(window_, onWindow, kBackground);
        SetPort(window_);
        PaintFuelBar(onWindow, 250, 400);
        SetPort(nullptr);
        // The three parts together cover the whole bar, so no pixel of it goes unchecked.
        EXPECT_TRUE(Others(c.jumps, kJumps).empty());
        EXPECT_TRUE(Others(c.fuel, kFuel).empty());
        EXPECT_TRUE(Others(c.rest, kBackground).empty());
    }
}

TEST_F(StatusBarTest, PanelsOutsideTheBarAreCutOrNotDrawn)
{
    // With full armour the bar fills its rectangle, so the painted area equals what is left of the
    // rectangle after cutting.
    ShipClasses[0].maxArmour = 100;
    Ships[0].armour = 100;  // a full armour bar
    struct Case {
        const char* what;
        Rect armour;
        Rect painted;  // in the bar, empty: none
    };
    // A rectangle is cut at the bar's edges: from -40 to 20 leaves 0 to 20, and a bottom of 500
    // becomes the window's 480. One that is empty, inverted or entirely outside paints nothing.
    const Case cases[] = {
        {"inside", {130, 10, 136, 110}, {130, 10, 136, 110}},
        {"empty", {130, 10, 130, 110}, {0, 0, 0, 0}},
        {"inverted", {136, 110, 130, 10}, {0, 0, 0, 0}},
        {"left of the bar", {130, -40, 136, 20}, {130, 0, 136, 20}},
        {"beyond the bar's bottom", {470, 10, 500, 16}, {470, 10, 480, 16}},
        {"wholly outside", {130, 200, 136, 260}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window and the flight buffer are both reset, so that armour pixels from the case
        // before cannot be taken for new ones.
        Fill(window_, Rect{0, 0, kWindowHeight, kWindowWidth}, kFlightView);
        Fill(FlightBuffer.port, Rect{0, 0, kWindowHeight, kWindowWidth}, kFlightView);
        StatusInterface.armourBarRectangle = c.armour;
        DrawShieldArmorPanel();
        for (int y = 0; y < kWindowHeight; ++y) {
            // Starts 60 pixels left of the bar because one rectangle reaches to -40. Drawing that
            // was not cut would show there.
            for (int x = -60; x < kStatusPanelWidth; ++x) {
                const bool inside =
                    x >= c.painted.left && x < c.painted.right && y >= c.painted.top && y < c.painted.bottom;
                const uint16_t pixel = At(x, y);
                if (inside) {
                    ASSERT_EQ(pixel, Pixel(kArmour)) << x << "," << y;
                } else {
                    // Inside the bar other elements may be painted as well, so the check is only
                    // that the armour colour is absent. Left of the bar the flight view must be
                    // untouched.
                    ASSERT_NE(pixel, Pixel(kArmour)) << x << "," << y;
                    if (x < 0) {
                        ASSERT_EQ(pixel, Pixel(kFlightView)) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(StatusBarTest, AnEmptyPanelIsNeverDrawnByTheWholeBar)
{
    // Without a secondary weapon the panel would say so; empty, it stays the
    // background, and so does the navigation panel's inverted rectangle.
    StatusInterface.weaponRectangle = Rect{200, 0, 200, 194};
    // Top and bottom are swapped, and so are left and right, which makes this rectangle empty too.
    StatusInterface.navigationRectangle = Rect{190, 194, 150, 0};
    DrawStatusBar(true);
    // Rows 150 to 228 hold the usual places of both panels. The bars above end at 146 and the
    // target panel starts at 230, so nothing else draws here.
    EXPECT_TRUE(Others(Rect{150, 0, 228, 194}, kBackground).empty());
    // The other panels did draw: the cargo panel's texts are there.
    EXPECT_FALSE(Others(StatusInterface.cargoRectangle, kBackground).empty());
}

TEST_F(StatusBarTest, AJammedRadarShowsOnlyThePlayerAndTheArrow)
{
    AddStellar(0, 40, 0, 0);
    AddStellar(1, 41, 3000, 320);
    AddShip(5, 3100, 100);
    AddShip(6, 2900, -200);
    // Makes ship 5 the target, which is how the unjammed part below tells it from ship 6: the
    // target is drawn bright in this blink phase and the other ship dim.
    Ships[0].target = 5;
    Ships[0].x = 3000;  // far out to the east: the arrow points west
    Ships[0].y = 0;
    SystemAt(3).interference = 100;  // every frame jammed
    // The roll sets radarJammed from the system's interference. The assertion stops the test if
    // that did not happen, since the checks below depend on it.
    RollRadarInterference();
    ASSERT_TRUE(StatusBar.radarJammed);
    // The arrow is drawn in phase 1 and left out in phase 0.
    StatusBar.blinkPhase = 1;
    DrawRadar(false);

    const int cx = 60, cy = 60;
    std::set<std::pair<int, int>> arrow;
    // Goes through everything that is not black. The one bright pixel allowed is the player at the
    // centre. The rest must be dim and is collected as the arrow, so a ship or stellar drawn
    // nearby would show up in the checks.
    for (const auto& [x, y] : Others(kRadar, kBlack)) {
        const uint16_t pixel = At(x, y);
        if (x == cx && y == cy) {
            EXPECT_EQ(pixel, Pixel(kRadarBright));
        } else {
            EXPECT_EQ(pixel, Pixel(kRadarDim)) << x << "," << y;
            arrow.emplace(x, y);
        }
    }
    // The shaft from 25 to 50 pixels west of the centre, and two barbs.
    EXPECT_TRUE(Near(arrow, cx - 25, cy) && Near(arrow, cx - 50, cy));
    // The arrow keeps clear of the player: 20 pixels out there is still nothing.
    EXPECT_FALSE(Near(arrow, cx - 20, cy));
    // A shaft from 25 to 50 is 26 pixels long, so anything above that number must come from the
    // barbs.
    EXPECT_GT(arrow.size(), 26u);

    // Unjammed, the second stellar and both ships show around the player.
    StatusBar.radarJammed = false;
    DrawRadar(false);
    // Ship 5 is 100 units off in x and y and appears 3 pixels away. Ship 6 at (-100, -200) appears
    // at (-3, -6). That fits about 32 units to a pixel, and puts the stellar 320 units south about
    // 10 pixels below the centre, inside the 3 by 3 block tested last.
    EXPECT_EQ(At(cx + 3, cy + 3), Pixel(kRadarBright));                              // the target, in the bright blink
    EXPECT_EQ(At(cx - 3, cy - 6), Pixel(kRadarDim));                                 // the other ship
    EXPECT_LT(Others(Rect{cy + 9, cx - 1, cy + 12, cx + 2}, kRadarDim).size(), 9u);  // the stellar
}

TEST_F(StatusBarTest, TheHomingArrowShowsOnlyFarFromTheCentre)
{
    AddStellar(0, 40, 0, 0);
    struct Case {
        const char* what;
        float x, y;
        int16_t blink, navMode;
        bool stellar;
        bool arrow;
    };
    // The first two rows show the arrow. The later ones each change one condition of the first:
    // the distance, the blink phase, the navigation mode or the presence of a stellar. The limit
    // lies somewhere between 2000 and 3000 units.
    const Case cases[] = {
        {"3000 units out", 3000, 0, 1, -1, true, true},
        {"3000 units out, south", 0, 3000, 1, -1, true, true},
        {"2000 units out", 2000, 0, 1, -1, true, false},
        {"3000 units in the dark phase", 3000, 0, 0, -1, true, false},
        {"3000 units while jumping", 3000, 0, 1, 3, true, false},
        {"3000 units in a system without stellars", 3000, 0, 1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ships[0].x = c.x;
        Ships[0].y = c.y;
        Ships[0].navMode = c.navMode;
        // Slot 0 is the only one filled in this test, so -1 leaves the system without stellars.
        SystemAt(3).stellars[0] = c.stellar ? 40 : -1;
        StatusBar.blinkPhase = c.blink;
        DrawRadar(false);
        std::set<std::pair<int, int>> dim;
        for (int y = kRadar.top; y < kRadar.bottom; ++y)
            for (int x = kRadar.left; x < kRadar.right; ++x)
                if (At(x, y) == Pixel(kRadarDim)) dim.emplace(x, y);
        // 30 pixels from the centre toward the system's centre.
        const int x = c.x > 0 ? 30 : 60, y = c.y > 0 ? 30 : 60;
        if (c.arrow) {
            EXPECT_TRUE(Near(dim, x, y));
        } else {
            // The stellar at the origin would be dim too, but at about 32 units to a pixel even
            // 2000 units put it some 62 pixels away, past the radar's edge at 60. A dim pixel here
            // can only belong to the arrow.
            EXPECT_TRUE(dim.empty());
        }
    }
}

// STR# 2002 with entry n "t<n>", but for the labels the target panel shows.
std::string PanelStrings()
{
    std::vector<std::string> strings;
    for (int n = 1; n <= 400; ++n) strings.push_back("t" + std::to_string(n));
    // Entries of a string list count from 1 and the vector from 0, hence the - 1. The other
    // entries spell out their own number, so a test that expects "t21" also checks which entry was
    // used.
    strings[13 - 1] = "Shield:";
    strings[16 - 1] = "Armour:";
    return StringList(strings);
}

TEST_F(StatusBarTest, TheTargetsStateIsAShareCappedAtAHundred)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, kStatusStrings, PanelStrings());
    OpenResources(writer);
    ShipClasses[1].maxShield = 300;
    ShipClasses[1].maxArmour = 100;
    AddShip(7, 0, 0);
    Ships[7].shipClass = 1;
    Ships[0].target = 7;
    struct Case {
        const char* what;
        float shield, armour;
        uint16_t classFlags;
        const char* label;
        const char* value;
    };
    // 500 of 300 would be 167% and is shown as 100%. A third of the armour is shown as 33%. The
    // armour rows have no shield left and set class flag 0x100, and the panel then shows the
    // armour in place of the shield.
    const Case cases[] = {
        {"shield above its maximum", 500, 100, 0, "Shield:", "100%"},
        {"armour above its maximum", 0, 150, 0x100, "Armour:", "100%"},
        {"half the armour", 0, 50, 0x100, "Armour:", "50%"},
        {"a third of the armour", 0, 100.0f / 3, 0x100, "Armour:", "33%"},
    };
    const Rect& panel = StatusInterface.targetRectangle;
    // The state stands on a baseline 6 pixels above the panel's bottom. The band reaches from 14
    // above the baseline to 4 below it, enough for this one line.
    const int16_t baseline = static_cast<int16_t>(panel.bottom - 6);
    const Rect line{static_cast<int16_t>(baseline - 14), 0, static_cast<int16_t>(baseline + 4), 120};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ships[7].shield = c.shield;
        Ships[7].armour = c.armour;
        ShipClasses[1].flags = c.classFlags;
        DrawTargetPanel();
        ExpectBrightText(line, [&] {
            MoveTo(static_cast<int16_t>(kBarLeft + panel.left + 5), baseline);
            RGBForeColor(&kDim);
            // The dim label is not compared itself, but drawing it moves the pen. The value has to
            // start where the label and its space end.
            DrawString(Pascal(std::string(c.label) + " ").data());
            RGBForeColor(&kBright);
            DrawString(Pascal(c.value).data());
        });
    }
}

TEST_F(StatusBarTest, TheWeaponPanelCountsTheRightAmmunition)
{
    struct Case {
        const char* what;
        int16_t ammoType, guidance;
        uint16_t flags;
        const char* text;
    };
    // Weapon 4, the launcher, holds 12 rounds; weapon 6, its ammunition, 30.
    const Case cases[] = {
        {"no ammunition", -1, 0, 0, "Launcher"},
        {"ammunition of another weapon", 6, 0, 0, "Launcher - 30"},
        {"a bay counts its own", 6, 99, 0, "Launcher - 12"},
        {"ammunition code past the table", 300, 0, 0, "Launcher - 12"},
        {"flag 0x40 shows no count", 6, 0, 0x40, "Launcher"},
        {"fuel as ammunition", -1005, 0, 0, "Launcher"},
    };
    // The name is a Pascal string: the length byte 8 and eight letters, 9 bytes in all.
    std::memcpy(WeaponNames[4], "\x08Launcher", 9);
    Ships[0].secondaryWeapon = 4;
    // The two counts differ, so the number shown tells which weapon was asked. An ammoType of 6
    // normally leads to weapon 6 and 30. Guidance 99 or a code past the table leads back to the
    // launcher's own 12. Codes -1 and -1005 and flag 0x40 show the name without a number.
    Ships[0].weapons[4].ammo = 12;
    Ships[0].weapons[6].ammo = 30;
    const Rect& panel = StatusInterface.weaponRectangle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapons[4].ammoType = c.ammoType;
        Weapons[4].guidance = c.guidance;
        Weapons[4].flags = c.flags;
        DrawWeaponPanel();
        ExpectBrightText(panel, [&] {
            RGBForeColor(&kBright);
            // The text is centred as a whole, so a missing or different count would also move the
            // name.
            DrawCenteredString(Pascal(c.text).data(), kBarLeft + panel.left, kBarLeft + panel.right,
                               static_cast<int16_t>(panel.top + 12));
        });
    }
}

// The amounts stand at 41 pixels from the panel's left, or a space after
// their commodity's name when that reaches further: our fonts are wider than
// the ones the panel's columns were made for.
TEST_F(StatusBarTest, TheCargoPanelsAmountsStandClearOfTheirNames)
{
    const Rect& panel = StatusInterface.cargoRectangle;
    // The second commodity's row, left of the free space.
    const Rect row{static_cast<int16_t>(panel.top + 16), 0, static_cast<int16_t>(panel.top + 30), 77};
    struct Case {
        const char* name;
        int16_t amount;
        bool atColumn;
    };
    const Case cases[] = {{"Ore", 3, true}, {"Machinery", 5, false}, {"Electronics", 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies the whole entry, zero padding included, so that no letters of a longer name from
        // the case before remain.
        std::memcpy(CommodityNames[1], Pascal(c.name).data(), sizeof CommodityNames[1]);
        Ships[0].cargo[1] = c.amount;
        DrawCargoPanel();
        int nameRight = -1;
        int amountLeft = kStatusPanelWidth;
        for (int y = row.top; y < row.bottom; ++y) {
            for (int x = row.left; x < row.right; ++x) {
                // Names are drawn dim and amounts bright, so the colour alone separates them. The
                // loop finds the rightmost column of the name and the leftmost one of the amount.
                if (At(x, y) == Pixel(kDim)) nameRight = std::max(nameRight, x);
                if (At(x, y) == Pixel(kBright)) amountLeft = std::min(amountLeft, x);
            }
        }
        // The + 1 asks for at least one blank column between the two.
        EXPECT_LT(nameRight + 1, amountLeft);
        // The longer names push the amount to the right by a distance that depends on the font.
        // Only the short name leaves it at a known place that can be compared exactly.
        if (!c.atColumn) continue;
        ExpectBrightText(row, [&] {
            RGBForeColor(&kBright);
            // Rows are 14 pixels apart and the first baseline is 12 below the top, which puts the
            // second row's baseline at 26.
            MoveTo(static_cast<int16_t>(kBarLeft + panel.left + 41), static_cast<int16_t>(panel.top + 14 + 12));
            DrawNumber(c.amount);
        });
    }
}

// Under "special" stands the one mission's cargo, else the one kind of
// special good, else the word for several; a mission whose cargo is aboard
// but that carries no cargo type counts for nothing.
TEST_F(StatusBarTest, TheCargoPanelNamesTheOneKindOfSpecialCargo)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, kStatusStrings, PanelStrings());
    OpenResources(writer);
    std::memcpy(CargoNames[2], Pascal("medicines").data(), sizeof CargoNames[2]);
    std::memcpy(CargoNames[3], Pascal("ore").data(), sizeof CargoNames[3]);
    std::memcpy(JunkTypes[4].name, Pascal("Spice").data(), sizeof JunkTypes[4].name);
    struct Carried {
        int16_t cargoType, quantity;
    };
    struct Case {
        const char* what;
        std::vector<Carried> missions;
        // Goes into the held count of junk type 4 alone, so at most one kind of special good is
        // aboard.
        int16_t goodsHeld;
        const char* value;  // empty: no special cargo at all
    };
    // Mission cargo comes before goods: with both aboard the panel names the medicines and not the
    // spice. Two missions with cargo give entry 21 of the strings. A cargo type of -1 adds nothing
    // to the count, so beside a real cargo it does not turn the text into the one for several.
    const Case cases[] = {
        {"one mission's cargo", {{2, 5}}, 0, "medicines"},
        {"and a mission that carries none", {{2, 5}, {-1, -1}}, 0, "medicines"},
        {"two missions' cargo", {{2, 5}, {3, 1}}, 0, "t21"},
        {"one kind of good", {}, 2, "Spice"},
        {"a mission's cargo and a good", {{2, 5}}, 2, "medicines"},
        {"only a mission that carries none", {{-1, -1}}, 0, ""},
    };
    const Rect& panel = StatusInterface.cargoRectangle;
    // The label and the value below it stand in the right-hand column, from x = 77. The two bands
    // meet without overlapping, so each line is tested by itself.
    const Rect label{static_cast<int16_t>(panel.top + 18), 77, static_cast<int16_t>(panel.top + 34), 194};
    const Rect value{static_cast<int16_t>(panel.top + 34), 77, static_cast<int16_t>(panel.top + 50), 194};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes over the whole mission table, not just the missions of this case, so that those of
        // an earlier case are switched off.
        for (int16_t m = 0; m < kActiveMissionCount; ++m) {
            const bool used = m < static_cast<int16_t>(c.missions.size());
            ActiveMissionStates[m].set(MissionState::inUse, used ? 1 : 0);
            ActiveMissions[m].set(Mission::cargoAboard, used ? 1 : 0);
            // An unused slot keeps its old cargo type and quantity. That does no harm here because
            // inUse and cargoAboard have just been set to 0.
            if (!used) continue;
            ActiveMissions[m].set(Mission::cargoType, c.missions[static_cast<size_t>(m)].cargoType);
            ActiveMissions[m].set(Mission::cargoQuantity, c.missions[static_cast<size_t>(m)].quantity);
        }
        JunkTypes[4].held = c.goodsHeld;
        DrawCargoPanel();
        // With no special cargo the label is left out as well as the value, so both bands must be
        // plain background.
        if (*c.value == '\0') {
            EXPECT_EQ(Others(label, kBackground).size(), 0u);
            EXPECT_EQ(Others(value, kBackground).size(), 0u);
            continue;
        }
        ExpectBrightText(value, [&] {
            RGBForeColor(&kBright);
            MoveTo(static_cast<int16_t>(kBarLeft + panel.left + 87), static_cast<int16_t>(panel.top + 46));
            DrawString(Pascal(c.value).data());
        });
    }
}

TEST_F(StatusBarTest, TimersFlagTheirPanels)
{
    AddShip(9, 0, 0);
    // Shield 40 and class 2 are the present values that the cached ones in the cases are compared
    // with.
    Ships[9].shield = 40;
    Ships[9].shipClass = 2;
    struct Case {
        const char* what;
        // The distance between these two decides the blink. Rows that are not about the blink keep
        // it under 15 ticks, so that only the timer under test can flag a panel.
        uint32_t tick, lastBlink;
        int16_t navMode, targetSlot;
        int16_t cachedShield, cachedClass;
        // Whether the Control key was down when the target panel was last drawn. The test does not
        // hold it, so true stands for a key released since then, and the panel must be drawn
        // again.
        bool controlAtDraw;
        bool nav, cargo, target, radar;  // flagged
        int16_t cachedShieldAfter;
    };
    // At tick 60 the navigation panel is flagged while navigating, at 90 the cargo and target
    // panels if there is a target. The blink is due after 15 ticks: 35 - 20 reaches it, 34 - 20
    // does not. It flags the radar, and the target panel too if the shield, the class or the
    // Control key differs from the last drawing.
    const Case cases[] = {
        {"quiet", 31, 20, -1, -1, -1, -1, false, false, false, false, false, -1},
        {"navigating at 60", 60, 50, 2, -1, -1, -1, false, true, false, false, false, -1},
        {"navigating at 61", 61, 50, 2, -1, -1, -1, false, false, false, false, false, -1},
        {"idle at 60", 60, 50, -1, -1, -1, -1, false, false, false, false, false, -1},
        {"a target at 90", 90, 80, -1, 9, 40, 2, false, false, true, true, false, 40},
        {"no target at 90", 90, 80, -1, -1, -1, -1, false, false, false, false, false, -1},
        {"the blink without a target", 35, 20, -1, -1, 7, 7, false, false, false, false, true, kNoCachedTarget},
        {"the blink, the target as drawn", 35, 20, -1, 9, 40, 2, false, false, false, false, true, 40},
        {"the blink, the shield fell", 35, 20, -1, 9, 41, 2, false, false, false, true, true, 41},
        {"the blink, another class", 35, 20, -1, 9, 40, 1, false, false, false, true, true, 40},
        {"the blink, Control let go", 35, 20, -1, 9, 40, 2, true, false, false, true, true, 40},
        {"14 ticks after the blink", 34, 20, -1, 9, 41, 2, false, false, false, false, false, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are global and FlagTimedPanels sets them, so they are cleared for each row.
        NavPanelDirty = CargoPanelDirty = TargetPanelDirty = RadarPanelDirty = false;
        StatusBar.lastBlinkTick = c.lastBlink;
        StatusBar.blinkPhase = 0;
        StatusBar.cachedTargetShield = c.cachedShield;
        StatusBar.cachedTargetClass = c.cachedClass;
        StatusBar.controlAtTargetDraw = c.controlAtDraw;
        Ships[0].navMode = c.navMode;
        Ships[0].target = c.targetSlot;
        FlagTimedPanels(c.tick);
        EXPECT_EQ(NavPanelDirty, c.nav);
        EXPECT_EQ(CargoPanelDirty, c.cargo);
        EXPECT_EQ(TargetPanelDirty, c.target);
        EXPECT_EQ(RadarPanelDirty, c.radar);
        EXPECT_EQ(StatusBar.blinkPhase, c.radar ? 1 : 0);
        // The blink time moves to the current tick only when a blink took place, so the next one
        // is counted from there.
        EXPECT_EQ(StatusBar.lastBlinkTick, c.radar ? c.tick : c.lastBlink);
        // Flagging does not refresh the cached shield: when it fell from 41 to 40 the cache still
        // holds 41 afterwards. It is replaced only on a blink without a target, by
        // kNoCachedTarget.
        EXPECT_EQ(StatusBar.cachedTargetShield, c.cachedShieldAfter);
    }
}

}  // namespace
