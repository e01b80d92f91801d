// Which definitions are offered where, and the offers made of them.
#include <gtest/gtest.h>

#include <string>

#include "tests/missions/MissionEngineFixture.h"

#include "platform/Forbidden.h"

namespace {

// Offered lets one table of missions run in a single loop: it restarts, loads the mission as
// definition 0 and puts that definition to the computer's list.
class OffersTest : public MissionEngineTest {
protected:
    // Loads the one mission and asks whether it is offered at the computer.
    bool Offered(RecordBytes mission, int16_t roll = 1)
    {
        Restart();
        LoadMissions({{0, mission}});
        // The roll is set after loading and decides against offerChance: with a chance of 50 a
        // roll of 50 still passes and 51 does not.
        MissionOfferRoll[0] = roll;
        // Selector 0 stands for the computer's list, which is why the rows with offerPlace 1 and 2
        // below are refused.
        OfferListSelector = 0;
        return IsMissionAvailable(0, true);
    }
};

TEST_F(OffersTest, EachConditionAtItsEdges)
{
    struct Case {
        const char* name;
        RecordBytes mission;
        int16_t roll;
        bool offered;
    };
    // IDs count from 128, so 128 is stellar 0, and 1128 negates ship class 0. A pay code below
    // -50000 asks a fee of the excess: -60000 asks 10,000, which the player can pay, and -60001
    // asks one credit more. Rows that set two fields are there to isolate the second: place 20000
    // passes alone, so the refusal with destination 128 comes from the destination.
    const Case cases[] = {
        {"plain", Mission(), 1, true},
        {"chance 100 ignores the roll", Mission().Set("offerChance", 100), 100, true},
        {"roll at the chance", Mission().Set("offerChance", 50), 50, true},
        {"roll past the chance", Mission().Set("offerChance", 50), 51, false},
        {"chance 0", Mission().Set("offerChance", 0), 0, false},
        {"at the bar only", Mission().Set("offerPlace", 1), 1, false},
        {"in flight only", Mission().Set("offerPlace", 2), 1, false},
        {"here", Mission().Set("availabilityPlaceCode", 128), 1, true},
        {"elsewhere", Mission().Set("availabilityPlaceCode", 129), 1, false},
        {"linked system", Mission().Set("availabilityPlaceCode", 5003), 1, true},
        {"unlinked system", Mission().Set("availabilityPlaceCode", 5004), 1, false},
        {"no government", Mission().Set("availabilityPlaceCode", 9999), 1, true},
        {"government 0", Mission().Set("availabilityPlaceCode", 10000), 1, false},
        {"not government 0", Mission().Set("availabilityPlaceCode", 20000), 1, true},
        {"unknown code", Mission().Set("availabilityPlaceCode", 32000), 1, false},
        {"test holds", Mission().Text("availabilityTest", "!b3"), 1, true},
        {"test fails", Mission().Text("availabilityTest", "b3"), 1, false},
        {"record 0 enough", Mission().Set("legalRequirement", 1), 1, false},
        {"record at most -1", Mission().Set("legalRequirement", -1), 1, false},
        {"here dominated", Mission().Set("legalRequirement", -32000), 1, false},
        {"rating", Mission().Set("combatRatingRequirement", 1), 1, false},
        {"fuel", Mission().Set("flags", 0x0008), 1, true},
        {"warship", Mission().Set("flags", 0x2000), 1, false},
        {"trader", Mission().Set("flags", 0x4000), 1, true},
        {"class 0", Mission().Set("shipRequirement", 128), 1, true},
        {"not class 0", Mission().Set("shipRequirement", 1128), 1, false},
        {"fee met", Mission().Set("payCode", -60000), 1, true},
        {"fee too high", Mission().Set("payCode", -60001), 1, false},
        {"room tested at a place", Mission().Set("cargoQuantityCode", 5).Set("moreFlags", 1), 1, false},
        {"room not tested", Mission().Set("cargoQuantityCode", 5), 1, true},
        {"destination in this system", Mission().Set("availabilityPlaceCode", 20000).Set("destinationStellarCode", 128),
         1, false},
        {"destination in this system, offered here",
         Mission().Set("availabilityPlaceCode", 128).Set("destinationStellarCode", 128), 1, true},
        {"random place found", Mission().Set("destinationStellarCode", -2), 1, true},
        {"random place not found", Mission().Set("destinationStellarCode", -3), 1, false},
    };
    // EXPECT rather than ASSERT keeps the loop going after a failure, and the name tells which row
    // it was.
    for (const Case& c : cases) EXPECT_EQ(Offered(c.mission, c.roll), c.offered) << c.name;
}

TEST_F(OffersTest, OffersListByPlaceAndPriority)
{
    // Definitions are loaded out of priority order, so that a list left in index order would fail.
    // Place 3 is expected in the second list along with place 1.
    LoadMissions({{0, Mission().Set("offerPlace", 1)},
                  {1, Mission().Set("offerPriority", 5)},
                  {2, Mission().Set("offerPlace", 3).Set("offerPriority", 9)},
                  {3, Mission()},
                  {4, Mission().Set("offerPlace", 1).Set("offerPriority", 2)}});
    for (int16_t& roll : MissionOfferRoll) roll = 1;
    PrepareMissionOffers();
    // Higher priority comes first and -1 ends the list: definition 1 with priority 5 stands before
    // 3, which sets none.
    EXPECT_EQ(std::vector<int16_t>(OfferedMissionLists[0], OfferedMissionLists[0] + 3),
              (std::vector<int16_t>{1, 3, -1}));
    // Priorities 9, 2 and unset give the order 2, 4, 0.
    EXPECT_EQ(std::vector<int16_t>(OfferedMissionLists[1], OfferedMissionLists[1] + 4),
              (std::vector<int16_t>{2, 4, 0, -1}));
    EXPECT_EQ(BarOfferIndex, 0);
}

// Beginning a computer mission drops what is no longer available from both
// lists; a bar offer that still is stays, whichever list is being offered.
TEST_F(OffersTest, DroppingUnavailableOffersTestsEachListForItsOwnPlaces)
{
    // Definition 2 tests control bit 3, which is clear here, so it is not available anywhere.
    LoadMissions({{0, Mission()}, {1, Mission().Set("offerPlace", 1)}, {2, Mission().Text("availabilityTest", "b3")}});
    for (int16_t& roll : MissionOfferRoll) roll = 1;
    PrepareMissionOffers();
    // Planted by hand over the -1 that ended the bar list, so that the list holds one entry to
    // keep and one to drop.
    OfferedMissionLists[1][1] = 2;
    OfferListSelector = 0;
    // Availability depends on the selector: under selector 0 a bar mission such as definition 1
    // counts as unavailable. Testing the bar list without switching the selector would therefore
    // drop an offer that still stands.
    DropUnavailableOffers(0);
    // Definition 0 leaves the computer's list although its own conditions still hold.
    EXPECT_EQ(OfferedMissionLists[0][0], -1);
    EXPECT_EQ(std::vector<int16_t>(OfferedMissionLists[1], OfferedMissionLists[1] + 2), (std::vector<int16_t>{1, -1}));
    // The selector must come back as the caller left it, whatever was used while testing the
    // lists.
    EXPECT_EQ(OfferListSelector, 0);
}

// The computer leaves the selector on its own list; the bar offers from the
// other list all the same. An offer that cannot be refused and has no text
// begins without a dialog.
TEST_F(OffersTest, TheBarOffersAfterTheComputer)
{
    LoadMissions({{0, Mission().Set("offerPlace", 1).Set("flags", 0x0004)}});
    for (int16_t& roll : MissionOfferRoll) roll = 1;
    PrepareMissionOffers();
    OfferListSelector = 0;
    EXPECT_TRUE(OfferMissionsAt(1));
    EXPECT_TRUE(IsDefinitionRunning(0));
}

TEST_F(OffersTest, CargoResolves)
{
    struct Case {
        int16_t code;
        int16_t low;
        int16_t high;
    };
    // A positive code is the quantity itself. A code of -n gives n values starting at n/2: -4
    // gives 2 to 5, -10 gives 5 to 14 and -1 gives just 0. The last row guards the negation, since
    // 32768 does not fit an int16_t.
    const Case cases[] = {{7, 7, 7}, {-1, 0, 0}, {-4, 2, 5}, {-10, 5, 14}, {-32768, 16383, 32767}};
    for (const Case& c : cases) {
        // The draws are random, so repeated tries check the bounds but not that each value in
        // between turns up.
        for (int k = 0; k < 100; ++k) {
            const int16_t tons = ResolveCargoQuantity(c.code);
            EXPECT_GE(tons, c.low) << c.code;
            EXPECT_LE(tons, c.high) << c.code;
        }
    }
    // Code 999 is kept as it is, 1001 gives -1, and 1000 is held only to an upper bound of 5.
    EXPECT_EQ(ResolveCargoType(999), 999);
    EXPECT_EQ(ResolveCargoType(1001), -1);
    EXPECT_LT(ResolveCargoType(1000), 6);
}

TEST_F(OffersTest, AnEmptyListOffersNothingAndKeepsTheTick)
{
    EmptyOfferedMissionLists();
    // An arbitrary mark: if offering from an empty list set the tick, the value would no longer be
    // 1234.
    NextOfferTick = 1234;
    EXPECT_FALSE(OfferMissionsAt(1));
    EXPECT_EQ(NextOfferTick, 1234u);
}

}  // namespace
