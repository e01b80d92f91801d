// The goal choices of traders, brave traders, miners, stellar defenders and
// mission ships against enemy stellars: from a ship's state, the goal,
// navigation target and target it ends with.
#include <gtest/gtest.h>

#include <functional>

#include "game/ai/TrafficChoosers.h"
#include "game/data/AITypes.h"
#include "game/data/WeaponFlags.h"
#include "game/player/Systems.h"
#include "tests/ai/AIFixture.h"

#include "platform/Forbidden.h"

namespace {

// Runs each goal chooser once from a known state and compares the goal, navigation target and
// target the ship ends with. SetUp leaves one friendly stellar in the system, with the ship on top
// of it and the pirate far off. The tests list rows of Case, and Check rebuilds the fixture for
// each row, lets the row's arrange function change it, and calls the chooser. Rows that expect
// kGoalGoStel with navigation target 40 show the fixture's starting state left untouched. The last
// test sets up its own stellars and calls its chooser directly.
class TrafficChooserTest : public AITest {
protected:
    static constexpr int16_t kStellar = 100;  // plain and friendly, at the centre
    static constexpr int16_t kShip = kTrader;

    struct Case {
        const char* name;
        // A std::function, since many rows use lambdas that capture distances, flags or other
        // lambdas, which a plain function pointer cannot hold.
        std::function<void(ShipObject&)> arrange;
        AIGoal goal;
        int16_t navTarget;
        int16_t target;
    };

    void SetUp() override
    {
        AITest::SetUp();
        for (int16_t& st : SystemAt(kHomeSystem).stellars) st = -1;
        // The single stellar sits behind empty entries, so a chooser has to search past -1 to find
        // it. NoStellars clears this same entry.
        SystemAt(kHomeSystem).stellars[4] = kStellar;
        StellarAt(kStellar).flags = 0x1;  // landing allowed
        StellarAt(kStellar).government = kMerchants;
        ShipClasses[2].fuel = 300;
        // A row fills the hold by loading 30 of one cargo.
        ShipClasses[2].cargoSpace = 30;
        // Far beyond the 1250 at which a brave trader fights; rows that need the pirate close move
        // it.
        Ships[kPirate].x = 5000.0f;
        ShipObject& ship = Ships[kShip];
        ship.x = ship.y = 0.0f;
        // Neither a stellar's index nor the -1 of an empty entry, so no place counts as the one
        // visited last.
        ship.lastStellar = -2;
    }

    // Each case from the fixture's state, through the chooser.
    void Check(const Case* cases, size_t count, void (*chooser)(int16_t), int16_t aiType)
    {
        for (size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            // The test framework has already called SetUp once and calls TearDown at the end, so
            // tearing down first keeps the calls paired. It also means the last row's state is
            // still there when Check returns.
            TearDown();
            SetUp();
            ShipObject& ship = Ships[kShip];
            // Set before the row's own changes, so that arrange has the last word.
            ship.aiType = aiType;
            c.arrange(ship);
            chooser(kShip);
            EXPECT_EQ(ship.aiGoal, c.goal);
            EXPECT_EQ(ship.navTarget, c.navTarget);
            EXPECT_EQ(ship.target, c.target);
        }
    }

