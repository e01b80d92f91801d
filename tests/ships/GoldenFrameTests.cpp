// The 16-bit work frame of a fixed flight scene, compared pixel for pixel
// with the stored frame "flight-frame" (see GoldenFrame.h): three ships of
// the fixture classes at fixed places and headings beside the player, the
// first stellar of the start system, and the starfield scattered by the
// seeded random sequence, run through the frame update's display passes and
// the sprite world for a dozen frames while the group drifts (so that stars
// scroll and wrap) and the ships turn.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/player/Starfield.h"
#include "game/player/Util.h"
#include "game/ships/Effects.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/ShipDisplay.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/TargetBrackets.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "tests/ships/FlightFixture.h"
#include "tests/ships/GoldenFrame.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kFrames = 12;
constexpr float kDrift = 35.0f;  // units per frame: the stars leave the view within the run

class GoldenFrameTest : public FlightTest {
protected:
    static constexpr int16_t kWren = 0;
    static constexpr int16_t kKestrel = 1;
    static constexpr int16_t kBroodship = 6;

    struct Placing {
        int16_t slot;
        int16_t shipClass;
        float dx;
        float dy;
        float heading;
        float shieldFlash;
    };

    void SetUp() override
    {
        FlightTest::SetUp();
        if (HasFatalFailure()) return;
        RandomSeed = kSeed;
        DisplayOnlyPass = false;
        Ships[0].heading = 90.0f;
        PutPlayerBesideTheFirstStellar();
        const Placing placings[] = {
            {1, kWren, 120.0f, -80.0f, 30.0f, 0.0f},
            {2, kKestrel, -160.0f, 60.0f, 200.0f, 10.0f},
            {3, kBroodship, 60.0f, 150.0f, 315.0f, 0.0f},
        };
        for (const Placing& p : placings) Place(p);
        Ships[0].target = 2;
        InitStarfield();
    }

    void PutPlayerBesideTheFirstStellar()
    {
        for (int16_t i : SystemAt(GetCurrentSystem()).stellars) {
            if (i < 0) continue;
            Ships[0].x = static_cast<float>(StellarAt(i).x) - 150.0f;
            Ships[0].y = static_cast<float>(StellarAt(i).y) + 40.0f;
            stellar_ = i;
            break;
        }
        UpdateStellarStates();
    }

    static void Place(const Placing& p)
    {
        ShipObject& ship = Ships[p.slot];
        ship.active = 1;
        ship.shipClass = p.shipClass;
        ship.systemIndex = Ships[0].systemIndex;
        ship.x = Ships[0].x + p.dx;
        ship.y = Ships[0].y + p.dy;
        ship.heading = p.heading;
        ship.leader = -1;
        ship.armour = static_cast<float>(ShipClasses[p.shipClass].maxArmour);
        ship.shield = static_cast<float>(ShipClasses[p.shipClass].maxShield);
        ship.engineGlow = 32;
        ship.shieldFlash = p.shieldFlash;
    }

    // One frame: the group drifts on, the ships turn, and the display
    // passes draw them into the sprite world.
    static void RunFrame()
    {
        for (int16_t slot = 0; slot < 4; ++slot) {
            Ships[slot].x += kDrift;
            if (slot > 0) Ships[slot].heading = static_cast<float>(static_cast<int>(Ships[slot].heading + 10.0f) % 360);
        }
        for (int16_t slot = 0; slot < kShipSlots; ++slot) HandleShipDisplay(slot);
        DrawStellars();
        DrawExplosions();
        DrawStarfield();
        DrawSparks();
        DrawCargoBoxes();
        DrawAsteroids();
        DrawStellarTargetBracket();
        DrawShipTargetBracket();
        DrawTrails();
        ProcessSpriteWorld(GameWorld);
        AnimateSpriteWorld(GameWorld);
    }

    int16_t stellar_ = -1;
};

TEST_F(GoldenFrameTest, TheFixedSceneDrawsTheStoredFrame)
{
    ASSERT_GE(stellar_, 0) << "the start system lists no stellar";
    ASSERT_NE(StellarAt(stellar_).sprite, nullptr);
    for (int i = 0; i < kFrames; ++i) RunFrame();
    // The scene is on the view: a frame of stars alone would pass unnoticed.
    EXPECT_EQ(StellarAt(stellar_).sprite->visible, 1);
    for (int16_t slot = 1; slot < 4; ++slot) EXPECT_EQ(Ships[slot].baseSprite->visible, 1) << slot;

    golden::ExpectWorkFrameMatches("flight-frame");
}

}  // namespace
