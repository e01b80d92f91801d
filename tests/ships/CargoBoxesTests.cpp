// Cargo boxes dropped by breaking asteroids and thrown out by the jettison,
// on the sample universe's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/SpriteSizes.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/CargoBoxes.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// The string list that holds the messages. The three numbers after it are indexes into this list.
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kMissionFailedText = 284;
constexpr int16_t kDumpedWithMissionText = 289;
constexpr int16_t kDumpedText = 290;
// The outfit modifier type that changes the cargo space of the ship carrying it.
constexpr int16_t kCargoModifier = 2;

// Starts with an empty hold, free box slots, no missions and a blank message line, so that what a
// test finds was put there by its own calls. The tests fill the hold, call the jettison or drop
// functions, then read the box pool and the status line.
class CargoBoxTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        if (HasFatalFailure()) return;
        // A life of -2 marks a free slot, as in the beam pool.
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
        for (int16_t m = 0; m < kActiveMissionCount; ++m) ClearMissionSlot(m);
        std::fill(std::begin(Ships[0].cargo), std::end(Ships[0].cargo), int16_t{0});
        for (int j = 0; j < kJunkCount; ++j) JunkTypes[j].held = 0;
        PlayerLanded = false;
        // Zeroing the line sets remainingFrames to 0, which tells a line never written from one
        // just shown, which has 240.
        StatusMessageLine = {};
    }
    void TearDown() override
    {
        PlayerLanded = false;
        StatusMessageLine.remainingFrames = -1;
        FlightTest::TearDown();
    }

    // Gives pointers into the pool, not copies, so they must be used before the slots are cleared
    // or filled again.
    static std::vector<const CargoBox*> LiveBoxes()
    {
        std::vector<const CargoBox*> live;
        for (int i = 0; i < kCargoBoxCount; ++i)
            if (CargoBoxes[i].life >= -1.0f) live.push_back(&CargoBoxes[i]);
        return live;
    }

    static std::string GameText(int16_t index)
    {
        uint8_t text[256] = {};
        GetIndString(text, kGameTexts, index);
        // The text is a Pascal string: the first byte is the length and the characters follow,
        // with no end mark. That is why 256 bytes are enough for the longest one, 255.
        return {reinterpret_cast<const char*>(text + 1), text[0]};
    }
    static std::string MessageLine()
    {
        const uint8_t* text = StatusMessageLine.text;
        return {reinterpret_cast<const char*>(text + 1), text[0]};
    }

    // A mission in the slot whose cargo of the given tons is in the hold.
    static ActiveMission& MissionWithCargo(int16_t slot, int16_t tons, uint16_t flags)
    {
        ActiveMissionStates[slot].set(MissionState::inUse, 1);
        ActiveMission& m = ActiveMissions[slot];
        m.set(Mission::cargoType, 2);
        m.set(Mission::cargoQuantity, tons);
        // Mission fields are signed 16-bit values, so the flags are cast. The bits stay the same.
        m.set(Mission::flags, static_cast<int16_t>(flags));
        m.set(Mission::cargoAboard, 1);
        return m;
    }
};

// Tons of commodities and special cargo are added up and divided by five, rounding down, with at
// least one box and at most twelve. So 9 tons give 1 box, 40 and 19 give 59 / 5 = 11, and 100 give
// 12, not 20.
TEST_F(CargoBoxTest, JettisonThrowsABoxForEveryFiveTonsUpToTwelve)
{
    struct Case {
        int16_t commodityTons;
        int16_t specialTons;
        size_t boxes;
    };
    const Case cases[] = {{3, 0, 1}, {0, 3, 1}, {9, 0, 1}, {10, 0, 2}, {40, 19, 11}, {60, 0, 12}, {100, 0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commodityTons + c.specialTons);
        // The boxes of the case before would still be live and would be counted again.
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
        StatusMessageLine = {};
        Ships[0].cargo[1] = c.commodityTons;
        JunkTypes[7].held = c.specialTons;
        JettisonCargo(false);
        EXPECT_EQ(LiveBoxes().size(), c.boxes);
        EXPECT_EQ(Ships[0].cargo[1], 0);
        EXPECT_EQ(JunkTypes[7].held, 0);
        EXPECT_EQ(MessageLine(), GameText(kDumpedText));
        EXPECT_EQ(StatusMessageLine.remainingFrames, 240);
    }
}

