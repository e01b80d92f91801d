// The warship's target choice on the six-ship scene: the choices that end it
// early, the player judged by the legal record, allies in need, governments
// that attack everyone, the strength and mass filters, and the last resorts.
#include <gtest/gtest.h>

#include "game/data/AITypes.h"
#include "game/missions/ActiveMissions.h"
#include "game/ships/Persons.h"
#include "tests/ai/WarshipFixture.h"

#include "platform/Forbidden.h"

namespace {

// Checks which target AIChooseTarget gives a ship, and whether it also changes the ship's goal.
// SetUp arms the warship 300 units from the player, in an idle goal and with no target. Each test
// then thins or rearranges the scene and calls Choose, which runs one choice and returns the
// target stored in the slot. The ships, governments, legal record and random seed are globals that
// keep the last choice's result, so a test that wants a fresh choice must first clear the target
// and often the goal.
class TargetChoiceTest : public WarshipTest {
protected:
    void SetUp() override
    {
        // The base builds the scene, so it has to run before these settings replace parts of it.
        WarshipTest::SetUp();
        ShipObject& warship = Ships[kWarship];
        // Any goal but kGoalFightSh would do here: the assertions tell from it whether a choice
        // started a fight or left the goal alone.
        warship.aiGoal = kGoalHiJack;
        warship.target = -1;
        // Aggression sets how far the warship notices the player, 600 units a point by the rows
        // below (1 stops short of 600, 5 takes in 2999), so at 300 the player is well within
        // reach.
        warship.aggression = 1;
        warship.missionTag = -1;
        Arm(kWarship);
        At(0, 0.0f, 0.0f);
        At(kWarship, 300.0f, 0.0f);
    }
    // The slot's old target is left in place on purpose: a ship already fighting an active target
    // keeps it, and some steps test just that.
    static int16_t Choose(int16_t slot = kWarship)
    {
        AIChooseTarget(slot);
        return Ships[slot].target;
    }
    // The merchant fights the given ship.
    static void MerchantFights(int16_t target)
    {
        // The goal and the target together make the merchant an attacker. A test that needs
        // another goal must set it after this call.
        Ships[kTrader].aiGoal = kGoalFightSh;
        Ships[kTrader].target = target;
    }
};

// The navy warship alone with the player, 300 (or the row's distance) away.
TEST_F(TargetChoiceTest, ThePlayerIsJudgedByTheRecordInTheSystemAndTheWarshipsReach)
{
    constexpr uint16_t kWatches = 0x0002;
    constexpr uint16_t kSpares = 0x0040;
    struct Case {
        const char* name;
        uint16_t flags;
        int16_t systemGovernment;
        int16_t record;
        int16_t aggression;
        float dx;
        float dy;
        bool attacks;
    };
    // Tolerance 10.
    const Case cases[] = {
        {"own system, record below -tolerance", 0, kNavy, -11, 1, 300, 0, true},
        {"own system, record at -tolerance", 0, kNavy, -10, 1, 300, 0, false},
        {"no system government, watching", kWatches, -1, -21, 1, 300, 0, true},
        {"no system government, watching, at -2 x tolerance", kWatches, -1, -20, 1, 300, 0, false},
        {"no system government, not watching", 0, -1, -100, 1, 300, 0, false},
        {"enemy system, good record", 0, kPirates, 11, 1, 300, 0, true},
        {"enemy system, record at tolerance", 0, kPirates, 10, 1, 300, 0, false},
        {"neutral system, watching", kWatches, kOthers, -21, 1, 300, 0, true},
        {"neutral system, not watching", 0, kOthers, -100, 1, 300, 0, false},
        {"allied system, below -1.5 x tolerance", 0, kMerchants, -16, 1, 300, 0, true},
        {"allied system, at -1.5 x tolerance", 0, kMerchants, -15, 1, 300, 0, false},
        {"spares the player", kSpares, kNavy, -100, 1, 300, 0, false},
        {"aggression 0 notices no one", 0, kNavy, -100, 0, 0, 0, false},
        {"just inside the radius", 0, kNavy, -100, 1, 599.9f, 599.9f, true},
        {"at the radius on one axis", 0, kNavy, -100, 1, 100, 600, false},
        {"aggression 5 reaches 3000", 0, kNavy, -100, 5, 2999, 0, true},
        {"negative aggression notices no one", 0, kNavy, -100, -1, 0, 0, false},
    };
    // With the other ships gone, -1 can only mean that the player was passed over, and 0 that it
    // was chosen.
    Keep({kWarship});
    // With 10, the warship attacks below -10 in its own system, below -15 in an allied one, and
    // below -20 in a neutral or ungoverned one if the flag is set. In an enemy's system the sign
    // turns: a record above 10 provokes it. Each limit itself is still tolerated.
    Governments[kNavy].tolerance = 10;
    for (const Case& c : cases) {
        Governments[kNavy].flags = c.flags;
        SystemAt(kHomeSystem).government = c.systemGovernment;
        PlayerLegalRecord[kHomeSystem] = c.record;
        Ships[kWarship].aggression = c.aggression;
        // The row before may have started a fight, which would go on and hide this row's decision.
        Ships[kWarship].target = -1;
        Ships[kWarship].aiGoal = kGoalHiJack;
        // The player stands at the origin, so the row's offsets are the distances. The axes are
        // judged separately: 599.9 on both is noticed although the straight line is about 848,
        // while 600 on one axis is out.
        At(kWarship, c.dx, c.dy);
        EXPECT_EQ(Choose(), c.attacks ? 0 : -1) << c.name;
        // An attack on the player changes both target and goal; a refusal must leave the goal as
        // it was.
        EXPECT_EQ(Ships[kWarship].aiGoal, c.attacks ? kGoalFightSh : kGoalHiJack) << c.name;
    }
}

TEST_F(TargetChoiceTest, RanksAndOutfitsThatBefriendTheGovernmentSpareThePlayer)
{
    Keep({kWarship});
    PlayerLegalRecord[kHomeSystem] = -100;
    // The outfit and the rank are tried one at a time, each against the same bad record, so each
    // must spare the player by itself.
    Governments[kNavy].outfitFriendly = 1;
    EXPECT_EQ(Choose(), -1);
    Governments[kNavy].outfitFriendly = 0;
    Governments[kNavy].rankPrivilege[0] = 1;
    EXPECT_EQ(Choose(), -1);
}

TEST_F(TargetChoiceTest, AnEnemyOfThePlayersClassIsDrawnOnceInFiftyAndOnlyWhenTheRuleAllowsIt)
{
    Keep({kWarship});
    ShipClasses[kPlayerClass].government = kPirates;
    // A clean record and aggression 0 shut out the legal judgement, so a choice of the player can
    // come only from the random draw.
    PlayerLegalRecord[kHomeSystem] = 0;
    Ships[kWarship].aggression = 0;
    int attacks = 0;
    for (int i = 0; i < 200; ++i) {
        Ships[kWarship].target = -1;
        // Taken before the choice, because it starts from the current seed: the value the seed
        // must have after a single draw from 50.
        const uint32_t expected = SeedAfter({50});
        // Looks ahead at the draw the choice is about to make, then puts the seed back so that the
        // choice draws the same number.
        const bool drawnZero = [] {
            const uint32_t saved = RandomSeed;
            const bool zero = RandomInt(50) == 0;
            RandomSeed = saved;
            return zero;
        }();
        EXPECT_EQ(Choose(), drawnZero ? 0 : -1);
        EXPECT_EQ(RandomSeed, expected) << "one draw per choice";
        attacks += drawnZero ? 1 : 0;
    }
    // Without a hit the loop would have proved only the refusals; 200 draws at one in fifty give
    // about four.
    EXPECT_GT(attacks, 0);

    // Led by the player, on a mission, or a mission's special ship: no draw.
    for (const int step : {0, 1}) {
        // Step 0 sets the leader alone and step 1 the mission tag alone, so each has to suppress
        // the draw by itself.
        Ships[kWarship].leader = step == 0 ? 0 : -1;
        Ships[kWarship].missionTag = step == 1 ? 3 : -1;
        Ships[kWarship].target = -1;
        const uint32_t before = RandomSeed;
        Choose();
        // The seed is compared, not the target, since a draw that missed would also leave the
        // target at -1.
        EXPECT_EQ(RandomSeed, before) << step;
    }
}

TEST_F(TargetChoiceTest, TheFirstStepsDecideAloneAndStop)
{
    ShipObject& warship = Ships[kWarship];

    warship.aiGoal = kGoalFightSh;
    warship.target = kTrader;
    EXPECT_EQ(Choose(), kTrader) << "a fight goes on";
    // The goal is still to fight and the target still names the merchant; its being inactive is
    // what ends the fight.
    Ships[kTrader].active = 0;
    EXPECT_EQ(Choose(), kPirate) << "a target gone: a new choice";
    Ships[kTrader].active = 1;

    warship.aiGoal = kGoalHiJack;
    warship.target = -1;
    warship.person = kDominationPerson;
    EXPECT_EQ(Choose(), 0) << "the domination person";

    constexpr int16_t kPerson = 5;
    warship.person = kPerson;
    warship.target = -1;
    // The byte alone changes nothing and the usual choice finds the pirate; the player is chosen
    // once the person's flag is set too.
    PersonAt(kPerson).grudge = 1;
    EXPECT_EQ(Choose(), kPirate) << "a grudge byte without the grudge flag";
    PersonAt(kPerson).flags = kPersonHoldsGrudge;
    warship.target = -1;
    EXPECT_EQ(Choose(), 0) << "a grudge";
    warship.person = -1;

    constexpr int16_t kMission = 2;
    ActiveMissionStates[kMission].set(MissionState::inUse, 1);
    warship.missionSlot = kMission;
    ActiveMissions[kMission].set(Mission::shipCode, 0);
    warship.target = -1;
    EXPECT_EQ(Choose(), 0) << "a mission ship sent against the player";
    // The target is still the player from the step before and stays so on purpose: the escort has
    // to drop it.
    ActiveMissions[kMission].set(Mission::shipCode, 1);
    warship.aiGoal = kGoalHiJack;
    EXPECT_EQ(Choose(), -1) << "a mission escort drops the player and, with no aggressor, protects";
    EXPECT_EQ(warship.aiGoal, kGoalProtect);
    EXPECT_EQ(warship.navTarget, 0);
    warship.missionSlot = -1;

    warship.aiGoal = kGoalHiJack;
    // The pirate is still there and was chosen above, so -1 now comes from the empty weapon.
    warship.weapons[kBeam].count = 0;
    EXPECT_EQ(Choose(), -1) << "nothing to fire";
}

TEST_F(TargetChoiceTest, AnAllyInAFightIsJoinedWhenTheWarshipCanTakeItsFoeOn)
{
    // The loner is nobody's enemy: only the merchant's fight makes it a target.
    MerchantFights(kLoner);
    Keep({kWarship, kTrader, kLoner});
    ShipClasses[kStrongClass].strength = 100;
    Ships[kLoner].shipClass = kStrongClass;
    // At no shield a ship counts for a quarter of its class strength, here 100 / 4 = 25.
    Ships[kLoner].shield = 0.0f;  // a quarter of its strength
    struct Case {
        int16_t ownStrength;
        float odds;
        int16_t target;
    };
    // The warship's side: its class and the merchant's (class 2).
    // The loner weighs 25; each ship of the warship's side a quarter of its
    // class strength.
    const Case cases[] = {
        {0, 1.0f, -1}, {48, 1.0f, -1}, {52, 1.0f, kLoner}, {100, 0.5f, kLoner}, {100, 0.4f, -1},
    };
    for (const Case& c : cases) {
        // The side's weight times the odds must reach the loner's 25. Two ships at 48 give 24 and
        // stay out, at 52 they give 26 and join. At 100 they give 50, which odds of 0.5 bring to
        // exactly 25, enough, and 0.4 to 20, too little.
        ShipClasses[2].strength = c.ownStrength;
        Governments[kNavy].retreatOdds = c.odds;
        Ships[kWarship].target = -1;
        Ships[kWarship].aiGoal = kGoalHiJack;
        EXPECT_EQ(Choose(), c.target) << c.ownStrength << " " << c.odds;
        EXPECT_EQ(Ships[kWarship].aiGoal, c.target < 0 ? kGoalHiJack : kGoalFightSh);
    }

    MerchantFights(0);
    Ships[kWarship].target = -1;
    EXPECT_EQ(Choose(), 0);
    // The same privilege that spares the player from the legal judgement also keeps the warship
    // out of an ally's fight with it.
    Governments[kNavy].rankPrivilege[0] = 1;
    Ships[kWarship].target = -1;
    EXPECT_EQ(Choose(), -1) << "not against a player its government favours";
}

TEST_F(TargetChoiceTest, AGovernmentThatAttacksEveryoneTakesTheNearestItCanBeat)
{
    // The pirate (100) weighs its candidates: the warship and the merchant
    // (125 each, as allies), and the player with its escort and the loner
    // (50; ships without government side with a player whose class has none).
    Arm(kPirate);
    At(kPirate, 0.0f, 1000.0f);
    // From the pirate the warship is 100 away, the merchant 300 and the player 500, so distance
    // alone would always favour the warship.
    At(kWarship, 0.0f, 1100.0f);
    At(kTrader, 0.0f, 1300.0f);
    At(0, 0.0f, 1500.0f);
    ShipClasses[kStrongClass].strength = 100;
    ShipClasses[kStrongClass].maxShield = 100;
    ShipClasses[2].strength = 100;
    ShipObject& pirate = Ships[kPirate];
    pirate.target = -1;
    pirate.aiGoal = kGoalHiJack;
    for (const int16_t j : {kPirate, kWarship}) {
        Ships[j].shipClass = kStrongClass;
        // A full shield gives the whole class strength of 100. With the merchant's quarter of 100
        // the navy's side comes to 125.
        Ships[j].shield = 100.0f;
    }
    EXPECT_EQ(Choose(kPirate), 0) << "the navy's side is too strong";
    EXPECT_EQ(pirate.aiGoal, kGoalFightSh);

    // 100 x 1.25 = 125 just equals the navy's side, which is enough, so the nearest ship is no
    // longer ruled out.
    Governments[kPirates].retreatOdds = 1.25f;
    pirate.target = -1;
    pirate.aiGoal = kGoalHiJack;
    EXPECT_EQ(Choose(kPirate), kWarship);
    EXPECT_EQ(pirate.aiGoal, kGoalHiJack) << "the target only";

    Keep({kPirate});
    SystemAt(kHomeSystem).government = kPirates;
    // In its own system the pirates' limit lies at zero: a record of 1 spares the player, 0 does
    // not.
    PlayerLegalRecord[kHomeSystem] = 1;
    pirate.target = -1;
    EXPECT_EQ(Choose(kPirate), -1) << "a player in good standing in the pirates' own system";
    PlayerLegalRecord[kHomeSystem] = 0;
    EXPECT_EQ(Choose(kPirate), 0);
}

TEST_F(TargetChoiceTest, ALeaderWithEscortsGoesForTheHeaviestEnemy)
{
    constexpr int16_t kSecondPirate = 6;
    Ship(kSecondPirate, kPirates, kAIWarship).shipClass = kStrongClass;
    ShipClasses[2].mass = 50;
    ShipClasses[kStrongClass].mass = 200;
    Keep({kWarship, kPirate, kSecondPirate});
    At(kPirate, 350.0f, 0.0f);
    // The heavy ship is 600 from the warship and the light one 50, so mass and distance point to
    // different ships.
    At(kSecondPirate, 900.0f, 0.0f);
    EXPECT_EQ(Choose(), kPirate) << "the nearest";
    // The field alone switches the rule from nearest to heaviest; no escort is in the scene.
    Ships[kWarship].hasEscorts = 1;
    Ships[kWarship].target = -1;
    EXPECT_EQ(Choose(), kSecondPirate) << "the heaviest";
}

TEST_F(TargetChoiceTest, DistancesTieToTheFirstSlot)
{
    constexpr int16_t kSecondPirate = 6;
    Ship(kSecondPirate, kPirates, kAIWarship);
    Keep({kWarship, kPirate, kSecondPirate});
    // Whole units: both lie 100 away.
    At(kPirate, 400.7f, 0.0f);
    // The gaps are about 100.7 on either side and may differ by float rounding. Cut to whole units
    // each is 100; cutting the positions first would give 100 and 101 and no tie.
    At(kSecondPirate, 199.3f, 0.0f);
    EXPECT_EQ(Choose(), kPirate);
}

TEST_F(TargetChoiceTest, WithNoEnemyTheWarshipTurnsOnWhoeverAttacksItsSide)
{
    // The loner has no government: it makes no enemies.
    Arm(kLoner);
    Ships[kLoner].aiType = kAIWarship;
    Keep({kLoner, kTrader, kPirate});
    At(kLoner, 0.0f, 0.0f);
    At(kTrader, 500.0f, 0.0f);
    At(kPirate, 300.0f, 0.0f);
    EXPECT_EQ(Choose(kLoner), -1) << "the pirate leaves it alone";

    MerchantFights(kLoner);
    EXPECT_EQ(Choose(kLoner), kTrader);
    EXPECT_EQ(Ships[kLoner].aiGoal, kGoalWait) << "the target only";

    // The merchant goes on attacking as well, so both qualify and the distance decides, 300
    // against 500.
    Ships[kPirate].aiGoal = kGoalFightSh;
    Ships[kPirate].target = kLoner;
    Ships[kLoner].target = -1;
    EXPECT_EQ(Choose(kLoner), kPirate) << "the nearer attacker";
}

TEST_F(TargetChoiceTest, AnEscortAlsoFindsAttackersItCannotSee)
{
    // The merchant, just launched, is hidden as it emerges, and attacks the
    // escort's leader's side: the escort itself.
    ShipObject& escort = Ship(6, -1, kAIEscort);
    escort.leader = kWarship;
    Arm(6);
    Keep({kWarship, kTrader, 6});
    MerchantFights(6);
    // Replaces the fighting goal just set but keeps the target, so the merchant counts as an
    // attacker by whom it targets.
    Ships[kTrader].aiGoal = kGoalEmerge;
    EXPECT_EQ(Choose(6), kTrader);
    EXPECT_EQ(escort.aiGoal, kGoalFightSh);

    // Nothing but the type differs from the first choice once target and goal are reset, so the
    // type alone decides whether a hidden attacker is found.
    escort.aiType = kAIWarship;
    escort.target = -1;
    escort.aiGoal = kGoalHiJack;
    EXPECT_EQ(Choose(6), -1) << "a warship only takes those it sees";
}

}  // namespace
