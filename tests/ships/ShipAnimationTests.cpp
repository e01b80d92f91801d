// The state rules of a ship's look: frame sets, turn frames, running lights
// and the cloak level, on a bare ship and class.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Util.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipDisplayLooks.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

struct Bare {
    std::unique_ptr<ShipObject> ship = std::make_unique<ShipObject>();
    std::unique_ptr<ShipClass> shipClass = std::make_unique<ShipClass>();
    Bare()
    {
        shipClass->rotationFrames = 36;
        shipClass->baseSetsInUse = 4;
        shipClass->animationDelay = 3;
    }
};

TEST(ShipAnimation, SpinFrameFollowsHeadingOrTable)
{
    static int16_t fromZero[36];
    static int16_t fromFive[36];
    for (int i = 0; i < 36; ++i) {
        fromZero[i] = static_cast<int16_t>(i * 10);
        fromFive[i] = static_cast<int16_t>(i * 10 + 5);
    }
    struct Case {
        int16_t* table;
        uint16_t flags;
        float heading;
        int16_t frame;
    };
    const Case cases[] = {
        {nullptr, 0, 0.0f, 0},        {nullptr, 0, 359.9f, 35},
        {nullptr, 0, 10.0f, 1},       {fromZero, 0x0100, 0.0f, 35},  // no angle lies below a heading of 0
        {fromZero, 0x0100, 10.5f, 1}, {fromFive, 0x0100, 3.0f, 35},
        {fromZero, 0, 0.0f, 0},       // a table without its flag is not read
        {nullptr, 0x0100, 95.0f, 9},  // the flag without a table
    };
    Bare b;
    for (const Case& c : cases) {
        b.shipClass->spinAngles = c.table;
        b.shipClass->animFlags = c.flags;
        EXPECT_EQ(SpinFrame(*b.shipClass, c.heading), c.frame) << c.heading << " flags " << c.flags;
    }
    b.shipClass->spinAngles = nullptr;
    b.shipClass->rotationFrames = 0;  // a class that gives none turns in 36
    b.shipClass->animFlags = 0;
    EXPECT_EQ(SpinFrame(*b.shipClass, 359.9f), 35);
}

TEST(ShipAnimation, SetRulesNeedMoreThanOneSetOfFrames)
{
    struct Case {
        uint16_t flags;
        int16_t bankFrame;
        bool bay;
        int16_t set;
    };
    const Case cases[] = {
        {0x0001, -1, false, 1}, {0x0001, 1, false, 2}, {0x0001, 0, false, 0},
        {0x0004, 0, true, 1},   {0x0004, 0, false, 0}, {0x0005, 1, true, 2},  // banking wins over the bay
    };
    for (const Case& c : cases) {
        Bare b;
        b.shipClass->animFlags = c.flags;
        b.ship->bankFrame = c.bankFrame;
        EXPECT_EQ(StepAnimationSet(*b.ship, *b.shipClass, 144, false, c.bay, 0, 1.0).set, c.set) << c.flags;
        EXPECT_EQ(StepAnimationSet(*b.ship, *b.shipClass, 36, false, c.bay, 0, 1.0).set, 0) << c.flags;
    }
}

TEST(ShipAnimation, CyclingAdvancesEveryDelayAndWraps)
{
    Bare b;
    b.shipClass->animFlags = 0x0008;
    std::vector<int16_t> sets;
    for (int frame = 0; frame < 14; ++frame) {
        const AnimationSet a = StepAnimationSet(*b.ship, *b.shipClass, 144, false, false, 0, 1.0);
        EXPECT_TRUE(a.cycled);
        sets.push_back(a.set);
    }
    // The phase must pass the delay of 3, so a set lasts three frames.
    const std::vector<int16_t> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0};
    EXPECT_EQ(sets, expected);

    // A disabled ship of a class that stills it keeps its set; a step far
    // above the delay moves one set only.
    b.shipClass->animFlags = 0x0018;
    const float phase = b.ship->animTimer;
    EXPECT_FALSE(StepAnimationSet(*b.ship, *b.shipClass, 144, true, false, 0, 1.0).advanced);
    EXPECT_EQ(b.ship->animTimer, phase);
    b.ship->animFrame = -5;
    const AnimationSet jump = StepAnimationSet(*b.ship, *b.shipClass, 144, false, false, 0, 10.0);
    EXPECT_TRUE(jump.advanced);
    EXPECT_EQ(jump.set, 1);
    EXPECT_LE(b.ship->animTimer, 3.0f);
}

