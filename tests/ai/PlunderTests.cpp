// A pirate that has boarded a ship: the odds of its boarding party, the cargo
// and money it takes, what the player is told and the ship it may capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/ai/Plunder.h"
#include "tests/ai/AIMessageFixture.h"

#include "platform/Forbidden.h"

namespace {

// Runs AIPlunderShip with the ship in slot kPirate against the player or a trader, and reads the
// result from the shared global tables of ships, classes and outfits, the message line and
// RandomSeed. The fixture sets strengths and outfits that give known odds. A test then arranges
// the victim, picks a seed whose coming draws have the wanted values, makes the call and compares.
// A draw from 21 settles the odds first; draws from 6 pick commodities and one from 101 decides a
// capture. The final seed therefore shows which of these steps ran.
constexpr int16_t kPirateClass = 3;
constexpr int16_t kPirateGear = 40;  // a default outfit of the pirate's class
constexpr int16_t kPlayerGear = 41;  // owned by the player
constexpr int16_t kSpareGear = 42;   // listed with a count of 0: never counts
constexpr int16_t kBoardingEffect = 25;

// The pirate gets a ship class of its own, so a test can change its strength, hold or outfits
// without altering the victims, which use classes 1 (player) and 2 (trader).
class PlunderTest : public AIMessageTest {
protected:
    void SetUp() override
    {
        AIMessageTest::SetUp();
        ShipClass& pirates = ShipClasses[kPirateClass];
        pirates.maxArmour = 100;
        pirates.cargoSpace = 10;
        pirates.strength = 60;
        pirates.defaultOutfits[0] = kPirateGear;
        pirates.defaultOutfits[1] = kSpareGear;
        // With the pirate's 60 against 50, a draw of 10 gives odds of 50 x 60 / 50 = 60. Tests
        // that set no strength rely on this figure.
        ShipClasses[1].strength = 50;
        ShipClasses[2].strength = 50;
        // The boarding effect sits in the second modifier slot, so a lookup that read only slot 0
        // would miss it. Type and value share the index.
        for (const int16_t o : {kPirateGear, kPlayerGear, kSpareGear}) Outfits[o].modifierType[1] = kBoardingEffect;
        // Large enough to shift the odds visibly if a listed outfit with a count of 0 were added
        // in: on the pirate's side alone, 1060 against 50 would reach the ceiling of 100.
        Outfits[kSpareGear].modifierValue[1] = 1000;
        Ships[kPirate].shipClass = kPirateClass;
        std::fill(std::begin(PlayerOutfitCounts), std::end(PlayerOutfitCounts), int16_t{0});
        PlayerOutfitCounts[kSpareGear] = 0;
    }
    void TearDown() override
    {
        // The outfit counts are global, so gear left here would strengthen the player in whichever
        // test runs next.
        std::fill(std::begin(PlayerOutfitCounts), std::end(PlayerOutfitCounts), int16_t{0});
        AIMessageTest::TearDown();
    }

