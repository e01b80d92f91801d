// The shipyard: what it asks and gives, who may buy or hire, the ship the
// player flies after a purchase, the name question and the double click.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/RecordTexts.h"
#include "game/flow/PilotFile.h"
#include "game/ships/ShipAttributes.h"
#include "tests/screens/ShipyardFixture.h"

#include "platform/Forbidden.h"

namespace {

// Runs the shipyard's pricing, buying, hiring, naming and clicking on hand-filled records. A
// typical test sets the player's credits and a class, selects it so that Shipyard.canBuy is worked
// out, and then buys or hires and reads the ship slots back. The cost sums rest on the base
// fixture, where the player's ship brings 60000 in trade. One fixture also opens the real dialog
// and counts pixels in it.
constexpr int16_t kNewClass = 5;

class ShipyardPricesTest : public ShipyardTest {
protected:
    void SetUp() override
    {
        ShipyardTest::SetUp();
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, GameTexts());
        OpenResources(writer);
    }
    // Shipyard.canBuy is stored state that ShipyardCanBuy refreshes. After a change to credits,
    // requirements or slots, select again before reading it.
    static void Select(int16_t c)
    {
        Shipyard.selection = c;
        ShipyardCanBuy();
    }
};

TEST_F(ShipyardPricesTest, ATradeInAboveThePriceCostsNothingAndPaysTheDifference)
{
    ShipClass(kNewClass, 50000);
    EXPECT_EQ(ShipyardPrice(kNewClass), 50000);
    EXPECT_EQ(ShipyardTradeIn(), 60000);
    // 50000 less the trade-in of 60000 would be -10000; the cost stops at 0, and the surplus is
    // paid out only by the purchase.
    EXPECT_EQ(ShipyardCost(kNewClass), 0);

    Ships[0].credits = 0;
    Select(kNewClass);
    EXPECT_TRUE(Shipyard.canBuy) << "any cash buys a ship that costs nothing";
    // The literal is split because a hex escape takes every hex digit that follows: joined up,
    // "\x04Da" would be read as one number.
    PurchaseShip(kNewClass, reinterpret_cast<const uint8_t*>("\x04"
                                                             "Dawn"));
    EXPECT_EQ(Ships[0].credits, 10000);
    EXPECT_EQ(Ships[0].shipClass, kNewClass);
}

TEST_F(ShipyardPricesTest, TheOwnClassIsNeverForSale)
{
    // Far more than any cost here, so that lack of money cannot be the reason for the refusal.
    Ships[0].credits = 10000000;
    Select(kOwnClass);
    EXPECT_FALSE(Shipyard.canBuy);
    EXPECT_EQ(ShipyardBarState().enabled & 0x2, 0) << "Buy is greyed";
    EXPECT_NE(ShipyardBarState().enabled & 0x4, 0) << "Info still shows the sheet";
}

// The shipyard's dialog with its grid, picture and figures, over a black
// background.
class ShipyardDrawingTest : public ShipyardTest {
protected:
    // The order is top, left, bottom, right: an area 240 wide and 86 high.
    static constexpr Rect kFigures{198, 360, 284, 600};

    void SetUp() override
    {
        ShipyardTest::SetUp();
        ResourceWriter writer;
        AddButtonArt(&writer);
        Add(&writer, kResTypeStrList, 2002, GameTexts());
        // All items start as empty rectangles; only the grid, the large picture and the figures
        // are given an area.
        std::vector<DitlEntry> items(13, DitlEntry{kUserItem, {0, 0, 0, 0}, ""});
        items[4].rect = {10, 10, 281, 343};
        items[7].rect = {10, 360, 190, 600};
        items[8].rect = kFigures;
        AddDialog(&writer, kShipyardDialogID, {0, 0, 400, 620}, items);
        OpenResources(writer);
        // The button pictures come from the resource file, so it has to be open by now.
        LoadButtonArt();
        ShipClass(kNewClass, 50000);
        ShipyardList.fill(-1);
        ShipyardList[0] = kOwnClass;
        ShipyardList[1] = kNewClass;
        Shipyard.dialog = GetNewDialog(kShipyardDialogID, DrawShipyard, ShipyardFilter);
        ASSERT_NE(Shipyard.dialog, nullptr);
    }
    void TearDown() override
    {
        // The dialog goes before the base teardown, which disposes of the record tables and button
        // art. The large picture is released here because the next SetUp overwrites the whole
        // Shipyard state and would lose the pointer.
        DisposeDialog(Shipyard.dialog);
        Shipyard.dialog = nullptr;
        KillPicture(Shipyard.largePicture);
        ShipyardTest::TearDown();
    }
    // White text pixels in the figures item.
    int32_t FigurePixels(int16_t selection)
    {
        Shipyard.selection = selection;
        DrawShipyard();
        int32_t white = 0;
        for (int32_t v = kFigures.top; v < kFigures.bottom; ++v) {
            for (int32_t h = kFigures.left; h < kFigures.right; ++h) {
                white += PortPixel(Shipyard.dialog->buffer.port, h, v) == 0x7FFF ? 1 : 0;
            }
        }
        return white;
    }
};

