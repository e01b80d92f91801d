// What a ship can take and how it flies: the player's figures from the class
// and the owned outfits, cached until the attributes are worked out again;
// another ship's from its class, person, government, size and AI type.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PilotFile.h"
#include "game/player/OutfitEffects.h"
#include "game/ships/ArrivalDistance.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipEquipment.h"

#include "platform/Forbidden.h"

namespace {

// Checks the figures that steer shields, armour, movement, jumps and aiming on two ships of one
// class: slot 0, the player's, and slot 5, standing for the others. Tests write straight into the
// global record tables, then ask the getters by slot. For slot 0 a change of class or outfits
// shows in the cached figures only after UpdatePlayerAttributes or ResetPlayerShipCaches, so a
// test that skips that call reads the old value. Slot 5 follows its class at once. Most cases are
// rows of a table holding the change, the getter and the expected number, and the loops undo what
// earlier rows set.
class ShipFigures : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        // The owned outfits and the two mode flags are globals that outlive a test, so they are
        // cleared here, or an earlier test's purchases and modes would leak into the next one's
        // figures.
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        StrictPlay = 0;
        DebugMode = false;
        ShipClass& c = ShipClasses[3];
        c.maxShield = 300;
        c.maxArmour = 200;
        c.shieldRecharge = 0.5f;
        c.armourRecharge = 0.25f;
        c.fuel = 300;
        c.turnRate = 1.5f;
        c.acceleration = 0.4f;
        c.topSpeed = 3.0f;
        c.mass = 150;
        Governments[2].speedFactor = 0.9f;
        PersonAt(7).multiplier = 1.5f;
        // A multiplier of 0 stands for none given: the armour case with this person expects the
        // plain 200, not 0.
        PersonAt(8).multiplier = 0.0f;
        for (int16_t slot : {0, 5}) {
            Ships[slot].active = 1;
            Ships[slot].shipClass = 3;
            // Full armour for this class keeps both ships from counting as disabled, which would
            // stop their armour recharge; one case lowers it to 10 to get just that.
            Ships[slot].armour = 200.0f;
        }
        Ships[0].systemIndex = 0;
        // Must come after the class is filled in, since it works out the player's cached figures
        // from it.
        UpdatePlayerAttributes();
    }
    void TearDown() override { DisposeArrays(); }

    // Fills modifier pair k of an outfit. It changes only the record: the outfit counts for
    // nothing until PlayerOutfitCounts holds some of it, and cached figures need a refresh
    // besides.
    static void Effect(int16_t outfit, int k, int16_t type, int16_t value)
    {
        Outfits[outfit].modifierType[k] = type;
        Outfits[outfit].modifierValue[k] = value;
    }
};

// Two boosters give 300 + 2 x 50 = 400, and one gives 350. The middle check reads 400 with one
// booster left, which pins down that the getter does not look at the outfits again by itself.
TEST_F(ShipFigures, PlayerFiguresStayCachedUntilTheAttributesAreWorkedOutAgain)
{
    Effect(10, 1, 4, 50);  // a shield booster in its second pair
    PlayerOutfitCounts[10] = 2;
    UpdatePlayerAttributes();
    EXPECT_FLOAT_EQ(GetMaxShield(0), 400.0f);
    PlayerOutfitCounts[10] = 1;  // sold one
    EXPECT_FLOAT_EQ(GetMaxShield(0), 400.0f) << "the cached figure holds until the attributes change";
    UpdatePlayerAttributes();
    EXPECT_FLOAT_EQ(GetMaxShield(0), 350.0f);

    ShipClasses[3].maxArmour = 500;  // another hull
    // Dropping the caches is enough here: the next call to GetMaxArmor works the figure out from
    // the changed class.
    ResetPlayerShipCaches();
    EXPECT_FLOAT_EQ(GetMaxArmor(0), 500.0f);
}

