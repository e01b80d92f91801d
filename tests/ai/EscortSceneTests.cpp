// Escorts in the real frame update of the sample universe: an escort on
// order 1 leaves alone an enemy just beyond reach of its leader, and the
// fighters of a lost carrier follow the heaviest of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/player/EscortPanel.h"
#include "tests/ai/AISceneFixture.h"

#include "platform/Forbidden.h"

namespace {

class EscortSceneTest : public AISceneTest {
public:
    void SetUp() override
    {
        AISceneTest::SetUp();
        std::copy(std::begin(EscortGroupOrder), std::end(EscortGroupOrder), std::begin(savedOrders_));
    }
    void TearDown() override
    {
        std::copy(std::begin(savedOrders_), std::end(savedOrders_), std::begin(EscortGroupOrder));
        AISceneTest::TearDown();
    }

    static double Distance(const ShipObject& a, const ShipObject& b) { return std::hypot(a.x - b.x, a.y - b.y); }

private:
    int16_t savedOrders_[kEscortSizeClasses] = {};
};

// The raider comes at the player from 600 away, passing by the escort; the
// escort turns on it only once it is within 550 of the player.
TEST_F(EscortSceneTest, OrderOneEscortWaitsForTheEnemyToComeNear)
{
    const ShipObject& player = Ships[0];
    const int16_t escortSlot = Make(kConcordPatrol, kKestrel, player.x + 560.0f, player.y + 40.0f);
    const int16_t raiderSlot = Make(kReaverRaiders, kCutter, player.x + 600.0f, player.y);
    ASSERT_GT(escortSlot, 0);
    ASSERT_GT(raiderSlot, 0);
    ShipObject& escort = Ships[escortSlot];
    escort.leader = 0;
    escort.aiType = kAIEscort;
    const int16_t group = ShipClasses[kKestrel].escortGroup;
    ASSERT_TRUE(group >= 0 && group < kEscortSizeClasses);
    // As the order key gives it: a group order nobody took falls back to 0.
    EscortGroupOrder[group] = 1;
    escort.formationLink = 1;
    escort.hasOrders = 1;
    ShipObject& raider = Ships[raiderSlot];
    raider.aiGoal = kGoalFightSh;
    raider.target = 0;

    int farFrames = 0;
    int frame = 0;
    for (; frame < kLongEnough && escort.target != raiderSlot; ++frame) {
        const bool far = Distance(raider, player) > 560.0;
        farFrames += far;
        RunGameFrame();
        if (far) {
            EXPECT_NE(escort.target, raiderSlot) << frame;
        }
    }
    EXPECT_GT(farFrames, 0);
    ASSERT_EQ(escort.target, raiderSlot);
    EXPECT_LE(Distance(raider, player), 600.0);
    EXPECT_EQ(escort.aiGoal, kGoalFightSh);
}

// The carrier is gone: the heavier fighter leads from now on as a ship of its
// class, and the other, an escort now, closes up on it.
TEST_F(EscortSceneTest, FightersOfALostCarrierFollowTheHeaviest)
{
    const float x = kOpenSpace;
    const float y = kOpenSpace;
    const int16_t carrier = Make(kConcordPatrol, kHalberd, x, y);
    const int16_t first = Make(kConcordPatrol, kGnat, x + 400.0f, y);
    const int16_t second = Make(kConcordPatrol, kKestrel, x - 400.0f, y);
    ASSERT_GT(carrier, 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (const int16_t fighter : {first, second}) {
        Ships[fighter].leader = carrier;
        Ships[fighter].aiType = kAIFighter;
    }
    RunGameFrame();
    ASSERT_EQ(Ships[first].leader, carrier);

    const bool secondHeavier = ShipClasses[kKestrel].mass > ShipClasses[kGnat].mass;
    const int16_t heavy = secondHeavier ? second : first;
    const int16_t light = secondHeavier ? first : second;
    Ships[carrier].active = 0;
    RunGameFrame();
    EXPECT_EQ(Ships[heavy].leader, -1);
    EXPECT_EQ(Ships[heavy].aiType, ShipClasses[Ships[heavy].shipClass].aiType);
    EXPECT_EQ(Ships[light].leader, heavy);
    EXPECT_EQ(Ships[light].aiType, kAIEscort);

    const int closed =
        RunUntil([&] { return Ships[light].leader != heavy || Distance(Ships[light], Ships[heavy]) < 200.0; });
    EXPECT_GT(closed, 0);
    EXPECT_EQ(Ships[light].leader, heavy);
}

}  // namespace
