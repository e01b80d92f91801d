// The AI's cloak decision: a ship's class says in which situations it wants
// its cloak up. A wish is seen as the cloak starting to rise from rest, its
// absence as a full cloak starting to fade.
#include <gtest/gtest.h>

#include "game/ai/AIGoals.h"
#include "game/ai/ShipAIDispatch.h"
#include "game/data/AITypes.h"
#include "tests/ai/AIShipFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kCloakOutfit = 9;
constexpr int16_t kShip = 6;
constexpr int16_t kLeader = 3;
constexpr int16_t kTarget = 4;
constexpr int16_t kWeapon = 2;

class AICloak : public AIShipTest {
protected:
    void SetUp() override
    {
        AIShipTest::SetUp();
        Outfits[kCloakOutfit].modifierType[1] = 17;
        // The value belongs to the modifier type at the same index. Zero means no shield drain, so
        // the tests are free of it until one sets a drain.
        Outfits[kCloakOutfit].modifierValue[1] = 0;
        // The device comes with the class, so every ship placed with it has one, and setting the
        // count to 0 takes it away again.
        ShipClasses[kAIClass].defaultOutfits[0] = kCloakOutfit;
        ShipClasses[kAIClass].defaultOutfitCounts[0] = 1;
        // The full reload time, against which the reloading test sets 30 and 31.
        Weapons[kWeapon].reloadTime = 30.0f;
        Place(kTarget);
        Place(kLeader);
    }
    // A ship whose cloak is at rest, either down at level 0 or full at 32. Shield and fuel are
    // above zero so that a lack of them does not bring the cloak down. Direction 1 then means
    // rising, -1 fading and 0 no change.
    static ShipObject& Cloaker(float level)
    {
        ShipObject& ship = Place(kShip);
        ship.shield = 50.0f;
        ship.fuel = 100.0f;
        ship.cloakLevel = level;
        ship.cloakDirection = 0;
        return ship;
    }
};

struct Wish {
    const char* what;
    uint16_t flags2;
    int16_t goal;
    int16_t behaviour;
    bool wanted;
};

TEST_F(AICloak, ClassWishesByGoalAndBehaviour)
{
    // Each flag covers its own situations: 0x0200 fleeing and chasing an asteroid, 0x0400 the jump
    // itself, 0x0800 travelling and waiting, 0x2000 idling. The cases without a wish show that a
    // neighbouring behaviour, or the flag of another situation, is not enough.
    const Wish wishes[] = {
        {"flees", 0x0200, kGoalDefRet, kBehaviourRunAwy, true},
        {"chases an asteroid", 0x0200, kGoalAtkAster, kBehaviourChaseAst, true},
        {"shoots an asteroid", 0x0200, kGoalAtkAster, kBehaviourKillAst, false},
        {"jumps", 0x0400, kGoalHypOut, kBehaviourHypJmp, true},
        {"arrives", 0x0400, kGoalJumpIn, kBehaviourZoom, true},
        {"follows into hyperspace", 0x0400, kGoalHypPr, kBehaviourJmpPar, true},
        {"heads out", 0x0400, kGoalHypOut, kBehaviourFlyHypD, false},
        {"travels", 0x0800, kGoalGoStel, kBehaviourFlyStel, true},
        {"waits", 0x0800, kGoalWait, kBehaviourKillSpd, true},
        {"inspects", 0x0800, kGoalInspect, kBehaviourChase, true},
        {"flies with its leader", 0x0800, kGoalFlyPr, kBehaviourFormFly, true},
        {"heads for a gate", 0x0800, kGoalGoHGate, kBehaviourEnterHG, true},
        {"plunders", 0x0800, kGoalPlunder, kBehaviourBoard, false},
        {"idle", 0x2000, kGoalHiJack, kBehaviourLoJack, true},
        {"idle, no wish", 0x0000, kGoalHiJack, kBehaviourLoJack, false},
        {"travels, wrong wish", 0x2000, kGoalGoStel, kBehaviourFlyStel, false},
    };
    for (const Wish& w : wishes) {
        ShipClasses[kAIClass].flags2 = w.flags2;
        // Both levels are needed, as direction 0 alone is ambiguous: from level 0 it means no
        // wish, from level 32 it means the wish to stay hidden.
        for (const float level : {0.0f, 32.0f}) {
            ShipObject& ship = Cloaker(level);
            ship.aiGoal = w.goal;
            ship.aiBehaviour = w.behaviour;
            AIUpdateCloak(kShip);
            const int16_t expected = level == 0.0f ? (w.wanted ? 1 : 0) : (w.wanted ? 0 : -1);
            EXPECT_EQ(ship.cloakDirection, expected) << w.what << " from level " << level;
        }
    }
}

TEST_F(AICloak, ReloadingClassHidesWhileAWeaponRests)
{
    ShipClasses[kAIClass].flags2 = 0x0100;
    struct Case {
        int16_t count;
        float reload;
        bool wanted;
    };
    // The remaining reload must exceed the weapon's full time of 30: 31 hides the ship and exactly
    // 30 does not. A weapon the ship does not carry is ignored whatever its reload says.
    const Case cases[] = {{1, 31.0f, true}, {1, 30.0f, false}, {0, 31.0f, false}, {2, 5.0f, false}};
    for (const Case& c : cases) {
        ShipObject& ship = Cloaker(0.0f);
        ship.aiGoal = kGoalFightSh;
        ship.weapons[kWeapon].count = c.count;
        ship.weapons[kWeapon].reload = c.reload;
        AIUpdateCloak(kShip);
        EXPECT_EQ(ship.cloakDirection, c.wanted ? 1 : 0) << c.count << " weapons, reload " << c.reload;
    }
}

