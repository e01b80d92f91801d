// The asteroid field around the player and the pieces of a breaking
// asteroid, on the sample universe's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/player/AsteroidBreaking.h"
#include "game/ships/AsteroidField.h"
#include "game/ships/EffectPlacement.h"
#include "sprites/Sprite.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// Drives the asteroid pool through its three ways of filling up: CreateAsteroidField for a whole
// field, UpdateAsteroidField for one arrival at a time, and SpawnAsteroid at a given point, which
// BreakAsteroid's fragments are checked against as well. The current system's count and type mask
// steer the first two, while a direct spawn ignores the count. The tests share the global pool,
// cargo boxes, hold flags and RandomSeed, so SetUp empties the first three, and tests that depend
// on exact draws save or set the seed themselves.
class AsteroidFieldTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so without this
        // check the code below would run on a flight that was not built.
        if (HasFatalFailure()) return;
        for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 0;
        // Any life below -1 marks a free box, which is how the breaking test tells dropped boxes
        // from unused ones.
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
        std::fill(HoldFlags, HoldFlags + kHoldFlagCount, false);
    }
    void TearDown() override
    {
        std::fill(HoldFlags, HoldFlags + kHoldFlagCount, false);
        FlightTest::TearDown();
    }

    static StarSystem& CurrentSystem() { return SystemAt(GetCurrentSystem()); }

    // Bit n of the mask allows type n: 0x0003 allows types 0 and 1, 0x0080 type 7 alone.
    static void AskFor(int16_t count, uint16_t mask)
    {
        CurrentSystem().asteroids = count;
        CurrentSystem().asteroidTypes = mask;
    }

    static int InUse()
    {
        return static_cast<int>(
            std::count_if(Asteroids, Asteroids + kAsteroidCount, [](const AsteroidObject& a) { return a.inUse != 0; }));
    }

    // The seed after the given number of draws from the current one.
    static uint32_t SeedAfter(int draws)
    {
        const uint32_t start = RandomSeed;
        // The range does not matter here, since each call moves the seed on by one draw.
        for (int i = 0; i < draws; ++i) RandomInt(1);
        const uint32_t after = RandomSeed;
        // Put back so that the code under test starts from the same seed as this preview.
        RandomSeed = start;
        return after;
    }
};

TEST_F(AsteroidFieldTest, FieldNeverHoldsMoreThanTheSystemAsksFor)
{
    AskFor(5, 0x0003);
    for (int call = 0; call < 60; ++call) {
        const int before = InUse();
        UpdateAsteroidField(call % 2 == 0);
        const int after = InUse();
        EXPECT_LE(after - before, 1) << "at most one new asteroid a call";
        EXPECT_LE(after, 5);
        // Now and then one is shot down.
        if (call % 7 == 6) Asteroids[call % kAsteroidCount].inUse = 0;
    }
    while (InUse() < 5) UpdateAsteroidField(true);

    // Pieces of a breaking one may take the field above its count; none
    // drifts in until enough are gone.
    SpawnAsteroid(Ships[0].x, Ships[0].y, 1);
    SpawnAsteroid(Ships[0].x, Ships[0].y, 1);
    // Five from the field plus two spawned directly, past the count of 5.
    EXPECT_EQ(InUse(), 7);
    UpdateAsteroidField(true);
    CreateAsteroidField();
    EXPECT_EQ(InUse(), 7);
}

