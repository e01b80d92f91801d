// A destroyed ship's countdown, burning, final blast and freed slot.
#include <gtest/gtest.h>

#include "game/missions/ActiveMissions.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipDestruction.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace {

// Calls HandleShipDestruction directly on a small ship table, one call standing for one displayed
// frame. The ship's deathTimer selects the stage: 0 with no armour starts the countdown, larger
// values burn, and 1 sets off the final blast that frees the slot. Random draws are checked by
// comparing RandomSeed before and after, so tests must settle the seed before they work out the
// expected one.
constexpr int16_t kDying = 1;

class ShipDestruction : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        ShipClasses[2].deathDelay = 30;
        ShipClasses[2].mass = 100;
        ResetPlayerShipCaches();
        // The status line is global, so a message from an earlier test must not be taken for one
        // of ours.
        StatusMessageLine.remainingFrames = 0;
    }
    static bool FirstDrawIsZero(int16_t n)
    {
        // Looks at the next draw without using it up: the seed is put back, so the code under test
        // makes the same draw again.
        const uint32_t saved = RandomSeed;
        const bool zero = RandomInt(n) == 0;
        RandomSeed = saved;
        return zero;
    }
    // A ship of class 2 whose countdown has reached its final blast.
    static ShipObject& AtFinalBlast(int16_t slot)
    {
        ShipObject& ship = Place(slot);
        ship.armour = 0.0f;
        ship.deathTimer = 1.0f;
        return ship;
    }
};