// Mission cargo is asked for here, but no mission has any aboard, so there is nothing to throw and
// the line keeps the 0 from SetUp.
TEST_F(CargoBoxTest, JettisonOfAnEmptyHoldThrowsAndSaysNothing)
{
    JettisonCargo(true);
    EXPECT_TRUE(LiveBoxes().empty());
    EXPECT_EQ(StatusMessageLine.remainingFrames, 0);
}

// Even on the ground the mission's cargo is lost along with the rest. What is left out is the
// boxes and the messages.
TEST_F(CargoBoxTest, JettisonWhileLandedOnlyEmptiesTheHold)
{
    PlayerLanded = true;
    Ships[0].cargo[0] = 30;
    JunkTypes[2].held = 4;
    ActiveMission& mission = MissionWithCargo(5, 6, 0);
    JettisonCargo(true);
    EXPECT_TRUE(LiveBoxes().empty());
    EXPECT_EQ(StatusMessageLine.remainingFrames, 0) << "no message, not even the mission's";
    EXPECT_EQ(Ships[0].cargo[0], 0);
    EXPECT_EQ(JunkTypes[2].held, 0);
    EXPECT_EQ(mission.get(Mission::cargoAboard), 0);
}

// Only a mission whose cargo is aboard goes with the hold, and
// only when the jettison takes mission cargo; it fails (which says so unless
// the mission is a quiet one) and counts as a ton at least.
TEST_F(CargoBoxTest, MissionCargoGoesOnlyWhenAskedForAndAboard)
{
    struct Case {
        const char* name;
        bool withMissionCargo;
        uint8_t aboard;
        uint16_t flags;
        int16_t missionTons;
        int16_t commodityTons;
        uint8_t aboardAfter;
        size_t boxes;
        int16_t text;
    };
    // With 20 tons of mission cargo and 10 of commodities, 30 / 5 makes 6 boxes; without the
    // mission's share 10 / 5 makes 2. Mission cargo of 0 tons counts as 1 and so still gives a
    // box. Asking for mission cargo changes the text even when none is aboard, and a failure
    // message takes its place unless the mission is quiet.
    const Case cases[] = {
        {"no mission cargo asked for", false, 1, 0, 20, 10, 1, 2, kDumpedText},
        {"not aboard", true, 0, 0, 20, 10, 0, 2, kDumpedWithMissionText},
        {"empty hold besides", true, 1, 0, 0, 0, 0, 1, kMissionFailedText},
        {"with commodities", true, 1, 0, 20, 10, 0, 6, kMissionFailedText},
        {"quiet mission", true, 1, 0x0400, 20, 10, 0, 6, kDumpedWithMissionText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
        StatusMessageLine = {};
        Ships[0].cargo[4] = c.commodityTons;
        ActiveMission& mission = MissionWithCargo(3, c.missionTons, c.flags);
        // MissionWithCargo has just marked the cargo as aboard, so the case's own value must be
        // set after it.
        mission.set(Mission::cargoAboard, c.aboard);
        JettisonCargo(c.withMissionCargo);
        EXPECT_EQ(mission.get(Mission::cargoAboard), c.aboardAfter);
        EXPECT_EQ(LiveBoxes().size(), c.boxes);
        EXPECT_EQ(MessageLine(), GameText(c.text));
        EXPECT_EQ(StatusMessageLine.remainingFrames, 240);
    }
}

TEST_F(CargoBoxTest, EveryMissionWithItsCargoAboardGoesWithTheHold)
{
    ActiveMission& first = MissionWithCargo(1, 5, 0);
    // The quiet mission sits in the higher slot, so it is dealt with after the loud one, whose
    // message has to survive it. The 5 and 7 tons are added before dividing, and 12 / 5 gives 2
    // boxes.
    ActiveMission& second = MissionWithCargo(9, 7, 0x0400);
    JettisonCargo(true);
    EXPECT_EQ(first.get(Mission::cargoAboard), 0);
    EXPECT_EQ(second.get(Mission::cargoAboard), 0);
    EXPECT_EQ(LiveBoxes().size(), 2u) << "12 tons of mission cargo";
    EXPECT_EQ(MessageLine(), GameText(kMissionFailedText)) << "a quiet mission after it does not cover it";
}

// A hired freighter throws for its class's share of the freight; a fleet
// whose space adds up to nothing (the player's outfits take away what the
// freighter brings) has no share to give.
TEST_F(CargoBoxTest, HiredFreightersThrowForTheirShareOfTheFleetsSpace)
{
    struct Case {
        int16_t classSpace;
        int16_t outfitSpace;
        size_t playerBoxes;
        size_t freighterBoxes;
    };
    // The player has 20 tons, so 4 boxes each time. Fleet space is twice the class space plus the
    // outfit's. In the first case 10 - 20 + 10 is 0 and the freighter throws nothing; in the
    // second its 10 of 20 is 10 tons, or 2 boxes; in the third its 30 of 40 is 15 tons, or 3
    // boxes.
    const Case cases[] = {{10, -20, 4, 0}, {10, 0, 4, 2}, {30, -20, 4, 3}};
    std::fill(PlayerOutfitCounts, PlayerOutfitCounts + kOutfitCount, int16_t{0});
    OutfitType& outfit = Outfits[0];
    // Clears the outfit's modifiers, so that the cargo one set next is its sole effect.
    std::fill(std::begin(outfit.modifierType), std::end(outfit.modifierType), int16_t{0});
    outfit.modifierType[0] = kCargoModifier;
    PlayerOutfitCounts[0] = 1;
    ShipClass& shipClass = ShipClasses[Ships[0].shipClass];
    shipClass.aiType = 1;
    // The freighter is put 2000 to the right, so its boxes can be told from the player's by
    // whether they lie more than 1000 that way.
    ShipObject& freighter = PlaceBeside(6, 2000.0f, 0.0f);
    freighter.leader = 0;
    freighter.aiType = 6;
    freighter.missionSlot = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classSpace + c.outfitSpace);
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
        shipClass.cargoSpace = c.classSpace;
        outfit.modifierValue[0] = c.outfitSpace;
        Ships[0].cargo[0] = 20;
        JettisonCargo(false);
        const std::vector<const CargoBox*> live = LiveBoxes();
        const auto nearFreighter = static_cast<size_t>(
            std::count_if(live.begin(), live.end(), [&](const CargoBox* b) { return b->x > Ships[0].x + 1000.0f; }));
        EXPECT_EQ(live.size() - nearFreighter, c.playerBoxes);
        EXPECT_EQ(nearFreighter, c.freighterBoxes);
    }
}

