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
#include <vector>

#include "platform/MMMemoryManager.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;
using namespace guardpost;

// A new pilot enters the game; the intro ends at 11.5 s and the flight follows.
constexpr char kNewPilotEnters[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n";

// Thrust, a turn each way (ending turned right, away from the guards, so
// that the bolts fly into open space), a burst of fire, the next target
// (backquote), the nearest ship (Alt+R), the system's first stellar ("1");
// then Alt and "-" held through the five seconds of the self-destruct count,
// and "q" once the break-up and the count of the dead player are over, at
// the main screen. No Escape: only the ship's end can take the pilot back to
// the main screen.
constexpr char kFlyThenSelfDestruct[] =
    "12500 down Up\n14000 up Up\n"
    "14100 down Right\n14900 up Right\n15000 down Left\n15500 up Left\n"
    "15600 down Space\n16800 up Space\n"
    "17000 down `\n17050 up `\n"
    "17500 down Left Alt\n17550 down R\n17650 up R\n17700 up Left Alt\n"
    "18000 down 1\n18050 up 1\n"
    "18500 down Left Alt\n18550 down -\n25500 up -\n25550 up Left Alt\n"
    "41500 text q\n";

// Fire held through eight seconds of turning left (more than a full turn),
// then a short thrust; then back and out.
constexpr char kTurnWithFireHeld[] =
    "14500 down Space\n14500 down Left\n22500 up Left\n22500 up Space\n"
    "23500 down Up\n24500 up Up\n"
    "26500 down Escape\n26550 up Escape\n29500 text q\n";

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
// Around the player's ship.
constexpr Area kShipArea{kCentreV - 20, kCentreH - 20, kCentreV + 20, kCentreH + 20};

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

// Pixels of the area that differ between two frames.
int32_t Changed(const Frame& a, const Frame& b, const Area& area)
{
    int32_t n = 0;
    for (int32_t v = area.top; v < area.bottom; ++v) {
        for (int32_t h = area.left; h < area.right; ++h) n += a.Pixel(h, v) != b.Pixel(h, v) ? 1 : 0;
    }
    return n;
}

// The flight at full brightness: Halcyon's colour in the view's corners
// (a star may cover one of them).
bool IsFlight(const Frame& frame)
{
    int32_t corners = 0;
    for (const int32_t v : {4, kViewHeight - 4}) {
        for (const int32_t h : {4, kViewWidth - 4}) corners += frame.Pixel(h, v) == kHalcyon ? 1 : 0;
    }
    return corners >= 3;
}

// Whether a pixel matching the test lies within the blob's box grown by the
// margin.
bool Touches(const Frame& frame, const Blob& blob, int32_t margin, bool (*matches)(uint32_t))
{
    return Count(frame, {blob.top - margin, blob.left - margin, blob.bottom + margin + 1, blob.right + margin + 1},
                 matches) > 0;
}

// What one pass over the view finds: the stellar's pixels and their centre,
// and the pixels of each colour looked for.
struct Look {
    int32_t magenta = 0;
    double h = 0.0, v = 0.0;
    int32_t bolt = 0, blast = 0, beam = 0;
};

Look LookAt(const Frame& frame)
{
    Look look;
    for (int32_t v = 0; v < frame.height; ++v) {
        const uint8_t* rgb = &frame.rgb[static_cast<size_t>(v) * static_cast<size_t>(frame.width) * 3];
        for (int32_t h = 0; h < kViewWidth; ++h, rgb += 3) {
            const uint32_t c = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
            if (IsMagenta(c)) {
                ++look.magenta;
                look.h += h;
                look.v += v;
            }
            look.bolt += IsBolt(c) ? 1 : 0;
            look.blast += IsOrangeBlast(c) ? 1 : 0;
            look.beam += IsBeam(c) ? 1 : 0;
        }
    }
    if (look.magenta > 0) {
        look.h /= look.magenta;
        look.v /= look.magenta;
    }
    return look;
}

double FromCentre(const Blob& blob) { return std::hypot(blob.h - kCentreH, blob.v - kCentreV); }

// Runs the script on the plug-in and hands each flight frame, in order, to
// the check (one at a time: a run dumps thousands).
template <typename Check>
Result Fly(const std::string& script, const GuardPost& post, Check check)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = std::string(kNewPilotEnters) + script;
    const ProgramFolder folder(options);
    WritePlugIn(folder, post);
    Result run = folder.Run();
    for (const auto& path : run.frames) {
        const Frame frame = gamerun::ReadFrame(path);
        if (IsFlight(frame)) check(frame);
    }
    return run;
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
    Frame first;
    size_t flightFrames = 0;
    Look start;
    double furthest = 0.0;
    int32_t hullTurned = 0, targetPicture = 0, navigationChange = 0, lastHull = -1;
    bool bolt = false;
    std::vector<int32_t> blasts;  // over the ship, on each flight frame
    const Area around{kCentreV - 60, kCentreH - 60, kCentreV + 60, kCentreH + 60};
    const Result run = Fly(kFlyThenSelfDestruct, {}, [&](const Frame& frame) {
        const Look look = LookAt(frame);
        if (flightFrames++ == 0) {
            first = frame;
            start = look;
        }
        // Motion: the view follows the ship, so the stellar moves across
        // it; turning shows the hull at other headings.
        if (start.magenta > 100 && look.magenta > 100)
            furthest = std::max(furthest, std::hypot(look.h - start.h, look.v - start.v));
        int32_t turned = 0;
        for (int32_t v = kShipArea.top; v < kShipArea.bottom; ++v) {
            for (int32_t h = kShipArea.left; h < kShipArea.right; ++h)
                turned += IsWrenGrey(frame.Pixel(h, v)) != IsWrenGrey(first.Pixel(h, v)) ? 1 : 0;
        }
        hullTurned = std::max(hullTurned, turned);
        if (look.bolt > 0 && !bolt) {
            for (const Blob& shot : BlobsOf(frame, IsBolt))
                bolt = bolt || (FromCentre(shot) > 24.0 && !Touches(frame, shot, 4, IsHull));
        }
        targetPicture = std::max(targetPicture, Count(frame, kTargetPanel, IsHull));
        navigationChange = std::max(navigationChange, Changed(frame, first, kNavigationPanel));
        blasts.push_back(Count(frame, around, IsOrangeBlast));
        lastHull = Count(frame, kShipArea, IsWrenGrey);
    });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    // The flight ends by itself (no Escape in the script) and the main
    // screen takes the "q".
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "paused", "resetting window attributes",
                                       "showing main screen again", "main screen disposed", "clean exit"}))
        << run.log;
    ASSERT_GT(flightFrames, 100u) << "of " << run.frames.size() << " frames";
    ASSERT_GT(start.magenta, 100) << "no stellar on the first flight frame";
    EXPECT_GT(furthest, 40.0) << "the stellar stayed where it was";
    EXPECT_GT(hullTurned, 20) << "the hull never turned";
    EXPECT_TRUE(bolt) << "no bolt left the ship";
    EXPECT_GT(targetPicture, 100) << "the target panel never showed a guard";
    EXPECT_GT(navigationChange, 30) << "the navigation panel never changed";

    // The break-up: blasts over the ship in the last third of the flight,
    // and the hull gone on its last frame.
    const int32_t blast =
        *std::max_element(blasts.begin() + static_cast<ptrdiff_t>(blasts.size() * 2 / 3), blasts.end());
    EXPECT_GT(blast, 300) << "no blast over the ship";
    EXPECT_EQ(lastHull, 0) << "the hull is still there";
}

TEST_F(PlayerShipGameRun, AFullTurnWithFireHeldShowsTheBeamOnlyWhileFiring)
{
    size_t flightFrames = 0;
    std::vector<size_t> beamed;  // flight frames that show the tow beam
    const Result run =
        Fly(kTurnWithFireHeld, {.guardGovernment = kRaiders, .pointDefence = true}, [&](const Frame& frame) {
            if (LookAt(frame).beam >= 5) beamed.push_back(flightFrames);
            ++flightFrames;
        });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    ASSERT_GT(flightFrames, 200u) << "of " << run.frames.size() << " frames";

    // The beam shows on one stretch of frames, the held fire, with quiet
    // flight before and after it.
    ASSERT_FALSE(beamed.empty()) << "the beam never showed";
    const size_t from = beamed.front(), to = beamed.back();
    EXPECT_GE(from, 20u) << "the beam showed before the fire";
    EXPECT_GE(flightFrames - to, 20u) << "the beam outlasted the fire";
    EXPECT_GE(to - from, 100u) << "the beam showed for " << to - from << " frames";
    EXPECT_GE(beamed.size() * 10, (to - from + 1) * 9) << beamed.size() << " of " << to - from + 1;
}

}  // namespace
