// The odds a ship reckons it fights at, the system's defence fleet called in
// and the warships turned on an attacker, on ships placed straight into the
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/ai/AIGoals.h"
#include "game/ai/CombatOdds.h"
#include "game/data/AITypes.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Governments.h"
#include "game/player/LegalStatus.h"
#include "game/player/OutfitEffects.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kSystem = 7;
constexpr int16_t kFleet = 5;

// Governments by what they are to the patrol.
constexpr int16_t kPatrol = 0;    // class 1, allied with class 2
constexpr int16_t kGuild = 1;     // class 2
constexpr int16_t kRaiders = 2;   // class 3, hostile to classes 1 and 2
constexpr int16_t kLoners = 3;    // class 4, no lists
constexpr int16_t kWardens = 4;   // class 5, defends anyone (flag 0x2)
constexpr int16_t kZealots = 5;   // class 6, attacks all but class 1
constexpr int16_t kBystander = 6; // class 7, stands apart (0x800)
constexpr int16_t kUnguarded = 7; // class 8, never defended (0x20)

// SetUp allocates the tables and Arrange fills them; a derived fixture extends Arrange by calling
// the base version first. Tests that run a list of cases call Arrange again before each one, so
// what a case changes in a ship, government or system does not reach the next.
class CombatOddsTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        // Arrange is virtual and runs from SetUp rather than from a constructor, so the override
        // of a derived fixture is the one called. The tables have to be allocated by then.
        Arrange();
    }
    // Empty tables, then the fixture's universe: every row of a table starts
    // from here.
    virtual void Arrange()
    {
        // Has to come first: Govt, Place and the lines below set only some fields of a row and
        // rely on the rest being empty.
        InitObjects();
        Govt(kPatrol, 1, {2}, {});
        Govt(kGuild, 2, {}, {});
        Govt(kRaiders, 3, {}, {1, 2});
        Govt(kLoners, 4, {}, {});
        Govt(kWardens, 5, {}, {}, 0x0002);
        Govt(kZealots, 6, {1}, {}, kGovtFlagAttacksAll);
        Govt(kBystander, 7, {}, {}, kGovtFlagNeutral);
        Govt(kUnguarded, 8, {}, {}, 0x0020);
        Ships[0].active = 1;
        Ships[0].systemIndex = kSystem;
        Ships[0].shipClass = kPlayerClass;
        Ships[0].armour = 100.0f;
        // With this strength a lone player gives odds of 30 / 15 = 2 to a ship of strength 15, the
        // figure most of the player cases build on.
        ShipClasses[kPlayerClass].strength = 30;
        KillScore = 0;
        PlayerAttributes.reinforcementsBlocked = false;
    }
    void TearDown() override
    {
        // Cleared here as well as in Arrange, so that a later test of another fixture does not
        // start with help forbidden or with a kill score.
        PlayerAttributes.reinforcementsBlocked = false;
        KillScore = 0;
        DisposeArrays();
    }

    // Kept apart from class 2, which the odds cases give to the ship under test, so that changing
    // that ship's strength leaves the player at 30.
    static constexpr int16_t kPlayerClass = 1;

    // Overwrites only as many leading entries of the two class lists as it is given and does not
    // check their length, so the lists must fit the record and the row should be empty beforehand.
    static void Govt(int16_t g, int16_t cls, std::initializer_list<int16_t> allies,
                     std::initializer_list<int16_t> enemies, uint16_t flags = 0)
    {
        Governments[g].exists = 1;
        Governments[g].classes[0] = cls;
        std::copy(allies.begin(), allies.end(), Governments[g].allyClasses);
        std::copy(enemies.begin(), enemies.end(), Governments[g].enemyClasses);
        Governments[g].flags = flags;
    }

    // A whole warship of the class and government in the system, idle.
    static ShipObject& Place(int16_t slot, int16_t shipClass, int16_t government)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.systemIndex = kSystem;
        ship.shipClass = shipClass;
        ship.government = government;
        ship.armour = 100.0f;
        ship.aiType = kAIWarship;
        // Any goal but kGoalFightSh would do for an idle ship. The rally tests recognise a
        // defender that has turned by its goal becoming kGoalFightSh.
        ship.aiGoal = kGoalHiJack;
        // -1 means no ship. Left at 0, both fields would point at the player, who sits in slot 0.
        ship.leader = ship.target = -1;
        return ship;
    }
};

// ---- CalcAIOdds ----

struct Other {
    int16_t strength;
    int16_t government;
    bool fightsShip;  // goal FightSh with the ship as its target
    bool disabled;
};

