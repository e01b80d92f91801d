// Hired escorts paid day by day, sold, upgraded and refitted at a shipyard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/Calendar.h"
#include "game/player/EscortPay.h"
#include "game/screens/MessageDialog.h"
#include "tests/player/DailyWorldFixture.h"

#include "platform/Forbidden.h"

namespace {

// SetUp flags this stellar and makes it the player's navTarget, so ProcessEscortSales trades
// unless a test clears that target.
constexpr int16_t kShipyard = 12;

class EscortPayTest : public DailyWorldTest {
protected:
    void SetUp() override
    {
        DailyWorldTest::SetUp();
        // Text numbers count from 1, hence the "- 1" on each index. The list ends at the highest
        // entry written, 303, and the dashes would show up in a message built from a wrong entry.
        std::vector<std::string> texts(303, "-");
        texts[32 - 1] = "credit";
        texts[33 - 1] = "credits";
        texts[298 - 1] = "escort";
        texts[299 - 1] = "escorts";
        texts[300 - 1] = "sold for";
        texts[301 - 1] = "upgraded for";
        texts[302 - 1] = "An escort has left.";
        texts[303 - 1] = "Escorts have left.";
        std::vector<std::string> words(38, "-");
        const char* counts[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
        // Fills indices 28 to 37, which are entries 29 to 38 counted from 1, so "ten" takes the
        // last place in the list of 38.
        for (int i = 0; i < 10; ++i) words[28 + i] = counts[i];
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        Add(&writer, kResTypeStrList, 137, StringList(words));
        OpenResources(writer);

        ShipClasses[1].price = 50000;  // a day's pay: 500
        ShipClasses[1].escortSaleValue = 2000;
        ShipClasses[1].upgradePrice = 1000;
        ShipClasses[1].upgradeTo = 2;
        ShipClasses[1].aiType = 2;
        // Classes 0 and 1 get equal holds, which leaves an escort of class 1 room for a share of
        // the 100 loaded later.
        ShipClasses[1].cargoSpace = 50;
        ShipClasses[2].maxShield = 700;
        ShipClasses[2].maxArmour = 900;
        ShipClasses[2].defaultAmmo[3] = 40;
        ShipClasses[0].cargoSpace = 50;
        StellarAt(kShipyard).flags = 0x8;
        Ships[0].navTarget = kShipyard;
        Ships[0].systemIndex = 0;
        MessageDialogText[0] = 0;
    }
    // Starts at slot 1 because slot 0 is the player. Cargo is wiped too: a departed escort's slot
    // still holds its share, which would upset the next case's sum of 100.
    static void ClearEscorts()
    {
        for (int16_t i = 1; i < kShipSlots; ++i) {
            Ships[i].active = 0;
            for (int16_t& c : Ships[i].cargo) c = 0;
        }
    }
    // Fills a slot of the global ship table and returns a reference to it, so a test can go on
    // changing the ship. Class 1 ties it to the prices from SetUp. Sale and upgrade flags and
    // weapons are not reset here.
    static ShipObject& Escort(int16_t slot, bool hired = true)
    {
        ShipObject& s = Ships[slot];
        s.active = 1;
        s.leader = 0;
        s.aiType = 6;
        s.hiredEscort = hired ? 1 : 0;
        s.missionSlot = -1;
        s.shipClass = 1;
        s.systemIndex = 0;
        s.armour = 1000;
        return s;
    }
};

TEST_F(EscortPayTest, EscortsArePaidOrLeaveWithTheirCargoShare)
{
    struct Case {
        int32_t cash;
        int16_t days;
        int32_t cashAfter;
        bool stays;
        const char* message;
    };
    // Pay is taken one day at a time. 1000 covers two days at 500 and ends at exactly 0 with the
    // escort still there. With 499 the first day can't be met, and no part of the cash is taken.
    const Case cases[] = {
        {1000, 1, 500, true, ""},
        {1000, 2, 0, true, ""},
        {1000, 3, 0, false, "An escort has left."},  // the third day finds 0
        {499, 1, 499, false, "An escort has left."},
        {5000, 0, 5000, true, ""},
    };
    for (const Case& c : cases) {
        ClearEscorts();
        ShipObject& e = Escort(5);
        Escort(6, false);  // not hired: never paid
        Ships[0].credits = c.cash;
        Ships[0].cargo[0] = 100;
        MessageDialogText[0] = 0;
        PayEscorts(c.days);
        EXPECT_EQ(Ships[0].credits, c.cashAfter) << c.cash << " " << c.days;
        EXPECT_EQ(e.active != 0, c.stays) << c.cash << " " << c.days;
        EXPECT_STREQ(MessageDialogText, c.message);
        EXPECT_EQ(Ships[6].active, 1);
        if (c.stays) continue;
        // The slot is inactive by now but not wiped, so the departed ship can still be read from
        // it.
        EXPECT_EQ(e.leader, -1);
        EXPECT_EQ(e.aiType, 1);
        EXPECT_GT(e.cargo[0], 0);
        // What the escort took and what the player kept must add up to the original load.
        EXPECT_EQ(e.cargo[0] + Ships[0].cargo[0], 100);
    }
    // Several departures take the plural message.
    ClearEscorts();
    Escort(5);
    Escort(7);
    Ships[0].credits = 0;
    PayEscorts(1);
    EXPECT_STREQ(MessageDialogText, "Escorts have left.");
}

// Five sales at 2000 bring 10,000 and move the date from day 1 to day 3. The sold ships are gone
// before those days are paid; otherwise 5 x 500 x 2 = 5,000 would be missing from the 110,000.
TEST_F(EscortPayTest, FiveSalesCostTwoDays)
{
    for (int16_t slot = 1; slot <= 5; ++slot) Escort(slot).sellAtShipyard = 1;
    Ships[0].credits = 100000;
    ProcessEscortSales();
    EXPECT_STREQ(MessageDialogText, "Five escorts sold for 10,000 credits.");
    for (int16_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(Ships[slot].active, 0);
    EXPECT_EQ(Ships[0].credits, 110000);
    EXPECT_EQ(CurrentGameDate.day, 3);
    // The entry carries the date before the two days are added.
    EXPECT_EQ(Log(), "01/01/2300: incrementing date 2 days for upgrade/sale of 5 escorts\n");
}

TEST_F(EscortPayTest, UpgradesNeedTheFullPriceAndOnlyEscortsAreRefitted)
{
    ShipObject& a = Escort(1);
    a.upgradeAtShipyard = 1;
    a.weapons[3].count = 2;
    a.weapons[3].ammo = 5;
    // Even with the proceeds of the sale the cash reaches only 1500 + 2000 = 3500, short of 5000
    // in whatever order the orders are handled.
    ShipObject& b = Escort(2);  // its upgrade costs more than the cash
    b.upgradeAtShipyard = 1;
    b.shipClass = 3;
    ShipClasses[3].upgradeTo = 2;
    ShipClasses[3].upgradePrice = 5000;
    ShipObject& sold = Escort(3);
    sold.sellAtShipyard = 1;
    ShipObject& enemy = Ships[9];  // follows no one
    // Shares class 2 with the upgraded escort but is no escort, so its shield of 1 must survive
    // the refit.
    enemy.active = 1;
    enemy.shipClass = 2;
    enemy.shield = 1;
    Ships[10].shipClass = -1;  // an empty slot
    Ships[0].credits = 1500;
    ProcessEscortSales();

    EXPECT_EQ(a.shipClass, 2);
    EXPECT_EQ(a.upgradeAtShipyard, 0);
    // The old weapons are replaced, not added to: the count of 2 falls to class 2's 0, and the
    // ammo of 5 becomes its default 40 instead of 45.
    EXPECT_EQ(a.weapons[3].count, 0);
    EXPECT_EQ(a.weapons[3].ammo, 40);
    EXPECT_EQ(a.shield, 700.0f);
    EXPECT_EQ(a.armour, 900.0f);
    EXPECT_EQ(b.shipClass, 3);
    // An order that could not be paid for stays set.
    EXPECT_EQ(b.upgradeAtShipyard, 1);
    EXPECT_EQ(enemy.shield, 1.0f);
    EXPECT_STREQ(MessageDialogText, "One escort sold for 2,000 credits.\r\rOne escort upgraded for 1,000 credits.");
    EXPECT_EQ(Log(), "01/01/2300: incrementing date 1 days for upgrade/sale of 2 escorts\n");
    // The sale, the upgrade, and a day of pay that classes without a price
    // make free.
    EXPECT_EQ(Ships[0].credits, 1500 + 2000 - 1000);
}

TEST_F(EscortPayTest, UpgradeClassOutsideTheTableUpgradesNothing)
{
    // One past the last valid class index, the nearest value that must be turned down.
    ShipClasses[1].upgradeTo = kShipClassCount;
    ShipObject& e = Escort(1);
    e.upgradeAtShipyard = 1;
    Ships[0].credits = 100000;
    ProcessEscortSales();
    EXPECT_EQ(e.shipClass, 1);
    EXPECT_EQ(e.upgradeAtShipyard, 1);
    EXPECT_STREQ(MessageDialogText, "");
    // A day passes and is paid for even when no order could be carried out: one escort of class 1
    // costs 500.
    EXPECT_EQ(Ships[0].credits, 100000 - 500);

    // Away from a shipyard nothing is traded, but the day is paid.
    Ships[0].navTarget = -1;
    // Both orders are now pending, yet without a target stellar neither is carried out. The second
    // day of pay brings the cash down to 99,000.
    e.sellAtShipyard = 1;
    ProcessEscortSales();
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(Ships[0].credits, 100000 - 1000);
}

}  // namespace