    // Puts the whole capacity into one commodity, which leaves no room for loot.
    static void FillPirateHold() { Ships[kPirate].cargo[0] = ShipClasses[kPirateClass].cargoSpace; }
};

// The odds show in the money taken from the player: 0.3% of the credits per
// point.
TEST_F(PlunderTest, BoardingOddsFromStrengthOutfitsAndTheDraw)
{
    struct Case {
        int16_t pirateStrength;
        int16_t pirateGear;  // value x 2 fitted
        int16_t playerStrength;
        int16_t playerGear;  // value x 2 owned
        int16_t drawn;       // of 21
        int32_t odds;
    };
    // Odds are 50 x pirate / victim + 10 - drawn, held to 10..100 after the draw. Gear adds its
    // value times its count to its owner's strength, and a negative value adds its size: -5 fitted
    // twice turns 60 into 70, so the odds are 70. Gear of 25 owned twice makes the player 100, and
    // 50 x 60 / 100 = 30. For 10 against 100 the base is 5: a draw of 0 gives 15, a draw of 20
    // gives -5, raised to 10.
    const Case cases[] = {
        {60, 0, 50, 0, 10, 60},   {60, 0, 50, 0, 0, 70},   {60, 0, 50, 0, 20, 50},
        {60, 10, 50, 0, 10, 80},  {60, 0, 50, 25, 10, 30}, {60, -5, 50, 0, 10, 70},
        {60, 0, 50, -5, 10, 50},  {1, 0, 0, 0, 10, 50},  // a victim's strength counts as at least 1
        {300, 0, 50, 0, 10, 100}, {10, 0, 100, 0, 0, 15},  {10, 0, 100, 0, 10, 10},  // below 0 after the draw: 10
        {10, 0, 100, 0, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pirateStrength << " against " << c.playerStrength << ", drawn "
                                        << c.drawn);
        ShipClasses[kPirateClass].strength = c.pirateStrength;
        ShipClasses[kPirateClass].defaultOutfitCounts[0] = c.pirateGear != 0 ? 2 : 0;
        Outfits[kPirateGear].modifierValue[1] = c.pirateGear;
        ShipClasses[1].strength = c.playerStrength;
        PlayerOutfitCounts[kPlayerGear] = c.playerGear != 0 ? 2 : 0;
        Outfits[kPlayerGear].modifierValue[1] = c.playerGear;
        // With 100000 credits one point of odds is worth 300. Both purses are reset for every row,
        // because the previous row moved money between them.
        Ships[0].credits = 100000;
        Ships[kPirate].credits = 0;
        RandomSeed = SeedDrawing({{21, Is(c.drawn)}});
        AIPlunderShip(kPirate, 0);
        // The tolerance of 1 allows for rounding of the fraction; the next check shows that no
        // credit is lost on the way.
        EXPECT_NEAR(Ships[kPirate].credits, c.odds * 300, 1);
        EXPECT_EQ(Ships[0].credits + Ships[kPirate].credits, 100000);
    }
}

TEST_F(PlunderTest, CargoMovesByDrawnCommodityUntilThePirateIsFull)
{
    const int16_t hold[6] = {5, 0, 3, 0, 4, 0};
    std::copy(std::begin(hold), std::end(hold), Ships[0].cargo);
    Ships[kPirate].cargo[3] = -2;  // no room is lost to a negative amount
    Ships[0].credits = 1000;
    // Commodity 1 is empty and moves nothing. Commodity 4 then gives 4 and commodity 0 gives 5,
    // which leaves room for 1 of the 3 in commodity 2. Had the -2 been summed as extra room, 12
    // would have fitted and the victim's hold would end up empty.
    RandomSeed = SeedDrawing({{21, Is(10)}, {6, Is(1)}, {6, Is(4)}, {6, Is(0)}, {6, Is(2)}});
    // Has to be worked out after the seed is set and before the call, which moves the seed on. A
    // match proves that no further commodity was drawn once the hold was full.
    const uint32_t afterwards = SeedAfter({21, 6, 6, 6, 6});
    AIPlunderShip(kPirate, 0);
    EXPECT_EQ(RandomSeed, afterwards);
    EXPECT_EQ(std::vector<int16_t>(Ships[0].cargo, Ships[0].cargo + 6), (std::vector<int16_t>{0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(std::vector<int16_t>(Ships[kPirate].cargo, Ships[kPirate].cargo + 6),
              (std::vector<int16_t>{5, 0, 1, -2, 4, 0}));
    // 10 is the total moved, 4 + 5 + 1, and 180 is 60 points x 0.3% of 1000 credits.
    EXPECT_EQ(MessageLine(), "10 [2] [391] [373] [392] 180 [33] [374]");
}

TEST_F(PlunderTest, AVictimLosesNoMoreThanItsHoldCanCarry)
{
    ShipClasses[2].cargoSpace = 3;
    ShipObject& trader = Ships[kTrader];
    trader.cargo[5] = 8;
    trader.captureKind = 1;
    trader.credits = 500;
    ShipClasses[kPirateClass].strength = 1;  // too weak to capture
    // The odds are 1 + 10 - 20 = -9, raised to 10. One commodity draw is enough: the trader's
    // cargoSpace of 3 caps the loss although 8 are aboard and the pirate has room for 10.
    RandomSeed = SeedDrawing({{21, Is(20)}, {6, Is(5)}});
    AIPlunderShip(kPirate, kTrader);
    EXPECT_EQ(trader.cargo[5], 5);
    EXPECT_EQ(Ships[kPirate].cargo[5], 3);
    // Another ship's money is lost, not taken.
    EXPECT_EQ(trader.credits, 0);
    EXPECT_EQ(Ships[kPirate].credits, 0);
    EXPECT_EQ(MessageLine(), "3 [2] [391] [373] [374]");
}

TEST_F(PlunderTest, AFullHoldStillTakesThePlayersMoney)
{
    FillPirateHold();
    Ships[0].cargo[2] = 7;
    Ships[0].credits = 1000;
    RandomSeed = SeedDrawing({{21, Is(10)}});
    // Only the draw for the odds is expected: without room, no commodity is drawn.
    const uint32_t afterwards = SeedAfter({21});
    AIPlunderShip(kPirate, 0);
    EXPECT_EQ(RandomSeed, afterwards);
    EXPECT_EQ(Ships[0].cargo[2], 7);
    EXPECT_EQ(Ships[0].credits, 820);
    EXPECT_EQ(MessageLine(), "180 [33] [374]");
}

TEST_F(PlunderTest, OnlyThePlayerAndItsOwnCapturesHearOfTheLoss)
{
    struct Case {
        int16_t leader;
        int16_t missionSlot;
        int16_t captureKind;
        bool told;
    };
    // A captureKind of 1 or 2 is reported only while the trader has neither a leader nor a
    // mission. The last two rows keep captureKind 1 and change one of those links, which is enough
    // to silence the message.
    const Case cases[] = {
        {-1, -1, 1, true},   {-1, -1, 2, true}, {-1, -1, 0, false},
        {-1, -1, -1, false}, {0, -1, 1, false}, {-1, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leader << " " << c.missionSlot << " " << c.captureKind);
        StatusMessageLine = {};
        ShipObject& trader = Ships[kTrader];
        trader.leader = c.leader;
        trader.missionSlot = c.missionSlot;
        trader.captureKind = c.captureKind;
        trader.cargo[0] = 1;
        // Empties what the previous row loaded, so that the single unit of cargo always fits and
        // the expected amount stays 1.
        Ships[kPirate].cargo[0] = 0;
        // Low odds: no capture to speak of.
        ShipClasses[kPirateClass].strength = 1;
        RandomSeed = SeedDrawing({{21, Is(10)}, {6, Is(0)}});
        AIPlunderShip(kPirate, kTrader);
        EXPECT_EQ(trader.cargo[0], 0);
        EXPECT_EQ(MessageLine(), c.told ? "1 [1] [391] [373] [374]" : "");
    }
}

TEST_F(PlunderTest, CaptureNeedsOddsAbove40AndTheDraw)
{
    struct Case {
        int16_t strength;  // against 50: the odds, with a first draw of 10
        int16_t captureDraw;
        bool captured;
    };
    // A ship is taken when the draw from 101 is at most half the odds, rounded down: for 41 the
    // limit is 20, for 100 it is 50.
    const Case cases[] = {
        {40, 0, false},  // not even drawn for
        {41, 20, true}, {41, 21, false}, {100, 50, true}, {100, 51, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strength << ", drawn " << c.captureDraw);
        Ships[kTrader].leader = -1;
        ShipClasses[kPirateClass].strength = c.strength;
        // The trader carries no cargo here, so the capture draw directly follows the one for the
        // odds. In the first row the 0 would win the ship if it were drawn, so the unchanged
        // leader and the shorter seed path both show that the step is skipped.
        RandomSeed = SeedDrawing({{21, Is(10)}, {101, Is(c.captureDraw)}});
        const uint32_t afterwards = c.strength > 40 ? SeedAfter({21, 101}) : SeedAfter({21});
        AIPlunderShip(kPirate, kTrader);
        EXPECT_EQ(RandomSeed, afterwards);
        EXPECT_EQ(Ships[kTrader].leader == kPirate, c.captured);
    }
}

TEST_F(PlunderTest, CapturedShipJoinsThePirateWeakenedAndWaiting)
{
    ShipObject& trader = Ships[kTrader];
    trader.person = 9;
    PersonAt(9).multiplier = 2.0f;
    trader.captureKind = 2;
    trader.aiGoal = kGoalDefRet;
    trader.aiBehaviour = kBehaviourRunAwy;
    trader.beingBoarded = 1;
    trader.armour = 10.0f;
    trader.shield = 30.0f;
    ShipObject& hunter = Ships[kLoner];
    // The hunter starts with both target links on the trader and a fight under way, so the checks
    // below can see each of these being dropped.
    hunter.target = hunter.navTarget = kTrader;
    hunter.aiGoal = kGoalFightSh;
    hunter.aiBehaviour = kBehaviourChase;
    hunter.damageTally = 7;
    ShipClasses[kPirateClass].strength = 100;
    RandomSeed = SeedDrawing({{21, Is(10)}, {101, Is(0)}});
    AIPlunderShip(kPirate, kTrader);
    EXPECT_EQ(trader.leader, kPirate);
    EXPECT_EQ(trader.government, kPirates);
    EXPECT_EQ(trader.person, -1);
    EXPECT_EQ(trader.aiType, 6);
    // The notice below still goes by the former value of 2, so captureKind must be read before it
    // is cleared.
    EXPECT_EQ(trader.captureKind, -1);
    EXPECT_EQ(trader.aiGoal, kGoalHiJack);
    EXPECT_EQ(trader.aiBehaviour, kBehaviourLoJack);
    EXPECT_EQ(trader.beingBoarded, 0);
    EXPECT_FLOAT_EQ(trader.waitTimer, 150.0f);
    // The pilot's armour bonus leaves with the pilot.
    EXPECT_FLOAT_EQ(trader.armour, 66.0f);
    EXPECT_FLOAT_EQ(trader.shield, 0.0f);
    EXPECT_EQ(MessageLine(), "[168] [374]");
    for (const int16_t slot : {kLoner, kPirate}) {
        const ShipObject& ship = Ships[slot];
        EXPECT_EQ(ship.target, -1) << slot;
        EXPECT_EQ(ship.navTarget, -1) << slot;
        EXPECT_EQ(ship.aiGoal, kGoalHiJack) << slot;
    }
    EXPECT_EQ(hunter.aiBehaviour, kBehaviourLoJack);
    EXPECT_EQ(hunter.damageTally, 0);
    // A ship that is after somebody else keeps its target; only those hunting the captured trader
    // stand down.
    EXPECT_EQ(Ships[kWarship].target, kPlayer);
}

TEST_F(PlunderTest, CaptureNoticeByWhatTheShipWasToThePlayer)
{
    struct Case {
        int16_t leader;
        int16_t captureKind;
        const char* message;
        bool huntersStandDown;
    };
    const Case cases[] = {
        {0, -1, "[168] [374]", true},
        {-1, 0, "[169] [374]", true},
        {-1, 1, "[168] [374]", true},
        {-1, -1, "", false},
    };
    ShipClasses[kPirateClass].strength = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        StatusMessageLine = {};
        ShipObject& trader = Ships[kTrader];
        // The capture in the previous row left the pirate as leader and captureKind at -1, so both
        // are set again. With -1 in both, the ship is still taken, but without a message and with
        // its hunters undisturbed.
        trader.leader = c.leader;
        trader.captureKind = c.captureKind;
        Ships[kLoner].target = kTrader;
        RandomSeed = SeedDrawing({{21, Is(10)}, {101, Is(0)}});
        AIPlunderShip(kPirate, kTrader);
        EXPECT_EQ(trader.leader, kPirate);
        EXPECT_EQ(MessageLine(), c.message);
        EXPECT_EQ(Ships[kLoner].target, c.huntersStandDown ? -1 : kTrader);
    }
}

TEST_F(PlunderTest, ThePlayerAndMissionShipsAreNeverCaptured)
{
    // 1000 against 50 holds the odds at 100, and the capture draw would be a winning 0, so only
    // the victim's status can prevent the capture.
    ShipClasses[kPirateClass].strength = 1000;
    Ships[kTrader].missionSlot = 3;
    for (const int16_t victim : {kPlayer, kTrader}) {
        SCOPED_TRACE(victim);
        RandomSeed = SeedDrawing({{21, Is(10)}, {101, Is(0)}});
        const uint32_t afterwards = SeedAfter({21});
        AIPlunderShip(kPirate, victim);
        EXPECT_EQ(RandomSeed, afterwards);
        EXPECT_NE(Ships[victim].leader, kPirate);
    }
}

TEST_F(PlunderTest, NothingHappensToAShipThatIsGoneOrToBadSlots)
{
    struct Case {
        const char* what;
        int16_t pirate;
        int16_t victim;
        void (*arrange)();
    };
    const Case cases[] = {
        {"destroyed", kPirate, kTrader, [] { Ships[kTrader].armour = 0.0f; }},
        {"inactive", kPirate, kTrader, [] { Ships[kTrader].active = 0; }},
        {"no pirate", -1, kTrader, [] {}},
        {"victim out of range", kPirate, 64, [] {}},
        {"victim of no class", kPirate, kTrader, [] { Ships[kTrader].shipClass = 900; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipObject& trader = Ships[kTrader];
        // Wipes the damage done by the previous row's arrange, which must run after the trader is
        // placed again or its change would be overwritten.
        trader = {};
        Place(kTrader).cargo[0] = 4;
        trader.credits = 300;
        c.arrange();
        RandomSeed = 777;
        AIPlunderShip(c.pirate, c.victim);
        // The seed stays put because the call returns before even the draw for the odds.
        EXPECT_EQ(RandomSeed, 777u);
        EXPECT_EQ(trader.cargo[0], 4);
        EXPECT_EQ(trader.credits, 300);
    }
}

}  // namespace