// This wish only keeps a cloak that is already up; from level 0 the ship does not raise it, even
// with the target far away.
TEST_F(AICloak, StalkingClassKeepsItsCloakUntilClose)
{
    ShipClasses[kAIClass].flags2 = 0x1000;
    struct Case {
        const char* what;
        float level;
        int16_t goal;
        int16_t behaviour;
        int16_t target;
        float dx;
        float dy;
        int16_t direction;
    };
    // Distance is judged on each axis by itself. At 165 and -165 the target is about 233 away in a
    // straight line and still counts as close, while 166 on a single axis is far.
    const Case cases[] = {
        {"target far on x", 32.0f, kGoalFightSh, kBehaviourChase, kTarget, 166.0f, 0.0f, 0},
        {"target far on y", 32.0f, kGoalFightSh, kBehaviourChase, kTarget, 0.0f, -166.0f, 0},
        {"target close", 32.0f, kGoalFightSh, kBehaviourChase, kTarget, 165.0f, -165.0f, -1},
        {"no target", 32.0f, kGoalFightSh, kBehaviourChase, -1, 500.0f, 0.0f, -1},
        {"not yet cloaked", 0.0f, kGoalFightSh, kBehaviourChase, kTarget, 500.0f, 0.0f, 0},
        {"after an asteroid", 32.0f, kGoalAtkAster, kBehaviourChaseAst, -1, 0.0f, 0.0f, 0},
        {"shooting the asteroid", 32.0f, kGoalAtkAster, kBehaviourKillAst, -1, 0.0f, 0.0f, -1},
    };
    for (const Case& c : cases) {
        ShipObject& ship = Cloaker(c.level);
        ship.aiGoal = c.goal;
        ship.aiBehaviour = c.behaviour;
        ship.target = c.target;
        // The target ship is moved in every case, also when the cloaker has no target, so there a
        // ship 500 away must make no difference.
        Ships[kTarget].x = ship.x + c.dx;
        Ships[kTarget].y = ship.y + c.dy;
        AIUpdateCloak(kShip);
        EXPECT_EQ(ship.cloakDirection, c.direction) << c.what;
    }
}

TEST_F(AICloak, FollowerHidesWithItsCloakedLeader)
{
    // With no wishes from the class, a rising cloak can only come from following the leader.
    ShipClasses[kAIClass].flags2 = 0;
    struct Case {
        const char* what;
        int16_t aiType;
        int16_t behaviour;
        float leaderLevel;
        bool wanted;
    };
    // Three things must hold together: the AI type is escort or fighter, the behaviour is
    // formation flight and the leader is cloaked. Each failing case breaks one of them.
    const Case cases[] = {
        {"escort in formation", kAIEscort, kBehaviourFormFly, 32.0f, true},
        {"fighter in formation", kAIFighter, kBehaviourFormFly, 32.0f, true},
        {"leader visible", kAIEscort, kBehaviourFormFly, 0.0f, false},
        {"out of formation", kAIEscort, kBehaviourChase, 32.0f, false},
        {"interceptor", kAIInterceptor, kBehaviourFormFly, 32.0f, false},
    };
    for (const Case& c : cases) {
        Ships[kLeader].cloakLevel = c.leaderLevel;
        ShipObject& ship = Cloaker(0.0f);
        ship.aiType = c.aiType;
        ship.aiGoal = kGoalFlyPr;
        ship.aiBehaviour = c.behaviour;
        ship.leader = kLeader;
        AIUpdateCloak(kShip);
        EXPECT_EQ(ship.cloakDirection, c.wanted ? 1 : 0) << c.what;
    }
}

TEST_F(AICloak, CloakDropsWhenItCannotBeKept)
{
    // The wish holds throughout, so a falling cloak must be due to the ship no longer being able
    // to keep it.
    ShipClasses[kAIClass].flags2 = 0x2000;  // wants it whenever idle
    struct Case {
        const char* what;
        bool device;
        bool disabled;
        int16_t drain;  // the cloak's value: shield drain in bits 8..11
        float shield;
        int16_t direction;
    };
    // An empty shield matters only to a cloak that feeds on it. The value 0x0100 puts 1 into bits
    // 8..11 and the cloak drops at shield 0; with no drain it stays up.
    const Case cases[] = {
        {"kept", true, false, 0x0100, 50.0f, 0},
        {"no device", false, false, 0, 50.0f, -1},
        {"disabled", true, true, 0, 50.0f, -1},
        {"shield gone", true, false, 0x0100, 0.0f, -1},
        {"shield gone, no drain", true, false, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        ShipClasses[kAIClass].defaultOutfitCounts[0] = c.device ? 1 : 0;
        Outfits[kCloakOutfit].modifierValue[1] = c.drain;
        ShipObject& ship = Cloaker(32.0f);
        ship.shield = c.shield;
        // Disabled only after Cloaker has placed the ship afresh.
        if (c.disabled) Disable(kShip);
        AIUpdateCloak(kShip);
        EXPECT_EQ(ship.cloakDirection, c.direction) << c.what;
    }
    // Without a cloak to lower nothing happens.
    ShipClasses[kAIClass].defaultOutfitCounts[0] = 0;
    // The class still wants the cloak here, so the missing device must win over the wish.
    ShipObject& bare = Cloaker(0.0f);
    AIUpdateCloak(kShip);
    EXPECT_EQ(bare.cloakDirection, 0);
}

}  // namespace
