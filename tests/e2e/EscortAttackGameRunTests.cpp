// Hired escorts hold their points while a pirate closes on their leader, and
// go for it at the escort attack key: a pilot saved with two of them is
// reopened in a Halcyon whose only traffic is one pirate, painted magenta,
// that attacks everyone it can take on. The dumped frames show the escorts
// at their points until the key, then leaving them and closing on the pirate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/EscortScene.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using escortscene::Apart;
using escortscene::kMembers;
using gamerun::Frame;
using gamerun::ProgramFolder;
using gamerun::Result;
using guardpost::Blob;

// The pirate: a government that attacks everyone (flag 0x1) and plunders
// (0x1000), whose odds threshold (retreatOdds 1000: ten times its own
// strength) lets it take on the player with both escorts; a weak gun with a
// short reach, so that it fights the player within the view and the run ends
// before it wears the player down.
constexpr char kPirate[] = R"(gövt 150 "Cutthroats"
    flags = 0x1001
    classes = 3 -1 -1 -1
    allyClasses = -1 -1 -1 -1
    enemyClasses = 1 -1 -1 -1
    initialRecord = -50
    retreatOdds = 1000
    speedFactor = 100
    hailName = "Cutthroat"
    panelName = "Cutthroats"
    color1 = 0xFF00FF
    shipColor = 0xFF00FF

wëap 150 "Short pulse"
    reloadTime = 30
    lifetime = 15
    armourDamage = 1
    shieldDamage = 1
    guidance = -1
    speed = 1100
    ammoType = -1
    graphic = 0
    sound = -1
    explosionType = -1

shïp 200 "Cutthroat"
    maxShield = 400
    maxArmour = 300
    acceleration = 400
    topSpeed = 320
    turnRate = 40
    fuel = 300
    mass = 50
    displayedSize = 24
    aiType = 3
    crew = 2
    price = 1000
    deathDelay = 30
    strength = 10
    smallExplosion = 0
    finalExplosion = 1
    deathExplosions = 2
    defaultWeapons = 150
    defaultWeaponCounts = 1

PICT 3072 "Target: Cutthroat"
    Art = ship
    Size = 120 90
    Colors = 0xFF00FF 0xFF00FF
    Seed = 72

rlëD 2910 "Cutthroat disc"
    Sprite = planet
    Frame = 32 32
    Tiles = 6 6
    Turn = 36
    Colors = 0xFF00FF 0xFF00FF

shän 200 "Cutthroat"
    baseSpriteId = 2910
    baseSetCount = 1
    baseFrameWidth = 32
    baseFrameHeight = 32
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100

düde 201 "Cutthroat"
    aiType = 3
    government = 150
    shipClasses = 200
    classWeights = 100
)";
constexpr int kPirateDude = 201;

// Into the flight once the main screen is up; the escort attack key (F) at
// 6 s, while the pirate is still on its way in from afar, a few seconds
// more, then back and out.
constexpr char kReopenAndOrderAttack[] =
    "3000 text e\n6000 down F\n6050 up F\n15000 down Escape\n15050 up Escape\n18000 text q\n";
// A frame lasts 21 ms of the test clock; the flight starts between 3 and 4 s,
// so the key comes between these counts of flight frames.
constexpr int32_t kFrameMs = 21;
constexpr size_t kHeldFrames = (6000 - 4000) / kFrameMs;
constexpr size_t kKeyFrames = (6000 - 3000) / kFrameMs;
// The frames after the key in which the escorts must have closed in.
constexpr size_t kClosingFrames = 300;

class EscortAttackGameRun : public SampleUniverseRun {};

bool IsPirate(uint32_t c) { return guardpost::IsMagenta(c); }

TEST_F(EscortAttackGameRun, EscortsLeaveTheirPointsForThePirateAtTheAttackKey)
{
    escortscene::HireTwoEscorts();
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kReopenAndOrderAttack;
    const ProgramFolder program(options);
    SavePilotFor(program);
    guardpost::WritePlugInSource(
        program, std::string(escortscene::kMarkedShips) + "\n" + kPirate + "\n" + guardpost::Halcyon(0, kPirateDude, 1),
        "Pirate.rez");
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;

    const size_t found = escortscene::FirstInFlight(run.frames);
    ASSERT_LT(found + kKeyFrames + kClosingFrames, run.frames.size())
        << "the flight from frame " << found << " is too short, of " << run.frames.size();

    // Until the key the escorts keep their points, the pirate in view or not.
    const double reach = 4.0 * escortscene::FormationSpacing();
    int16_t heading = 0;
    std::string where;
    for (size_t i = found; i < found + kHeldFrames; i += 10) {
        SCOPED_TRACE(run.frames[i].string());
        const double miss = escortscene::FormationMiss(gamerun::ReadFrame(run.frames[i]), reach, &heading, &where);
        ASSERT_GE(miss, 0.0) << "the escorts are not near the player";
        EXPECT_LE(miss, escortscene::FormationPull()) << "nearest fit: heading " << heading << "; " << where;
    }

    // After it, each escort at some frame is clear of every point of the
    // formation and at most half as far from the pirate as when the key came.
    const double anywhere = 2.0 * escortscene::kViewWidth;
    const Frame atKey = gamerun::ReadFrame(run.frames[found + kKeyFrames]);
    const Blob pirateAtKey = escortscene::NearestBlob(atKey, IsPirate, anywhere);
    ASSERT_GT(pirateAtKey.count, 0) << "the pirate is not in view at the key, " << run.frames[found + kKeyFrames];
    const double pointReach = escortscene::FormationSpacing() * std::sqrt(2.0) + escortscene::FormationPull();
    for (const escortscene::Member& member : kMembers) {
        SCOPED_TRACE(member.name);
        const Blob escortAtKey = escortscene::NearestBlob(atKey, member.matches, reach);
        ASSERT_GT(escortAtKey.count, 0) << "not at its point at the key";
        const double before = Apart(escortAtKey, pirateAtKey);
        bool closed = false;
        for (size_t i = found + kKeyFrames; i < found + kKeyFrames + kClosingFrames && !closed; ++i) {
            const Frame frame = gamerun::ReadFrame(run.frames[i]);
            const Blob escort = escortscene::NearestBlob(frame, member.matches, anywhere);
            const Blob pirate = escortscene::NearestBlob(frame, IsPirate, anywhere);
            if (escort.count == 0 || pirate.count == 0) continue;
            const double fromPlayer = std::hypot(escortscene::BoxH(escort) - escortscene::kCentreH,
                                                 escortscene::BoxV(escort) - escortscene::kCentreV);
            closed = fromPlayer > pointReach && Apart(escort, pirate) <= before / 2.0;
        }
        EXPECT_TRUE(closed) << "from " << before << " away at the key";
    }
}

}  // namespace