TEST_F(ShipDestruction, CountdownStarts)
{
    // The delay is first raised to at least 2 and then tripled for the player: 30 gives 90, and 0
    // gives 2 x 3 = 6.
    const struct {
        const char* name;
        int16_t slot;
        int16_t delay;
        float countdown;
    } cases[] = {
        {"the class's delay", kDying, 30, 30.0f},           {"the player burns three times as long", 0, 30, 90.0f},
        {"a delay of 0 counts as 2", kDying, 0, 2.0f},      {"a delay of 1 counts as 2", kDying, 1, 2.0f},
        {"a negative delay counts as 2", kDying, -5, 2.0f}, {"the player's short delay", 0, 0, 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = c.slot == 0 ? Ships[0] : Place(c.slot);
        ship.shipClass = 2;
        ship.armour = 0.0f;
        ship.deathTimer = 0.0f;
        ShipClasses[2].deathDelay = c.delay;
        // Burning draws random numbers, so an unchanged seed shows that the first frame only sets
        // the timer.
        const uint32_t seed = RandomSeed;
        HandleShipDestruction(c.slot);
        EXPECT_FLOAT_EQ(ship.deathTimer, c.countdown);
        EXPECT_EQ(RandomSeed, seed) << "nothing else happens on the first frame";
        EXPECT_NE(ship.active, 0);
    }
}

// The ship simulation lowers the countdown by a frame step before the display
// looks; a short delay must still reach the final blast.
TEST_F(ShipDestruction, ShortDelaysStillFreeTheSlot)
{
    for (const int16_t delay : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(delay);
        ShipObject& ship = Place(kDying);
        ship.armour = 0.0f;
        ship.deathTimer = 0.0f;
        ShipClasses[2].deathDelay = delay;
        // A delay of 0 starts at 2 on the first frame; on the second it is lowered to 1 and the
        // blast frees the slot. Started at 1, it would be lowered to 0 before the call, look like
        // a countdown not yet begun, and start over each time. The limit of 5 frames ends the loop
        // if that happens.
        for (int frame = 0; frame < 5 && ship.active != 0; ++frame) {
            if (ship.deathTimer > 0.0f) ship.deathTimer -= 1.0f;
            HandleShipDestruction(kDying);
        }
        EXPECT_EQ(ship.active, 0);
        EXPECT_EQ(ship.leader, -1);
    }
}

TEST_F(ShipDestruction, BurningDrawsInOrder)
{
    // The first draw decides whether an explosion appears, and 0 means yes. Near the end it is one
    // of 1, always 0, so the draws for the explosion follow: two offsets across 2 x 8 = 16, then
    // one of 4. In the other cases a nonzero first draw is the only one.
    const struct {
        const char* name;
        float countdown;
        std::initializer_list<int16_t> draws;
    } cases[] = {
        // Without a sprite the hull counts as 32 wide: r = 8.
        {"every frame near the end", 10.0f, {1, 16, 16, 4}},
        {"one frame in two", 30.0f, {2}},
        {"one frame in eight early on", 70.0f, {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = Place(kDying);
        ship.armour = 0.0f;
        ship.deathTimer = c.countdown;
        // A first draw of 0 would throw an explosion: pick a seed where it is not.
        const int16_t divisor = *c.draws.begin();
        while (divisor > 1 && FirstDrawIsZero(divisor)) ++RandomSeed;
        // Worked out only after the loop above has settled the seed, and before the call uses it.
        const uint32_t expected = SeedAfter(c.draws);
        HandleShipDestruction(kDying);
        EXPECT_EQ(RandomSeed, expected);
        EXPECT_NE(ship.active, 0);
    }
}

TEST_F(ShipDestruction, BlastWaveSize)
{
    // The radii fit 50 + 0.075 x mass cut to a whole number: mass 100 gives 57.5, so 57. Damage is
    // half the radius, again rounded down, so 57 gives 28. Below mass 100 there is no blast.
    const struct {
        int16_t mass;
        int16_t radius, damage;
    } cases[] = {{99, 0, 0}, {100, 57, 28}, {1000, 125, 62}, {32767, 2507, 1253}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass);
        const BlastWave blast = BlastWaveOf(c.mass);
        EXPECT_EQ(blast.radius, c.radius);
        EXPECT_EQ(blast.damage, c.damage);
    }
}

// The blast is a square of side 2 x 57 around the dying ship at (0, 0).
TEST_F(ShipDestruction, BlastReachesTheSquare)
{
    // The corner at (57, -57) is about 80 away in a straight line, so it is hit only because each
    // axis is compared by itself, with the edge included.
    const struct {
        const char* name;
        int16_t mass;
        uint16_t flags;
        float x, y;
        bool hit;
    } cases[] = {
        {"at the corner", 100, 0, 57.0f, -57.0f, true},
        {"just outside", 100, 0, 58.0f, 0.0f, false},
        {"mass 99 has no blast", 99, 0, 10.0f, 10.0f, false},
        {"a class without a blast wave", 100, 0x0400, 10.0f, 10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipClasses[2].mass = c.mass;
        ShipClasses[2].flags = c.flags;
        ShipClasses[2].maxArmour = 1000;
        ShipObject& dying = AtFinalBlast(kDying);
        dying.x = dying.y = 0.0f;
        ShipObject& near = Place(2);
        near.armour = 1000.0f;
        near.shield = 0.0f;
        near.x = c.x;
        near.y = c.y;
        // Keeps the player out of the blast, so only the neighbour can be hit.
        Ships[0].x = Ships[0].y = 5000.0f;
        HandleShipDestruction(kDying);
        EXPECT_EQ(dying.active, 0);
        // 1000 less the damage of 28 for mass 100 is 972.
        EXPECT_FLOAT_EQ(near.armour, c.hit ? 972.0f : 1000.0f);
        EXPECT_FLOAT_EQ(Ships[0].armour, 100.0f) << "the player is far away";
    }
}

TEST_F(ShipDestruction, OnlyTheFirstSpecialShipFailsTheMission)
{
    ActiveMissionStates[3].set(MissionState::inUse, 1);
    ActiveMissions[3].set(Mission::shipGoal, 1);
    // One ship is wanted but two are destroyed, so the second finds the count already at 0.
    ActiveMissions[3].set(Mission::shipCount, 1);
    for (const int16_t slot : {int16_t{4}, int16_t{5}}) {
        SCOPED_TRACE(slot);
        // Cleared each round, so the 240 frames of the first ship's message can't pass for a
        // second message.
        StatusMessageLine.remainingFrames = 0;
        AtFinalBlast(slot).missionSlot = 3;
        Ships[slot].x = 1000.0f * slot;
        HandleShipDestruction(slot);
        EXPECT_EQ(StatusMessageLine.remainingFrames, slot == 4 ? 240 : 0);
    }
    // Every loss is counted, but the number of ships left stops at 0 and doesn't become -1.
    EXPECT_EQ(ActiveMissions[3].get(Mission::shipsDestroyed), 2);
    EXPECT_EQ(ActiveMissions[3].get(Mission::shipCount), 0);
}

TEST_F(ShipDestruction, PersonAboard)
{
    const struct {
        const char* name;
        uint16_t flags;
        uint8_t alive;
    } cases[] = {{"dies with the ship", 0, 0}, {"escapes", 0x0002, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the person dead, so the second has to bring them back. Flag 0x0002
        // alone decides who survives.
        PersonAt(12).available = 1;
        PersonAt(12).flags = c.flags;
        AtFinalBlast(kDying).person = 12;
        HandleShipDestruction(kDying);
        EXPECT_EQ(PersonAt(12).available, c.alive);
    }
}

}  // namespace
