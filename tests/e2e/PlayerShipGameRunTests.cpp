// The player's ship in the real program, flown by the configured keys on the
// guard-post plug-in: thrust, turns, fire, the target and navigation keys and
// self-destruct; and, with point defence, a full turn with fire held that
// shows the ship's beam only while it fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/MMMemoryManager.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/GuardPost.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::DigestBlock;
using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;
using namespace guardpost;

// The self-destruct's count ends at 23.5 s; the ship breaks up in blasts
// until about 26.2 s, and the flight ends by itself at about 30.4 s.
constexpr int kBreakUpFrom = 23600;
constexpr int kBreakUpTo = 26400;

// Once the flight shows, its first frame and state; thrust, a turn each way
// (ending turned right, away from the guards, so that the bolts fly into
// open space), a burst of fire, the next target (backquote), the nearest ship
// (Alt+R), the system's first stellar ("1"), each followed by a record or a
// frame of what it did; then Alt and "-" held through the five seconds of the
// self-destruct count, frames over the break-up and a frame and a record of
// the wreck's flight, and "q" once the count of the dead player is over, at
// the main screen. No Escape: only the ship's end can take the pilot back to
// the main screen.
std::string FlyThenSelfDestruct()
{
    return std::string(kNewPilotEnters) +
           "12700 digest rest\n12700 frame rest\n12800 down Up\n14000 up Up\n14050 digest thrust\n"
           "14100 down Right\n14900 up Right\n14950 digest right\n14950 frame right\n"
           "15000 down Left\n15500 up Left\n15550 digest left\n"
           "15600 down Space\n16200 frame firing\n16800 up Space\n"
           "17000 down `\n17050 up `\n17400 frame target\n"
           "17500 down Left Alt\n17550 down R\n17650 up R\n17700 up Left Alt\n"
           "18000 down 1\n18050 up 1\n18400 frame navigation\n"
           "18500 down Left Alt\n18550 down -\n" +
           FramesEvery(100, kBreakUpFrom, 25500) + "25500 up -\n25550 up Left Alt\n" +
           FramesEvery(100, 25600, kBreakUpTo) + "28000 frame wreck\n28000 digest wreck\n41500 text q\n";
}

// Fire held through eight seconds of turning left (more than a full turn),
// then a short thrust; then back and out. Frames before the fire, every half
// second while it is held, and after it.
constexpr int kFireFrom = 15000;
constexpr int kFireTo = 22000;
std::string TurnWithFireHeld()
{
    return std::string(kNewPilotEnters) +
           "13500 frame before 1\n14000 frame before 2\n14400 frame before 3\n14500 down Space\n14500 down Left\n" +
           FramesEvery(500, kFireFrom, kFireTo) +
           "22500 up Left\n22500 up Space\n22800 frame after 1\n23300 frame after 2\n23500 down Up\n"
           "24000 frame after 3\n24500 up Up\n26500 down Escape\n26550 up Escape\n29500 text q\n";
}

// The view's size; the player's ship stands at its centre.
constexpr int32_t kViewHeight = 768;
constexpr int32_t kCentreH = kViewWidth / 2;
constexpr int32_t kCentreV = kViewHeight / 2;
// Halcyon's background (0x081020) in the frame's 16-bit colours.
constexpr uint32_t kHalcyon = 0x081021;

// Rectangles of the status bar (left of 830): the navigation, target and
// cargo panels of the sample's layout.
struct Area {
    int32_t top, left, bottom, right;
};
constexpr Area kNavigationPanel{204, kViewWidth + 10, 240, kViewWidth + 184};
constexpr Area kTargetPanel{282, kViewWidth + 10, 398, kViewWidth + 184};
// Around the player's ship, close and wider.
constexpr Area kShipArea{kCentreV - 20, kCentreH - 20, kCentreV + 20, kCentreH + 20};
constexpr Area kAroundShip{kCentreV - 60, kCentreH - 60, kCentreV + 60, kCentreH + 60};

