/*
 * Breaks an asteroid from a fixed seed, then makes the expected random draws from the same seed
 * and compares where RandomSeed ends up. The replay has to follow the order of BreakAsteroid,
 * because the piece count drawn decides how many picks come after it. The global RandomSeed and
 * AsteroidTypes[6] are shared with the code under test, so each case sets both anew.
 */
#include <gtest/gtest.h>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/AsteroidBreaking.h"
#include "game/player/Util.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kSeed = 777;

// The draws come in the order of what the asteroid leaves: the box count, then
// the fragment count and one pick per fragment when both fragment types are
// set. The asteroid is freed and its sprite hidden whatever it leaves.
TEST(AsteroidBreakingTest, DrawsInOrderThenFreesTheAsteroid)
{
    struct Case {
        int16_t yield;
        int16_t fragmentCount;
        int16_t fragments[2];
    };
    // In turn: both fragment types, one type only, no boxes, no fragments, and a count without a
    // type, which still draws the piece count but no picks.
    const Case cases[] = {
        {4, 3, {2, 5}}, {4, 3, {-1, 5}}, {0, 3, {2, 5}}, {4, 0, {2, 5}}, {0, 2, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yield " << c.yield << " fragments " << c.fragmentCount << " of "
                                        << c.fragments[0] << "/" << c.fragments[1]);
        AsteroidType& type = AsteroidTypes[6];
        type = AsteroidType{};
        type.cargoAmount = c.yield;
        type.fragmentCount = c.fragmentCount;
        type.fragmentKinds[0] = c.fragments[0];
        type.fragmentKinds[1] = c.fragments[1];
        type.explosionType = -1;
        Sprite sprite{};
        sprite.visible = 1;
        AsteroidObject asteroid{};
        asteroid.sprite = &sprite;
        asteroid.x = 10.0f;
        asteroid.y = 20.0f;
        asteroid.hitPoints = 5;
        asteroid.type = 6;
        asteroid.inUse = 1;

        RandomSeed = kSeed;
        BreakAsteroid(asteroid);
        const uint32_t after = RandomSeed;

        RandomSeed = kSeed;
        if (c.yield > 0) {
            // The roll gives 50 to 150 percent, truncated: a yield of 4 leaves 2 to 6 boxes.
            const int boxes = static_cast<int>(c.yield * (RandomInt(101) + 50) * 0.01);
            EXPECT_GE(boxes, c.yield / 2);
            EXPECT_LE(boxes, c.yield * 3 / 2);
        }
        if (c.fragmentCount > 0) {
            // A count of 3 gives 0 to 2 plus 1, so 1 to 3 pieces.
            const int pieces = RandomInt(c.fragmentCount) + c.fragmentCount / 2;
            EXPECT_GE(pieces, 1);
            EXPECT_LE(pieces, c.fragmentCount + c.fragmentCount / 2 - 1);
            if (c.fragments[0] != -1 && c.fragments[1] != -1) {
                // The picks matter only for moving the seed on.
                for (int i = 0; i < pieces; ++i) RandomInt(2);
            }
        }
        EXPECT_EQ(RandomSeed, after);
        EXPECT_EQ(asteroid.inUse, 0);
        EXPECT_EQ(sprite.visible, 0);
    }
    // The table is global, so the record is emptied for later tests.
    AsteroidTypes[6] = AsteroidType{};
}

}  // namespace
