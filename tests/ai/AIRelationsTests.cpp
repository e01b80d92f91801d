/*
 * Checks the predicates by which one ship judges another: whether it attacks, is hostile, an enemy
 * or friendly, and whether it can dock or jump. Most tests hand a table of cases to Run, which
 * rebuilds the scene from AITest, applies a change to the global tables and then asks one
 * question. The unchanged scene matters as much as the changes: in it the warship attacks the
 * player and the pirate attacks the merchant. The goal, jump and docking tests write ship fields
 * directly instead and ask at once, without running a frame.
 */
#include "game/ai/AIRelations.h"

#include <functional>
#include <string>
#include <vector>

#include "game/missions/ActiveMissions.h"
#include "tests/ai/AIFixture.h"
#include "platform/Forbidden.h"

namespace {

// One question asked of the six ships after a change to them.
struct RelationCase {
    const char* name;
    // May be null: the question is then asked of the scene as SetUp and common leave it.
    std::function<void()> change;
    // Called only after the change, so it must read the global tables when it runs and not hold a
    // result computed while the table was built.
    std::function<bool()> ask;
    bool expected;
};

// A government with flag 2 judges the player by the legal record.
constexpr uint16_t kGovtFlagWatchesRecord = 0x0002;

class AIRelationsTest : public AITest {
protected:
    // Each case starts from the six ships afresh, with common applied first.
    void Run(const std::vector<RelationCase>& cases, const std::function<void()>& common = nullptr)
    {
        for (const RelationCase& c : cases) {
            // The scene from the framework's own SetUp, or from the case before, is still standing
            // here, so it is torn down before a new one is built. The scene of the last case is
            // left for the framework's TearDown, which keeps the calls paired.
            TearDown();
            SetUp();
            // Runs before the case's own change, so that a case can override or add to the shared
            // settings.
            if (common) common();
            if (c.change) c.change();
            // A failed expectation does not stop the loop; the name tells which row failed.
            EXPECT_EQ(c.ask(), c.expected) << c.name;
        }
    }
};

TEST_F(AIRelationsTest, OnDutyIsEveryGoalButPassingThrough)
{
    // Walks the numeric range between the two goals, both ends included, so a goal added between
    // them is expected to count as on duty unless it is listed below.
    for (int16_t goal = kGoalHiJack; goal <= kGoalCountWait; ++goal) {
        Ships[kTrader].aiGoal = goal;
        const bool passing = goal == kGoalHiJack || goal == kGoalGoStel || goal == kGoalHypOut ||
                             goal == kGoalInspect || goal == kGoalGoHGate;
        EXPECT_EQ(AIIsOnDuty(kTrader), !passing) << goal;
    }
}

TEST_F(AIRelationsTest, JumpingOutNeedsALeavingGoalAndAJumpBehaviour)
{
    struct Row {
        int16_t goal, behaviour;
        bool jumping;
    };
    // The first three rows pair a leaving goal with a jump behaviour. The fourth has the goal but
    // not the behaviour, and the last two have the behaviour but not the goal, so neither half is
    // enough alone.
    for (const Row& r : {Row{kGoalHypOut, kBehaviourHypJmp, true}, Row{kGoalDefRet, kBehaviourJmpPar, true},
                         Row{kGoalHypPr, kBehaviourJmpPar, true}, Row{kGoalHypOut, kBehaviourFlyHypD, false},
                         Row{kGoalGoHGate, kBehaviourHypJmp, false}, Row{kGoalFightSh, kBehaviourHypJmp, false}}) {
        Ships[kTrader].aiGoal = r.goal;
        Ships[kTrader].aiBehaviour = r.behaviour;
        EXPECT_EQ(AIIsJumpingOut(kTrader), r.jumping) << r.goal << " " << r.behaviour;
    }
}

TEST_F(AIRelationsTest, AttackingThePlayersSide)
{
    // The slot is captured by value because the returned question outlives this call and runs
    // later, inside Run.
    const auto asked = [](int16_t slot) { return [slot] { return AIIsAttackingPlayerSide(slot); }; };
    // A target alone is not enough: refuelling, waiting or being disabled each turns the answer to
    // false, and an index such as 200 must be rejected. In the last row the warship turns on the
    // pirate; the pirate's raid on the merchant does not count, so no attacker is left.
    Run({
        {"warship on the player", nullptr, asked(kWarship), true},
        {"pirate on a merchant", nullptr, asked(kPirate), false},
        {"escort guarding", nullptr, asked(kEscort), false},
        {"pirate on the escort", [] { Ships[kPirate].target = kEscort; }, asked(kPirate), true},
        {"refuelling the player", [] { Ships[kTrader].target = 0, Ships[kTrader].aiGoal = kGoalRefuel; },
         asked(kTrader), false},
        {"waiting", [] { Ships[kWarship].waitTimer = 5.0f; }, asked(kWarship), false},
        {"disabled", [] { Ships[kWarship].armour = 1.0f; }, asked(kWarship), false},
        {"target beyond the table", [] { Ships[kWarship].target = 200; }, asked(kWarship), false},
        {"any ship: the warship", nullptr, [] { return AnyShipAttacksPlayer(); }, true},
        {"any ship: none", [] { Ships[kWarship].target = kPirate; }, [] { return AnyShipAttacksPlayer(); }, false},
    });
}

TEST_F(AIRelationsTest, HostileToPlayer)
{
    const auto asked = [](int16_t slot) { return [slot] { return AIIsHostileToPlayer(slot); }; };
    Run({
        {"warship on the player", nullptr, asked(kWarship), true},
        {"pirate on a merchant", nullptr, asked(kPirate), false},
        {"just launched, unseen", [] { Ships[kWarship].aiGoal = kGoalEmerge; }, asked(kWarship), false},
        {"the player's own escort", [] { Ships[kEscort].target = 0, Ships[kEscort].aiGoal = kGoalFightSh; },
         asked(kEscort), false},
        {"defends a stellar", [] { Ships[kTrader].defendedStellar = 3, Ships[kTrader].target = kPirate; },
         asked(kTrader), true},
        {"defends a stellar, no target", [] { Ships[kTrader].defendedStellar = 3; }, asked(kTrader), false},
        {"waiting on the player", [] { Ships[kWarship].waitTimer = 1.0f; }, asked(kWarship), false},
        {"its escort fights the player",
         [] {
             // The warship still targets the player. As a follower in the pirate's own government
             // it makes its leader hostile too, although the pirate itself is after the merchant.
             Ships[kWarship].leader = kPirate;
             Ships[kWarship].government = kPirates;
         },
         asked(kPirate), true},
        {"its escort fights, it escorts the merchant",
         [] {
             // Here the warship keeps its own government and the pirate has an escort's goal, and
             // the follower's fight no longer makes the pirate hostile.
             Ships[kWarship].leader = kPirate;
             Ships[kPirate].aiGoal = kGoalFlyPr;
         },
         asked(kPirate), false},
    });
}

TEST_F(AIRelationsTest, AttackingAShipsSide)
{
    // The ship whose side is meant comes first and the suspected attacker second; swapping them
    // asks a different question.
    const auto asked = [](int16_t ship, int16_t attacker) {
        return [ship, attacker] { return AIIsAttackingShipSide(ship, attacker); };
    };
    // An attack on an escort counts as one on its leader, unless the attacker is itself an escort
    // of that leader. The last row leaves the warship attacking the player, yet the rank privilege
    // alone turns the answer to false.
    Run({
        {"pirate on the merchant", nullptr, asked(kTrader, kPirate), true},
        {"warship on the player", nullptr, asked(kPlayer, kWarship), true},
        {"pirate on the player's escort", [] { Ships[kPirate].target = kEscort; }, asked(kPlayer, kPirate), true},
        {"the merchant's escort is its attacker", [] { Ships[kPirate].leader = kTrader; }, asked(kTrader, kPirate),
         false},
        {"pirate inspecting the merchant", [] { Ships[kPirate].aiGoal = kGoalInspect; }, asked(kTrader, kPirate),
         false},
        {"player against its attacker", nullptr, asked(kWarship, kPlayer), true},
        {"player against the peaceful merchant", nullptr, asked(kTrader, kPlayer), false},
        {"player against a government it serves", [] { Governments[kNavy].rankPrivilege[0] = 1; },
         asked(kWarship, kPlayer), false},
    });
}

TEST_F(AIRelationsTest, UnderAttack)
{
    const auto trader = [] { return AIIsUnderAttack(kTrader); };
    // The inactive raider keeps its goal and target, so the answer has to depend on its active
    // field as well.
    Run({
        {"raided", nullptr, trader, true},
        {"inspected", [] { Ships[kPirate].aiGoal = kGoalInspect; }, trader, false},
        {"by a stellar raider", [] { Ships[kPirate].aiGoal = kGoalDestStel; }, trader, true},
        {"raider gone", [] { Ships[kPirate].active = 0; }, trader, false},
    });
}

TEST_F(AIRelationsTest, Enemies)
{
    const auto asked = [](int16_t a, int16_t b) { return [a, b] { return AIAreEnemies(a, b); }; };
    // The relation is not symmetric under this flag: the last two rows ask about the same two
    // ships and expect true in one order and false in the other.
    const auto neutral = [] { Governments[kMerchants].flags = kGovtFlagNeutral; };
    Run({
        {"navy and pirates", nullptr, asked(kWarship, kPirate), true},
        {"merchant and pirate", nullptr, asked(kTrader, kPirate), true},
        {"allies", nullptr, asked(kWarship, kTrader), false},
        {"itself", nullptr, asked(kPirate, kPirate), false},
        {"without a government", nullptr, asked(kLoner, kPirate), false},
        {"gone", [] { Ships[kPirate].active = 0; }, asked(kWarship, kPirate), false},
        {"same government", [] { Ships[kTrader].government = kPirates; }, asked(kTrader, kPirate), false},
        // A government that stands apart is no one's enemy, but a pirate still attacks it.
        {"neutral merchant, pirate", neutral, asked(kTrader, kPirate), true},
        {"pirate, neutral merchant", neutral, asked(kPirate, kTrader), false},
    });
}

TEST_F(AIRelationsTest, AttackingAnEnemyOf)
{
    // For the player the ships hostile to it decide. The warship is the hostile one: it is the
    // pirate's enemy, which gives true, but the merchant's ally, which gives false. In the last
    // row the pirate's target is the merchant, an ally of the navy, so the warship gains nothing
    // from it.
    Run({
        {"the player: a hostile enemy nearby", nullptr, [] { return AIIsAttackingEnemyOf(kPlayer, kPirate); }, true},
        {"the player: hostiles are allies", nullptr, [] { return AIIsAttackingEnemyOf(kPlayer, kTrader); }, false},
        {"hostile to the player", nullptr, [] { return AIIsAttackingEnemyOf(kWarship, kLoner); }, true},
        {"warship on the merchant's enemy", [] { Ships[kWarship].target = kPirate; },
         [] { return AIIsAttackingEnemyOf(kWarship, kTrader); }, true},
        {"pirate on the navy's ally", nullptr, [] { return AIIsAttackingEnemyOf(kPirate, kWarship); }, false},
    });
}

TEST_F(AIRelationsTest, FriendlyToPlayer)
{
    const auto asked = [](int16_t slot) { return [slot] { return AIIsFriendlyToPlayer(slot); }; };
    const auto record = [](int16_t value) { PlayerLegalRecord[kHomeSystem] = value; };
    // A government of -1 stands for a system without one.
    const auto lawless = [] { SystemAt(kHomeSystem).government = -1; };
    // Puts the merchant on the mission in slot 2. The slot is marked in use here, so a case for a
    // finished mission must clear that mark after this call.
    const auto mission = [](int16_t goal, int16_t code) {
        Ships[kTrader].missionSlot = 2;
        ActiveMissionStates[2].set(MissionState::inUse, 1);
        ActiveMissions[2].set(Mission::shipGoal, goal);
        ActiveMissions[2].set(Mission::shipCode, code);
    };
    // With a tolerance of 10 a record of -10 is still accepted and -11 is not, which is why the
    // cases use these two values.
    const auto tolerances = [] {
        for (const int16_t g : {kNavy, kMerchants}) {
            Governments[g].tolerance = 10;
            Governments[g].flags |= kGovtFlagWatchesRecord;
        }
        // The lawless pirate cases turn on this 5: the pirate is friendly at a record of 5 and no
        // longer at 6.
        Governments[0].tolerance = 5;
        Governments[kPirates].tolerance = 20;
    };
    // The cases capture the helpers above by reference, which holds because Run finishes before
    // they go out of scope. An outfit reverses the refusal at -11, with or without a system
    // government.
    Run(
        {
            {"escort", nullptr, asked(kEscort), true},
            {"warship on the player", nullptr, asked(kWarship), false},
            {"no government", nullptr, asked(kLoner), true},
            {"no government, hostile", [] { Ships[kLoner].target = 0, Ships[kLoner].aiGoal = kGoalFightSh; },
             asked(kLoner), false},
            {"rank with its government", [] { Governments[kPirates].rankPrivilege[0] = 1; }, asked(kPirate), true},
            {"mission ally", [&] { mission(3, 1); }, asked(kTrader), true},
            {"mission target", [&] { mission(3, 0); }, asked(kTrader), false},
            {"mission over", [&] { mission(4, 1), ActiveMissionStates[2].set(MissionState::inUse, 0); }, asked(kTrader),
             false},
            {"mission slot beyond the table", [] { Ships[kTrader].missionSlot = 40; }, asked(kTrader), false},
            {"ally of the system, clean", [&] { record(0); }, asked(kTrader), true},
            {"ally of the system, wanted", [&] { record(-11); }, asked(kTrader), false},
            {"ally, wanted, outfit", [&] { record(-11), Governments[kMerchants].outfitFriendly = 1; }, asked(kTrader),
             true},
            {"pirate, clean in navy space", [&] { record(11); }, asked(kPirate), false},
            {"pirate, wanted in navy space", [&] { record(-11); }, asked(kPirate), true},
            {"pirate, at home", [&] { record(21), SystemAt(kHomeSystem).government = kPirates; }, asked(kPirate), true},
            {"pirate, lawless, clean", [&] { record(6), lawless(); }, asked(kPirate), false},
            {"pirate, lawless, middling", [&] { record(5), lawless(); }, asked(kPirate), true},
            {"merchant, lawless, clean", [&] { record(-10), lawless(); }, asked(kTrader), true},
            // Nothing but an outfit decides once there is no system government.
            {"merchant, lawless, wanted", [&] { record(-11), lawless(); }, asked(kTrader), false},
            {"watching pirate, lawless, wanted",
             [&] { record(-21), lawless(), Governments[kPirates].flags |= kGovtFlagWatchesRecord; }, asked(kPirate),
             false},
            {"merchant, lawless, wanted, outfit",
             [&] { record(-11), lawless(), Governments[kMerchants].outfitFriendly = 1; }, asked(kTrader), true},
        },
        tolerances);
}

TEST_F(AIRelationsTest, DockingAndHyperspace)
{
    ShipObject& pirate = Ships[kPirate];
    pirate.aiBehaviour = kBehaviourBoard;
    // Sixteen units off on both axes still counts as docked; the extra 0.5 on x below is enough to
    // end it.
    pirate.x = Ships[kTrader].x + 16.0f;
    pirate.y = Ships[kTrader].y - 16.0f;
    EXPECT_TRUE(AIIsDockingWith(kPirate, kTrader));
    EXPECT_TRUE(AIIsBoardingShip(kPirate, kTrader));
    pirate.x += 0.5f;
    EXPECT_FALSE(AIIsDockingWith(kPirate, kTrader));
    // An index of -1 means no ship and has to give false.
    EXPECT_FALSE(AIIsDockingWith(kPirate, -1));

    // The steps from here build on each other, so their order matters. A class capacity of 100 is
    // just enough for a jump.
    ShipClasses[2].fuel = 100;
    ShipObject& trader = Ships[kTrader];
    trader.attachedTo = -1;
    EXPECT_TRUE(AICanHyperspace(kTrader));
    trader.attachedTo = kPirate;
    EXPECT_FALSE(AICanHyperspace(kTrader));
    // A ship attached to itself is not held back, as the later success with this value still set
    // shows.
    trader.attachedTo = kTrader;
    trader.person = 7;
    // With this flag on its person the ship's own fuel counts, so 99 fails although the class
    // holds 100.
    PersonAt(7).flags2 = 0x0001;
    trader.fuel = 99.0f;
    EXPECT_FALSE(AICanHyperspace(kTrader));
    // The fuel is still 99, but without a valid person only the class capacity is looked at.
    trader.person = 5000;  // a bad person index counts as none
    EXPECT_TRUE(AICanHyperspace(kTrader));
    // One unit less capacity is the only change, and it alone refuses the jump.
    ShipClasses[2].fuel = 99;
    EXPECT_FALSE(AICanHyperspace(kTrader));
}

}  // namespace
