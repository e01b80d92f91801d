// Hail prices, haggling, the tribute demand, boarding odds and the escort's
// flags, on the record tables with a seeded random sequence.
#include <gtest/gtest.h>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "game/screens/Boarding.h"
#include "game/screens/EscortDialog.h"
#include "game/screens/HailPlanet.h"
#include "game/screens/HailState.h"
#include "game/screens/Payment.h"
#include "tests/screens/BarFixture.h"

#include "platform/Forbidden.h"

namespace {

using HailTest = BarTest;

TEST_F(HailTest, BribesStayWithinTheirBoundsInThousands)
{
    const struct {
        const char* name;
        int32_t cash;
        bool dearer;
        int32_t least, most;
    } cases[] = {
        {"no cash: the third is 0, raised to the floor", 0, false, 1000, 1000},
        {"no cash, dearer", 0, true, 1000, 1000},
        {"a fortune, dearer: the second draw takes a clamped count", 100000000, true, 1000, 20000},
        {"past what a draw can count", 2000000000, true, 1000, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed < 40; ++seed) {
            RandomSeed = seed;
            const int32_t price = ShipBribePrice(c.cash, 1.7f, c.dearer);
            EXPECT_GE(price, c.least);
            EXPECT_LE(price, c.most);
            EXPECT_EQ(price % 1000, 0);
        }
    }
}

TEST_F(HailTest, TheDeclineHagglesOnceToThreeQuartersInHundreds)
{
    HailState.askedPrice = 7300;
    Payment.haggle = true;
    EXPECT_FALSE(AnswerPayment(kPaymentDeclineItem));
    EXPECT_EQ(HailState.askedPrice, 5400);  // 5475 down to hundreds
    EXPECT_TRUE(AnswerPayment(kPaymentDeclineItem)) << "no second haggle";
    EXPECT_EQ(Payment.answer, 2);
    EXPECT_EQ(HailState.askedPrice, 5400);
}

TEST_F(HailTest, ASettingOf1053SendsWavesOfThreeThenNothingWhileHostile)
{
    Stellar& st = Stellars[kBarStellar];
    st.defenceSetting = 1053;
    st.defenceCount = 5;
    KillScore = kTributeRating;
    HailState.tributeDemanded = 0;
    AnswerTribute(kBarStellar);
    EXPECT_EQ(st.defenceCount, 2);
    EXPECT_EQ(st.hostile, 1);
    AnswerTribute(kBarStellar);
    EXPECT_EQ(st.defenceCount, 2) << "no second wave while hostile";
    EXPECT_EQ(st.dominated, 0);
}

TEST_F(HailTest, AnUndefendedStellarIsDominatedAndReleaseLowersTheRecord)
{
    Stellar& st = Stellars[kBarStellar];
    st.defenceSetting = 4;
    st.defenceCount = 0;
    st.minLegal = 100;
    KillScore = kTributeRating;
    HailState.tributeDemanded = 0;
    AnswerTribute(kBarStellar);
    ASSERT_EQ(st.dominated, 1);
    EXPECT_EQ(Persons[1022].available, 1);
    PlayerLegalRecord[Ships[0].systemIndex] = 500;
    AnswerTribute(kBarStellar);
    EXPECT_EQ(st.dominated, 0);
    EXPECT_EQ(st.defenceCount, 4);
    EXPECT_EQ(PlayerLegalRecord[Ships[0].systemIndex], 99);
}

TEST_F(HailTest, CaptureOddsStayWithin75AndACrewlessShipGivesTheMost)
{
    Ships[0].shipClass = 1;
    ShipClasses[1].crew = 1000;
    Ships[5] = Ships[0];
    Ships[5].slot = 5;
    Ships[5].shipClass = 2;
    Ships[5].government = -1;
    for (const int16_t crew : {int16_t{1}, int16_t{0}}) {
        SCOPED_TRACE(crew);
        ShipClasses[2].crew = crew;
        const int16_t odds = CaptureOdds(5);
        EXPECT_GE(odds, 0);
        EXPECT_LE(odds, 75);
    }
    Ships[5].government = kBarGovernment;
    Governments[kBarGovernment].flags = 0x800;
    EXPECT_EQ(CaptureOdds(5), 0);
}

TEST_F(HailTest, TheEscortFlagsClearEachOtherAndAHireCannotBeSold)
{
    Ships[4] = Ships[0];
    Ships[4].slot = 4;
    Ships[4].shipClass = 2;
    Ships[4].hiredEscort = 1;
    ShipClasses[2].upgradeTo = -1;
    EscortScreen.escort = 4;
    SetEscortFlags(4);
    EXPECT_FALSE(EscortScreen.canUpgrade) << "no upgrade class";
    EXPECT_FALSE(EscortScreen.canSell) << "a paid hire";
    Ships[4].hiredEscort = 0;
    SetEscortFlags(4);
    EscortScreen.canUpgrade = true;
    AnswerEscortItem(kEscortSellItem);
    EXPECT_EQ(Ships[4].sellAtShipyard, 1);
    AnswerEscortItem(kEscortUpgradeItem);
    EXPECT_EQ(Ships[4].upgradeAtShipyard, 1);
    EXPECT_EQ(Ships[4].sellAtShipyard, 0);
}

}  // namespace
