// Ship status, kills and the weighted picks of ship creation.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/CombatRating.h"
#include "game/player/Fighters.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipPicks.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

// Fixture for the ship rules. SetUp rebuilds the record tables and gives ships 0 to 7 the same
// plain state: active, class 2, full armour, no leader and no government. A test then changes only
// the fields its rule reads. Ship 0 is the player's, so the fleet, escort and bay tests build
// around it.
class ShipRules : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        KillScore = 0;
        // With a maximum of 300, a third is 100 and a tenth is 30. The armour values 100, 99, 60
        // and 29 in the disabled test are chosen around these two limits.
        ShipClasses[2].maxArmour = 300;
        for (int i = 0; i < 8; ++i) {
            Ships[i].active = 1;
            Ships[i].shipClass = 2;
            Ships[i].armour = 300.0f;
            Ships[i].leader = -1;
            Ships[i].government = -1;
        }
    }
    void TearDown() override { DisposeArrays(); }
};

TEST_F(ShipRules, DisabledThresholds)
{
    const struct {
        const char* name;
        // Receives ship 5 and may also write to the shared class, government and mission tables,
        // since several of the rules depend on those and not on the ship alone.
        std::function<void(ShipObject&)> set;
        bool disabled;
    } cases[] = {
        {"full armour", [](ShipObject&) {}, false},
        {"exactly a third is not disabled", [](ShipObject& s) { s.armour = 100.0f; }, false},
        {"just below a third", [](ShipObject& s) { s.armour = 99.0f; }, true},
        {"tenth-class at a fifth holds",
         [](ShipObject& s) {
             // Class flag 0x10 lowers the limit from a third to a tenth. Armour 60 of 300 is under
             // 100, so an ordinary class would be disabled here, but it is above 30 and this class
             // holds.
             ShipClasses[2].flags = 0x10;
             s.armour = 60.0f;
         },
         false},
        {"tenth-class below a tenth",
         [](ShipObject& s) {
             ShipClasses[2].flags = 0x10;
             s.armour = 29.0f;
         },
         true},
        {"government that gives up, full armour",
         [](ShipObject& s) {
             // Government flag 0x800 disables the ship whatever its armour, which is why the
             // armour stays at 300 in this case.
             Governments[4].flags = 0x800;
             s.government = 4;
         },
         true},
        {"defender of a stellar holds out",
         [](ShipObject& s) {
             // 10 of 300 is below both limits, so only the defended stellar can account for the
             // ship not being disabled.
             s.armour = 10.0f;
             s.defendedStellar = 3;
         },
         false},
        {"government out of range is none", [](ShipObject& s) { s.government = 900; }, false},
        {"mission ship awaiting boarding",
         [](ShipObject& s) {
             // The armour stays full, so the result comes from the mission: slot 2 is in use, its
             // ship goal is 5 and the ship is not yet being boarded. The next case differs in
             // beingBoarded alone and gives the opposite answer.
             s.missionSlot = 2;
             ActiveMissionStates[2].set(MissionState::inUse, 1);
             ActiveMissions[2].set(Mission::shipGoal, 5);
         },
         true},
        {"mission ship being boarded",
         [](ShipObject& s) {
             s.missionSlot = 2;
             s.beingBoarded = 1;
             ActiveMissionStates[2].set(MissionState::inUse, 1);
             ActiveMissions[2].set(Mission::shipGoal, 5);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases write to shared tables, so these are rebuilt before each one. Otherwise flag
        // 0x10 from one case would still lower the limit in the next. TearDown comes first because
        // the framework has already run SetUp once for this test.
        TearDown();
        SetUp();
        c.set(Ships[5]);
        EXPECT_EQ(IsShipDisabled(5), c.disabled);
    }
}

TEST_F(ShipRules, SidesFleetsAndEscorts)
{
    // Builds the chain 3 to 2 to 1 to 0. IsPlayerSide accepts one or two steps up to the player,
    // while SameFleet below follows the same chain through all three.
    Ships[1].leader = 0;
    Ships[2].leader = 1;
    Ships[3].leader = 2;  // three levels down: not the player's side
    EXPECT_TRUE(IsPlayerSide(0));
    EXPECT_TRUE(IsPlayerSide(1));
    EXPECT_TRUE(IsPlayerSide(2));
    EXPECT_FALSE(IsPlayerSide(3));
    EXPECT_FALSE(IsPlayerSide(4));

    EXPECT_TRUE(SameFleet(3, 0));
    EXPECT_FALSE(SameFleet(4, 0));
    EXPECT_FALSE(SameFleet(-1, 0));
    // A loop of leaders ends; both walks stay inside the loop.
    Ships[5].leader = 6;
    // Ships 5 and 6 now lead each other, so a walk up the leaders never reaches a ship without
    // one. The call must still return, and with false, because ship 0 is not in the ring.
    Ships[6].leader = 5;
    EXPECT_FALSE(SameFleet(5, 0));

    // Six active ships that follow the player with aiType 6 and no mission fill the escort limit.
    // Giving ship 6 a mission slot takes it out of the count, and with five left another can be
    // hired.
    for (int i = 1; i <= 6; ++i) {
        Ships[i].leader = 0;
        Ships[i].aiType = 6;
        Ships[i].missionSlot = -1;
    }
    EXPECT_FALSE(CanHireEscort());
    Ships[6].missionSlot = 1;
    EXPECT_TRUE(CanHireEscort());
}

TEST_F(ShipRules, KillsAddToTheRating)
{
    // The gain is a fifth of the points, truncated, but at least 1: 10 gives 2, 7 gives 1, and 4
    // and -3 also give 1. The ceiling of 10000000 is tested before the gain is added, so 9999999 +
    // 10 passes it and stays at 10000009, while a score already above it is set back.
    const struct {
        int32_t before;
        int16_t points;
        int32_t after;
    } cases[] = {
        {100, 4, 101}, {100, 10, 102}, {100, 7, 101}, {100, -3, 101}, {9999999, 50, 10000009}, {10000001, 50, 10000000},
    };
    for (const auto& c : cases) {
        KillScore = c.before;
        AddKills(c.points);
        EXPECT_EQ(KillScore, c.after) << c.before << " + " << c.points;
    }
}

TEST_F(ShipRules, TraitFollowsClassFlagsAndRating)
{
    ShipClasses[2].flags = 0x40;
    EXPECT_TRUE(DecideShipTrait(5));
    // The trait is refused as soon as another ship names this one as its formation leader. Nothing
    // on ship 5 itself changes.
    Ships[6].formationLeader = 5;
    EXPECT_FALSE(DecideShipTrait(5)) << "formation leaders never";
    Ships[6].formationLeader = -1;
    // 0x440 is the 0x40 that granted the trait above plus 0x400, and the added bit cancels it.
    ShipClasses[2].flags = 0x440;
    EXPECT_FALSE(DecideShipTrait(5));
    ShipClasses[2].flags = 0;
    EXPECT_FALSE(DecideShipTrait(5));

    // Class 0's strength of 0 must not divide by 0; it counts as 1.
    ShipClasses[2].flags = 0x20;
    ShipClasses[0].strength = 0;
    KillScore = 1600;
    // A fixed seed keeps the outcome repeatable. With strength 0 counted as 1 the ratio is 1600 /
    // 1, far above the 256 mentioned below.
    RandomSeed = 1;
    EXPECT_TRUE(DecideShipTrait(5));
    ShipClasses[0].strength = 10;  // 160 < 256: never
    EXPECT_FALSE(DecideShipTrait(5));
}

// The pick consumed exactly one draw and did not reseed.
void ExpectOneDraw(uint32_t seedBefore)
{
    // Replays a single draw from the earlier seed and compares the resulting state. When the check
    // holds, RandomSeed ends as the pick left it. The bound 7 is arbitrary but must not be 0,
    // since a draw with bound 0 reseeds.
    const uint32_t after = RandomSeed;
    RandomSeed = seedBefore;
    RandomInt(7);
    EXPECT_EQ(RandomSeed, after);
}

TEST_F(ShipRules, WeightedPicksCountValidEntriesOnly)
{
    DudeType& dude = Dudes[3];
    for (int i = 0; i < 16; ++i) dude.shipClasses[i] = -1;
    // The four slots name the same class, so only the slot number tells them apart, and that
    // number is what the pick returns. Slots 0 and 2 have weight 0 and must not come up.
    const int16_t weights[] = {0, 5, 0, 5};
    for (int i = 0; i < 4; ++i) {
        dude.shipClasses[i] = 2;
        dude.classWeights[i] = weights[i];
    }
    std::set<int16_t> seen;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        RandomSeed = seed;
        seen.insert(PickDudeShipClass(dude, true));
    }
    EXPECT_EQ(seen, (std::set<int16_t>{1, 3}));

    // A class that may not appear gives its weight to none.
    ShipClasses[2].available = 1;
    ShipClasses[4].available = 0;
    // With false as the second argument the availability mark counts. Slot 1 now names the
    // unavailable class 4, so slot 3 is the one entry with a usable weight, whatever the seed.
    dude.shipClasses[1] = 4;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        RandomSeed = seed;
        EXPECT_EQ(PickDudeShipClass(dude, false), 3);
    }
    // What remains is two slots of weight 0 and one unavailable class. The total is 0 and the
    // answer is -1 instead of a slot.
    dude.shipClasses[3] = -1;
    EXPECT_EQ(PickDudeShipClass(dude, false), -1);
}