TEST_F(CargoBoxTest, DroppedBoxesAreCollectableAndLiveThreeToFiveHundredSteps)
{
    // Life, spin and speed are drawn at random, so the whole pool is filled and checked box by box
    // instead of trusting one draw.
    for (int i = 0; i < kCargoBoxCount; ++i) DropCargoBox(100.0f, -50.0f, 1003, 2);
    ASSERT_EQ(LiveBoxes().size(), static_cast<size_t>(kCargoBoxCount));
    for (int i = 0; i < kCargoBoxCount; ++i) {
        SCOPED_TRACE(i);
        const CargoBox& box = CargoBoxes[i];
        EXPECT_GE(box.life, 300.0f);
        EXPECT_LE(box.life, 499.0f);
        EXPECT_EQ(box.collectable, 1);
        EXPECT_EQ(box.commodity, 1003);
        EXPECT_EQ(box.kind, 2);
        EXPECT_EQ(box.systemIndex, Ships[0].systemIndex);
        EXPECT_FLOAT_EQ(box.x, 100.0f);
        EXPECT_FLOAT_EQ(box.y, -50.0f);
        EXPECT_GE(box.spin, -1);
        EXPECT_LE(box.spin, 1);
        EXPECT_GE(box.spinAngle, 0.0f);
        EXPECT_LT(box.spinAngle, 36.0f);
        const float speed = std::hypot(box.dx, box.dy);
        // The speed limits leave 0.001 of room on either side for rounding.
        EXPECT_GE(speed, 0.119f);
        EXPECT_LE(speed, 0.281f);
    }
}