// The Wren's hull (0xB0B0A0 shading to orange): the grey part.
bool IsWrenGrey(uint32_t c)
{
    const int32_t r = static_cast<int32_t>(Red(c)), g = static_cast<int32_t>(Green(c)),
                  b = static_cast<int32_t>(Blue(c));
    return r > 110 && r < 200 && std::abs(r - g) < 16 && b < g && g - b < 40;
}
// The pulse cannon's bolt (white shading to 0xFF2020); the guards' glow is
// red too, but it sits on their hulls.
bool IsBolt(uint32_t c) { return Red(c) > 200 && Green(c) < 80 && Blue(c) < 80; }
// The sample's blasts, shading from pale yellow to orange; the plug-in's own
// blasts are pure yellow.
bool IsOrangeBlast(uint32_t c) { return Red(c) > 200 && Green(c) >= 90 && Red(c) - Green(c) >= 30 && Blue(c) < 200; }
// The tow beam (0xC0A0FF).
bool IsBeam(uint32_t c)
{
    return Red(c) > 150 && Red(c) < 225 && Green(c) > 120 && Green(c) < 195 && Blue(c) > 220 &&
           Blue(c) - Green(c) >= 40;
}

int32_t Count(const Frame& frame, const Area& area, bool (*matches)(uint32_t))
{
    int32_t n = 0;
    for (int32_t v = area.top; v < area.bottom; ++v) {
        for (int32_t h = area.left; h < area.right; ++h) n += matches(frame.Pixel(h, v)) ? 1 : 0;
    }
    return n;
}

// Pixels of the area that differ between two frames, in all or in whether
// they match.
int32_t Changed(const Frame& a, const Frame& b, const Area& area, bool (*matches)(uint32_t) = nullptr)
{
    int32_t n = 0;
    for (int32_t v = area.top; v < area.bottom; ++v) {
        for (int32_t h = area.left; h < area.right; ++h) {
            const uint32_t x = a.Pixel(h, v), y = b.Pixel(h, v);
            n += (matches == nullptr ? x != y : matches(x) != matches(y)) ? 1 : 0;
        }
    }
    return n;
}

// The flight at full brightness: Halcyon's colour in the view's corners
// (a star may cover one of them).
bool IsFlight(const Frame& frame) { return gamerun::ShowsBackground(frame, kHalcyon, kViewWidth, kViewHeight); }

// Whether a pixel matching the test lies within the blob's box grown by the
// margin.
bool Touches(const Frame& frame, const Blob& blob, int32_t margin, bool (*matches)(uint32_t))
{
    return Count(frame, {blob.top - margin, blob.left - margin, blob.bottom + margin + 1, blob.right + margin + 1},
                 matches) > 0;
}

double FromCentre(const Blob& blob) { return std::hypot(blob.h - kCentreH, blob.v - kCentreV); }

// A bolt clear of the player's ship and of every guard.
bool ShowsBoltInFlight(const Frame& frame)
{
    for (const Blob& shot : BlobsOf(frame, IsBolt))
        if (FromCentre(shot) > 24.0 && !Touches(frame, shot, 4, IsHull)) return true;
    return false;
}

double Distance(const DigestBlock& a, const DigestBlock& b)
{
    return std::hypot(b.Number("position", 0) - a.Number("position", 0),
                      b.Number("position", 1) - a.Number("position", 1));
}

double Speed(const DigestBlock& block) { return std::hypot(block.Number("velocity", 0), block.Number("velocity", 1)); }

// The turn from one record's heading to another's, in degrees, clockwise
// positive.
double Turned(const DigestBlock& from, const DigestBlock& to)
{
    return std::fmod(to.Number("heading") - from.Number("heading") + 540.0, 360.0) - 180.0;
}

gamerun::Options Flying(const std::string& script)
{
    gamerun::Options options;
    options.digest = true;
    options.inputScript = script;
    return options;
}