TEST_F(AsteroidFieldTest, SystemWithoutCountOrTypesHasNoAsteroids)
{
    struct Case {
        int16_t count;
        uint16_t mask;
        int inUse;
        bool hold;
    };
    // The hold flag follows the count, not the mask: a count of zero or less sets it, while a
    // count of 5 with no types leaves the field empty and the flag clear.
    const Case cases[] = {{0, 0x0003, 0, true}, {-3, 0x0003, 0, true}, {5, 0x0000, 0, false}, {5, 0x0003, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 0;
        HoldFlags[kAsteroidsHoldFlag] = false;
        AskFor(c.count, c.mask);
        CreateAsteroidField();
        UpdateAsteroidField(true);
        EXPECT_EQ(InUse(), c.inUse);
        EXPECT_EQ(HoldFlags[kAsteroidsHoldFlag], c.hold);
    }
}

// Type 7 has no picture in the sample universe: it still comes, at frame 0.
TEST_F(AsteroidFieldTest, OnlyTypesOfTheMaskAppear)
{
    struct Case {
        uint16_t mask;
        int16_t onlyType;
    };
    for (const Case& c : {Case{0x0080, 7}, Case{0x0002, 1}}) {
        SCOPED_TRACE(c.onlyType);
        for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 0;
        // Fewer than the 16 slots, so the loop below has to skip the free ones.
        AskFor(12, c.mask);
        CreateAsteroidField();
        ASSERT_EQ(InUse(), 12);
        const AsteroidType& type = AsteroidTypes[c.onlyType];
        for (int i = 0; i < kAsteroidCount; ++i) {
            const AsteroidObject& a = Asteroids[i];
            if (a.inUse == 0) continue;
            EXPECT_EQ(a.type, c.onlyType);
            EXPECT_EQ(a.hitPoints, type.strength);
            // The spin may go either way, so its size is compared: 80% to 120% of the type's
            // factor, with a little room for float rounding.
            const float spin = std::fabs(a.spin);
            EXPECT_GE(spin, 0.8f * type.spinFactor - 0.001f);
            EXPECT_LE(spin, 1.2f * type.spinFactor + 0.001f);
        }
    }
}

TEST_F(AsteroidFieldTest, CreatingTheFieldPlacesAllSixteenAroundThePlayer)
{
    for (int i = 0; i < kAsteroidCount; ++i) {
        AsteroidObject& a = Asteroids[i];
        // Values no placement could produce, given to every slot. The 13 slots that stay unused
        // must lose them too.
        a.x = a.y = 1.0e6f;
        a.dx = a.dy = 50.0f;
    }
    AskFor(3, 0x0001);
    CreateAsteroidField();
    EXPECT_EQ(InUse(), 3);
    // Half the width of the box the asteroids are scattered in. With a ViewCenter.h of 320 it is
    // (320 + 128) / 2 = 224 to each side of the player.
    const float w = static_cast<float>(ViewCenter.h + 128) / 2;
    const float h = static_cast<float>(ViewCenter.v + 128) / 2;
    for (int i = 0; i < kAsteroidCount; ++i) {
        SCOPED_TRACE(i);
        const AsteroidObject& a = Asteroids[i];
        EXPECT_GE(a.x, Ships[0].x - w);
        EXPECT_LT(a.x, Ships[0].x + w);
        EXPECT_GE(a.y, Ships[0].y - h);
        EXPECT_LT(a.y, Ships[0].y + h);
        for (float v : {a.dx, a.dy}) {
            EXPECT_GE(v, -2.0f);
            EXPECT_LE(v, 1.991f);
        }
    }
}

TEST_F(AsteroidFieldTest, AsteroidsFromTheEdgeStartOutsideTheViewAndDriftIn)
{
    AskFor(1, 0x0003);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // With a count of 1 and the pool empty, the newcomer is expected in slot 0.
        Asteroids[0].inUse = 0;
        UpdateAsteroidField(true);
        const AsteroidObject& a = Asteroids[0];
        ASSERT_EQ(a.inUse, 1);
        const float ox = a.x - Ships[0].x;
        const float oy = a.y - Ships[0].y;
        // Beyond one edge is enough; the other coordinate may lie within the view.
        EXPECT_TRUE(std::fabs(ox) > ViewCenter.h || std::fabs(oy) > ViewCenter.v);
        // Offset and velocity must have opposite signs, or one of them be zero: 400 to the right
        // with a dx of -1.5 gives -600 and passes.
        EXPECT_LE(ox * a.dx, 0.0f);
        EXPECT_LE(oy * a.dy, 0.0f);
        EXPECT_LE(std::fabs(a.dx), 1.99f);
        EXPECT_LE(std::fabs(a.dy), 1.99f);
    }
}

