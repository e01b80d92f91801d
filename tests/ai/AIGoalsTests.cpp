/*
 * Calls the functions that give ships new goals directly on the six-ship scene and reads the
 * result from the ship fields; no goal step runs in between. Where a function picks at random, the
 * test first makes the same draws itself, puts the seed back and then calls the function, so both
 * the pick and the number of draws are pinned. The expected value must therefore be worked out
 * before the call. Tests that loop over whole scenes run TearDown and SetUp by hand, since the
 * ship and government tables are shared.
 */
#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/missions/MissionRecords.h"

#include <set>

#include "game/ai/AIRelations.h"
#include "tests/ai/AIFixture.h"
#include "platform/Forbidden.h"

namespace {

// Adds a way to foretell a random pick and a larger crowd of attackers to the scene of AITest.
class AIGoalsTest : public AITest {
protected:
    // The slot that RandomInt(range) + first hits first among the candidates,
    // drawn from the present seed; the seed is left as it was.
    static int16_t Replay(int16_t first, int16_t range, const std::set<int16_t>& candidates, uint32_t* seedAfter)
    {
        const uint32_t saved = RandomSeed;
        // Starting at -1, which must not be a candidate, forces at least one draw. With first 1
        // and range 63 the draws cover slots 1 to 63 and never the player. At least one candidate
        // must lie in that range, or the loop does not end.
        int16_t slot = -1;
        while (candidates.count(slot) == 0) slot = static_cast<int16_t>(first + RandomInt(range));
        *seedAfter = RandomSeed;
        // Restored so that the function under test sees the same sequence; the state after the
        // last draw goes out through seedAfter.
        RandomSeed = saved;
        return slot;
    }
    // More ships fighting the player, spread over the table so that the draw
    // takes several tries.
    static void MoreAttackers()
    {
        for (const int16_t slot : {int16_t{17}, int16_t{41}}) {
            ShipObject& ship = Ship(slot, kNavy, kAIWarship);
            // These ships have kGoalDefRet instead of kGoalFightSh, so the tests also show that
            // such a ship counts as an attacker while its target is the player.
            ship.aiGoal = kGoalDefRet;
            ship.target = kPlayer;
        }
    }
};

TEST_F(AIGoalsTest, RandomAggressorIsDrawnAmongThePlayersAttackers)
{
    MoreAttackers();
    // Elsewhere, dying or disabled: never drawn.
    Ship(30, kNavy, kAIWarship).target = kPlayer, Ships[30].aiGoal = kGoalFightSh, Ships[30].systemIndex = 9;
    // The comma keeps the order: Ship() runs first and resets goal and target, and only then are
    // the fields set that make this a dying attacker.
    Ship(31, kNavy, kAIWarship).target = kPlayer, Ships[31].aiGoal = kGoalFightSh, Ships[31].deathTimer = 5.0f;
    RandomSeed = 777;
    uint32_t seedAfter = 0;
    const int16_t expected = Replay(1, 63, {kWarship, 17, 41}, &seedAfter);
    Ships[kEscort].navTarget = 12;
    AIAttackRandomAggressor(kEscort);
    EXPECT_EQ(Ships[kEscort].target, expected);
    EXPECT_EQ(Ships[kEscort].navTarget, -1);
    EXPECT_EQ(Ships[kEscort].aiGoal, kGoalFightSh);
    // Equal seeds mean equally many draws, so rejected slots must be drawn and skipped one by one,
    // just as Replay does.
    EXPECT_EQ(RandomSeed, seedAfter);
}

// The draw is the same as for the random aggressor; the difference is that the destination, 12
// here, survives.
TEST_F(AIGoalsTest, PlayersAttackerKeepsTheNavigationTarget)
{
    MoreAttackers();
    RandomSeed = 4242;
    uint32_t seedAfter = 0;
    const int16_t expected = Replay(1, 63, {kWarship, 17, 41}, &seedAfter);
    Ships[kEscort].navTarget = 12;
    AIAttackPlayersAttacker(kEscort);
    EXPECT_EQ(Ships[kEscort].target, expected);
    EXPECT_EQ(Ships[kEscort].navTarget, 12);
    EXPECT_EQ(Ships[kEscort].aiGoal, kGoalFightSh);
    EXPECT_EQ(RandomSeed, seedAfter);
}

TEST_F(AIGoalsTest, WithNoCandidateOnlyTheTargetIsCleared)
{
    // The warship was the player's one attacker in the scene, so turning it on the pirate leaves
    // none.
    Ships[kWarship].target = kPirate;
    // A freed slot still holding its last fight is no candidate: the ship is gone.
    Ship(50, kNavy, kAIWarship).target = kPlayer, Ships[50].aiGoal = kGoalFightSh, Ships[50].active = 0;
    for (void (*setter)(int16_t) : {AIAttackRandomAggressor, AIAttackPlayersAttacker, AIAttackLeadersAttacker}) {
        Ships[kEscort].target = kPirate;
        Ships[kEscort].navTarget = 12;
        Ships[kEscort].aiGoal = kGoalProtect;
        // Nobody attacks the loner, so the function that looks for the leader's attackers finds
        // nothing either.
        Ships[kEscort].leader = kLoner;
        const uint32_t seed = RandomSeed;
        setter(kEscort);
        EXPECT_EQ(Ships[kEscort].target, -1);
        EXPECT_EQ(Ships[kEscort].navTarget, 12);
        EXPECT_EQ(Ships[kEscort].aiGoal, kGoalProtect);
        // An unchanged seed shows that the search for a candidate comes before the first draw;
        // drawing until one is hit would never end here.
        EXPECT_EQ(RandomSeed, seed);
    }
}

TEST_F(AIGoalsTest, LeadersAttackerDefendsTheLeadersSide)
{
    struct Row {
        const char* name;
        int16_t leader;
        std::set<int16_t> candidates;
    };
    const Row rows[] = {
        {"the player's escort", kPlayer, {kWarship, 17, 41}},
        {"the merchant's escort", kTrader, {kPirate}},
        // The player is fair game for an escort of a ship fighting the player.
        {"the warship's escort", kWarship, {kPlayer}},
    };
    for (const Row& r : rows) {
        // Each row needs the untouched scene, so the fixture is rebuilt by hand; guard is
        // therefore fetched only afterwards.
        TearDown();
        SetUp();
        MoreAttackers();
        ShipObject& guard = Ship(60, -1, kAIEscort);
        guard.leader = r.leader;
        RandomSeed = 99;
        uint32_t seedAfter = 0;
        // The draw covers slots 0 to 63, unlike the 1 to 63 of the player's own helpers, because
        // the player can be the one to attack.
        const int16_t expected = Replay(0, 64, r.candidates, &seedAfter);
        AIAttackLeadersAttacker(60);
        EXPECT_EQ(guard.target, expected) << r.name;
        EXPECT_EQ(guard.aiGoal, kGoalFightSh) << r.name;
        EXPECT_EQ(RandomSeed, seedAfter) << r.name;
    }
}

TEST_F(AIGoalsTest, LeadersAttackerStopsWhenTheDeadPlayerIsOutOfUse)
{
    ShipObject& guard = Ship(60, kNavy, kAIEscort);
    guard.leader = kWarship;
    guard.target = kPirate;
    // The warship fights the player, who would be the guard's only candidate. Out of use he no
    // longer counts, and the old target is cleared.
    Ships[kPlayer].active = 0;  // the end of the player's death sequence
    AIAttackLeadersAttacker(60);
    EXPECT_EQ(guard.target, -1);
}

TEST_F(AIGoalsTest, AttackPlayerHailsOnceAsAPersonTurns)
{
    PersonAt(9).flags = 0x10;
    PersonAt(9).hailText = 1;
    ShipObject& trader = Ships[kTrader];
    trader.person = 9;
    // The trader is caught in the middle of a jump, so that the test can see behaviour and
    // destination being reset along with the goal.
    trader.aiGoal = kGoalHypOut;
    trader.aiBehaviour = kBehaviourHypJmp;
    trader.navTarget = 40;
    AIAttackPlayer(kTrader);
    EXPECT_EQ(trader.hailedOnce, 1);
    EXPECT_EQ(OfferingShipSlot, -1);
    EXPECT_FALSE(MissionOfferInFlight);
    EXPECT_EQ(trader.aiBehaviour, kBehaviourLoJack);  // the jump is called off
    EXPECT_EQ(trader.aiGoal, kGoalFightSh);
    EXPECT_EQ(trader.target, 0);
    EXPECT_EQ(trader.navTarget, -1);

    // Already hostile: no second hail.
    trader.hailedOnce = 0;
    // hailedOnce was put back by hand, so only the fight already under way can hold the second
    // hail back.
    AIAttackPlayer(kTrader);
    EXPECT_EQ(trader.hailedOnce, 0);
    // Nor while the player's ship is dying.
    trader.target = -1;
    // With the target cleared the ship counts as turning hostile again, which leaves the death
    // timer as the reason for silence.
    Ships[kPlayer].deathTimer = 10.0f;
    AIAttackPlayer(kTrader);
    EXPECT_EQ(trader.hailedOnce, 0);
}

TEST_F(AIGoalsTest, StopErrandKeepsAServiceButEndsItsMotion)
{
    ShipObject& trader = Ships[kTrader];
    AIRefuelPlayer(kTrader);
    EXPECT_EQ(trader.waitTimer, -1.0f);
    trader.navTarget = 0;
    trader.jumpTimer = 3.0f;
    trader.thrust = 2.0f;
    trader.speedLimit = 4.0f;
    // Refuelling survives with its target, the player in slot 0, while destination, jump timer,
    // thrust and speed limit are cleared. Ending the service itself takes AIAbortService.
    AIStopErrand(kTrader);
    EXPECT_EQ(trader.aiGoal, kGoalRefuel);
    EXPECT_EQ(trader.target, 0);
    EXPECT_EQ(trader.navTarget, -1);
    EXPECT_EQ(trader.jumpTimer, 0.0f);
    EXPECT_EQ(trader.thrust, 0.0f);
    EXPECT_EQ(trader.speedLimit, 0.0f);
    AIAbortService(kTrader);
    EXPECT_EQ(trader.aiGoal, kGoalHiJack);
    EXPECT_EQ(trader.target, -1);

    Ships[kPirate].aiBehaviour = kBehaviourChase;
    // A fight is no service, so here the goal goes too.
    AIStopErrand(kPirate);
    EXPECT_EQ(Ships[kPirate].aiGoal, kGoalHiJack);
    EXPECT_EQ(Ships[kPirate].aiBehaviour, kBehaviourLoJack);
}

TEST_F(AIGoalsTest, EmergeFromAStellar)
{
    StellarAt(20).launchAngle = 135;
    StellarAt(21).launchAngle = 400;  // no angle: a random heading
    ShipClasses[2].fuel = 300;
    struct Row {
        int16_t slot, stellar;
        int16_t lastStellar;
        float speedLimit;
    };
    // Stellars 2048 and -1 are treated as naming none: heading 10 and last stellar 7 stay as they
    // were, yet the number is still stored as the navigation target.
    for (const Row& r : {Row{kTrader, 20, 20, -30.0f}, Row{kEscort, 21, 21, -15.0f}, Row{kPirate, 2048, 7, -30.0f},
                         Row{kLoner, -1, 7, -30.0f}}) {
        ShipObject& ship = Ships[r.slot];
        ship.heading = 10.0f;
        ship.lastStellar = 7;
        ship.target = 3;
        const uint32_t seed = RandomSeed;
        // RandomInt runs only for stellar 21, whose angle of 400 is not usable; the seed is put
        // back afterwards so that AIEmerge draws the same heading.
        const float heading = r.stellar == 20 ? 135.0f : r.stellar == 21 ? RandomInt(360) : 10.0f;
        RandomSeed = seed;
        AIEmerge(r.slot, r.stellar);
        EXPECT_EQ(ship.aiGoal, kGoalEmerge) << r.stellar;
        EXPECT_EQ(ship.target, -1) << r.stellar;
        EXPECT_EQ(ship.navTarget, r.stellar) << r.stellar;
        EXPECT_EQ(ship.waitTimer, 60.0f) << r.stellar;
        EXPECT_EQ(ship.jumpTimer, -1.0f) << r.stellar;
        EXPECT_EQ(ship.thrust, -3.0f) << r.stellar;
        EXPECT_EQ(ship.speedLimit, r.speedLimit) << r.stellar;
        EXPECT_EQ(ship.heading, heading) << r.stellar;
        EXPECT_EQ(ship.lastStellar, r.lastStellar) << r.stellar;
    }
    // A ship that cannot carry fuel has stopped nowhere.
    ShipClasses[2].fuel = 0;
    AIEmerge(kTrader, 20);
    EXPECT_EQ(Ships[kTrader].lastStellar, -2);
}

TEST_F(AIGoalsTest, JumpWithLeaderKeepsARunningJump)
{
    ShipObject& escort = Ships[kEscort];
    escort.jumpTimer = 5.0f;
    // 77 is a marker: it must survive while the jump timer runs, and must be replaced when a new
    // jump starts from -1.
    escort.jumpStartTick = 77;
    escort.damageTally = 3;
    escort.target = kPirate;
    AIJumpWithLeader(kEscort);
    EXPECT_EQ(escort.aiGoal, kGoalHypPr);
    EXPECT_EQ(escort.jumpTimer, 5.0f);
    EXPECT_EQ(escort.jumpStartTick, 77u);
    EXPECT_EQ(escort.damageTally, 0);
    EXPECT_EQ(escort.target, -1);

    escort.jumpTimer = -1.0f;
    AIJumpWithLeader(kEscort);
    EXPECT_EQ(escort.jumpTimer, 1.0f);
    EXPECT_NE(escort.jumpStartTick, 77u);
}

// A voice is drawn with RandomInt(2) in every case, even when the class's government then
// overrides it with 0 or 1; the seed check holds the function to that draw. The pirate that was
// raiding the trader loses its target, damage tally and defended stellar as well.
TEST_F(AIGoalsTest, PacifyCalmsTheShipAndItsAttackers)
{
    // The voice drawn stays unless the class government sets one.
    for (const int16_t voiceModifier : {int16_t{-1}, int16_t{0}, int16_t{1}}) {
        TearDown();
        SetUp();
        ShipClasses[2].government = kMerchants;
        Governments[kMerchants].voiceModifier = voiceModifier;
        Ships[kTrader].person = 4;
        Ships[kTrader].defendedStellar = 6;
        Ships[kPirate].damageTally = 8;
        Ships[kPirate].defendedStellar = 6;
        const uint32_t seed = RandomSeed;
        const int16_t drawn = RandomInt(2);
        const uint32_t seedAfter = RandomSeed;
        RandomSeed = seed;
        AIPacifyShip(kTrader);
        const int16_t voice = voiceModifier == -1 ? drawn : voiceModifier;
        EXPECT_EQ(Ships[kTrader].voice, voice) << voiceModifier;
        EXPECT_EQ(RandomSeed, seedAfter) << voiceModifier;
        EXPECT_EQ(Ships[kTrader].person, -1);
        EXPECT_EQ(Ships[kTrader].defendedStellar, -1);
        EXPECT_EQ(Ships[kTrader].aiGoal, kGoalHiJack);
        EXPECT_EQ(Ships[kPirate].aiGoal, kGoalHiJack);
        EXPECT_EQ(Ships[kPirate].target, -1);
        EXPECT_EQ(Ships[kPirate].damageTally, 0);
        EXPECT_EQ(Ships[kPirate].defendedStellar, -1);
        EXPECT_EQ(Ships[kWarship].target, kPlayer);  // not the pacified ship's
    }
}

// Following a leader other than the player means kGoalFlyPr with the leader's slot as destination.
// Of the ships that the trader leads, only the one of type kAIFighter is called home; the escort
// keeps its goal.
TEST_F(AIGoalsTest, FollowLeaderSendsItsFightersHome)
{
    ShipObject& carrier = Ships[kTrader];
    carrier.leader = kWarship;
    ShipObject& fighter = Ship(20, kMerchants, kAIFighter);
    fighter.leader = kTrader;
    fighter.target = kPlayer;
    ShipObject& wingman = Ship(21, kMerchants, kAIEscort);
    wingman.leader = kTrader;
    AIFollowLeader(kTrader);
    EXPECT_EQ(carrier.aiGoal, kGoalFlyPr);
    EXPECT_EQ(carrier.navTarget, kWarship);
    EXPECT_EQ(fighter.aiGoal, kGoalGoHome);
    EXPECT_EQ(fighter.navTarget, kTrader);
    EXPECT_EQ(fighter.target, -1);
    EXPECT_EQ(wingman.aiGoal, kGoalHiJack);

    AIFollowLeader(kEscort);
    // The player's escort had this goal from SetUp, so the check is that it does not become
    // kGoalFlyPr.
    EXPECT_EQ(Ships[kEscort].aiGoal, kGoalProtect);
}

TEST_F(AIGoalsTest, SettersIgnoreSlotsOutsideTheTable)
{
    // The table holds slots 0 to 63, so these are the nearest values on either side. The setters
    // have nothing to compare: they pass by returning without using the slot as an index.
    for (const int16_t slot : {int16_t{-1}, int16_t{64}}) {
        ResetShipAI(slot);
        AIAttackPlayer(slot);
        AIAttackLeadersAttacker(slot);
        AIEmerge(slot, 3);
        AIPacifyShip(slot);
        EXPECT_FALSE(AIIsHostileToPlayer(slot));
        EXPECT_FALSE(AIIsFriendlyToPlayer(slot));
    }
}

}  // namespace
