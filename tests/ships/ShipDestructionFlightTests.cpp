// A destroyed ship in the sample universe's flight, through the ships'
// display step: its countdown starts, it burns, and its final blast frees
// the slot and shakes the ship beside it.
#include <gtest/gtest.h>

#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/ships/ShipDisplay.h"
#include "sprites/Sprite.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// Follows one ship's death through HandleShipDisplay, the step that flight itself uses. The test
// places a dying ship and a neighbour relative to the player and sets deathTimer by hand between
// calls, so that three calls cover the start, the burning and the final blast. Results are read
// from the ship slots and from the shared Explosions table.
constexpr int16_t kWren = 0;
constexpr int16_t kDying = 60;
constexpr int16_t kBeside = 61;

class ShipDestructionFlight : public FlightTest {
protected:
    static ShipObject& Place(int16_t slot, float dx)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.slot = slot;
        ship.shipClass = kWren;
        ship.systemIndex = Ships[0].systemIndex;
        ship.x = Ships[0].x + dx;
        ship.y = Ships[0].y;
        ship.leader = -1;
        ship.missionSlot = ship.person = ship.defendedStellar = -1;
        ship.armour = static_cast<float>(ShipClasses[kWren].maxArmour);
        // Without a shield, blast damage shows in the armour.
        ship.shield = 0.0f;
        ship.deathTimer = 0.0f;
        return ship;
    }
    static int ExplosionsShowing()
    {
        int count = 0;
        // A negative frame position marks a free entry.
        for (int i = 0; i < kExplosionEntries; ++i) count += Explosions[i].framePosition >= 0.0f;
        return count;
    }
};

TEST_F(ShipDestructionFlight, DisplayStepBurnsThenBlowsTheShipUp)
{
    ShipClass& wren = ShipClasses[kWren];
    wren.deathDelay = 30;
    wren.mass = 400;  // a blast square of 80 on each side
    // A class with flag 0x0400 has no blast wave, and the neighbour would go unharmed.
    wren.flags &= static_cast<uint16_t>(~0x0400u);
    for (int i = 0; i < kExplosionEntries; ++i) Explosions[i].framePosition = -1.0f;
    ShipObject& dying = Place(kDying, 150.0f);
    dying.armour = 0.0f;
    // The neighbour is 190 - 150 = 40 from the dying ship, inside the square of 80; the player is
    // 150 away.
    ShipObject& beside = Place(kBeside, 190.0f);
    const float armourBefore = beside.armour;
    const float playerArmour = Ships[0].armour;

    HandleShipDisplay(kDying);
    EXPECT_FLOAT_EQ(dying.deathTimer, 30.0f);
    EXPECT_EQ(ExplosionsShowing(), 0);

    dying.deathTimer = 10.0f;  // an explosion every frame now
    HandleShipDisplay(kDying);
    EXPECT_EQ(ExplosionsShowing(), 1);
    EXPECT_EQ(dying.active, 1);

    dying.deathTimer = 1.0f;
    HandleShipDisplay(kDying);
    EXPECT_EQ(dying.active, 0);
    EXPECT_EQ(dying.leader, -1);
    EXPECT_EQ(dying.baseSprite->visible, 0);
    EXPECT_GT(ExplosionsShowing(), 1);
    EXPECT_LT(beside.armour, armourBefore);
    EXPECT_FLOAT_EQ(Ships[0].armour, playerArmour) << "the player lies outside the square";
}

}  // namespace
