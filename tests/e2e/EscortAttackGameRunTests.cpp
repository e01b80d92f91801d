// Hired escorts hold their points while a pirate closes on their leader, and
// go for it at the escort attack key: a pilot saved with two of them is
// reopened in a Halcyon whose only traffic is one pirate, which attacks
// everyone it can take on. The state recorded over the flight
// shows the escorts at their points until the key, then leaving them and
// closing on the pirate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/EscortScene.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using escortscene::Apart;
using escortscene::kMembers;
using escortscene::Point;
using gamerun::DigestBlock;
using gamerun::ProgramFolder;
using gamerun::Result;

// The pirate: a government that attacks everyone (flag 0x1) and plunders
// (0x1000), whose odds threshold (retreatOdds 1000: ten times its own
// strength) lets it take on the player with both escorts; a weak gun with a
// short reach, so that it fights the player within the view and the run ends
// before it wears the player down.
constexpr int16_t kCutthroats = 150;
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

// Into the flight once the main screen is up (it shows in full from 4.7 s); the
// escort attack key (F) at 6 s, while the pirate is still on its way in from
// afar, a few seconds more, then back and out. The state is recorded every
// fifth of a second while the escorts hold, just before the key, and every
// tenth of a second for six seconds after it.
constexpr int kHeldFrom = 4800;
constexpr int kKey = 6000;
constexpr int kAfterTo = 12300;

std::string ReopenAndOrderAttack()
{
    std::string script = "3000 text e\n" + std::to_string(kHeldFrom) + " frame flying\n";
    for (int t = kHeldFrom; t < kKey; t += 200)
        script += std::to_string(t) + " digest held " + std::to_string(t) + "\n";
    script += std::to_string(kKey - 10) + " digest key\n6000 down F\n6050 up F\n";
    for (int t = kKey + 100; t <= kAfterTo; t += 100)
        script += std::to_string(t) + " digest after " + std::to_string(t) + "\n";
    return script + "15000 down Escape\n15050 up Escape\n18000 text q\n";
}

class EscortAttackGameRun : public SampleUniverseRun {};

TEST_F(EscortAttackGameRun, EscortsLeaveTheirPointsForThePirateAtTheAttackKey)
{
    escortscene::HireTwoEscorts();
    gamerun::Options options;
    options.digest = true;
    options.inputScript = ReopenAndOrderAttack();
    const ProgramFolder program(options);
    SavePilotFor(program);
    guardpost::WritePlugInSource(program, std::string(kPirate) + "\n" + guardpost::Halcyon(0, kPirateDude, 1),
                                 "Pirate.rez");
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    ASSERT_TRUE(escortscene::InFlight(gamerun::NamedFrame(run, "flying")))
        << "not in flight at the first record";

    // Until the key the escorts keep their points, the pirate near or not.
    std::vector<std::string> holding{"key"};
    for (int t = kHeldFrom; t < kKey; t += 200) holding.push_back("held " + std::to_string(t));
    for (const std::string& label : holding) {
        const DigestBlock& held = run.digest[label];
        for (const escortscene::Member& member : kMembers) {
            SCOPED_TRACE(held.Label() + ", " + member.name);
            EXPECT_LE(escortscene::Miss(held, member), escortscene::FormationPull());
        }
    }

    // After it, each escort at some moment is clear of every point of the
    // formation and at most half as far from the pirate as when the key came.
    const DigestBlock& atKey = run.digest["key"];
    const int16_t pirate = escortscene::SlotWith(atKey, "government", kCutthroats);
    ASSERT_GT(pirate, 0) << "no pirate in the system at the key";
    const Point pirateAtKey = escortscene::ShipAt(atKey, pirate);
    const double pointReach = escortscene::FormationSpacing() * std::sqrt(2.0) + escortscene::FormationPull();
    for (const escortscene::Member& member : kMembers) {
        SCOPED_TRACE(member.name);
        const double before = Apart(escortscene::MemberAt(atKey, member), pirateAtKey);
        bool closed = false;
        for (int t = kKey + 100; t <= kAfterTo && !closed; t += 100) {
            const DigestBlock& after = run.digest["after " + std::to_string(t)];
            const Point escort = escortscene::MemberAt(after, member);
            const Point player{after.Number("position", 0), after.Number("position", 1)};
            closed =
                Apart(escort, player) > pointReach && Apart(escort, escortscene::ShipAt(after, pirate)) <= before / 2.0;
        }
        EXPECT_TRUE(closed) << "from " << before << " away at the key";
    }
}

}  // namespace
