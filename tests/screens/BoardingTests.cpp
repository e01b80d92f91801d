// What a boarded ship gives up: the cargo its dude's booty bits allow, as
// much of it as the hold takes, and the odds of capturing it.
#include <gtest/gtest.h>

#include <string>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/Util.h"
#include "game/screens/Boarding.h"
#include "game/screens/StatusMessage.h"
#include "tests/screens/BarFixture.h"

#include "platform/Forbidden.h"

namespace {

// Checks the spoils and the odds of boarding through shared tables and globals. The fixture makes
// slot 5 a copy of the player's ship with a class and a dude of its own, and each test sets just
// the fields its cases depend on. ComputeBoardingPlunder fills BoardingPlunder from the dude's
// bits, AnswerBoardingItem moves cargo from there to the player's hold, and CaptureOdds weighs the
// crews. Random results are checked as ranges over many seeds.
constexpr int16_t kBoarded = 5;
constexpr int16_t kBoardedClass = 2;
constexpr int16_t kBootyDude = 4;

// The status text keeps its length in the first byte, so "<114>" is stored as 5 and then its five
// characters.
std::string Posted()
{
    return std::string(StatusMessageLine.text + 1, StatusMessageLine.text + 1 + StatusMessageLine.text[0]);
}

class BoardingTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, PlaceholderTexts());
        OpenResources(writer);
        Ships[0].shipClass = 1;
        ShipObject& ship = Ships[kBoarded];
        // The copy overwrites the whole record, slot included, so it has to come before the fields
        // that set the boarded ship apart.
        ship = Ships[0];
        ship.slot = kBoarded;
        ship.shipClass = kBoardedClass;
        ship.dude = kBootyDude;
        ship.government = -1;
        ship.person = -1;
        ShipClasses[kBoardedClass].cargoSpace = 40;
        Boarding.boarded = kBoarded;
        Boarding.selfDestruct = 20;
    }
};

TEST_F(BoardingTest, CargoIsOnlyOfTheCommoditiesTheBootyBitsName)
{
    const struct {
        const char* name;
        uint16_t bits;
        int16_t only;  // the one commodity offered, -1 none
    } cases[] = {
        {"no commodity bit, only money", 0x40, -1},
        {"the first commodity beside the money bit", 0x41, 0},
        {"the last commodity", 0x20, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bits 0 to 5 stand for commodities 0 to 5: 0x20 is bit 5 and gives commodity 5, while
        // 0x41 gives 0 because its other bit, 0x40, names no commodity.
        Dudes[kBootyDude].bootyFlags = c.bits;
        for (uint32_t seed = 1; seed < 30; ++seed) {
            RandomSeed = seed;
            ComputeBoardingPlunder(kBoarded);
            EXPECT_EQ(BoardingPlunder.cargoCommodity, c.only);
            if (c.only < 0) continue;
            // The boarded class holds 40, so the amount runs from half of that up to just under
            // all of it.
            EXPECT_GE(BoardingPlunder.cargoAmount, 20);
            EXPECT_LT(BoardingPlunder.cargoAmount, 40);
        }
    }
}

TEST_F(BoardingTest, TheHoldTakesWhatFitsAndTheOfferIsUsedUp)
{
    const struct {
        const char* name;
        int16_t hold;
        int16_t taken;
    } cases[] = {
        {"50 free tons of 80 offered", 50, 50},
        {"room for all", 100, 80},
        {"no room", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipClasses[1].cargoSpace = c.hold;
        // The previous case filled the hold and used up the offer, so both are set again. With 50
        // free and 80 offered, 50 are taken and the other 30 are lost, since the commodity becomes
        // -1.
        Ships[0].cargo[2] = 0;
        BoardingPlunder.cargoCommodity = 2;
        BoardingPlunder.cargoAmount = 80;
        Boarding.selfDestruct = 20;
        AnswerBoardingItem(kBoardingCargoItem);
        EXPECT_EQ(Ships[0].cargo[2], c.taken);
        EXPECT_EQ(BoardingPlunder.cargoCommodity, -1);
        EXPECT_EQ(Boarding.selfDestruct, 40) << "the chance doubles either way";
        if (c.taken == 0) {
            EXPECT_EQ(Posted(), "<114>");
        }
    }
    // Nothing left: a second try takes nothing and changes no odds.
    AnswerBoardingItem(kBoardingCargoItem);
    // Still the 40 left by the last case, as an offer of -1 returns before the doubling.
    EXPECT_EQ(Boarding.selfDestruct, 40);
}

TEST_F(BoardingTest, CaptureOddsFollowTheCrews)
{
    ShipClasses[1].crew = 10;
    Ships[kBoarded].government = -1;
    // The player's crew is 10 throughout. Equal crews may land 5 either side of 10 percent, and
    // even a crew of 100 leaves a chance of at least 1.
    const struct {
        const char* name;
        int16_t crew;
        int16_t least, most;
    } cases[] = {
        {"crewless: the best odds", 0, 70, 75},
        {"an even crew: 10 percent", 10, 5, 15},
        {"a crew ten times the player's", 100, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipClasses[kBoardedClass].crew = c.crew;
        for (uint32_t seed = 1; seed < 30; ++seed) {
            RandomSeed = seed;
            const int16_t odds = CaptureOdds(kBoarded);
            EXPECT_GE(odds, c.least);
            EXPECT_LE(odds, c.most);
        }
    }
}

}  // namespace