TEST(ShipAnimation, FoldingStepsThroughTheSetsAndUnfoldsAfterFiring)
{
    Bare b;
    b.shipClass->animFlags = 0x0002 | 0x0080;
    b.shipClass->animationDelay = 1;
    b.ship->secondaryFireTick = 1000;
    // Too soon after the shot: the ship stays folded.
    EXPECT_EQ(StepAnimationSet(*b.ship, *b.shipClass, 144, false, false, 1044, 1.0).set, 0);
    EXPECT_EQ(b.ship->foldState, 0);
    EXPECT_EQ(StepAnimationSet(*b.ship, *b.shipClass, 144, false, false, 1045, 1.0).set, 0);
    EXPECT_EQ(b.ship->foldState, 1);
    std::vector<int16_t> sets;
    for (int frame = 0; frame < 10; ++frame)
        sets.push_back(StepAnimationSet(*b.ship, *b.shipClass, 144, false, false, 1045, 1.0).set);
    const std::vector<int16_t> unfolding = {0, 1, 1, 2, 2, 3, 3, 3, 3, 3};
    EXPECT_EQ(sets, unfolding);
    EXPECT_EQ(b.ship->foldState, 0);

    b.shipClass->animFlags = 0x0002;  // folded, it would unfold again at once
    b.ship->foldState = -1;
    sets.clear();
    for (int frame = 0; frame < 8; ++frame)
        sets.push_back(StepAnimationSet(*b.ship, *b.shipClass, 144, false, false, 1045, 1.0).set);
    const std::vector<int16_t> folding = {3, 2, 2, 1, 1, 0, 0, 0};
    EXPECT_EQ(sets, folding);
    EXPECT_EQ(b.ship->foldState, 0);
}