TEST_F(ShipyardDrawingTest, TheOwnClassShowsNoFigures)
{
    // This first count shows that figures are drawn and found at all, which gives the zero below
    // its meaning. The second drawing must also clear the figures left by the first.
    EXPECT_GT(FigurePixels(kNewClass), 0);
    EXPECT_EQ(FigurePixels(kOwnClass), 0);
}

TEST_F(ShipyardPricesTest, BuyingNeedsTheCostTheRequireBitsAndTheAvailabilityTest)
{
    ShipClass(kNewClass, 100000);  // costs 40000 after the trade-in
    const struct {
        const char* what;
        int32_t credits;
        uint32_t requireBits;
        bool can;
    } cases[] = {
        {"the cost exactly", 40000, 0, true},
        {"a credit short", 39999, 0, false},
        {"a bit nothing contributes", 40000, 0x10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ships[0].credits = c.credits;
        ShipClasses[kNewClass].requireBits[0] = c.requireBits;
        Select(kNewClass);
        EXPECT_EQ(Shipyard.canBuy, c.can);
    }
    Select(-1);
    EXPECT_FALSE(Shipyard.canBuy);
}

TEST_F(ShipyardPricesTest, HiringCostsATenthOfThePriceAndOnlyOnceTheEscortExists)
{
    ShipyardMode = kShipyardHireMode;
    ShipClass(kNewClass, 25000);
    // A tenth of 25000. The trade-in plays no part in hiring: one credit short is refused below
    // although the player's ship is worth 60000.
    EXPECT_EQ(ShipyardHireFee(kNewClass), 2500);

    Ships[0].credits = 2499;
    Select(kNewClass);
    EXPECT_FALSE(Shipyard.canBuy);
    // Called although canBuy is false, to show that a refused hire leaves both the credits and the
    // ship slots as they were.
    EXPECT_FALSE(ShipyardBuyOrHire()) << "only the refusal sound";
    EXPECT_EQ(Ships[0].credits, 2499);
    for (int16_t slot = 1; slot < kShipSlots; ++slot) EXPECT_EQ(Ships[slot].active, 0);

    // Every slot taken: the shipyard stays and keeps the cash.
    Ships[0].credits = 2500;
    // Slot 0 is the player, so the loops start at 1. canBuy does not look at free slots, so it
    // stays true here and the hire itself fails; the fee may be taken only once an escort exists.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 1;
    Select(kNewClass);
    EXPECT_TRUE(Shipyard.canBuy);
    EXPECT_FALSE(ShipyardBuyOrHire());
    EXPECT_EQ(Ships[0].credits, 2500);

    for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
    RandomSeed = 7;
    EXPECT_TRUE(ShipyardBuyOrHire());
    EXPECT_EQ(Ships[0].credits, 0);
    int16_t hired = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        // A hired escort is recognised by an active slot of the chosen class whose leader is slot
        // 0, the player.
        if (Ships[slot].active != 0 && Ships[slot].shipClass == kNewClass && Ships[slot].leader == 0) ++hired;
    }
    EXPECT_EQ(hired, 1);
    EXPECT_GE(ShipClasses[kNewClass].hireRoll, 1);
    EXPECT_LE(ShipClasses[kNewClass].hireRoll, 100);
}