class PlayerShipGameRun : public ::testing::Test {
protected:
    // The sprite sheets are encoded through the memory manager.
    static void SetUpTestSuite()
    {
        MM_SetBudget(64u << 20);
        MM_Start();
    }
};

TEST_F(PlayerShipGameRun, TheShipFliesFiresTargetsAndEndsTheFlightBySelfDestruct)
{
    const ProgramFolder folder(Flying(FlyThenSelfDestruct()));
    WritePlugIn(folder, {});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    // The flight ends by itself (no Escape in the script) and the main
    // screen takes the "q".
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "paused", "resetting window attributes",
                                       "showing main screen again", "main screen disposed", "clean exit"}))
        << run.log;

    const auto frame = [&](const std::string& name) { return gamerun::NamedFrame(run, name); };
    const Frame rest = frame("rest");
    ASSERT_TRUE(IsFlight(rest)) << "not in flight at the first record";

    // Thrust moves the ship; the turns turn it each way, and the hull shows
    // at the new heading.
    const DigestBlock& atRest = run.digest["rest"];
    const DigestBlock& thrust = run.digest["thrust"];
    EXPECT_EQ(Speed(atRest), 0.0);
    EXPECT_GT(Speed(thrust), 1.0);
    EXPECT_GT(Distance(atRest, run.digest["wreck"]), 40.0);
    EXPECT_GT(Turned(thrust, run.digest["right"]), 30.0);
    EXPECT_LT(Turned(run.digest["right"], run.digest["left"]), -30.0);
    EXPECT_GT(Changed(rest, frame("right"), kShipArea, IsWrenGrey), 20) << "the hull never turned";

    EXPECT_TRUE(ShowsBoltInFlight(frame("firing"))) << "no bolt left the ship";
    EXPECT_GT(Count(frame("target"), kTargetPanel, IsHull), 100) << "the target panel shows no guard";
    EXPECT_GT(Changed(rest, frame("navigation"), kNavigationPanel), 30) << "the navigation panel did not change";

    // The break-up: blasts over the ship, then the wreck's flight goes on
    // without the hull.
    int32_t blast = 0;
    for (int t = kBreakUpFrom; t <= kBreakUpTo; t += 100)
        blast = std::max(blast, Count(frame(std::to_string(t)), kAroundShip, IsOrangeBlast));
    EXPECT_GT(blast, 300) << "no blast over the ship";
    const Frame wreck = frame("wreck");
    ASSERT_TRUE(IsFlight(wreck)) << "the flight ended before the wreck's frame";
    EXPECT_EQ(Count(wreck, kShipArea, IsWrenGrey), 0) << "the hull is still there";
    EXPECT_LT(run.digest["wreck"].Number("armour"), 0.0);
}

TEST_F(PlayerShipGameRun, AFullTurnWithFireHeldShowsTheBeamOnlyWhileFiring)
{
    const ProgramFolder folder(Flying(TurnWithFireHeld()));
    WritePlugIn(folder, {.guardGovernment = kRaiders, .pointDefence = true});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    // The beam shows in the frames while fire is held (its glow may fade for
    // a frame between pulses), with quiet flight before and after it.
    const auto beam = [&](const std::string& name) {
        const Frame frame = gamerun::NamedFrame(run, name);
        EXPECT_TRUE(ShowsStellar(frame)) << name << " is not of the flight at full brightness";
        return CountInView(frame, IsBeam);
    };
    for (const char* quiet : {"before 1", "before 2", "before 3", "after 1", "after 2", "after 3"})
        EXPECT_LT(beam(quiet), 5) << quiet;
    int32_t firing = 0, beamed = 0;
    for (int t = kFireFrom; t <= kFireTo; t += 500, ++firing) beamed += beam(std::to_string(t)) >= 5 ? 1 : 0;
    EXPECT_GE(beamed * 10, firing * 9) << beamed << " of " << firing << " frames while firing show the beam";
}

}  // namespace
