// The rules the armed choosers share and the warship's own: the turn on the
// player by government flags, the retreat by odds with and without
// reinforcements on their way, the shield a ship runs at, and the class that
// runs once its ammunition is spent.
#include <gtest/gtest.h>

#include "game/ai/AIGoals.h"
#include "game/ai/WarshipChoosers.h"
#include "game/ai/WarshipRules.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "tests/ai/AIFixture.h"

#include "platform/Forbidden.h"

namespace {

// Each test sets up one navy warship in the shared game tables, calls a single rule or a whole
// chooser on its slot, and reads back the goal, and at times the target and damage tally. The
// fixture's ship starts with a full shield, unknown odds, a target and a gun that never runs dry,
// so a test changes just what its rule looks at. The cases run in a loop inside one test, so SetUp
// does not come between them. Each pass therefore has to rewrite the fields that an earlier call
// may have changed.
constexpr int16_t kFleet = 3;
constexpr int16_t kWarshipGun = 7;

class WarshipRulesTest : public AITest {
protected:
    void SetUp() override
    {
        AITest::SetUp();
        // With a full shield of 100, the shield values in the cases read directly as percentages.
        ShipClasses[2].maxShield = 100;
        ShipClasses[2].crew = 2;
        // This is the R of the case names below, so 2R is 2.0.
        Governments[kNavy].retreatOdds = 1.0f;
        // The warship fights the trader, not the player, and carries a gun
        // that needs no ammunition.
        ShipObject& warship = Ships[kWarship];
        warship.target = kTrader;
        warship.shield = 100.0f;
        // Negative odds mean unknown, and the odds rule then leaves the ship alone even at shield
        // 0.
        warship.aiOdds = -1.0f;
        Weapons[kWarshipGun] = WeaponType{};
        Weapons[kWarshipGun].guidance = -1;
        Weapons[kWarshipGun].ammoType = -1;
        // The damage must be above zero, since a weapon that does no armour damage does not count
        // as usable.
        Weapons[kWarshipGun].armourDamage = 10;
        warship.weapons[kWarshipGun].count = 1;
        Ships[kPirate].active = 0;
    }

