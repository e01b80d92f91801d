// The ship table's allocator and the creators of AI ships, on a small
// universe built in memory and a seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Util.h"
#include "game/ships/ArrivalDistance.h"
#include "game/ships/Fleets.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipSlots.h"
#include "tests/ships/ShipCreationFixture.h"

#include "platform/Forbidden.h"

namespace {

using namespace ships_test;

// Drives the ship table's allocator and the AI ship creators, then reads the result straight from
// Ships at the slot they return, where -1 means nothing was made. Creators claim a slot through
// the allocator, which fills it from class 0, and must then replace the class values with those of
// the ship's own class. Draw order is checked by resetting RandomSeed and replaying the same
// RandomInt calls in the test. ClearShips frees slots but leaves the dude, class, mission and
// fleet records as they are, so a loop over cases must write again whatever record it depends on.
TEST_F(ShipCreation, SlotReserves)
{
    // The highest slot handed out is 63 less the size of keep, whatever its sign. With keep 8 that
    // is 55: 54 taken gives 55, 55 taken gives -1. With keep 2 slot 56 is still free to take, but
    // 62 is not. A keep of 200 refuses even an empty table.
    const struct {
        int lastInUse;  // slots 1..lastInUse are taken
        int16_t keep;
        int16_t slot;
    } cases[] = {
        {0, 8, 1},    {54, 8, 55}, {55, 8, -1}, {55, -8, -1}, {55, 2, 56}, {55, 1, 56},  {61, 2, -1},
        {61, -2, -1}, {61, 1, 62}, {62, 1, -1}, {62, 0, 63},  {63, 0, -1}, {0, 200, -1},
    };
    // A successful call claims its slot, so the table is emptied before each case. A lastInUse of
    // 0 makes FillSlots(1, 0) do nothing, leaving only the player.
    for (const auto& c : cases) {
        ClearShips();
        FillSlots(1, c.lastInUse);
        EXPECT_EQ(AllocShipSlot(kSystem, c.keep), c.slot) << c.lastInUse << " keep " << c.keep;
    }
}

TEST_F(ShipCreation, FullTrafficRoomLeavesDefendersTheirSlots)
{
    // Slots 1 to 55 use up the whole share open to traffic, while slots 56 to 63 stay free.
    FillSlots(1, 55);
    EXPECT_EQ(CreateSystemDudeShip(kSystem, kTrafficSlotsFree), -1);
    EXPECT_EQ(CreateFleet(kSystem, kFleet, -1, false), -1);
    EXPECT_EQ(CreateShipFromDude(kDude, kSystem, kTrafficSlotsFree, false), -1);
    EXPECT_EQ(CreateShipNearPlayer(kLeadClass, -1), -1);
    // The 55 filled slots and the player make 56, so none of the four refused calls left a slot
    // claimed.
    EXPECT_EQ(CountActive(), 56);
    // The smaller reserve for defenders is the only difference from the refused dude ship above,
    // and it opens slot 56.
    EXPECT_EQ(CreateShipFromDude(kDude, kSystem, kDefenderSlotsFree, false), 56);
}

TEST_F(ShipCreation, ClaimedSlotStartsAfreshInDrawOrder)
{
    // The slot's last ship left caches, links and weapon state behind.
    ShipObject& old = Ships[1];
    // Each value differs from what a fresh ship should hold, so a field the allocator forgets
    // shows up below.
    old.heading = 123.0f;
    old.leader = 4;
    old.cargo[2] = 17;
    old.weapons[9].reload = 8.0f;
    old.cachedAttributes[0] = 5;
    old.fuelRegenCache = 3.5f;
    old.fuelRegenComputed = 1;
    old.cloakSight[1] = 1;
    old.aiGoal = 4;
    // A made-up address: the test only compares it and never reads through it.
    Sprite* const hull = reinterpret_cast<Sprite*>(&old);
    old.baseSprite = hull;
    // Class 0 gets several sets, a delay and a spread here, so that the scale, set and phase draws
    // all have more than one outcome and a change in their order is noticed.
    LoadClass(0, 9, 4, 10, 5, 50);

    RandomSeed = 777;
    const int16_t slot = AllocShipSlot(kSystem, kTrafficSlotsFree);
    ASSERT_EQ(slot, 1);
    const ShipObject& s = Ships[slot];
    // Starting from the same seed, the draws below must match the allocator's in number, order and
    // range. One draw more or fewer in between shifts every value after it.
    RandomSeed = 777;
    // A spread of 5 gives 2 x 5 + 1 = 11 outcomes, from -5 to 5, so the scale runs from 0.95 to
    // 1.05.
    const float scale = static_cast<float>(RandomInt(11) - 5 + 100) * 0.01f;
    const int16_t frameSet = RandomInt(4);
    const int16_t phase = RandomInt(10);
    // The exclusive or maps the draws 0, 1 and 2 to 2, 3 and 0, so a temperament of 1 never comes
    // out.
    const int16_t temperament = static_cast<int16_t>(RandomInt(3) ^ 2);
    // x is drawn before y, each from -750 to 749, in separate statements because the order decides
    // which value each one gets.
    const int16_t x = static_cast<int16_t>(RandomInt(1500) - 750);
    const int16_t y = static_cast<int16_t>(RandomInt(1500) - 750);
    EXPECT_FLOAT_EQ(s.classScale, scale);
    EXPECT_EQ(s.animFrame, frameSet);
    EXPECT_FLOAT_EQ(s.animTimer, phase);
    EXPECT_EQ(s.aggression, temperament);
    EXPECT_FLOAT_EQ(s.x, x);
    EXPECT_FLOAT_EQ(s.y, y);

    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.systemIndex, kSystem);
    // The allocator isn't told the final class, so every class value at this point is class 0's: 9
    // explosions, and a fold set of 3, the last of its 4 sets.
    EXPECT_EQ(s.shipClass, 0);
    EXPECT_EQ(s.deathExplosions, 9);
    EXPECT_EQ(s.foldSet, 3);
    EXPECT_EQ(s.aiType, 1);
    EXPECT_EQ(s.engineGlow, 32);
    EXPECT_FLOAT_EQ(s.aiOdds, -1.0f);
    EXPECT_FLOAT_EQ(s.heading, 123.0f) << "the heading is the creator's to set";
    EXPECT_EQ(s.baseSprite, hull) << "the slot's sprites stay with it";
    EXPECT_EQ(s.leader, -1);
    EXPECT_EQ(s.dude, -1);
    EXPECT_EQ(s.person, -1);
    EXPECT_EQ(s.missionSlot, -1);
    EXPECT_EQ(s.captureKind, -1);
    EXPECT_EQ(s.aiGoal, 0);
    EXPECT_EQ(s.cargo[2], 0);
    EXPECT_FLOAT_EQ(s.weapons[9].reload, 0.0f);
    // As a signed 16-bit number 0x8000 is -32768, a mark for "not known" that stays distinct from
    // a real value of 0.
    EXPECT_EQ(s.cachedAttributes[0], static_cast<int16_t>(0x8000)) << "jamming must be worked out again";
    EXPECT_FLOAT_EQ(s.fuelRegenCache, -1.0f);
    EXPECT_EQ(s.fuelRegenComputed, 0);
    EXPECT_EQ(s.cloakSight[1], -1);
}

