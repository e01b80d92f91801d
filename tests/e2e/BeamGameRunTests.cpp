// Beams and asteroids in the real program, on the guard-post plug-in with
// point defence: Aurelis fires missiles at the guards, whose beams shoot them
// down, among drifting asteroids.
#include <gtest/gtest.h>

#include <algorithm>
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
using gamerun::ProgramFolder;
using gamerun::Result;
using namespace guardpost;

class BeamGameRun : public ::testing::Test {
protected:
    // The sprite sheets are encoded through the memory manager.
    static void SetUpTestSuite()
    {
        MM_SetBudget(64u << 20);
        MM_Start();
    }
};

// Lone specks of a colour are shading at a sprite's rim, not a sprite.
std::vector<Blob> SpritesOf(const Frame& frame, bool (*matches)(uint32_t), int32_t minPixels)
{
    std::vector<Blob> sprites;
    for (const Blob& blob : BlobsOf(frame, matches)) {
        if (blob.count >= minPixels) sprites.push_back(blob);
    }
    return sprites;
}

// A guard's beam reaches 140 units; a missile it can fire at is within that
// of the guard's centre, with some room for the hull's size.
bool MissileNearGuards(const Frame& frame)
{
    const std::vector<Blob> missiles = SpritesOf(frame, IsMissile, 2);
    if (missiles.empty()) return false;
    const std::vector<Blob> guards = SpritesOf(frame, IsHull, 8);
    for (const Blob& missile : missiles) {
        for (const Blob& guard : guards) {
            if (std::hypot(missile.h - guard.h, missile.v - guard.v) <= 170.0) return true;
        }
    }
    return false;
}

// The rocks of a later frame that stand a little way off the nearest rock of
// the earlier one: moved, rather than still or newly drifted in. Ten frames
// at up to 2 units a frame on each axis move a rock 30 units at most.
int32_t DriftedRocks(const std::vector<Blob>& from, const std::vector<Blob>& to)
{
    int32_t drifted = 0;
    for (const Blob& rock : to) {
        double nearest = 1e9;
        for (const Blob& before : from) nearest = std::min(nearest, std::hypot(rock.h - before.h, rock.v - before.v));
        drifted += nearest > 1.5 && nearest < 40.0 ? 1 : 0;
    }
    return drifted;
}

// Runs the folder's script on the guard post with point defence, its guards
// going for the player (a ship runs its point defence only while it fights).
// The log has no warning.
Result FlyAmongMissiles(const ProgramFolder& folder)
{
    WritePlugIn(folder, {.guardGovernment = kSentinels, .pointDefence = true});
    Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    return run;
}

// Over the whole flight, a frame every fifth of a second (ten frames of the
// game, in which a rock drifts 30 units at most).
constexpr int kSampleStep = 200;
constexpr int kSampleTo = kLongFlightEnds - 100;

TEST_F(BeamGameRun, AsteroidsDriftWhileTheStellarFiresMissiles)
{
    gamerun::Options options;
    options.inputScript = NewPilotFliesLong(FramesEvery(kSampleStep, kFlightShows, kSampleTo));
    const ProgramFolder folder(options);
    const Result run = FlyAmongMissiles(folder);
    if (HasFailure()) return;

    // A missile near the guards, blue rocks on screen, and between samples
    // some move.
    size_t samples = 0, withRocks = 0, withMissile = 0;
    int32_t drifted = 0;
    std::vector<Blob> before;
    for (int t = kFlightShows; t <= kSampleTo; t += kSampleStep, ++samples) {
        const Frame frame = gamerun::NamedFrame(run, std::to_string(t));
        ASSERT_TRUE(ShowsStellar(frame)) << "the frame at " << t << " ms is not of the flight at full brightness";
        withMissile += MissileNearGuards(frame) ? 1 : 0;
        std::vector<Blob> rocks = SpritesOf(frame, IsRock, 10);
        withRocks += rocks.empty() ? 0 : 1;
        if (t != kFlightShows) drifted += DriftedRocks(before, rocks);
        before = std::move(rocks);
    }
    EXPECT_GT(withMissile, 0u) << "no missile near the guards";
    EXPECT_GE(withRocks * 2, samples) << withRocks << " of " << samples << " samples show asteroids";
    EXPECT_GT(drifted, 0);
}

// Every frame of two and a half seconds of the flight (a frame of the game
// lasts 21 ms; a beam lasts a few frames only): whether a beam shows only
// while a missile closes in needs the frames before each beam. The player's
// state over the whole flight.
constexpr int kEveryFrameFrom = 14000;
constexpr int kEveryFrameTo = 16500;
constexpr int kEveryFrameStep = 20;

// The Wren's full shield and armour.
constexpr double kWrenShield = 120.0;
constexpr double kWrenArmour = 80.0;

std::string DigestsEvery500Ms(int from, int to)
{
    std::string lines;
    for (int t = from; t <= to; t += 500) lines += std::to_string(t) + " digest " + std::to_string(t) + "\n";
    return lines;
}

TEST_F(BeamGameRun, GuardsBeamDownMissilesAndFireAtNothingElse)
{
    gamerun::Options options;
    options.digest = true;
    options.inputScript = NewPilotFliesLong(DigestsEvery500Ms(kFlightShows, kEveryFrameFrom - 100) +
                                            FramesEvery(kEveryFrameStep, kEveryFrameFrom, kEveryFrameTo) +
                                            DigestsEvery500Ms(kEveryFrameTo + 100, kLongFlightEnds - 100));
    const ProgramFolder folder(options);
    const Result run = FlyAmongMissiles(folder);
    if (HasFailure()) return;

    // A beam shows only while a missile closes in on the guards. The frame on
    // which the beam bursts a missile no longer shows it, and the beam may
    // hold on it for a frame more: a beam must have a missile near the
    // guards on its frame or on one of those up to three before (two frames
    // of the game; two names may take the same one).
    std::vector<bool> missileNear;
    size_t beamFrames = 0;
    for (int t = kEveryFrameFrom; t <= kEveryFrameTo; t += kEveryFrameStep) {
        const Frame frame = gamerun::NamedFrame(run, std::to_string(t));
        ASSERT_TRUE(ShowsStellar(frame)) << "the frame at " << t << " ms is not of the flight at full brightness";
        missileNear.push_back(MissileNearGuards(frame));
        const int32_t beam = CountInView(frame, IsGuardBeam);
        if (beam == 0) continue;
        ++beamFrames;
        const size_t i = missileNear.size() - 1;
        bool missile = false;
        for (size_t back = 0; back <= 3 && back <= i; ++back) missile = missile || missileNear[i - back];
        EXPECT_TRUE(missile) << "the frame at " << t << " ms shows " << beam << " beam pixels and no missile";
    }
    EXPECT_GT(beamFrames, 0u) << "no guard fired its beam";
    // Missiles come one at a time, and most frames are quiet.
    EXPECT_LT(beamFrames * 2, missileNear.size());

    // No beam ever reaches the player's ship, whom the guards fight.
    ASSERT_GT(run.digest.blocks.size(), 10u);
    for (const gamerun::DigestBlock& record : run.digest.blocks) {
        SCOPED_TRACE(record.Label());
        EXPECT_EQ(record.Number("shield"), kWrenShield);
        EXPECT_EQ(record.Number("armour"), kWrenArmour);
    }
}

}  // namespace
