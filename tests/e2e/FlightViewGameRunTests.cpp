// The flight view of the real program on the guard-post plug-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

// A new pilot, then three seconds in flight, then back and out.
constexpr char kNewPilotFlies[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n14500 down Escape\n14550 up "
    "Escape\n17500 text q\n";

// The frame with the most pixels that match (the latest of equals): the
// flight at full brightness, before the fade on leaving dims it.
Frame BrightestFrameShowing(const Result& run, bool (*matches)(uint32_t))
{
    size_t best = run.frames.size();
    int32_t most = 0;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        const Frame frame = gamerun::ReadFrame(run.frames[i]);
        int32_t count = 0;
        for (int32_t v = 0; v < frame.height; v += 2) {
            for (int32_t h = 0; h < kViewWidth; h += 2) count += matches(frame.Pixel(h, v)) ? 1 : 0;
        }
        if (count > 0 && count >= most) {
            most = count;
            best = i;
        }
    }
    return best < run.frames.size() ? gamerun::ReadFrame(run.frames[best]) : Frame{};
}

class FlightViewGameRun : public ::testing::Test {
protected:
    // The sprite sheets are encoded through the memory manager.
    static void SetUpTestSuite()
    {
        MM_SetBudget(64u << 20);
        MM_Start();
    }
};

TEST_F(FlightViewGameRun, TheStellarItsGuardsAndTheStarsStandWhereTheyAre)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kNewPilotFlies;
    const ProgramFolder folder(options);
    WritePlugIn(folder, {});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"opening files in Halcyra Plug-Ins folder:", "  Guard Post.rez", "playing game"}))
        << run.log;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    const Frame frame = BrightestFrameShowing(run, IsMagenta);
    ASSERT_GT(frame.width, 0) << "no frame shows the stellar, of " << run.frames.size();
    const std::vector<Blob> stellars = BlobsOf(frame, IsMagenta);
    ASSERT_EQ(stellars.size(), 1u);
    const Blob& stellar = stellars.front();
    EXPECT_NEAR(stellar.right - stellar.left + 1, 64, 4);
    EXPECT_NEAR(stellar.bottom - stellar.top + 1, 64, 4);

    // Each guard waits 100 units off the stellar; guards that overlap make
    // one blob whose centre lies a little nearer.
    const std::vector<Blob> hulls = BlobsOf(frame, IsHull);
    ASSERT_FALSE(hulls.empty());
    // The player's ship may cover a guard's lights: most guards show theirs.
    int32_t hullPixels = 0, shown = 0, glowing = 0;
    for (const Blob& hull : hulls) {
        if (hull.count < 8) continue;  // a sliver beside the player's ship
        hullPixels += hull.count;
        ++shown;
        glowing += hull.glow > 0 ? 1 : 0;
        const double distance = std::hypot(hull.h - stellar.h, hull.v - stellar.v);
        EXPECT_NEAR(distance, 100.0, 22.0) << "hull at " << hull.h << "," << hull.v;
    }
    EXPECT_GT(hullPixels, 4 * 40);
    EXPECT_GE(glowing * 2, shown) << glowing << " of " << shown << " guards show their glow";

    // Stars: lone white points across the view.
    int32_t stars = 0;
    for (const Blob& star : BlobsOf(frame, IsWhite)) stars += star.count <= 4 ? 1 : 0;
    EXPECT_GE(stars, 8);
}

// A stellar whose graphic no file holds is warned of and drawn with graphic 0
// where the marker stood.
TEST_F(FlightViewGameRun, AStellarWithoutItsGraphicIsWarnedOfAndShownWithTheFirst)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kNewPilotFlies;
    const ProgramFolder marked(options);
    WritePlugIn(marked, {});
    const Frame withMarker = BrightestFrameShowing(marked.Run(), IsMagenta);
    ASSERT_GT(withMarker.width, 0);
    const Blob marker = BlobsOf(withMarker, IsMagenta).front();

    const ProgramFolder folder(options);
    WritePlugIn(folder, {.stellarGraphic = kMissingGraphic});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string warning = "warning: stellar sprite 0 (spob ID 128) had no data\n";
    ASSERT_NE(run.log.find(warning), std::string::npos) << run.log;

    // The same flight on the same seed: graphic 0 stands where the marker
    // stood, and no magenta is left.
    const Frame frame = BrightestFrameShowing(run, IsHull);
    ASSERT_GT(frame.width, 0);
    EXPECT_TRUE(BlobsOf(frame, IsMagenta).empty());
    const uint32_t background = frame.Pixel(2, 2);
    int32_t covered = 0, looked = 0;
    for (int32_t v = static_cast<int32_t>(marker.v) - 20; v <= static_cast<int32_t>(marker.v) + 20; ++v) {
        for (int32_t h = static_cast<int32_t>(marker.h) - 20; h <= static_cast<int32_t>(marker.h) + 20; ++h) {
            ++looked;
            covered += frame.Pixel(h, v) != background ? 1 : 0;
        }
    }
    EXPECT_GT(covered, looked * 9 / 10) << covered << " of " << looked;
}