// Each figure is the class value plus count x modifier value, scaled by the unit of that modifier
// type, then clamped or multiplied. Shield recharge, for example, is 0.5 + 2 x 250 / 1000 = 1.0.
TEST_F(ShipFigures, PlayerFiguresAddEveryOwnedOutfit)
{
    Effect(10, 0, 4, 50);    // shield
    Effect(11, 0, 5, 250);   // shield recharge, thousandths
    // Placed in the fourth pair, so the armour case fails if only the first pairs of an outfit are
    // searched.
    Effect(12, 3, 6, 25);    // armour
    Effect(13, 0, 29, 500);  // armour recharge, thousandths
    Effect(14, 0, 12, 100);  // fuel
    Effect(15, 0, 9, 50);    // turn, hundredths
    // The bonus joins before the doubling: (0.4 + 1000 / 10000) x 2 = 1.0.
    Effect(16, 0, 7, 1000);  // acceleration, ten-thousandths
    Effect(17, 0, 8, 50);    // top speed, hundredths
    // One of these takes the shield to 300 - 1000 = -700, which must come out as 0.
    Effect(18, 0, 4, -1000);
    // Two of these make 300 + 64000 = 64300, more than an int16_t holds, so the sum has to be
    // limited to 32000 before it is narrowed to that size.
    Effect(19, 0, 12, 32000);
    const struct {
        const char* name;
        std::function<void()> own;
        std::function<float()> get;
        float expected;
    } cases[] = {
        {"shield, two boosters", [] { PlayerOutfitCounts[10] = 2; }, [] { return GetMaxShield(0); }, 400.0f},
        {"shield never below 0", [] { PlayerOutfitCounts[18] = 1; }, [] { return GetMaxShield(0); }, 0.0f},
        {"shield recharge", [] { PlayerOutfitCounts[11] = 2; }, [] { return GetShieldRecharge(0); }, 1.0f},
        {"armour", [] { PlayerOutfitCounts[12] = 4; }, [] { return GetMaxArmor(0); }, 300.0f},
        {"armour recharge", [] { PlayerOutfitCounts[13] = 1; }, [] { return GetArmorRecharge(0); }, 0.75f},
        {"armour recharge in debug mode",
         [] {
             // Debug mode multiplies the finished sum by 50: (0.25 + 0.5) x 50 = 37.5.
             PlayerOutfitCounts[13] = 1;
             DebugMode = true;
         },
         [] { return GetArmorRecharge(0); }, 37.5f},
        {"fuel", [] { PlayerOutfitCounts[14] = 3; }, [] { return float(GetMaxFuel(0)); }, 600.0f},
        {"fuel at most 32000", [] { PlayerOutfitCounts[19] = 2; }, [] { return float(GetMaxFuel(0)); }, 32000.0f},
        {"turn rate", [] { PlayerOutfitCounts[15] = 1; }, [] { return GetTurnRate(0); }, 2.0f},
        {"acceleration, doubled", [] { PlayerOutfitCounts[16] = 1; }, [] { return GetAcceleration(0); }, 1.0f},
        {"top speed, half as fast again outside strict play", [] { PlayerOutfitCounts[17] = 2; },
         [] { return GetTopSpeed(0); }, 6.0f},
        {"top speed in strict play",
         [] {
             // 3.0 + 2 x 0.5 = 4.0 stands as it is in strict play; the row above has the same
             // outfits and gets 4.0 x 1.5 = 6.0.
             PlayerOutfitCounts[17] = 2;
             StrictPlay = 1;
         },
         [] { return GetTopSpeed(0); }, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        StrictPlay = 0;
        DebugMode = false;
        c.own();
        // Has to follow own(), or the getter would answer with the figures cached for the previous
        // row.
        UpdatePlayerAttributes();
        EXPECT_FLOAT_EQ(c.get(), c.expected);
    }
}

// The factors multiply the class value: a follower's shield is 300 x 1.333 = 399.9, and a person
// with multiplier 1.5 has 450. While matching speed, acceleration takes the factor 0.333 and loses
// its usual doubling.
TEST_F(ShipFigures, OtherShipsFromClassPersonGovernmentAndSize)
{
    const struct {
        const char* name;
        std::function<void(ShipObject&, ShipClass&)> set;
        std::function<float()> get;
        float expected;
    } cases[] = {
        {"shield of a follower", [](ShipObject& s, ShipClass&) { s.aiType = 5; }, [] { return GetMaxShield(5); },
         399.9f},
        {"shield with a person", [](ShipObject& s, ShipClass&) { s.person = 7; }, [] { return GetMaxShield(5); },
         450.0f},
        {"a person's multiplier of 0 is no multiplier", [](ShipObject& s, ShipClass&) { s.person = 8; },
         [] { return GetMaxArmor(5); }, 200.0f},
        {"armour of a follower", [](ShipObject& s, ShipClass&) { s.aiType = 5; }, [] { return GetMaxArmor(5); },
         200.0f * 1.333f},
        {"the player's outfits are not another ship's",
         [](ShipObject&, ShipClass&) {
             // Slot 5 keeps its 300 although the player owns two shield boosters. The outfit
             // record is not restored afterwards, but the cleared counts keep it out of later
             // rows.
             Outfits[10].modifierType[0] = 4;
             Outfits[10].modifierValue[0] = 50;
             PlayerOutfitCounts[10] = 2;
         },
         [] { return GetMaxShield(5); }, 300.0f},
        {"negative shield recharge", [](ShipObject&, ShipClass& c) { c.shieldRecharge = -1.0f; },
         [] { return GetShieldRecharge(5); }, 0.0f},
        {"armour recharge while disabled", [](ShipObject& s, ShipClass&) { s.armour = 10.0f; },
         [] { return GetArmorRecharge(5); }, 0.0f},
        {"debug mode speeds only the player's repairs", [](ShipObject&, ShipClass&) { DebugMode = true; },
         [] { return GetArmorRecharge(5); }, 0.25f},
        {"fuel", [](ShipObject&, ShipClass&) {}, [] { return float(GetMaxFuel(5)); }, 300.0f},
        {"top speed x size x government",
         [](ShipObject& s, ShipClass&) {
             // 3.0 x 1.1 for size x 0.9 for the government = 2.97.
             s.classScale = 1.1f;
             s.government = 2;
         },
         [] { return GetTopSpeed(5); }, 2.97f},
        {"top speed of the player's escort",
         [](ShipObject& s, ShipClass&) {
             s.classScale = 1.1f;
             s.government = 2;
             // Leader 0 is the player's slot, which makes this ship an escort: 2.97 x 1.5 = 4.455
             // outside strict play.
             s.leader = 0;
         },
         [] { return GetTopSpeed(5); }, 4.455f},
        {"top speed of the player's escort in strict play",
         [](ShipObject& s, ShipClass&) {
             s.classScale = 1.1f;
             s.government = 2;
             s.leader = 0;
             StrictPlay = 1;
         },
         [] { return GetTopSpeed(5); }, 2.97f},
        {"top speed while matching speed", [](ShipObject& s, ShipClass&) { s.attachedTo = 6; },
         [] { return GetTopSpeed(5); }, 3.0f * 0.333f},
        {"top speed of a class that cannot move", [](ShipObject&, ShipClass& c) { c.flags = 0x400; },
         [] { return GetTopSpeed(5); }, 0.0f},
        {"acceleration x size x government, doubled",
         [](ShipObject& s, ShipClass&) {
             s.classScale = 1.1f;
             s.government = 2;
         },
         [] { return GetAcceleration(5); }, 0.4f * 1.1f * 0.9f * 2.0f},
        {"acceleration while matching speed", [](ShipObject& s, ShipClass&) { s.attachedTo = 6; },
         [] { return GetAcceleration(5); }, 0.4f * 0.333f},
        {"acceleration of a class that cannot move", [](ShipObject&, ShipClass& c) { c.flags = 0x400; },
         [] { return GetAcceleration(5); }, 0.0f},
        {"matching its own slot is no speed match", [](ShipObject& s, ShipClass&) { s.attachedTo = 5; },
         [] { return GetAcceleration(5); }, 0.8f},
        {"class outside the table", [](ShipObject& s, ShipClass&) { s.shipClass = -1; },
         [] { return GetMaxShield(5) + GetTopSpeed(5) + GetTurnRate(5); }, 0.0f},
    };
    // The setters alter both the ship and its class, so copies are taken before the first row and
    // put back before each one. Without that, a row with a class that cannot move would hold the
    // following rows at 0.
    const ShipObject freshShip = Ships[5];
    const ShipClass freshClass = ShipClasses[3];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[5] = freshShip;
        ShipClasses[3] = freshClass;
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        StrictPlay = 0;
        DebugMode = false;
        c.set(Ships[5], ShipClasses[3]);
        EXPECT_FLOAT_EQ(c.get(), c.expected);
    }
    // Slots outside the ship table give 0 instead of reading a record.
    EXPECT_EQ(GetMaxArmor(64), 0.0f);
    EXPECT_EQ(GetMaxShield(-1), 0.0f);
}