TEST(ShipAnimation, LightsBlinkPulseAndFlicker)
{
    {
        // Groups of two blinks: on for B = 2 steps, off for A = 1, then dark
        // for D = 4.
        Bare b;
        b.shipClass->blinkMode = 1;
        const int16_t values[4] = {1, 2, 2, 4};
        std::copy(values, values + 4, b.shipClass->blinkValues);
        b.ship->blinkTimer = -1.0f;
        std::vector<float> levels;
        for (int frame = 0; frame < 14; ++frame) levels.push_back(StepLights(*b.ship, *b.shipClass, false, 1.0));
        const std::vector<float> expected = {32, 32, 32, 32, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0};
        EXPECT_EQ(levels, expected);
        EXPECT_EQ(b.ship->blinkCount, 2);
        StepLights(*b.ship, *b.shipClass, false, 1.0);
        EXPECT_EQ(b.ship->blinkCount, 0);
        EXPECT_EQ(b.ship->blinkTimer, 4.0f);
    }
    {
        // Pulsing between A = 4 and C = 20, rising 800 % and falling 400 % of
        // a step.
        Bare b;
        b.shipClass->blinkMode = 2;
        const int16_t values[4] = {4, 800, 20, 400};
        std::copy(values, values + 4, b.shipClass->blinkValues);
        b.ship->lightLevel = 4.0f;
        std::vector<float> levels;
        for (int frame = 0; frame < 8; ++frame) levels.push_back(StepLights(*b.ship, *b.shipClass, false, 1.0));
        const std::vector<float> expected = {12, 20, 16, 12, 8, 4, 12, 20};
        EXPECT_EQ(levels, expected);
    }
    {
        // Flicker between A = 10 and B = 20, held C = 3 steps.
        Bare b;
        b.shipClass->blinkMode = 3;
        const int16_t values[4] = {10, 20, 3, 0};
        std::copy(values, values + 4, b.shipClass->blinkValues);
        RandomSeed = 77;
        for (int frame = 0; frame < 40; ++frame) {
            const float level = StepLights(*b.ship, *b.shipClass, false, 1.0);
            EXPECT_GE(level, 10.0f);
            EXPECT_LE(level, 20.0f);
            EXPECT_LE(b.ship->blinkTimer, 3.0f);
        }
        // Upside down, the range holds its low end and draws nothing.
        b.shipClass->blinkValues[1] = 5;
        b.ship->blinkTimer = 0.0f;
        const uint32_t seed = RandomSeed;
        EXPECT_EQ(StepLights(*b.ship, *b.shipClass, false, 1.0), 10.0f);
        EXPECT_EQ(RandomSeed, seed);
    }
    {
        Bare b;
        b.shipClass->blinkMode = 0;
        EXPECT_EQ(StepLights(*b.ship, *b.shipClass, false, 1.0), 32.0f);
        b.shipClass->animFlags = 0x0040;
        EXPECT_EQ(StepLights(*b.ship, *b.shipClass, false, 1.0), 32.0f);
        EXPECT_EQ(StepLights(*b.ship, *b.shipClass, true, 1.0), 0.0f);
    }
}

TEST(ShipAnimation, CloakLevelMovesByRateOrFadesWhenIdle)
{
    struct Case {
        uint16_t flags2;
        int16_t direction;
        float level;
        double step;
        float after;
        int16_t directionAfter;
    };
    const Case cases[] = {
        {0, 1, 0.0f, 2.0, 1.5f, 1},    {1, 1, 0.0f, 2.0, 3.0f, 1},     // fast cloak
        {0, -1, 10.0f, 2.0, 8.5f, -1}, {0, -2, 10.0f, 2.0, 7.0f, -2},  // double rate
        {0, 1, 31.5f, 1.0, 32.0f, 0},  {0, -1, 0.5f, 1.0, 0.0f, 0},    // the ends stop it
        {0, 0, 10.0f, 4.0, 9.0f, 0},   {0, 0, 32.0f, 4.0, 32.0f, 0},   // idle: one a frame
        {0, 0, 0.0f, 4.0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Bare b;
        b.shipClass->flags2 = c.flags2;
        b.ship->cloakDirection = c.direction;
        b.ship->cloakLevel = c.level;
        StepCloakLevel(*b.ship, *b.shipClass, c.step);
        EXPECT_FLOAT_EQ(b.ship->cloakLevel, c.after) << c.direction << " " << c.level;
        EXPECT_EQ(b.ship->cloakDirection, c.directionAfter) << c.direction << " " << c.level;
    }
}

// Lights stronger than full (a pulse to 40, say) or below dark reach the
// blitter within its range; the blend stays additive.
TEST(ShipAnimation, GlowLevelsAreHeldToTheBlittersRange)
{
    struct Case {
        int level;
        int16_t written;
    };
    const Case cases[] = {{40, 32}, {32, 32}, {17, 17}, {0, 0}, {-6, 0}};
    for (const Case& c : cases) {
        Sprite sprite{};
        WriteGlowLevel(&sprite, c.level);
        EXPECT_EQ(sprite.blendLevel, 32) << c.level;
        EXPECT_EQ(sprite.redLevel, c.written) << c.level;
        EXPECT_EQ(sprite.greenLevel, c.written) << c.level;
        EXPECT_EQ(sprite.blueLevel, c.written) << c.level;
    }
}

}  // namespace