TEST_F(ShipRules, HugeWeightTotalsNeverReseed)
{
    StarSystem& star = SystemAt(9);
    std::fill(std::begin(star.dudes), std::end(star.dudes), int16_t{-1});
    star.dudes[0] = 1;
    star.dudes[2] = 2;
    star.dudes[4] = 700;  // out of range: not an entry
    // The two valid weights add up to 60000, which a signed 16-bit total would hold as -5536. The
    // sum has to be kept wider, or the draw would get a bad bound and reseed.
    star.dudeWeights[0] = 30000;
    star.dudeWeights[2] = 30000;
    star.dudeWeights[4] = 30000;
    std::set<int16_t> seen;
    for (uint32_t seed = 1; seed < 100; ++seed) {
        RandomSeed = seed;
        seen.insert(PickSystemDude(star));
        ExpectOneDraw(seed);
    }
    EXPECT_EQ(seen, (std::set<int16_t>{0, 2}));
}

TEST_F(ShipRules, FleetPickTakesOnlyActiveDefinedFleets)
{
    StarSystem& star = SystemAt(9);
    star.fleetCount = 3;
    const int16_t fleets[] = {10, 11, 12, 13};
    for (int i = 0; i < 4; ++i) {
        star.fleets[i] = fleets[i];
        star.fleetWeights[i] = 10;
        Fleets[fleets[i]].leaderClass = 2;
        Fleets[fleets[i]].active = 1;
    }
    // Of the four fleets, 10 is inactive, 11 has no leader class and 13 lies in slot 3, past a
    // count of 3. That leaves 12, so each seed must give the same answer.
    Fleets[10].active = 0;
    Fleets[11].leaderClass = -1;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        RandomSeed = seed;
        EXPECT_EQ(PickSystemFleet(star), 12) << "13 lies past the count";
    }
    star.fleetCount = 0;
    EXPECT_EQ(PickSystemFleet(star), -1);
}