// The guard post with the Sentry's hull drawn from a picture sheet that its
// 36 frames of 32 x 32 do not cover (200 x 192), and the player flying a
// Sentry too: the hull is reported and left out, and every Sentry, the
// player's among them, flies unseen while the flight goes on.
TEST_F(FlightViewGameRun, AClassWhoseHullSheetFailsItsSizeCheckFliesUnseen)
{
    std::string guardPost = kGuardPost;
    const std::string hull = "    baseSpriteId = 2200\n";
    guardPost.replace(guardPost.find(hull), hull.size(), "    baseSpriteId = 2290\n    baseMaskId = 2291\n");
    for (const char* id : {"2290", "2291"})
        guardPost += std::string("\nPICT ") + id + " \"Sentry sheet\"\n    Art = plate\n    Size = 200 192\n";
    std::string character = kStartCharacter;
    const std::string ownClass = "shipClassId = 128";
    character.replace(character.find(ownClass), ownClass.size(), "shipClassId = 200");

    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kNewPilotFlies;
    const ProgramFolder folder(options);
    WritePlugInSource(folder,
                      character + "\n" + Halcyon(0) + "\n" + Sentry(0) + "\n" + guardPost + "\n" + Guards(kConcord) +
                          "\n" + Aurelis(kMarkerGraphic, 0),
                      "Broken Sentry.rez");
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(
        run.log, {"error - bad sprite image size", "error converting ship base sprite to RLE, sh\212n ID 200",
                  "playing game", "clean exit"}))
        << run.log;

    // Nothing moves in the view, so few frames differ: every one is looked at.
    size_t flight = 0;
    int32_t hullPixels = 0;
    for (const auto& path : run.frames) {
        const Frame frame = gamerun::ReadFrame(path);
        int32_t magenta = 0, green = 0;
        for (int32_t v = 0; v < frame.height; ++v) {
            for (int32_t h = 0; h < kViewWidth; ++h) {
                magenta += IsMagenta(frame.Pixel(h, v)) ? 1 : 0;
                green += IsHull(frame.Pixel(h, v)) ? 1 : 0;
            }
        }
        if (magenta < 2000) continue;
        ++flight;
        hullPixels += green;
    }
    ASSERT_GT(flight, 30u) << "of " << run.frames.size() << " frames";
    EXPECT_EQ(hullPixels, 0);
}

// The guards serve the raiders, enemies of Aurelis's government, and Aurelis
// carries the battery: it shoots the nearest guard, whose shield flashes and
// fails; the guard burns and blows up, and the next one is shot, until none
// is left.
TEST_F(FlightViewGameRun, AnArmedStellarShootsItsEnemiesOneByOne)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kNewPilotFliesLong;
    const ProgramFolder folder(options);
    WritePlugIn(folder, {.guardGovernment = kRaiders, .stellarWeapon = kBattery});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    // The flight's frames at full brightness, where the stellar shows whole
    // (every third: a shot or a flash lasts longer).
    bool shot = false, flash = false, burning = false, blast = false;
    std::vector<size_t> guards;  // the guards the frames show, as they change
    size_t flight = 0;
    for (size_t i = 0; i < run.frames.size(); i += 3) {
        const Frame frame = gamerun::ReadFrame(run.frames[i]);
        int32_t magenta = 0, white = 0;
        bool shotHere = false, flashHere = false, burningHere = false;
        for (int32_t v = 0; v < frame.height; ++v) {
            for (int32_t h = 0; h < kViewWidth; ++h) {
                const uint32_t c = frame.Pixel(h, v);
                magenta += IsMagenta(c) ? 1 : 0;
                white += IsWhite(c) ? 1 : 0;
                shotHere = shotHere || IsShot(c);
                flashHere = flashHere || IsShield(c);
                burningHere = burningHere || IsBurning(c);
            }
        }
        if (magenta < 2000) continue;
        ++flight;
        shot = shot || shotHere;
        flash = flash || flashHere;
        burning = burning || burningHere;
        blast = blast || white > 300;  // the stars are a few lone points
        size_t shown = 0;
        for (const Blob& hull : BlobsOf(frame, IsHull)) shown += hull.count >= 8 ? 1 : 0;
        if (guards.empty() || guards.back() != shown) guards.push_back(shown);
    }
    ASSERT_GT(flight, 30u) << "of " << run.frames.size() << " frames";
    EXPECT_TRUE(shot) << "no shot of the stellar's";
    EXPECT_TRUE(flash) << "no shield flashed";
    EXPECT_TRUE(burning) << "no guard burned";
    EXPECT_TRUE(blast) << "no guard blew up";
    std::string counts;
    for (const size_t n : guards) counts += std::to_string(n) + " ";
    ASSERT_GE(guards.size(), 4u) << counts;
    EXPECT_GE(guards.front(), 4u) << counts;
    EXPECT_EQ(guards.back(), 0u) << counts;
    EXPECT_LT(guards.back(), guards.front()) << counts;
}

}  // namespace