// Thrown boxes start half the hull's width behind the ship and leave it
// backwards, up to 14 degrees to one side and 29 to the other.
TEST_F(CargoBoxTest, JettisonedBoxesLeaveBehindTheShipAndCannotBeCollected)
{
    ShipObject& ship = Ships[0];
    // A moving ship passes its speed on to its boxes. The checks below take it off again, which
    // would prove nothing with a ship at rest.
    ship.vx = 1.0f;
    ship.vy = -0.5f;
    // The halving is done in whole pixels before the cast, so an odd width loses its half.
    const float half = static_cast<float>(GetSpriteWidth(ship.baseSprite) / 2);
    for (int16_t heading : {0, 90, 200, 350}) {
        SCOPED_TRACE(heading);
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
        ship.heading = heading;
        // Forty boxes fit in the pool of 64, and are enough to try the random spread of angle and
        // speed.
        for (int i = 0; i < 40; ++i) JettisonBox(0);
        const int16_t back = static_cast<int16_t>((heading + 180) % 360);
        FloatPoint behind{ship.x, ship.y};
        // MoveByAngle changes the point it is given, so behind starts at the ship's centre and
        // ends where the boxes should be.
        MoveByAngle(back, half, &behind);
        for (const CargoBox* box : LiveBoxes()) {
            EXPECT_EQ(box->collectable, 0);
            EXPECT_EQ(box->kind, 0);
            EXPECT_GE(box->life, 180.0f);
            EXPECT_LE(box->life, 269.0f);
            EXPECT_NEAR(box->x, behind.x, 0.01f);
            EXPECT_NEAR(box->y, behind.y, 0.01f);
            const FloatPoint away{box->dx - ship.vx, box->dy - ship.vy};
            const float speed = std::hypot(away.x, away.y);
            EXPECT_GE(speed, 0.299f);
            EXPECT_LE(speed, 0.691f);
            // Brings the difference of two angles into -180 to 179. For instance 355 less 10 is
            // 345, and (345 + 540) % 360 - 180 gives -15. The limits below allow a degree beyond
            // the spread for rounding.
            const int turn = ((AngleBetween({0.0f, 0.0f}, away) - back) % 360 + 540) % 360 - 180;
            EXPECT_GE(turn, -15);
            EXPECT_LE(turn, 30);
        }
    }
}

TEST_F(CargoBoxTest, NothingIsCreatedWhileAllSixtyFourBoxesLive)
{
    for (int i = 0; i < kCargoBoxCount; ++i) DropCargoBox(0.0f, 0.0f, 1, 1);
    // A copy of the full pool, against which the slots are compared after three attempts to add to
    // it.
    std::vector<CargoBox> before(CargoBoxes, CargoBoxes + kCargoBoxCount);
    // The seed moves with each random draw, so an unchanged seed shows that the calls gave up
    // before drawing anything.
    const uint32_t seed = RandomSeed;
    DropCargoBox(5.0f, 5.0f, 2, 2);
    JettisonBox(0);
    EXPECT_EQ(RandomSeed, seed) << "no draws for a box that cannot be made";
    Ships[0].cargo[3] = 50;
    JettisonCargo(false);
    for (int i = 0; i < kCargoBoxCount; ++i) {
        const CargoBox& box = CargoBoxes[i];
        EXPECT_EQ(box.life, before[i].life);
        EXPECT_EQ(box.x, before[i].x);
        EXPECT_EQ(box.dx, before[i].dx);
        EXPECT_EQ(box.commodity, before[i].commodity);
    }
    // The hold is emptied even though no box could be made, so the cargo is lost.
    EXPECT_EQ(Ships[0].cargo[3], 0);
}

}  // namespace