TEST_F(ShipRules, ClassScaleSpansTheSpread)
{
    ShipClasses[2].scaleSpread = 3;
    std::set<int> seen;
    for (uint32_t seed = 1; seed < 300; ++seed) {
        RandomSeed = seed;
        // A scale such as 0.97 may be stored slightly low, so half a unit is added before the
        // cast. Without it 97 could be truncated to 96. A spread of 3 means 3 percent either way
        // in whole percents.
        seen.insert(static_cast<int>(RandomClassScale(2) * 100.0f + 0.5f));
    }
    EXPECT_EQ(seen, (std::set<int>{97, 98, 99, 100, 101, 102, 103}));
}

TEST_F(ShipRules, FighterBaysCountFightersInFlight)
{
    // Bay 40 launches class 9; outfit 60 is its ammunition, outfit 61 too but never sold.
    Weapons[40].guidance = 99;
    Weapons[40].ammoType = 9 + 128;
    // Two launchers with two fighters each give room for 4. The two already aboard leave room for
    // two in flight.
    Weapons[40].ammoPerLauncher = 2;
    Ships[0].weapons[40].count = 2;
    Ships[0].weapons[40].ammo = 2;
    // The two outfits hold the bay's ammunition entry in different modifier slots, 1 and 0, so the
    // lookup must search beyond the first slot to find outfit 60.
    Outfits[60].modifierType[1] = 3;
    Outfits[60].modifierValue[1] = 40;
    Outfits[61].modifierType[0] = 3;
    Outfits[61].modifierValue[0] = 40;
    Outfits[60].techLevel = 5;  // 61 keeps the never-sold level of a missing record
    for (int i = 1; i <= 3; ++i) {
        Ships[i].shipClass = 9;
        Ships[i].leader = 0;
        Ships[i].aiType = 5;
        Ships[i].missionSlot = -1;
        // The fighters start inactive and are switched on one at a time below: 2 aboard + 1 out is
        // 3 of 4, then 2 + 2 fills the bay.
        Ships[i].active = 0;
    }
    // The fighters keep the 300 armour from SetUp. With the same maximum they are undamaged, so
    // they count as in flight.
    ShipClasses[9].maxArmour = 300;

    EXPECT_TRUE(CanCarryMoreFighters(9, -1, -1)) << "2 aboard of 4";
    Ships[1].active = 1;
    EXPECT_TRUE(CanCarryMoreFighters(9, -1, -1));
    Ships[2].active = 1;
    EXPECT_FALSE(CanCarryMoreFighters(9, -1, -1)) << "2 aboard and 2 out";
    EXPECT_FALSE(CanCarryMoreFighters(8, -1, -1)) << "no bay for the class";
    EXPECT_FALSE(CanCarryMoreFighters(9, 60, -1));

    EXPECT_EQ(CountFightersOfBay(60), 2);
    // 1 of 300 is under a third, so both ships are disabled and drop out. With no fighter left in
    // flight the result falls back to the ammunition count, 2, and then to 0 once that is emptied.
    Ships[1].armour = Ships[2].armour = 1.0f;  // disabled ones are not counted
    EXPECT_EQ(CountFightersOfBay(60), 2) << "then the bay's own count";
    Ships[0].weapons[40].ammo = 0;
    EXPECT_EQ(CountFightersOfBay(60), 0);
    EXPECT_EQ(CountFightersOfBay(62), 0);
}

}  // namespace
