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

// What one frame of the flight shows.
struct FlightFrame {
    int32_t beamPixels = 0;
    bool missileNearGuards = false;
    std::vector<Blob> rocks;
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

// The guard post with point defence, its guards going for the player (a
// ship runs its point defence only while it fights), flown for twelve
// seconds: what each frame of the flight at full brightness shows, where the
// stellar shows whole (every frame: a beam lasts a few frames only). The log
// has no warning.
void FlyAmongMissiles(std::vector<FlightFrame>* flight)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = NewPilotFliesLong();
    const ProgramFolder folder(options);
    WritePlugIn(folder, {.guardGovernment = kSentinels, .pointDefence = true});
    const Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    for (const auto& path : run.frames) {
        const Frame frame = gamerun::ReadFrame(path);
        // The stellar on every fourth pixel of every fourth row first: most
        // frames of the run are of the flight.
        int32_t magenta = 0;
        for (int32_t v = 0; v < frame.height; v += 4) {
            for (int32_t h = 0; h < kViewWidth; h += 4) magenta += IsMagenta(frame.Pixel(h, v)) ? 1 : 0;
        }
        if (magenta * 16 < 2000) continue;
        int32_t beam = 0, missile = 0;
        for (int32_t v = 0; v < frame.height; ++v) {
            const uint8_t* rgb = &frame.rgb[static_cast<size_t>(v) * static_cast<size_t>(frame.width) * 3];
            for (int32_t h = 0; h < kViewWidth; ++h, rgb += 3) {
                const uint32_t c = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
                beam += IsGuardBeam(c) ? 1 : 0;
                missile += IsMissile(c) ? 1 : 0;
            }
        }
        FlightFrame seen;
        seen.beamPixels = beam;
        seen.missileNearGuards = missile > 0 && MissileNearGuards(frame);
        if (flight->size() % 10 == 0) seen.rocks = SpritesOf(frame, IsRock, 10);
        flight->push_back(std::move(seen));
    }
    ASSERT_GT(flight->size(), 30u) << "of " << run.frames.size() << " frames";
}

TEST_F(BeamGameRun, AsteroidsDriftWhileTheStellarFiresMissiles)
{
    std::vector<FlightFrame> flight;
    FlyAmongMissiles(&flight);
    if (HasFatalFailure()) return;
    size_t missileFrames = 0;
    for (const FlightFrame& seen : flight) missileFrames += seen.missileNearGuards ? 1 : 0;
    EXPECT_GT(missileFrames, 0u) << "no missile near the guards";

    // Blue rocks on screen, and between samples some move.
    size_t samples = 0, withRocks = 0;
    int32_t drifted = 0;
    const std::vector<Blob>* before = nullptr;
    for (size_t i = 0; i < flight.size(); i += 10) {
        ++samples;
        const std::vector<Blob>& rocks = flight[i].rocks;
        withRocks += rocks.empty() ? 0 : 1;
        if (before != nullptr) drifted += DriftedRocks(*before, rocks);
        before = &rocks;
    }
    EXPECT_GE(withRocks * 2, samples) << withRocks << " of " << samples << " samples show asteroids";
    EXPECT_GT(drifted, 0);
}

TEST_F(BeamGameRun, GuardsBeamDownMissilesAndFireAtNothingElse)
{
    std::vector<FlightFrame> flight;
    FlyAmongMissiles(&flight);
    if (HasFatalFailure()) return;
    // A beam shows only while a missile closes in on the guards. The frame on
    // which the beam bursts a missile no longer shows it, and the beam may
    // hold on it for a frame more: a beam must have a missile near the
    // guards on its frame or on one of the two before.
    size_t beamFrames = 0;
    for (size_t i = 0; i < flight.size(); ++i) {
        if (flight[i].beamPixels == 0) continue;
        ++beamFrames;
        bool missile = false;
        for (size_t back = 0; back <= 2 && back <= i; ++back) missile = missile || flight[i - back].missileNearGuards;
        EXPECT_TRUE(missile) << "flight frame " << i << " shows " << flight[i].beamPixels
                             << " beam pixels and no missile";
    }
    EXPECT_GT(beamFrames, 0u) << "no guard fired its beam";
    // Missiles come one at a time, and most frames are quiet.
    EXPECT_LT(beamFrames * 2, flight.size());
}

}  // namespace
