// The dossier's prose and figures, composed from a small player: outfits
// grouped and ordered, ranks and special items, the cargo hold, the fuel and
// percentage figures and the daily upkeep.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/screens/PlayerInfo.h"
#include "game/screens/PlayerInfoPanes.h"
#include "tests/screens/PlayerInfoFixture.h"

namespace {

// Calls the functions that compose the dossier's texts and figures directly, without running a
// dialog. Each test fills the record tables, then compares the returned text, in which
// placeholders such as "#272" show where each game text lands and "\r" ends a line. The strings
// must be open before any text is composed, so SetUp does that after the tables are made. Tests
// with a table of cases clear the slots they use between cases, as SetUp runs once per test.
class PlayerInfoTextTest : public PlayerInfoTest {
protected:
    void SetUp() override
    {
        PlayerInfoTest::SetUp();
        OpenTexts();
    }
};

TEST_F(PlayerInfoTextTest, OutfitsGroupedAndOrdered)
{
    struct Case {
        const char* name;
        // The cases are plain function pointers, so their lambdas capture nothing and work on the
        // global tables alone.
        void (*owned)();
        const char* list;
    };
    const Case cases[] = {
        // One laser and three listed as lasers are one entry of four; the
        // engine's sort key 9 puts it before the lasers' 5; two entries, no comma.
        {"listedAs and sortKey",
         [] {
             SetOutfit(0, "laser", "lasers", 1, 5);
             SetOutfit(1, "laser", "lasers", 3, 5, 0);
             SetOutfit(2, "engine", "engines", 1, 9);
         },
         "An engine and 4 lasers"},
        {"three entries keep the comma",
         [] {
             SetOutfit(0, "laser", "lasers", 2, 5);
             SetOutfit(2, "engine", "engines", 1, 9);
             SetOutfit(3, "shield", "shields", 3, 7);
         },
         "An engine, three shields, and two lasers"},
        {"special items and nameless outfits stay out",
         [] {
             SetOutfit(0, "laser", "lasers", 1, 5);
             SetOutfit(1, "relic", "relics", 1, 0, -1, 0x2000);
             SetOutfit(2, "", "", 4, 9);
         },
         "A laser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use outfits 0 to 3, and one left from the case before would join the next
        // list.
        for (int16_t o = 0; o < 4; ++o) SetOutfit(o, "", "", 0);
        c.owned();
        EXPECT_EQ(OutfitInfoText(), std::string("#272\r\r") + c.list + ".\r\r");
    }
}

// The ship's price of 40000 appears as 10,000, a quarter of it with a thousands comma. With the
// fixture's price of 0 this line is absent, as in the test above.
TEST_F(PlayerInfoTextTest, TradeInValueFollowsTheOutfits)
{
    SetOutfit(0, "ion drive", "ion drives", 1);
    ShipClasses[0].price = 40000;
    EXPECT_EQ(OutfitInfoText(), "#272\r\rAn ion drive.\r\r#273 10,000 #33\r");
}

// Ranks and special items form one list, ranks first. Unlike the outfit list it keeps the comma
// with just two entries. With nothing to list the whole text is empty, heading included.
TEST_F(PlayerInfoTextTest, RanksThenSpecialItems)
{
    struct Case {
        const char* name;
        void (*held)();
        const char* text;
    };
    const Case cases[] = {
        // Two ranks read with a comma before "and", the weightiest first.
        {"two ranks", [] { SetRank(0, "R10", 10), SetRank(1, "R20", 20); }, "#274\r\rR20, and R10\r"},
        {"a rank and a special item",
         [] {
             SetRank(0, "Warden", 10);
             SetOutfit(5, "old key", "old keys", 2, 0, -1, 0x2000);
         },
         "#274\r\rWarden, and two old keys\r"},
        {"a special item alone", [] { SetOutfit(5, "emblem", "emblems", 1, 0, -1, 0x2000); }, "#274\r\rAn emblem\r"},
        {"nothing held", [] {}, ""},
        {"an inactive or nameless rank is not held",
         [] {
             SetRank(0, "Gone", 5);
             Ranks[0].active = 0;
             SetRank(1, "", 5);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int16_t r = 0; r < 2; ++r) Ranks[r] = Rank{};
        SetOutfit(5, "", "", 0);
        c.held();
        EXPECT_EQ(RankInfoText(), c.text);
    }
}

// Trade goods, mission cargo and junk share one hold: 20 - 5 - 1 - 0 - 2 leaves the 12 tons at the
// end.
TEST_F(PlayerInfoTextTest, CargoInWords)
{
    SetPascal(CargoNames[0], kStringSize, "food");
    SetPascal(CargoNames[2], kStringSize, "ore");
    SetPascal(CargoNames[7], kStringSize, "medical supplies");
    Ships[0].cargo[0] = 5;
    Ships[0].cargo[2] = 1;
    // A mission cargo of 0 tons shows its name without an amount.
    CarryMissionCargo(0, 7, 0);
    JunkTypes[0].held = 2;
    std::snprintf(JunkTypes[0].messageName, sizeof JunkTypes[0].messageName, "rare spices");
    EXPECT_EQ(CargoInfoText(),
              "#362 #365:\r\rFive tons of food, one ton of ore, medical supplies, and two tons of "
              "rare spices.\r\r#364: 12 tons");
}

// The star is dropped and the name still gets its capital. Its 4 tons count though they aren't
// shown: 20 - 4 - 1 = 15.
TEST_F(PlayerInfoTextTest, CargoSeparatorsAndStarredNames)
{
    SetPascal(CargoNames[3], kStringSize, "*crates");
    SetPascal(CargoNames[9], kStringSize, "mail");
    CarryMissionCargo(0, 3, 4);
    CarryMissionCargo(1, 9, 1);
    // The starred name has no amount and a plain comma before the last item.
    EXPECT_EQ(CargoInfoText(), "#362 #365:\r\rCrates, one ton of mail.\r\r#364: 15 tons");
    // Clearing inUse is enough to take the cargo out of the text, even with cargoAboard still set.
    // An empty hold ends after the heading, without the line of free tons.
    ActiveMissionStates[0].set(MissionState::inUse, 0);
    ActiveMissionStates[1].set(MissionState::inUse, 0);
    EXPECT_EQ(CargoInfoText(), "#362 #365:\r\r");
}

// Percentages are truncated: 50 of 300 is 16.67 and shows as 16%. The figure in brackets counts
// whole hundreds of fuel, so 250 gives 2 with a note for the rest. Fuel of 400 is capped at 100%
// yet still counts 4. A maximum of 0 gives a text of its own in place of a division.
TEST_F(PlayerInfoTextTest, FuelAndPercentages)
{
    struct Case {
        float fuel;
        int32_t maximum;
        const char* text;
    };
    const Case cases[] = {
        {250.0f, 300, "83%  (2 #240 #262 #9)"}, {50.0f, 300, "16%  (#9 #263)"},
        {100.0f, 300, "33%  (1 #239)"},         {0.0f, 300, "0%  (0 #240)"},
        {400.0f, 300, "100%  (4 #240)"},        {100.0f, 0, "#335"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        EXPECT_EQ(FuelText(c.fuel, c.maximum), c.text);
    }
    // The last argument turns on the limits of 0 and 100; without it -5 stays negative.
    EXPECT_EQ(PercentText(-5.0, 100.0, true), "0%");
    EXPECT_EQ(PercentText(-5.0, 100.0, false), "-5%");
    EXPECT_EQ(PercentText(150.0, 100.0, true), "100%");
    EXPECT_EQ(PercentText(10.0, 0.0, true), "#396");
}

TEST_F(PlayerInfoTextTest, DailyUpkeep)
{
    for (int16_t slot : {1, 2, 3}) {
        ShipObject& escort = Ships[slot];
        escort.active = 1;
        escort.leader = 0;
        escort.hiredEscort = 1;
        escort.missionSlot = -1;
        escort.shipClass = slot;
    }
    ShipClasses[1].price = 1050;  // 10.5 a day
    // Rounding only the final sum would give 10.5 + 20.5 = 31.
    ShipClasses[2].price = 2050;  // 20.5: truncated after each addition, 30
    // Not hired, so its price must not show up in the pay.
    Ships[3].hiredEscort = 0;
    ShipClasses[3].price = 99900;
    StellarAt(0).active = 1;
    StellarAt(0).dominated = 1;
    StellarAt(0).tribute = 50;
    StellarAt(0).systemIndex = 4;
    SystemAt(4).active = 1;
    SystemAt(4).defined = 1;
    // Copied after every field is set, so the two differ in their system alone and only the first
    // one's 50 counts.
    StellarAt(1) = StellarAt(0);
    StellarAt(1).systemIndex = 5;  // not a defined system
    SetRank(0, "Paid", 1);
    Ranks[0].salary = 100;
    SetRank(1, "Capped", 1);
    Ranks[1].salary = 200;
    // The player's 5000 credits are above this cap, so the salary of 200 is left out: income is 50
    // + 100 = 150.
    Ranks[1].salaryCap = 1000;
    Ships[0].credits = 5000;
    Upkeep upkeep = DailyUpkeep();
    EXPECT_EQ(upkeep.pay, 30);
    EXPECT_EQ(upkeep.income, 150);
    // A negative income is paid out instead.
    Ranks[0].salary = -180;
    upkeep = DailyUpkeep();
    EXPECT_EQ(upkeep.pay, 160);
    EXPECT_EQ(upkeep.income, 0);
}

TEST_F(PlayerInfoTextTest, LongTextsAreCutToTheirBuffers)
{
    const std::string name(60, 'x');
    for (int16_t o = 0; o < kOutfitCount; ++o) SetOutfit(o, name, name + "s", 5);
    BuildPlayerInfoText();
    // The last byte of the buffer is kept for the terminator.
    EXPECT_EQ(std::strlen(PlayerInfoText[1]), static_cast<size_t>(kPlayerInfoTextSize - 1));
    EXPECT_EQ(std::string(PlayerInfoText[1], 8), "#272\r\r5 ");
}

}  // namespace