    // Puts a fleet on call for the home system; a timer above 0 means it is on its way. Nothing
    // here takes the fleet away again, so a loop must set reinforcementFleet back to -1 itself.
    static void Reinforcements(int16_t government, float timer)
    {
        SystemAt(kHomeSystem).reinforcementFleet = kFleet;
        Fleets[kFleet].exists = 1;
        Fleets[kFleet].government = government;
        SystemAt(kHomeSystem).reinforcementTimer = timer;
    }
};

// The flags count while the jump timer is above -900 and not above 0: -899 still turns the ship on
// the player, while -900 and 0.5 change nothing. A ship without a government is left as it was.
TEST_F(WarshipRulesTest, GovernmentFlagsTurnTheShipOnThePlayerOnlyWhileInTheSystem)
{
    struct Case {
        uint16_t flags;
        bool governed;
        float jumpTimer;
        bool attackingPlayer;
        // From here on the fields are expected results; slot 0 is the player and -1 is no target.
        int16_t target;
        int16_t goal;
        int16_t damageTally;
    };
    // With both flags set, a ship already at the player stays there, so the attacking flag wins.
    // The tally goes up by one only in the cases where the ship newly turns on the player.
    const Case cases[] = {
        {kGovtFlagAttacksPlayer, true, 0.0f, false, 0, kGoalFightSh, 1},
        {kGovtFlagAttacksPlayer, true, -899.0f, false, 0, kGoalFightSh, 1},
        {kGovtFlagAttacksPlayer, true, -900.0f, false, -1, kGoalHiJack, 0},
        {kGovtFlagAttacksPlayer, true, 0.5f, false, -1, kGoalHiJack, 0},
        {kGovtFlagAttacksPlayer, false, 0.0f, false, -1, kGoalHiJack, 0},
        // Already at the player: the tally is left alone.
        {kGovtFlagAttacksPlayer, true, 0.0f, true, 0, kGoalFightSh, 0},
        {kGovtFlagNeverAttacksPlayer, true, 0.0f, true, -1, kGoalHiJack, 0},
        {kGovtFlagNeverAttacksPlayer | kGovtFlagAttacksPlayer, true, 0.0f, true, 0, kGoalFightSh, 0},
        {kGovtFlagNeverAttacksPlayer, true, 1.0f, true, 0, kGoalFightSh, 0},
        {kGovtFlagNeverAttacksPlayer, false, 0.0f, true, 0, kGoalFightSh, 0},
        {0, true, 0.0f, true, 0, kGoalFightSh, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " governed " << c.governed << " jump " << c.jumpTimer
                                        << " attacking " << c.attackingPlayer);
        ShipObject& ship = Ships[kWarship];
        Governments[kNavy].flags = c.flags;
        ship.government = c.governed ? kNavy : -1;
        ship.jumpTimer = c.jumpTimer;
        ship.target = c.attackingPlayer ? 0 : -1;
        // A ship not yet at the player starts with the goal that a called-off attack ends in. A
        // result of -1 and kGoalHiJack thus means "unchanged" for the first kind of case and
        // "called off" for the second.
        ship.aiGoal = c.attackingPlayer ? kGoalFightSh : kGoalHiJack;
        ship.damageTally = 0;
        AIApplyGovernmentHostility(kWarship);
        EXPECT_EQ(ship.target, c.target);
        EXPECT_EQ(ship.aiGoal, c.goal);
        EXPECT_EQ(ship.damageTally, c.damageTally);
    }
}

// A retreat needs a shield below half and odds strictly above the limit. The limit is R, or 2R
// while a fleet of the ship's own or an allied government is on its way.
TEST_F(WarshipRulesTest, RetreatAtTheOddsOrAtTwiceThemWithAlliedHelpOnItsWay)
{
    struct Case {
        const char* what;
        float odds;
        float shield;
        int16_t fleetGovernment;  // -2: no fleet
        float timer;
        bool retreats;
    };
    // With R at 1.0, odds of 1.5 are enough to run alone. Once the navy's fleet is coming the
    // limit is 2.0, so 1.5 and 2.0 stay and 2.1 runs. An allied fleet with its timer at 0, or an
    // enemy one, leaves the limit at R.
    const Case cases[] = {
        {"odds past R", 1.5f, 40.0f, -2, 0.0f, true},
        {"odds at R", 1.0f, 40.0f, -2, 0.0f, false},
        {"shield at half", 1.5f, 50.0f, -2, 0.0f, false},
        {"odds unknown", -1.0f, 0.0f, -2, 0.0f, false},
        {"help coming, odds past R", 1.5f, 40.0f, kNavy, 10.0f, false},
        {"help coming, odds at 2R", 2.0f, 40.0f, kNavy, 10.0f, false},
        {"help coming, odds past 2R", 2.1f, 40.0f, kNavy, 10.0f, true},
        {"allied fleet, no timer", 1.5f, 40.0f, kMerchants, 0.0f, true},
        {"allied fleet on its way", 1.5f, 40.0f, kMerchants, 5.0f, false},
        {"enemy fleet on its way", 1.5f, 40.0f, kPirates, 10.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Governments[kNavy].flags = kGovtFlagWarshipsRetreat;
        // Clears the fleet of the case before; otherwise a case with no fleet would still count
        // its help.
        SystemAt(kHomeSystem).reinforcementFleet = -1;
        if (c.fleetGovernment != -2) Reinforcements(c.fleetGovernment, c.timer);
        ShipObject& ship = Ships[kWarship];
        ship.aiGoal = kGoalFightSh;
        ship.aiOdds = c.odds;
        ship.shield = c.shield;
        AIRetreatByOdds(kWarship, kGovtFlagWarshipsRetreat);
        EXPECT_EQ(ship.aiGoal, c.retreats ? kGoalDefRet : kGoalFightSh);
    }
}

// Each case breaks one precondition of the retreat and expects the goal it started with.
TEST_F(WarshipRulesTest, OnlyAGovernedFighterWithTheFlagRetreatsByOdds)
{
    ShipObject& ship = Ships[kWarship];
    // Odds of 5 against R of 1, with no shield left, would send a fighting warship away, so only
    // the broken precondition can hold it back.
    ship.aiOdds = 5.0f;
    ship.shield = 0.0f;
    struct Case {
        const char* what;
        int16_t government;
        uint16_t flags;
        int16_t goal;
        int16_t target;
    };
    const Case cases[] = {
        {"no government", -1, kGovtFlagWarshipsRetreat, kGoalFightSh, kTrader},
        {"interceptors' flag only", kNavy, kGovtFlagInterceptorsRetreat, kGoalFightSh, kTrader},
        {"not fighting", kNavy, kGovtFlagWarshipsRetreat, kGoalGoStel, kTrader},
        {"no target", kNavy, kGovtFlagWarshipsRetreat, kGoalFightSh, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Governments[kNavy].flags = c.flags;
        ship.government = c.government;
        ship.aiGoal = c.goal;
        ship.target = c.target;
        AIRetreatByOdds(kWarship, kGovtFlagWarshipsRetreat);
        EXPECT_EQ(ship.aiGoal, c.goal);
    }
}

// The warship runs for its odds by the warships' flag and the interceptor by
// its own; neither reads the other's.
TEST_F(WarshipRulesTest, EachKindRetreatsByItsOwnFlag)
{
    // Of the four pairings, the two where the flag belongs to the ship's type must end in a
    // retreat.
    for (const bool interceptor : {false, true}) {
        for (const uint16_t flag : {kGovtFlagWarshipsRetreat, kGovtFlagInterceptorsRetreat}) {
            SCOPED_TRACE(testing::Message() << "interceptor " << interceptor << " flag " << flag);
            Governments[kNavy].flags = flag;
            ShipObject& ship = Ships[kWarship];
            ship.aiType = interceptor ? kAIInterceptor : kAIWarship;
            ship.aiGoal = kGoalFightSh;
            ship.target = kTrader;
            // Past R and well below half shield, so the flag decides.
            ship.aiOdds = 1.5f;
            ship.shield = 10.0f;
            // The whole chooser runs here, not the shared rule, because the choice of flag is made
            // by the chooser.
            if (interceptor)
                AIThinkInterceptor(kWarship);
            else
                AIThinkWarship(kWarship);
            const bool own = flag == (interceptor ? kGovtFlagInterceptorsRetreat : kGovtFlagWarshipsRetreat);
            // Asks only whether the ship retreats, since a chooser that does not retreat may
            // settle on another goal.
            EXPECT_EQ(ship.aiGoal == kGoalDefRet, own);
        }
    }
}

// The limit is 30% of the full shield at aggression 1 and 15% at aggression 2, with none at the
// other values tried. A person's fleeShield takes its place as a percentage, even at aggression 0.
// The shield must be strictly below the limit, the ship must have no leader, and its government
// needs the warships' retreat flag.
TEST_F(WarshipRulesTest, WarshipRunsBelowItsShieldLimitTruncated)
{
    constexpr int16_t kPerson = 4;
    struct Case {
        const char* what;
        int32_t maxShield;
        int16_t aggression;
        int16_t fleeShield;  // -1: no person
        float shield;
        int16_t leader;
        uint16_t flags;
        bool runs;
    };
    // A full shield of 99 gives 29.7, cut to 29, so a shield of 29.5 is not below it and the ship
    // stays. Without the truncation it would run.
    const Case cases[] = {
        {"cautious below 30%", 100, 1, -1, 29.9f, -1, kGovtFlagWarshipsRetreat, true},
        {"cautious at 30%", 100, 1, -1, 30.0f, -1, kGovtFlagWarshipsRetreat, false},
        {"29.7 truncates to 29", 99, 1, -1, 29.5f, -1, kGovtFlagWarshipsRetreat, false},
        {"bold below 15%", 100, 2, -1, 14.9f, -1, kGovtFlagWarshipsRetreat, true},
        {"bold at 15%", 100, 2, -1, 15.0f, -1, kGovtFlagWarshipsRetreat, false},
        {"aggression 0 never", 100, 0, -1, 0.0f, -1, kGovtFlagWarshipsRetreat, false},
        {"aggression 3 never", 100, 3, -1, 0.0f, -1, kGovtFlagWarshipsRetreat, false},
        {"aggression 9 never", 100, 9, -1, 0.0f, -1, kGovtFlagWarshipsRetreat, false},
        {"person's share", 100, 0, 50, 49.0f, -1, kGovtFlagWarshipsRetreat, true},
        {"person's share reached", 100, 2, 50, 50.0f, -1, kGovtFlagWarshipsRetreat, false},
        {"led ship stays", 100, 1, -1, 10.0f, kTrader, kGovtFlagWarshipsRetreat, false},
        {"government without the flag", 100, 1, -1, 10.0f, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipClasses[2].maxShield = c.maxShield;
        Governments[kNavy].flags = c.flags;
        ShipObject& ship = Ships[kWarship];
        // The goal and target are set anew because the chooser may have changed both in the case
        // before.
        ship.aiGoal = kGoalFightSh;
        ship.target = kTrader;
        ship.aggression = c.aggression;
        ship.shield = c.shield;
        ship.leader = c.leader;
        // The person's record is written in each case but counts only when the ship points to it.
        ship.person = c.fleeShield >= 0 ? kPerson : -1;
        PersonAt(kPerson).fleeShield = c.fleeShield;
        AIThinkWarship(kWarship);
        EXPECT_EQ(ship.aiGoal == kGoalDefRet, c.runs);
    }
}

// The gun from SetUp stays mounted throughout, so "nothing left" refers to the missiles. A ship
// whose class needs ammunition runs although that gun could still fire.
TEST_F(WarshipRulesTest, AmmunitionClassRunsWhenItsAmmunitionIsSpent)
{
    constexpr int16_t kMissile = 8;
    constexpr int16_t kMissileAmmo = 9;
    // Copies the gun and then gives it an ammunition type, which makes it a weapon that can run
    // dry.
    Weapons[kMissile] = Weapons[kWarshipGun];
    Weapons[kMissile].ammoType = kMissileAmmo;
    Weapons[kMissile].armourDamage = 10;
    struct Case {
        const char* what;
        bool classFlag;
        int16_t missiles;
        int16_t ammo;  // AI ships keep it under the launcher's entry
        int16_t goal;
        int16_t expected;
    };
    // The cases with the flag and weapons left rely on the weapon state of
    // the target choice's file.
    const Case cases[] = {
        {"no flag, nothing left", false, 1, 0, kGoalFightSh, kGoalFightSh},
        {"flag, missiles spent", true, 1, 0, kGoalFightSh, kGoalDefRet},
        {"flag, already leaving", true, 1, 0, kGoalHypOut, kGoalHypOut},
        {"flag, following out", true, 1, 0, kGoalHypPr, kGoalHypPr},
        {"flag, missiles left", true, 1, 3, kGoalFightSh, kGoalFightSh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipClasses[2].flags2 = c.classFlag ? kClassNeedsAmmunition : 0;
        ShipObject& ship = Ships[kWarship];
        ship.weapons[kMissile].count = c.missiles;
        ship.weapons[kMissile].ammo = c.ammo;
        ship.aiGoal = c.goal;
        AIRetreatWhenOutOfAmmunition(kWarship);
        EXPECT_EQ(ship.aiGoal, c.expected);
    }
}

}  // namespace
