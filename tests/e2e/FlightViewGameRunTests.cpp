// The flight view of the real program on the guard-post plug-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/GuardPost.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;
using namespace guardpost;

// A new pilot, then two seconds in flight at full brightness with three
// frames of it, the last one with a record of the state, then back and out.
const std::string kNewPilotFlies = std::string(kNewPilotEnters) +
                                   "13000 frame early\n13700 frame middle\n14400 frame flight\n14400 digest flight\n"
                                   "14500 down Escape\n14550 up Escape\n17500 text q\n";

// The guards' class (shïp 200).
constexpr int kSentryID = 200;

// The ships of the record of the class, by resource ID.
int32_t ShipsOfClass(const gamerun::DigestBlock& block, int classID)
{
    int32_t count = 0;
    for (const auto& [key, value] : block.values) {
        const bool classLine = key.rfind("ship ", 0) == 0 && key.size() > 6 && key.substr(key.size() - 6) == " class";
        count += classLine && value == std::to_string(classID) ? 1 : 0;
    }
    return count;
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
    options.inputScript = kNewPilotFlies;
    const ProgramFolder folder(options);
    WritePlugIn(folder, {});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"opening files in Halcyra Plug-Ins folder:", "  Guard Post.rez", "playing game"}))
        << run.log;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    const Frame frame = gamerun::NamedFrame(run, "flight");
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
    options.inputScript = kNewPilotFlies;
    const ProgramFolder marked(options);
    WritePlugIn(marked, {});
    const Frame withMarker = gamerun::NamedFrame(marked.Run(), "flight");
    ASSERT_TRUE(ShowsStellar(withMarker));
    const Blob marker = BlobsOf(withMarker, IsMagenta).front();

    const ProgramFolder folder(options);
    WritePlugIn(folder, {.stellarGraphic = kMissingGraphic});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string warning = "warning: stellar sprite 0 (spob ID 128) had no data\n";
    ASSERT_NE(run.log.find(warning), std::string::npos) << run.log;

    // The same flight on the same seed: graphic 0 stands where the marker
    // stood, and no magenta is left.
    const Frame frame = gamerun::NamedFrame(run, "flight");
    ASSERT_GT(CountInView(frame, IsHull), 0) << "not the flight";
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
    options.digest = true;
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

    // The player and the guards fly Sentries, and none of them shows over
    // the flight: nothing in the view moves, so three frames stand for it.
    const gamerun::DigestBlock& flight = run.digest["flight"];
    EXPECT_EQ(flight.Text("ship 0 class"), std::to_string(kSentryID));
    EXPECT_GE(ShipsOfClass(flight, kSentryID), 4);
    for (const char* name : {"early", "middle", "flight"}) {
        SCOPED_TRACE(name);
        const Frame frame = gamerun::NamedFrame(run, name);
        ASSERT_TRUE(ShowsStellar(frame)) << "not the flight";
        EXPECT_EQ(CountInView(frame, IsHull), 0);
    }
}

// The guards serve the raiders, enemies of Aurelis's government, and Aurelis
// carries the battery: it shoots the nearest guard, whose shield flashes and
// fails; the guard burns and blows up, and the next one is shot, until none
// is left. The state is recorded every tenth of a second of the flight; a
// frame is taken as often over its first five seconds, in which the first
// three guards are shot (a shield's flash lasts about an eighth of a second,
// so frames that far apart catch each one).
TEST_F(FlightViewGameRun, AnArmedStellarShootsItsEnemiesOneByOne)
{
    constexpr int kFramesTo = kFlightShows + 5000;
    std::string lines;
    for (int t = kFlightShows; t < kLongFlightEnds; t += 100) {
        if (t <= kFramesTo) lines += std::to_string(t) + " frame " + std::to_string(t) + "\n";
        lines += std::to_string(t) + " digest " + std::to_string(t) + "\n";
    }
    gamerun::Options options;
    options.digest = true;
    options.inputScript = NewPilotFliesLong(lines);
    const ProgramFolder folder(options);
    WritePlugIn(folder, {.guardGovernment = kRaiders, .stellarWeapon = kBattery});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    bool shot = false, flash = false, burning = false, blast = false;
    for (int t = kFlightShows; t <= kFramesTo; t += 100) {
        const Frame frame = gamerun::NamedFrame(run, std::to_string(t));
        SCOPED_TRACE(t);
        ASSERT_TRUE(ShowsStellar(frame)) << "not the flight at full brightness";
        shot = shot || CountInView(frame, IsShot) > 0;
        flash = flash || CountInView(frame, IsShield) > 0;
        burning = burning || CountInView(frame, IsBurning) > 0;
        blast = blast || CountInView(frame, IsWhite) > 300;  // the stars are a few lone points
    }
    EXPECT_TRUE(shot) << "no shot of the stellar's";
    EXPECT_TRUE(flash) << "no shield flashed";
    EXPECT_TRUE(burning) << "no guard burned";
    EXPECT_TRUE(blast) << "no guard blew up";

    // The guards in the system, one fewer at a time.
    std::vector<int32_t> guards;
    for (int t = kFlightShows; t < kLongFlightEnds; t += 100)
        guards.push_back(ShipsOfClass(run.digest[std::to_string(t)], kSentryID));
    std::string counts;
    for (const int32_t n : guards) counts += std::to_string(n) + " ";
    EXPECT_GE(guards.front(), 4) << counts;
    EXPECT_EQ(guards.back(), 0) << counts;
    for (size_t i = 1; i < guards.size(); ++i) {
        EXPECT_GE(guards[i - 1] - guards[i], 0) << counts;
        EXPECT_LE(guards[i - 1] - guards[i], 1) << counts;
    }
}

}  // namespace