    static void NoStellars() { SystemAt(kHomeSystem).stellars[4] = -1; }
    // Empties the class's tank, not the ship's own field; SetUp fills it again for the next row.
    static void CannotJump() { ShipClasses[2].fuel = 0; }
    static void Provoke(ShipObject& ship)
    {
        // It takes both: damage without a target, as in the trader's last row, changes nothing.
        ship.damageTally = 1;
        ship.target = kPirate;
    }
};

TEST_F(TrafficChooserTest, Trader)
{
    const Case cases[] = {
        {"idle: to a stellar", [](ShipObject& s) { s.aiGoal = kGoalHiJack; }, kGoalGoStel, kStellar, -1},
        {"idle, been here: leaves",
         [](ShipObject& s) {
             s.aiGoal = kGoalHiJack;
             // The only stellar is now the last one visited, so the trader leaves instead of
             // landing there again.
             s.lastStellar = kStellar;
         },
         kGoalHypOut, 40, -1},
        {"idle, no stellar: leaves",
         [](ShipObject& s) {
             s.aiGoal = kGoalHiJack;
             NoStellars();
         },
         kGoalHypOut, 40, -1},
        {"idle, no stellar, cannot jump: waits",
         [](ShipObject& s) {
             s.aiGoal = kGoalHiJack;
             NoStellars();
             // Without fuel leaving is ruled out as well, and waiting is what remains.
             CannotJump();
         },
         kGoalWait, 40, -1},
        {"idle, nothing landable: leaves",
         [](ShipObject& s) {
             s.aiGoal = kGoalHiJack;
             // The stellar stays listed but no longer qualifies. The navigation target ends at -1,
             // while an empty list leaves the old 40 in place.
             StellarAt(kStellar).y = 1000;
         },
         kGoalHypOut, -1, -1},
        {"provoked, on its own: runs", Provoke, kGoalDefRet, 40, kPirate},
        {"provoked, the player's: flies to the player",
         [](ShipObject& s) {
             Provoke(s);
             // 0 is the player's slot, which therefore also appears as the expected navigation
             // target.
             s.leader = 0;
         },
         kGoalFlyPr, 0, kPirate},
        {"idle and provoked: runs",
         [](ShipObject& s) {
             Provoke(s);
             // Both decisions show in the result: the idle one picks the stellar as navigation
             // target, then the provocation replaces the goal with running.
             s.aiGoal = kGoalHiJack;
         },
         kGoalDefRet, kStellar, kPirate},
        {"provoked while refuelling",
         [](ShipObject& s) {
             Provoke(s);
             // Refuelling is not broken off for an attacker; goal and navigation target stay as
             // they were.
             s.aiGoal = kGoalRefuel;
         },
         kGoalRefuel, 40, kPirate},
        {"provoked while disabled",
         [](ShipObject& s) {
             Provoke(s);
             // Low enough to disable the ship, which then keeps its old goal although it is
             // provoked.
             s.armour = 10.0f;
         },
         kGoalGoStel, 40, kPirate},
        {"damaged by nobody", [](ShipObject& s) { s.damageTally = 1; }, kGoalGoStel, 40, -1},
    };
    Check(cases, std::size(cases), AIThinkTrader, kAITrader);
}

TEST_F(TrafficChooserTest, ABraveTraderFightsOnlyWithinRangeOf1250)
{
    const auto at = [](float dx, float dy) {
        // Captured by value, because the row's function runs in Check, long after this call's
        // parameters are gone.
        return [dx, dy](ShipObject& s) {
            Provoke(s);
            // The trader is at the origin, so these are the distances. They are cut to whole units
            // and judged by axis: 1250.9 on both counts as 1250 and is in range, though the
            // straight line is about 1769. 1251 on one axis is out.
            Ships[kPirate].x = dx;
            Ships[kPirate].y = dy;
        };
    };
    const Case cases[] = {
        {"1250 on x", at(1250.0f, 0.0f), kGoalFightSh, 40, kPirate},
        {"1250.9 truncated", at(1250.9f, -1250.9f), kGoalFightSh, 40, kPirate},
        {"1251 on x", at(1251.0f, 0.0f), kGoalDefRet, 40, kPirate},
        {"1300 on y", at(0.0f, -1300.0f), kGoalDefRet, 40, kPirate},
        {"within range, but jumping out",
         [&](ShipObject& s) {
             at(10.0f, 10.0f)(s);
             // At 10 units it would otherwise fight; a running jump timer makes it keep its goal.
             s.jumpTimer = 5.0f;
         },
         kGoalGoStel, 40, kPirate},
        {"the player's, out of range",
         [&](ShipObject& s) {
             at(2000.0f, 0.0f)(s);
             // Out of range the brave trader falls back on the plain trader's answer: to the
             // player if it is the leader, otherwise running.
             s.leader = 0;
         },
         kGoalFlyPr, 0, kPirate},
        {"idle", [](ShipObject& s) { s.aiGoal = kGoalHiJack; }, kGoalGoStel, kStellar, -1},
    };
    Check(cases, std::size(cases), AIThinkBraveTrader, kAIBraveTrader);
}

TEST_F(TrafficChooserTest, Miner)
{
    constexpr uint16_t kMines = 0x1;
    constexpr uint16_t kScoops = 0x2;
    // Builds a row's start from four answers: what the class does, whether the scoop is on,
    // whether a box drifts in the system, and whether there is an asteroid.
    const auto of = [](uint16_t flags, bool scoop, bool box, bool asteroid) {
        return [=](ShipObject& s) {
            ShipClasses[2].flags3 = flags;
            s.scoopEnabled = scoop ? 1 : 0;
            CargoBoxes[3] = CargoBox{};
            // A positive life makes the box present; -2 stands for none, and then the system index
            // set below does not matter.
            CargoBoxes[3].life = box ? 10.0f : -2.0f;
            CargoBoxes[3].systemIndex = kHomeSystem;
            Asteroids[0].inUse = asteroid ? 1 : 0;
        };
    };
    // Runs two arrangements in order, so the second can override what the first has set.
    const auto then = [](auto first, auto second) {
        return [=](ShipObject& s) {
            first(s);
            second(s);
        };
    };
    const Case cases[] = {
        {"disabled: stops",
         then(of(kMines, false, false, true),
              [](ShipObject& s) {
                  Provoke(s);
                  // Provoked and disabled at once, to show which is judged first: the miner stops
                  // and loses goal, navigation target and target, where a disabled trader keeps
                  // them.
                  s.armour = 10.0f;
              }),
         kGoalHiJack, -1, -1},
        {"provoked: runs", then(of(kMines, false, false, true), Provoke), kGoalDefRet, 40, kPirate},
        {"mines an asteroid", of(kMines, false, false, true), kGoalAtkAster, 40, -1},
        {"no asteroid: waits", of(kMines, false, false, false), kGoalWait, -1, -1},
        {"leaving: goes on leaving",
         then(of(kMines, false, false, true), [](ShipObject& s) { s.aiGoal = kGoalHypOut; }), kGoalHypOut, 40, -1},
        {"scoops a box", of(kScoops, true, true, false), kGoalScoop, 40, -1},
        {"box in another system",
         then(of(kScoops, true, true, false),
              [](ShipObject& s) {
                  // The box is alive and the scoop is on, so the system index alone rules it out.
                  CargoBoxes[3].systemIndex = kHomeSystem + 1;
                  s.navTarget = -1;
              }),
         kGoalGoStel, kStellar, -1},
        {"hold full: leaves", then(of(kScoops, true, true, false), [](ShipObject& s) { s.cargo[0] = 30; }), kGoalHypOut,
         40, -1},
        {"no scoop: a stellar", then(of(kScoops, false, true, false), [](ShipObject& s) { s.navTarget = -1; }),
         kGoalGoStel, kStellar, -1},
        {"mines and scoops: the box first", of(kMines | kScoops, true, true, true), kGoalScoop, 40, -1},
        {"mines and scoops, no box: mines", of(kMines | kScoops, true, false, true), kGoalAtkAster, 40, -1},
        {"waiting: idle", then(of(kScoops, false, false, false), [](ShipObject& s) { s.waitTimer = 10.0f; }),
         kGoalHiJack, -1, -1},
        {"nothing friendly, cannot jump: waits",
         then(of(kScoops, false, false, false),
              [](ShipObject& s) {
                  s.navTarget = -1;
                  NoStellars();
                  // All three ways on are closed: no old destination, no stellar to choose, and no
                  // fuel to leave.
                  CannotJump();
              }),
         kGoalWait, -1, -1},
        {"no longer provoked, was running: leaves",
         then(of(kScoops, false, false, false), [](ShipObject& s) { s.aiGoal = kGoalDefRet; }), kGoalHypOut, 40, -1},
    };
    Check(cases, std::size(cases), AIThinkMiner, kAITrader);
    // Where the plain case sends it is its last stellar from then on.
    ShipObject& ship = Ships[kShip];
    // Goes on from the state the last row left, a scooping miner with no box and no asteroid, and
    // gives it a destination again so that the choice has something to record.
    ship.aiGoal = kGoalGoStel;
    ship.navTarget = 40;
    AIThinkMiner(kShip);
    EXPECT_EQ(ship.lastStellar, 40);
}

TEST_F(TrafficChooserTest, ADefenderTakesOnThePlayersSideAndReturnsToItsStellar)
{
    // The player goes on the x axis and the escort on the y axis, with the defender at the origin,
    // so the two numbers are the distances; the sign plays no part.
    const auto place = [](float playerX, float escortX) {
        return [=](ShipObject& s) {
            s.defendedStellar = kStellar;
            Ships[kPlayer].x = playerX;
            Ships[kPlayer].y = 0.0f;
            Ships[kEscort].x = 0.0f;
            Ships[kEscort].y = escortX;
        };
    };
    const auto alone = [](ShipObject& s) {
        s.defendedStellar = kStellar;
        // The player stays active and is taken out of sight by its cloak, while the escort is
        // simply switched off. Nobody of the player's side is left to attack.
        Ships[kPlayer].cloakLevel = 100.0f;
        Ships[kEscort].active = 0;
    };
    const Case cases[] = {
        {"the nearer: the escort", place(7000.0f, -5000.0f), kGoalFightSh, -1, kEscort},
        {"the nearer, far off: the player", place(8000.0f, 9000.0f), kGoalFightSh, -1, kPlayer},
        {"a tie: the earlier slot", place(3000.0f, 3000.0f), kGoalFightSh, -1, kPlayer},
        {"an escort out of sight",
         [&](ShipObject& s) {
             place(7000.0f, 10.0f)(s);
             // At 10 units against 7000 the escort would win easily if it were seen.
             Ships[kEscort].cloakLevel = 100.0f;
         },
         kGoalFightSh, -1, kPlayer},
        {"a target out of sight is dropped",
         [&](ShipObject& s) {
             place(7000.0f, 10.0f)(s);
             Ships[kEscort].cloakLevel = 100.0f;
             // Having been the target already does not help a ship that has gone out of sight.
             s.target = kEscort;
         },
         kGoalFightSh, -1, kPlayer},
        {"a stranger gives way to the player's side",
         [&](ShipObject& s) {
             place(100.0f, 7000.0f)(s);
             // A stranger is given up even in the middle of a fight, once someone of the player's
             // side can be seen.
             s.target = kWarship;
             s.aiGoal = kGoalFightSh;
         },
         kGoalFightSh, -1, kPlayer},
        {"keeps a target of the player's side",
         [&](ShipObject& s) {
             place(100.0f, 7000.0f)(s);
             // The player is at 100 and the escort at 7000: a valid target is kept and not traded
             // for a nearer one.
             s.target = kEscort;
             s.aiGoal = kGoalFightSh;
         },
         kGoalFightSh, -1, kEscort},
        {"nobody: home to its stellar", alone, kGoalGoStel, kStellar, -1},
        {"a stranger and nobody else: lets go",
         [&](ShipObject& s) {
             alone(s);
             s.target = kPirate;
             // This pass ends idle, without a destination. Going home, as in the row before, takes
             // a ship that has no stranger to let go.
             s.aiGoal = kGoalFightSh;
         },
         kGoalHiJack, -1, -1},
    };
    Check(cases, std::size(cases), AIThinkDefender, kAIWarship);
}

TEST_F(TrafficChooserTest, AMissionShipAttacksTheFirstStandingEnemyStellar)
{
    constexpr int16_t kWeapon = 9;
    Weapons[kWeapon].ammoType = -1;
    Weapons[kWeapon].guidance = -1;
    Weapons[kWeapon].flags3 = kWeaponHitsStellars;
    // The weapon is given to the class as default equipment, not mounted on the ship itself.
    ShipClasses[2].defaultWeaponCounts[kWeapon] = 1;
    const int16_t stellars[] = {110, 111, 112, 113, 114};
    for (int16_t n = 0; n < 5; ++n) {
        // The five replace the whole scene's choice, the friendly stellar in entry 4 included.
        SystemAt(kHomeSystem).stellars[n] = stellars[n];
        StellarAt(stellars[n]).government = kPirates;
        StellarAt(stellars[n]).strength = StellarAt(stellars[n]).maxStrength = 50;
    }
    StellarAt(110).strength = -1;  // destroyed
    StellarAt(111).government = kMerchants;
    // Strength 0 is passed over just like the destroyed -1. With 111 on a friendly side, 113 is
    // the first that qualifies; 114 would do as well, so the order of the list decides.
    StellarAt(112).strength = 0;
    ShipObject& ship = Ships[kShip];
    // Given a ship as target beforehand, so that the -1 checked below has to come from the
    // chooser.
    ship.target = kPirate;
    AIThinkMissionShip(kShip);
    EXPECT_EQ(ship.aiGoal, kGoalDestStel);
    EXPECT_EQ(ship.navTarget, 113);
    // The target field names ships alone.
    EXPECT_EQ(ship.target, -1);

    // A beam cannot be aimed at a stellar: the attack is called off.
    Weapons[kWeapon].guidance = 0;
    AIThinkMissionShip(kShip);
    EXPECT_NE(ship.aiGoal, kGoalDestStel);
    EXPECT_NE(ship.navTarget, 113);
}

}  // namespace