TEST_F(ShipFigures, TurnRateFloors)
{
    const struct {
        const char* name;
        int16_t slot;
        float classRate;
        int16_t partner;
        float expected;
    } cases[] = {
        {"slow class, other ship", 5, 0.5f, -1, 0.5f},
        {"slow class, the player's ship turns at least 1", 0, 0.5f, -1, 1.0f},
        {"a class that cannot turn stays still", 0, 0.0f, -1, 0.0f},
        {"speed matching a third as fast", 5, 6.0f, 6, 6.0f * 0.333f},
        {"speed matching never below 1 for a class of 1 or more", 5, 1.5f, 6, 1.0f},
        {"negative class rate", 5, -2.0f, -1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipClasses[3].turnRate = c.classRate;
        // Written on every row, so that -1 also ends the match a former row set up.
        Ships[c.slot].attachedTo = c.partner;
        // Slot 0 would otherwise keep the turn rate cached before the class changed.
        ResetPlayerShipCaches();
        EXPECT_FLOAT_EQ(GetTurnRate(c.slot), c.expected);
    }
}

// Slot 5 is the target and flies class 3, so the class turn rate sets how nimble it is. Without
// the flag, either a slow target or a fast-turning weapon is enough. With flag 0x8 the weapon's
// own turn rate of 9.0 does not help: a target at 3.5 still passes as 3, and one at 4.0 is
// refused.
TEST_F(ShipFigures, WeaponsAimAtShipsThatTurnSlowly)
{
    const struct {
        const char* name;
        float targetTurn;
        uint16_t weaponFlags;
        float weaponTurn;
        bool aims;
    } cases[] = {
        {"a slow target", 3.9f, 0, 0.0f, true},
        {"a nimble target outturns a slow weapon", 4.0f, 0, 2.0f, false},
        {"a weapon that turns fast", 6.0f, 0, 2.5f, true},
        {"a weapon kept for slow targets, at 3", 3.5f, 0x8, 9.0f, true},
        {"a weapon kept for slow targets, above 3", 4.0f, 0x8, 9.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipClasses[3].turnRate = c.targetTurn;
        Weapons[4].flags = c.weaponFlags;
        Weapons[4].turnRate = c.weaponTurn;
        EXPECT_EQ(ShipCanAimWeapon(4, 5), c.aims);
    }
    // A weapon index of 256 is refused, even with a valid target.
    EXPECT_FALSE(ShipCanAimWeapon(256, 5));
}

// Days start from the hull's mass and add the drive's value: 2 + 1 = 3, while 3 - 5 = -2 is raised
// to 1. Distances are squares: 1000 x 1000 normally, and (1000 + 500) squared = 2250000 with the
// farther jump.
TEST_F(ShipFigures, JumpDaysAndDistance)
{
    Effect(20, 0, 22, 1);    // a slower drive
    Effect(21, 0, 22, -5);   // a much faster one
    Effect(22, 0, 23, 500);  // jump farther out
    // 1000 - 3000 = -2000 must be cut to 0 before squaring, or it would come out as a jump
    // distance of 4000000.
    Effect(23, 0, 23, -3000);
    const struct {
        const char* name;
        int16_t slot;
        int16_t mass;
        int16_t outfit;
        int16_t days;
        float distance;
    } cases[] = {
        {"light hull", 5, 99, -1, 1, 1000000.0f},
        {"mass 150", 5, 150, -1, 2, 1000000.0f},
        {"mass 250", 5, 250, -1, 3, 1000000.0f},
        {"the player's slower drive", 0, 150, 20, 3, 1000000.0f},
        {"never below a day", 0, 250, 21, 1, 1000000.0f},
        {"the player's farther jump", 0, 99, 22, 1, 2250000.0f},
        {"a negative distance is 0", 0, 99, 23, 1, 0.0f},
        {"other ships ignore the player's outfits", 5, 99, 22, 1, 1000000.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(PlayerOutfitCounts, 0, sizeof PlayerOutfitCounts);
        // No refresh follows, so the jump getters must read the owned outfits afresh.
        if (c.outfit >= 0) PlayerOutfitCounts[c.outfit] = 1;
        ShipClasses[3].mass = c.mass;
        EXPECT_EQ(GetJumpDays(c.slot), c.days);
        EXPECT_FLOAT_EQ(GetJumpDistance(c.slot), c.distance);
    }
}

// The first purchase leaves 40 - 2 x 5 = 30; three of the second outfit would make it 30 - 36 =
// -6, which is held at 0. The figure follows the counts with no refresh.
TEST_F(ShipFigures, FreeMassCountsEveryOwnedOutfit)
{
    ShipClasses[3].outfitSpace = 40;
    Outfits[30].mass = 5;
    Outfits[31].mass = 12;
    PlayerOutfitCounts[30] = 2;
    EXPECT_EQ(GetFreeMass(), 30);
    PlayerOutfitCounts[31] = 3;
    EXPECT_EQ(GetFreeMass(), 0) << "never below 0";
}

TEST_F(ShipFigures, PlayerOnlyFlagsAreCached)
{
    Effect(40, 0, 15, 1);
    Effect(41, 0, 14, 1);
    Effect(42, 0, 20, 1);
    // This first call also matters for the next check, which expects the same answer after the
    // outfits are bought.
    EXPECT_FALSE(ShipHasAfterburner(0));
    PlayerOutfitCounts[40] = PlayerOutfitCounts[41] = PlayerOutfitCounts[42] = 1;
    EXPECT_FALSE(ShipHasAfterburner(0)) << "cached";
    UpdatePlayerAttributes();
    EXPECT_TRUE(ShipHasAfterburner(0));
    EXPECT_TRUE(PlayerHasRadar(0));
    EXPECT_TRUE(PlayerHasAutoEject(0));
    // Ship 5 now carries outfit 40 through its class and still has no afterburner.
    ShipClasses[3].defaultOutfits[0] = 40;
    ShipClasses[3].defaultOutfitCounts[0] = 1;
    EXPECT_FALSE(ShipHasAfterburner(5)) << "only the player's ship has these";
    DebugMode = true;
    // With the outfit gone, only debug mode can supply the afterburner, and that too shows after
    // the refresh.
    PlayerOutfitCounts[40] = 0;
    UpdatePlayerAttributes();
    EXPECT_TRUE(ShipHasAfterburner(0)) << "debug mode";
}

// The tolerance is only a few float steps wide at this size (about 0.00012 near 1098), so a change
// in how the sums are built can fail it.
TEST_F(ShipFigures, ArrivalDistancesAreFloatSums)
{
    EXPECT_NEAR(ArrivalDistance(), 1098.004f, 0.0005f);
    EXPECT_NEAR(EscortArrivalDistance(), 891.734f, 0.0005f);
}

// The low 16 bits are x and the high 16 bits are y, each signed on its own: 0xFFFE0064 splits into
// 0x0064 = 100 and 0xFFFE = -2. The second value has the negative half low, where its sign must
// not spill into y: 0xFF38 = -200 beside 3.
TEST_F(ShipFigures, PointFromShortsSplitsSignedHalves)
{
    float x = 0.0f, y = 0.0f;
    PointFromShorts(static_cast<int32_t>(0xFFFE0064u), &x, &y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, -2.0f);
    PointFromShorts(0x0003FF38, &x, &y);
    EXPECT_EQ(x, -200.0f);
    EXPECT_EQ(y, 3.0f);
}

}  // namespace