TEST_F(ShipCreation, ClassWithoutAnimationDrawsNothingForIt)
{
    // No frame sets and no delay: a draw from 0 would reseed the generator.
    LoadClass(0, 0, 0, 0, 0, 0);
    // The last test's replay had draws for the set and the phase between scale and temperament;
    // here both must be missing.
    RandomSeed = 99;
    const int16_t slot = AllocShipSlot(kSystem, kTrafficSlotsFree);
    RandomSeed = 99;
    // The scale is still drawn: a spread of 0 asks for one of 2 x 0 + 1 = 1 outcomes. Leaving this
    // out would set the replay one draw behind.
    RandomInt(1);
    const int16_t temperament = static_cast<int16_t>(RandomInt(3) ^ 2);
    EXPECT_EQ(Ships[slot].aggression, temperament);
    EXPECT_EQ(Ships[slot].animFrame, 0);
    EXPECT_EQ(Ships[slot].foldSet, -1);
}

TEST_F(ShipCreation, EveryCreatorTakesItsShipsOwnClassValues)
{
    // A minimum and maximum of 1 guarantee exactly one escort, which the "fleet escort" case needs
    // for its at(0).
    SetEscortGroup(0, kEscortClass, 1, 1);
    ActiveMissionStates[3].set(MissionState::inUse, 1);
    ActiveMissions[3].set(Mission::shipClassPick, -1);
    ActiveMissions[3].set(Mission::shipGoal, 2);
    // Each creator is wrapped to return the slot of the ship to look at. For the escort case that
    // is the ship led by the fleet's lead, not the lead itself.
    const struct {
        const char* name;
        std::function<int16_t()> create;
        bool jumpsIn;  // arrives from hyperspace: its fold animation starts again from set 0
    } creators[] = {
        {"system traffic", [] { return CreateSystemDudeShip(kSystem, kTrafficSlotsFree); }, false},
        {"dude ship", [] { return CreateShipFromDude(kDude, kSystem, kTrafficSlotsFree, false); }, false},
        {"mission ship", [] { return CreateShipForMission(kDude, -1, kSystem, 3); }, false},
        {"fleet lead", [] { return CreateFleet(kSystem, kFleet, -1, false); }, true},
        {"fleet escort", [] { return EscortsOf(CreateFleet(kSystem, kFleet, -1, false)).at(0); }, true},
        {"escort beside the player", [] { return CreateShipNearPlayer(kEscortClass, -1); }, false},
    };
    for (const auto& c : creators) {
        ClearShips();
        const int16_t slot = c.create();
        ASSERT_GE(slot, 1) << c.name;
        const ShipObject& s = Ships[slot];
        // Looked up by the ship's own class, so one set of checks serves lead and escort. Values
        // left over from class 0 would fail: it has 9 explosions against 2 and 1, and a maximum
        // shield of 200 against 203 and 204.
        const ShipClass& own = ShipClasses[s.shipClass];
        EXPECT_NE(s.shipClass, 0) << c.name;
        EXPECT_EQ(s.deathExplosions, own.deathExplosions) << c.name;
        // Ships already in the system hold their last set, 2 for the lead class and 1 for the
        // escort class.
        EXPECT_EQ(s.foldSet, c.jumpsIn ? 0 : own.baseSetsInUse - 1) << c.name;
        EXPECT_LT(s.animFrame, own.baseSetsInUse) << c.name;
        EXPECT_LT(s.animTimer, own.animationDelay) << c.name;
        // The lead class may lie between 0.9 and 1.1; the escort class has no spread and must be
        // 1. The small addition allows for float rounding.
        EXPECT_NEAR(s.classScale, 1.0f, own.scaleSpread * 0.01f + 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(s.fuel, own.fuel) << c.name;
        EXPECT_FLOAT_EQ(s.shield, own.maxShield) << c.name;
        EXPECT_FLOAT_EQ(s.armour, own.maxArmour) << c.name;
        EXPECT_EQ(s.weapons[9].count, 2) << c.name;
        EXPECT_EQ(s.weapons[9].ammo, 30) << c.name;
    }
}

TEST_F(ShipCreation, DudeClassesFromDataThatCannotBeFlown)
{
    const struct {
        const char* name;
        int16_t shipClass;
    } cases[] = {{"beyond the table", 900}, {"not loaded", 12}};
    for (const auto& c : cases) {
        ClearShips();
        Dudes[kDude].aiType = 2;
        Dudes[kDude].shipClasses[0] = c.shipClass;
        Dudes[kDude].classWeights[0] = 10;
        EXPECT_EQ(CreateShipFromDude(kDude, kSystem, kTrafficSlotsFree, true), -1) << c.name;
        EXPECT_EQ(CreateShipForMission(kDude, -1, kSystem, 0), -1) << c.name;
        EXPECT_EQ(CreateSystemDudeShip(kSystem, kTrafficSlotsFree), -1) << c.name;
        // Only the player is left. The three failed calls are checked together, since a slot kept
        // by one of them would still be active here.
        EXPECT_EQ(CountActive(), 1) << c.name << ": the slot taken for it is released";
    }
}

TEST_F(ShipCreation, SystemTrafficFromTheDude)
{
    Governments[4].flags = 0x0800;
    const int16_t slot = CreateSystemDudeShip(kSystem, kTrafficSlotsFree);
    ASSERT_EQ(slot, 1);
    const ShipObject& s = Ships[slot];
    EXPECT_EQ(s.dude, kDude);
    EXPECT_EQ(s.shipClass, kLeadClass);
    EXPECT_EQ(s.government, 4);
    EXPECT_EQ(s.aiType, 2);
    EXPECT_EQ(s.credits, 10000);
    EXPECT_EQ(s.engineGlow, 0);
    EXPECT_GE(s.x, -750.0f);
    EXPECT_LT(s.x, 750.0f);

    // A still guard waits 100 from the system's first stellar.
    ClearShips();
    // AI type 3 with a top speed of 0 is what makes the ship a still guard, and both must be set
    // before the call.
    Dudes[kDude].aiType = 3;
    ShipClasses[kLeadClass].topSpeed = 0.0f;
    SystemAt(kSystem).stellars[0] = 11;
    StellarAt(11).x = 400;
    StellarAt(11).y = -200;
    const int16_t guard = CreateSystemDudeShip(kSystem, kTrafficSlotsFree);
    ASSERT_GE(guard, 1);
    // Only the distance is fixed, so the direction is left open. Adding 200 to y subtracts the
    // stellar's -200.
    EXPECT_NEAR(std::hypot(Ships[guard].x - 400.0f, Ships[guard].y + 200.0f), 100.0f, 0.01f);
}

TEST_F(ShipCreation, DudeWithoutAITypeTakesTheClasss)
{
    // The class's 4 differs from the dude's usual 2 and from class 0's 1, so the result can have
    // only one source.
    Dudes[kDude].aiType = 0;
    ShipClasses[kLeadClass].aiType = 4;
    const int16_t slot = CreateShipFromDude(kDude, kSystem, kTrafficSlotsFree, false);
    ASSERT_GE(slot, 1);
    EXPECT_EQ(Ships[slot].aiType, 4);
}

TEST_F(ShipCreation, MissionShipRecordsTheWantedClass)
{
    Dudes[kDude].shipClasses[1] = kEscortClass;
    Dudes[kDude].classWeights[1] = 0;  // never picked by weight
    ActiveMission& m = ActiveMissions[2];
    // The pick is an index into the dude's class list: the wanted escort class stands at entry 1,
    // hence 1. Its weight of 0 means it can come only from the request, and without the flag or
    // with two ships the weighted choice gives the lead class.
    const struct {
        const char* name;
        uint16_t flags;
        int16_t shipCount;
        int16_t pick;
        int16_t shipClass;
    } cases[] = {
        {"one ship, flag set", 0x0800, 1, 1, kEscortClass},
        {"two ships", 0x0800, 2, -1, kLeadClass},
        {"flag clear", 0, 1, -1, kLeadClass},
    };
    for (const auto& c : cases) {
        ClearShips();
        std::memset(m.bytes, 0, sizeof m.bytes);
        m.set(Mission::flags, static_cast<int16_t>(c.flags));
        m.set(Mission::shipCount, c.shipCount);
        // Zeroed bytes would read as pick 0, a real entry of the list, so "no pick" has to be
        // written as -1.
        m.set(Mission::shipClassPick, -1);
        const int16_t slot = CreateShipForMission(kDude, kEscortClass, kSystem, 2);
        ASSERT_GE(slot, 1) << c.name;
        EXPECT_EQ(m.get(Mission::shipClassPick), c.pick) << c.name;
        EXPECT_EQ(Ships[slot].shipClass, c.shipClass) << c.name;
        EXPECT_EQ(Ships[slot].missionSlot, 2) << c.name;
        EXPECT_EQ(Ships[slot].government, 4) << c.name;
    }
}

TEST_F(ShipCreation, EscortBesideThePlayer)
{
    Ships[0].x = 1000.0f;
    Ships[0].y = -300.0f;
    Ships[0].heading = 45.0f;
    // Several seeds, because the place around the player is random while heading, AI type and
    // temperament must not be.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        ClearShips();
        RandomSeed = seed;
        const int16_t slot = CreateShipNearPlayer(kEscortClass, -1);
        ASSERT_EQ(slot, 1);
        const ShipObject& s = Ships[slot];
        const float distance = std::hypot(s.x - 1000.0f, s.y + 300.0f);
        // The distance runs from 50 to 99, with 0.01 allowed at each end for rounding.
        EXPECT_GE(distance, 49.99f);
        EXPECT_LT(distance, 99.01f);
        EXPECT_FLOAT_EQ(s.heading, 45.0f);
        EXPECT_EQ(s.systemIndex, kSystem);
        EXPECT_EQ(s.aiType, 6);
        EXPECT_EQ(s.leader, 0);
        EXPECT_EQ(s.government, -1);
        EXPECT_EQ(s.aggression, 2);
        EXPECT_EQ(s.hiredEscort, 1);
    }
    StellarAt(20).x = -64;
    StellarAt(20).y = 32;
    // With a stellar given, the ship starts exactly on it. The last escort still holds slot 1, so
    // this one takes another.
    const int16_t atStellar = CreateShipNearPlayer(kEscortClass, 20);
    ASSERT_GE(atStellar, 1);
    EXPECT_FLOAT_EQ(Ships[atStellar].x, -64.0f);
    EXPECT_FLOAT_EQ(Ships[atStellar].y, 32.0f);
}

TEST_F(ShipCreation, EscortOfAClassThatCannotBeFlownTakesNoSlot)
{
    // Covers a negative class, one never loaded and two large numbers. No clearing is needed
    // between them, as a refused call must leave the player alone in the table.
    for (int16_t shipClass : {int16_t{-1}, int16_t{12}, int16_t{768}, int16_t{30000}}) {
        EXPECT_EQ(CreateShipNearPlayer(shipClass, -1), -1) << shipClass;
        EXPECT_EQ(CountActive(), 1) << shipClass;
    }
}

TEST_F(ShipCreation, ArrivalDistanceIsTheFloatSum) { EXPECT_NEAR(ArrivalDistance(), 1098.004f, 0.001f); }

}  // namespace