// A type with frames draws one for its frame; a type without a picture gets
// frame 0 and leaves the generator alone; a type that is none of the 16
// makes nothing.
TEST_F(AsteroidFieldTest, SpawnedAsteroidsTakeTheirTypeAtThePoint)
{
    struct Case {
        int16_t type;
        bool made;
        int draws;
    };
    // The cases below rest on these facts of the loaded data: type 0 has several frames to draw
    // from, type 7 has no picture.
    ASSERT_NE(AsteroidGraphics[0], nullptr);
    ASSERT_GT(AsteroidGraphics[0]->frameCount, 1);
    ASSERT_EQ(AsteroidGraphics[7], nullptr);
    const Case cases[] = {{0, true, 5}, {7, true, 4}, {16, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 0;
        const uint32_t expected = SeedAfter(c.draws);
        SpawnAsteroid(40.0f, -30.0f, c.type);
        // An equal seed shows that exactly the expected number of draws was made, none at all for
        // types 16 and -1.
        EXPECT_EQ(RandomSeed, expected);
        ASSERT_EQ(InUse(), c.made ? 1 : 0);
        if (!c.made) continue;
        const AsteroidObject& a = Asteroids[0];
        EXPECT_EQ(a.type, c.type);
        EXPECT_FLOAT_EQ(a.x, 40.0f);
        EXPECT_FLOAT_EQ(a.y, -30.0f);
        EXPECT_GE(a.dx, -1.0f);
        EXPECT_LE(a.dx, 0.991f);
        EXPECT_GE(a.frame, 0.0f);
        if (AsteroidGraphics[c.type] == nullptr)
            EXPECT_EQ(a.frame, 0.0f);
        else
            EXPECT_LT(a.frame, static_cast<float>(AsteroidGraphics[c.type]->frameCount));
    }
}

TEST_F(AsteroidFieldTest, SpawningIntoAFullPoolMakesNothing)
{
    for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 1;
    const uint32_t seed = RandomSeed;
    SpawnAsteroid(0.0f, 0.0f, 0);
    // A full pool must be noticed before the first draw, or the random sequence would shift.
    EXPECT_EQ(RandomSeed, seed);
}

// A rock whose type yields 4 units drops 2 to 6 boxes (50% to 150%, the
// first draw) and leaves 1 to 3 shards of its fragment type.
TEST_F(AsteroidFieldTest, BreakingARockDropsItsYieldAndLeavesItsFragments)
{
    AsteroidType& rock = AsteroidTypes[0];
    rock.cargoAmount = 4;
    rock.cargoKind = 3;
    rock.fragmentCount = 3;
    rock.fragmentKinds[0] = 1;
    // Ends the choice of fragment types, so each shard must be of type 1.
    rock.fragmentKinds[1] = -1;
    SpawnAsteroid(Ships[0].x + 50.0f, Ships[0].y, 0);
    AsteroidObject& a = Asteroids[0];
    ASSERT_EQ(a.inUse, 1);
    // Copied now because a refers to a pool slot, which a shard may take over once the rock is
    // gone.
    const float x = a.x;
    const float y = a.y;

    RandomSeed = kSeed;
    // Repeats the yield calculation with the same first draw. A draw of 37 gives 4 * 87 * 0.01 =
    // 3.48, cut to 3 boxes; draws of 0 and 100 give 2 and 6.
    const int boxes = static_cast<int>(4 * (RandomInt(101) + 50) * 0.01);
    // Spawning and the preview both used up draws, so the seed is set again for the break to begin
    // with the draw just previewed.
    RandomSeed = kSeed;
    BreakAsteroid(a);

    int dropped = 0;
    for (int i = 0; i < kCargoBoxCount; ++i) {
        const CargoBox& box = CargoBoxes[i];
        if (box.life < -1.0f) continue;
        ++dropped;
        EXPECT_EQ(box.collectable, 1);
        EXPECT_EQ(box.commodity, 3);
        EXPECT_EQ(box.kind, 1);
        EXPECT_FLOAT_EQ(box.x, x);
    }
    EXPECT_EQ(dropped, boxes);

    // The rock must have left the pool: it would be counted here and fail the type check below.
    const int shards = InUse();
    EXPECT_GE(shards, 1);
    EXPECT_LE(shards, 3);
    for (int i = 0; i < kAsteroidCount; ++i) {
        const AsteroidObject& shard = Asteroids[i];
        if (shard.inUse == 0) continue;
        EXPECT_EQ(shard.type, 1);
        EXPECT_FLOAT_EQ(shard.x, x);
        EXPECT_FLOAT_EQ(shard.y, y);
        EXPECT_EQ(shard.hitPoints, AsteroidTypes[1].strength);
    }
}

}  // namespace