// The expected odds are the summed strength of the ships against this one, divided by the summed
// strength of its own side with itself included. Nobody against it gives 0, however strong its
// side is.
TEST_F(CombatOddsTest, OddsWeighEnemiesAgainstTheShipsOwnSide)
{
    constexpr int16_t kSlot = 1;
    struct Case {
        const char* what;
        // Signed like the field in the class record, so the case of 32768 has to be written as
        // -32768.
        int16_t ownStrength;
        // Scales the kill score: the rating unit is 6400 times this strength, with 0 taken as 1.
        int16_t classZeroStrength;
        int32_t killScore;
        bool playerAttacks;
        std::vector<Other> others;
        float odds;
    };
    // With class 0 at strength 10 the unit is 64000. A score of 127999 still counts the player
    // once, 30 / 15 = 2, and 128000 counts it twice, 60 / 15 = 4, which is also the ceiling. In
    // the ally case the side is 10 + 20 = 30 against the player's 30, so 1. In the neutral case
    // only the loner fighting the ship counts, 20 / 10 = 2, and the idle one of strength 40 is
    // left out.
    const Case cases[] = {
        {"alone and unopposed", 15, 10, 0, false, {}, 0.0f},
        {"a green player counts once", 15, 10, 0, true, {}, 2.0f},
        {"just below twice the rating unit", 15, 10, 2 * 6400 * 10 - 1, true, {}, 2.0f},
        {"at twice the rating unit the player counts twice", 15, 10, 2 * 6400 * 10, true, {}, 4.0f},
        {"never more than twice", 15, 10, 10000000, true, {}, 4.0f},
        {"class 0 of no strength divides as 1", 15, 0, 2 * 6400, true, {}, 4.0f},
        {"a strength of 0 divides by 1", 0, 10, 0, true, {}, 30.0f},
        {"a strength past 32767 is unsigned", -32768, 10, 0, true, {}, 30.0f / 32768.0f},
        {"allies join the ship's side", 10, 10, 0, true, {{20, kGuild, false, false}}, 1.0f},
        {"a ship of its own government is an ally", 10, 10, 0, false,
         {{5, kPatrol, false, false}, {30, kRaiders, false, false}}, 2.0f},
        {"enemies add to the other side", 10, 10, 0, false, {{25, kRaiders, false, false}}, 2.5f},
        {"a neutral ship counts only while it fights the ship", 10, 10, 0, false,
         {{40, kLoners, false, false}, {20, kLoners, true, false}}, 2.0f},
        {"an ally fighting the ship stays an ally", 10, 10, 0, false, {{10, kGuild, true, false}}, 0.0f},
        {"disabled ships count for nobody", 10, 10, 0, false,
         {{25, kRaiders, false, true}, {20, kGuild, false, true}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        ShipClasses[0].strength = c.classZeroStrength;
        KillScore = c.killScore;
        ShipClasses[2].strength = c.ownStrength;
        ShipObject& ship = Place(kSlot, 2, kPatrol);
        if (c.playerAttacks) {
            // The ship fights the player, so the player fights its side.
            ship.aiGoal = kGoalFightSh;
            ship.target = 0;
        }
        int16_t slot = 10;
        for (const Other& o : c.others) {
            // Each other ship gets a class of its own, numbered like its slot, so that strengths
            // can differ from ship to ship. Starting at 10 keeps clear of classes 0, 1 and 2,
            // which are already in use.
            const auto shipClass = static_cast<int16_t>(slot);
            ShipClasses[shipClass].strength = o.strength;
            ShipObject& other = Place(slot, shipClass, o.government);
            if (o.fightsShip) {
                other.aiGoal = kGoalFightSh;
                other.target = kSlot;
            }
            // Zero armour is what makes a ship disabled here; it stays active and in the system.
            if (o.disabled) other.armour = 0.0f;
            ++slot;
        }
        CalcAIOdds(kSlot);
        EXPECT_FLOAT_EQ(ship.aiOdds, c.odds);
    }
}

// Bad class numbers and freed slots must be skipped without being used as an index. All three
// raiders would otherwise count as enemies of the patrol ship.
TEST_F(CombatOddsTest, ShipsOutsideTheTablesCountNothing)
{
    ShipClasses[2].strength = 10;
    ShipObject& ship = Place(1, 2, kPatrol);
    Place(2, 900, kRaiders);
    Place(3, -1, kRaiders);
    Place(4, 2, kRaiders).active = 0;
    CalcAIOdds(1);
    EXPECT_EQ(ship.aiOdds, 0.0f);
    // A ship of a class outside the table counts nothing itself.
    ShipClasses[3].strength = 6;
    Place(5, 3, kRaiders);
    // The ship's own strength now adds nothing, so its side is 0 and the division is by 1: the
    // raider's 6 / 1 = 6.
    ship.shipClass = 2000;
    CalcAIOdds(1);
    EXPECT_EQ(ship.aiOdds, 6.0f);
    // Slots off either end of the table. There is no result to compare; the calls only have to
    // return.
    CalcAIOdds(-1);
    CalcAIOdds(64);
}

// ---- CallReinforcements ----

class ReinforcementTest : public CombatOddsTest {
protected:
    void Arrange() override
    {
        CombatOddsTest::Arrange();
        StarSystem& here = SystemAt(kSystem);
        here.reinforcementFleet = kFleet;
        here.reinforcementDelay = 120;
        // A negative timer means that no call is pending. A successful call replaces it with the
        // delay.
        here.reinforcementTimer = -1.0f;
        here.reinforcementCounter = 0;
        Fleets[kFleet].exists = 1;
        Fleets[kFleet].government = kGuild;
        Governments[kGuild].retreatOdds = 1.0f;  // calls at odds above 0.5
        Place(1, 2, kPatrol).aiOdds = 0.8f;
    }
};

// Each refusal case spoils one condition of a call that would otherwise succeed, and the timer and
// counter show how far the call got. A plain refusal leaves both as they were, while a blocked one
// sets the counter to 1.
TEST_F(ReinforcementTest, EachTestFailsTheCallInTurn)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and work on the
        // global tables.
        void (*arrange)();
        // Forcing skips only the comparison with the fleet's threshold. Odds of 0, a pending call,
        // a spent counter and a block still refuse a forced call.
        bool force;
        bool called;
        float timer;
        int16_t counter;
    };
    // The guild's retreat odds of 1.0 put the threshold at 0.5. The ship's 0.8 passes, while
    // exactly 0.5 fails unless forced. A delay of 120 starts the timer at 120, and delays of 0 and
    // -40 are both raised to 1.
    const Case cases[] = {
        {"a call", [] {}, false, true, 120.0f, 0},
        {"a forced call", [] {}, true, true, 120.0f, 0},
        {"no government", [] { Ships[1].government = -1; }, true, false, -1.0f, 0},
        {"a government outside the table", [] { Ships[1].government = 300; }, true, false, -1.0f, 0},
        {"a system outside the table", [] { Ships[1].systemIndex = -1; }, true, false, -1.0f, 0},
        {"no fleet", [] { SystemAt(kSystem).reinforcementFleet = -1; }, true, false, -1.0f, 0},
        {"a fleet outside the table", [] { SystemAt(kSystem).reinforcementFleet = 300; }, true, false, -1.0f, 0},
        {"a fleet never loaded", [] { Fleets[kFleet].exists = 0; }, true, false, -1.0f, 0},
        {"a call pending", [] { SystemAt(kSystem).reinforcementTimer = 5.0f; }, true, false, 5.0f, 0},
        {"help sent today", [] { SystemAt(kSystem).reinforcementCounter = 2; }, true, false, -1.0f, 2},
        {"even odds", [] { Ships[1].aiOdds = 0.0f; }, true, false, -1.0f, 0},
        {"a fleet not allied", [] { Fleets[kFleet].government = kRaiders; }, true, false, -1.0f, 0},
        {"a fleet of no government", [] { Fleets[kFleet].government = -1; }, true, false, -1.0f, 0},
        {"odds at half the fleet's threshold", [] { Ships[1].aiOdds = 0.5f; }, false, false, -1.0f, 0},
        {"forced at those odds", [] { Ships[1].aiOdds = 0.5f; }, true, true, 120.0f, 0},
        {"the player's outfit forbids help", [] { PlayerAttributes.reinforcementsBlocked = true; }, false, false,
         -1.0f, 1},
        {"the ship's government is blocked", [] { Governments[kPatrol].reinforcementBlocked = 1; }, true, false,
         -1.0f, 1},
        {"the fleet's government is blocked", [] { Governments[kGuild].reinforcementBlocked = 1; }, true, false,
         -1.0f, 1},
        {"the threshold comes before the block",
         [] {
             // Both reasons to refuse hold at once. The counter staying at 0 proves that the
             // threshold was tested first, since reaching the block would have set it to 1.
             Ships[1].aiOdds = 0.5f;
             PlayerAttributes.reinforcementsBlocked = true;
         },
         false, false, -1.0f, 0},
        {"a pending call comes before the block",
         [] {
             // The same check of order for a pending call: the timer keeps its 5 and the counter
             // stays 0, although the block would also refuse.
             SystemAt(kSystem).reinforcementTimer = 5.0f;
             PlayerAttributes.reinforcementsBlocked = true;
         },
         true, false, 5.0f, 0},
        {"no delay still takes a frame", [] { SystemAt(kSystem).reinforcementDelay = 0; }, false, true, 1.0f, 0},
        {"a negative delay too", [] { SystemAt(kSystem).reinforcementDelay = -40; }, false, true, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        c.arrange();
        EXPECT_EQ(CallReinforcements(1, c.force), c.called);
        EXPECT_EQ(SystemAt(kSystem).reinforcementTimer, c.timer);
        EXPECT_EQ(SystemAt(kSystem).reinforcementCounter, c.counter);
    }
    // Slots off either end of the ship table are refused even when forced.
    EXPECT_FALSE(CallReinforcements(-1, true));
    EXPECT_FALSE(CallReinforcements(64, true));
}

// The refusal has a lasting effect: a blocked call sets the system's counter, and a counter other
// than 0 turns down later calls even once the block is lifted.
TEST_F(ReinforcementTest, ABlockedCallClosesTheSystemUntilTheNextDay)
{
    Governments[kPatrol].reinforcementBlocked = 1;
    EXPECT_FALSE(CallReinforcements(1, false));
    Governments[kPatrol].reinforcementBlocked = 0;
    // Forced, so the odds cannot be the reason for this refusal; only the counter is left to cause
    // it.
    EXPECT_FALSE(CallReinforcements(1, true));
    SystemAt(kSystem).reinforcementCounter = 0;  // the day has turned
    EXPECT_TRUE(CallReinforcements(1, true));
}

// ---- AIRallyDefenders ----

constexpr int16_t kVictim = 2;
constexpr int16_t kAttacker = 3;
constexpr int16_t kDefender = 4;

// The base scene for a rally that succeeds: a guild trader is hit by a raider while an idle patrol
// warship, allied with the guild, is in the same system. The cases then change one or two facts
// about these three ships.
class RallyTest : public CombatOddsTest {
protected:
    void Arrange() override
    {
        CombatOddsTest::Arrange();
        Place(kVictim, 2, kGuild).aiType = kAITrader;
        Place(kAttacker, 3, kRaiders).aiType = kAIInterceptor;
        Place(kDefender, 2, kPatrol);
    }
    // Goal and target are checked together, since a ship may already be fighting somebody else.
    static bool Rallied(int16_t slot, int16_t against)
    {
        return Ships[slot].aiGoal == kGoalFightSh && Ships[slot].target == against;
    }
};

// The defender must be a warship or an interceptor, be on the victim's side and have no tie to the
// attacker. Each case changes the base scene to test one of these rules or an exception to them.
TEST_F(RallyTest, WarshipsOnTheVictimsSideTurnOnTheAttacker)
{
    struct Case {
        const char* what;
        void (*arrange)();
        bool rallies;
    };
    // The two zealot cases belong together: a victim that attacks all others gets no help from the
    // patrol, but a defender of the same government still helps. Wardens help without any
    // alliance, and even a victim of no government. Persons 1021 and 1022 are neighbours, so only
    // the exact number exempts an attacker.
    const Case cases[] = {
        {"an allied warship", [] {}, true},
        {"an interceptor", [] { Ships[kDefender].aiType = kAIInterceptor; }, true},
        {"a trader", [] { Ships[kDefender].aiType = kAITrader; }, false},
        {"an escort", [] { Ships[kDefender].aiType = kAIEscort; }, false},
        {"a freed slot", [] { Ships[kDefender].active = 0; }, false},
        {"one of the victim's own government", [] { Ships[kDefender].government = kGuild; }, true},
        {"an enemy of the victim", [] { Ships[kDefender].government = kRaiders; }, false},
        {"one not allied with the victim", [] { Ships[kDefender].government = kLoners; }, false},
        {"a defender of anyone", [] { Ships[kDefender].government = kWardens; }, true},
        {"a victim that attacks all others", [] { Ships[kVictim].government = kZealots; }, false},
        {"the victim's side attacks all, the defender is of it",
         [] { Ships[kVictim].government = Ships[kDefender].government = kZealots; }, true},
        {"an attacker allied with the defender", [] { Ships[kAttacker].government = kGuild; }, false},
        {"a victim that is never defended", [] { Ships[kVictim].government = kUnguarded; }, false},
        {"a victim standing apart", [] { Ships[kVictim].government = kBystander; }, false},
        {"a government-less victim and a defender of anyone",
         [] {
             Ships[kVictim].government = -1;
             Ships[kDefender].government = kWardens;
         },
         true},
        {"a government-less victim and a plain warship", [] { Ships[kVictim].government = -1; }, false},
        {"neither has a government",
         [] { Ships[kVictim].government = Ships[kDefender].government = -1; }, true},
        {"a government-less defender and a victim attacking all",
         [] {
             Ships[kVictim].government = kZealots;
             Ships[kDefender].government = -1;
         },
         false},
        {"the attacker leads the defender", [] { Ships[kDefender].leader = kAttacker; }, false},
        {"the attacker leads the defender's leader",
         [] {
             // Builds a chain of two links, from the defender to slot 9 to the attacker, so
             // looking only at the defender's direct leader would miss the tie.
             Place(9, 3, kRaiders).leader = kAttacker;
             Ships[kDefender].leader = 9;
         },
         false},
        {"a defender led by another", [] { Place(9, 3, kPatrol); Ships[kDefender].leader = 9; }, true},
        {"an attacker flying as a person who never draws help", [] { Ships[kAttacker].person = 1022; }, false},
        {"another person", [] { Ships[kAttacker].person = 1021; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        c.arrange();
        AIRallyDefenders(kVictim, kAttacker);
        EXPECT_EQ(Rallied(kDefender, kAttacker), c.rallies);
        // A defender that stays out must also keep its target of -1, which catches a change of
        // target without a change of goal.
        if (!c.rallies) EXPECT_EQ(Ships[kDefender].target, -1);
    }
}

// The privilege is held with the patrol, the defender's government. It covers the player in slot 0
// and a ship led by the player, but not an unrelated raider.
TEST_F(RallyTest, ThePlayerMayAttackWhereItsRankProtectsIt)
{
    struct Case {
        const char* what;
        int16_t attacker;
        bool privileged;
        bool rallies;
    };
    const Case cases[] = {
        {"the player", 0, false, true},
        {"the player with the privilege", 0, true, false},
        {"the player's escort with the privilege", kAttacker, true, false},
        {"another ship with the privilege", 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        // Makes the usual attacker the player's escort. Slot 5 is the same kind of ship without a
        // leader, for comparison.
        Ships[kAttacker].leader = 0;
        Place(5, 3, kRaiders);
        Governments[kPatrol].rankPrivilege[0] = c.privileged ? 1 : 0;
        AIRallyDefenders(kVictim, c.attacker);
        EXPECT_EQ(Rallied(kDefender, c.attacker), c.rallies);
    }
}

TEST_F(RallyTest, BusyOrMissingShipsAreLeftAlone)
{
    Ships[kDefender].aiGoal = kGoalFightSh;
    Ships[kDefender].target = 7;
    AIRallyDefenders(kVictim, kAttacker);
    // Slot 7 holds no ship, but the number differs from the attacker's, which is all that is
    // needed to see whether the target was overwritten.
    EXPECT_EQ(Ships[kDefender].target, 7) << "a ship already fighting keeps its target";

    Ships[kDefender].aiGoal = kGoalHiJack;
    Ships[kDefender].target = -1;
    // The first pair is spelled out so that the element type of the list can be deduced; the
    // others follow it. Each pair has one slot that is -1 or beyond the table.
    for (const auto& [victim, attacker] : {std::pair<int16_t, int16_t>{-1, kAttacker}, {kVictim, -1},
                                           {kVictim, 64}, {500, kAttacker}}) {
        AIRallyDefenders(victim, attacker);
        EXPECT_EQ(Ships[kDefender].target, -1) << victim << " against " << attacker;
    }
    Ships[kAttacker].active = 0;
    AIRallyDefenders(kVictim, kAttacker);
    EXPECT_EQ(Ships[kDefender].target, -1) << "an attacker no longer in play";
}

// With neither ship having a government, the attacker counts as being on the victim's side and is
// an idle warship, so it meets the other conditions for being rallied against its own slot.
TEST_F(RallyTest, TheAttackerNeverRalliesAgainstItself)
{
    // A government-less warship that hit a government-less victim by accident.
    Ships[kVictim].government = -1;
    ShipObject& attacker = Place(kAttacker, 3, -1);
    // Takes the patrol ship out, leaving the attacker as the only warship that could respond.
    Ships[kDefender].active = 0;
    AIRallyDefenders(kVictim, kAttacker);
    EXPECT_EQ(attacker.aiGoal, kGoalHiJack);
    EXPECT_EQ(attacker.target, -1);
}

}  // namespace