TEST_F(ShipyardPricesTest, TheNewShipKeepsOnlyWhatStaysWithThePilotAndComesFull)
{
    constexpr int16_t kKept = 1, kSold = 2, kDefault = 3, kGun = 5, kBay = 6, kFighterClass = 9;
    Outfits[kKept].keptOnShipChange = 1;
    PlayerOutfitCounts[kKept] = 1;
    PlayerOutfitCounts[kSold] = 4;
    Weapons[kGun].ammoType = -1;
    Weapons[kBay].guidance = 99;
    ::ShipClass& c = ShipClasses[kNewClass];
    ShipClass(kNewClass, 50000);
    c.maxShield = 300;
    c.maxArmour = 200;
    c.fuel = 400;
    c.defaultOutfits[0] = kDefault;
    c.defaultOutfitCounts[0] = 2;
    c.defaultWeaponCounts[kGun] = 2;
    c.defaultAmmo[kGun] = 7;
    c.defaultWeaponCounts[kBay] = 1;
    c.defaultAmmo[kBay] = 3;
    ShipClasses[kFighterClass].techLevel = 1;
    // The old ship gets values that differ from the expected ones, such as 9 guns against 2 and a
    // shield of 1 against 300, so anything left over from it shows up.
    Ships[0].weapons[kGun].count = 9;
    Ships[0].target = 4;
    Ships[0].secondaryWeapon = kBay;
    Ships[0].shield = Ships[0].armour = Ships[0].fuel = 1.0f;
    // The new ship is expected at the position of the stellar where the player has landed.
    StellarAt(kYardStellar).x = 300;
    StellarAt(kYardStellar).y = -40;
    // A launched fighter and a hired escort, both following the player.
    for (const auto& [slot, ai] : {std::pair<int16_t, int16_t>{3, 5}, {4, 6}}) {
        Ships[slot].active = 1;
        Ships[slot].leader = 0;
        // AI type 5 marks the launched fighter and 6 the hired escort. Class and leader are the
        // same for both, so this field alone decides which one survives the purchase.
        Ships[slot].aiType = ai;
        Ships[slot].shipClass = kFighterClass;
    }

    // The leading "the " is dropped from the name, leaving "Dawn". No split is needed in this
    // literal, since t is not a hex digit.
    PurchaseShip(kNewClass, reinterpret_cast<const uint8_t*>("\x08the Dawn"));

    EXPECT_EQ(PlayerOutfitCounts[kKept], 1);
    EXPECT_EQ(PlayerOutfitCounts[kSold], 0);
    EXPECT_EQ(PlayerOutfitCounts[kDefault], 2);
    EXPECT_EQ(Ships[0].weapons[kGun].count, 2);
    EXPECT_EQ(Ships[0].weapons[kGun].ammo, 7) << "a weapon of no ammunition type holds its own";
    EXPECT_EQ(Ships[0].weapons[kBay].ammo, 3) << "a bay holds its fighters";
    // Checked against the computed maximum and then against the plain number, so that an error in
    // GetMaxShield cannot hide itself.
    EXPECT_EQ(Ships[0].shield, GetMaxShield(0));
    EXPECT_EQ(Ships[0].shield, 300.0f);
    EXPECT_EQ(Ships[0].armour, 200.0f);
    EXPECT_EQ(Ships[0].fuel, 400.0f);
    EXPECT_EQ(Ships[0].target, -1);
    EXPECT_EQ(Ships[0].secondaryWeapon, -1);
    EXPECT_EQ(Ships[0].x, 300.0f);
    EXPECT_EQ(Ships[0].y, -40.0f);
    EXPECT_EQ(Ships[3].active, 0) << "the launched fighter is gone";
    EXPECT_EQ(Ships[4].active, 1) << "the escort stays";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ShipName + 1), ShipName[0]), "Dawn");
    EXPECT_TRUE(ShipBought);
}

TEST_F(ShipyardPricesTest, ASecondClickOnTheSameCellWithinFifteenTicksIsADoubleClick)
{
    const struct {
        const char* what;
        int16_t firstCell;
        int16_t secondCell;
        uint32_t apart;
        bool twice;
    } cases[] = {
        {"15 ticks apart", 2, 2, 15, true},
        {"20 ticks apart", 2, 2, 20, false},
        {"another cell", 2, 3, 5, false},
        {"an empty cell", -1, -1, 5, false},
    };
    uint32_t now = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The gap of 1000 ticks keeps the last click of one row from pairing with the first click
        // of the next.
        now += 1000;
        EXPECT_FALSE(ShipyardDoubleClick(c.firstCell, now));
        // The limit is inclusive, so 15 ticks still count. Two clicks on cell -1 are equal too,
        // but an empty cell never makes a double click.
        EXPECT_EQ(ShipyardDoubleClick(c.secondCell, now + c.apart), c.twice);
    }
}

class ShipNameTest : public ShipyardTest {
protected:
    // Puts the question in as text 120, from which the prompt is built. A second call in the same
    // test relies on the newly opened file being found before the earlier one.
    void Open(const std::string& question)
    {
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, GameTexts({{120, question}}));
        OpenResources(writer);
    }
};

TEST_F(ShipNameTest, TheQuestionNamesTheClassAndStopsAt255Characters)
{
    const std::string longName(127, 'L');
    ShipLongNames[kNewClass][0] = static_cast<uint8_t>(longName.size());
    std::memcpy(ShipLongNames[kNewClass] + 1, longName.data(), longName.size());
    uint8_t prompt[256];

    Open("Name your");
    ShipNamePrompt(kNewClass, prompt);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(prompt + 1), prompt[0]), "Name your " + longName + ": ");

    const std::string question(200, 'Q');
    Open(question);
    ShipNamePrompt(kNewClass, prompt);
    // The full prompt would be 200 + 1 + 127 + 2 = 330 characters. The length byte can hold 255 at
    // most, so only 54 letters of the class name remain and the closing ": " is lost.
    ASSERT_EQ(prompt[0], 255);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(prompt + 1), 255), (question + " " + longName).substr(0, 255));
}

TEST_F(ShipNameTest, TheDefaultNameIsTheClassAndThreeDigitsFromOneToNine)
{
    Open("?");
    // Five bytes: the length 4 and the four letters.
    std::memcpy(ShipClasses[kNewClass].name, "\x04Wren", 5);
    // The digits are random, so a single seed could avoid a 0 by luck; forty seeds make that
    // unlikely.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomSeed = seed;
        uint8_t name[256];
        DefaultShipName(kNewClass, name);
        const std::string text(reinterpret_cast<char*>(name + 1), name[0]);
        // Four letters, a space and three digits. The size is asserted first because substr(5)
        // throws on a text shorter than five characters.
        ASSERT_EQ(text.size(), 8u) << text;
        EXPECT_EQ(text.substr(0, 5), "Wren ");
        for (char digit : text.substr(5)) {
            EXPECT_GE(digit, '1');
            EXPECT_LE(digit, '9');
        }
    }
}

}  // namespace
