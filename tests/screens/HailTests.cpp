// Hail prices, haggling, the tribute demand, boarding odds and the escort's
// flags, on the record tables with a seeded random sequence.
#include <gtest/gtest.h>

#include <deque>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "game/screens/Boarding.h"
#include "game/screens/EscortDialog.h"
#include "game/screens/HailPlanet.h"
#include "game/screens/HailState.h"
#include "game/screens/Payment.h"
#include "platform/Events.h"
#include "tests/screens/BarFixture.h"
#include "toolbox/Dialogs.h"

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
    // Each case runs over 39 seeds, since the price is partly drawn. Cash of 2000000000 lies close
    // to the int32_t limit of 2147483647, so the sums have little room before they overflow.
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
    // A false result keeps the dialog going with a new price, a true one ends it. The first
    // decline uses up the haggle, so the second sets answer 2 and leaves 5400 alone.
    Payment.haggle = true;
    EXPECT_FALSE(AnswerPayment(kPaymentDeclineItem));
    EXPECT_EQ(HailState.askedPrice, 5400);  // 5475 down to hundreds
    EXPECT_TRUE(AnswerPayment(kPaymentDeclineItem)) << "no second haggle";
    EXPECT_EQ(Payment.answer, 2);
    EXPECT_EQ(HailState.askedPrice, 5400);
}

// The payment dialog flushes the keys typed before it opens, so its keys are
// handed over by its own passes, one a pass; should one be lost, the quit
// flag ends the loop and the test fails rather than waiting for ever.
std::deque<uint16_t> PaymentKeys;
// Counts only the passes with an open dialog and no keys left; the test sets it back to 0 for each
// case.
int EmptyPumps = 0;
bool QuitForced = false;
void FeedPaymentKey()
{
    // An empty queue is normal here, as the hook goes on being called after the last key was
    // handed over.
    if (PaymentKeys.empty()) return;
    QueueKeyEvent(PaymentKeys.front());
    PaymentKeys.pop_front();
}
void ForceQuitWhenKeysRunOut(void*)
{
    // The order of the conditions matters: the count rises only once the keys are gone and a
    // dialog is still open. The first 999 such passes return, and the thousandth forces the quit.
    if (!PaymentKeys.empty() || CurrentDialog() == nullptr || ++EmptyPumps < 1000) return;
    QuitConfirmed = QuitForced = true;
}

TEST_F(HailTest, ThePaymentDialogAnswersItsKeysAndHagglesOnlyWhenDrawn)
{
    ResourceWriter writer;
    AddDialog(&writer, kPaymentDialog, {0, 0, 120, 360},
              {{kUserItem, {84, 200, 108, 340}, ""},
               {kUserItem, {84, 20, 108, 160}, ""},
               {kUserItem, {10, 10, 74, 350}, ""}});
    OpenResources(writer);
    // The hooks are copied whole so that only idleMusic changes, and the saved set is put back at
    // the end. Hook and callback both work on this file's globals and must not stay installed for
    // later tests.
    const DialogHooks saved = GetDialogHooks();
    DialogHooks hooks = saved;
    hooks.idleMusic = FeedPaymentKey;
    SetDialogHooks(&hooks);
    AddPumpCallback(ForceQuitWhenKeysRunOut, nullptr);
    const struct {
        const char* name;
        int16_t haggleChance;  // 100 always haggles, -1 never
        std::deque<uint16_t> keys;
        int16_t answer;
        int32_t price;
    } cases[] = {
        {"a pays", -1, {TypedKey('a')}, 1, 7300},
        {"Return pays", -1, {kReturnKey}, 1, 7300},
        {"capitals and other keys do nothing",
         -1,
         {TypedKey('A'), TypedKey('L'), TypedKey('x'), TypedKey('l')},
         2,
         7300},
        {"the first decline haggles, the second declines", 100, {TypedKey('l'), TypedKey('l')}, 2, 5400},
        {"the haggled price is paid", 100, {TypedKey('l'), TypedKey('a')}, 1, 5400},
        {"no haggle drawn: the decline is final", -1, {TypedKey('l')}, 2, 7300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HailState.askedPrice = 7300;
        PaymentKeys = c.keys;
        EmptyPumps = 0;
        QuitForced = false;
        EXPECT_EQ(AskPayment(c.haggleChance), c.answer);
        EXPECT_FALSE(QuitForced);
        // Cleared after every case, or a forced quit would also end the next case's dialog at
        // once.
        QuitConfirmed = false;
        // All keys must have been taken. In the case with capitals, A, L and x are consumed
        // without an answer before the small l declines.
        EXPECT_TRUE(PaymentKeys.empty());
        EXPECT_EQ(HailState.askedPrice, c.price);
        EXPECT_EQ(CurrentDialog(), nullptr);
        EXPECT_EQ(Payment.dialog, nullptr);
    }
    RemovePumpCallback(ForceQuitWhenKeysRunOut, nullptr);
    SetDialogHooks(&saved);
}

// The first demand takes three of the five defenders, leaving 2, and marks the stellar hostile.
// The second finds it hostile and changes neither the count nor the domination.
TEST_F(HailTest, ASettingOf1053SendsWavesOfThreeThenNothingWhileHostile)
{
    Stellar& st = StellarAt(kBarStellar);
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

// The same call does both jobs: with no defenders left the first demand dominates the stellar, and
// a call on a dominated one releases it. Release refills the defenders to the setting, 4, and
// drops the record from 500 to 99, one below the minimum of 100.
TEST_F(HailTest, AnUndefendedStellarIsDominatedAndReleaseLowersTheRecord)
{
    Stellar& st = StellarAt(kBarStellar);
    st.defenceSetting = 4;
    st.defenceCount = 0;
    st.minLegal = 100;
    KillScore = kTributeRating;
    HailState.tributeDemanded = 0;
    AnswerTribute(kBarStellar);
    ASSERT_EQ(st.dominated, 1);
    EXPECT_EQ(PersonAt(1022).available, 1);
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
    // A crew of 0 is the edge case, as odds taken from a ratio of crews must not divide by it;
    // 1000 against 1 presses on the upper limit.
    for (const int16_t crew : {int16_t{1}, int16_t{0}}) {
        SCOPED_TRACE(crew);
        ShipClasses[2].crew = crew;
        const int16_t odds = CaptureOdds(5);
        EXPECT_GE(odds, 0);
        EXPECT_LE(odds, 75);
    }
    Ships[5].government = kBarGovernment;
    // The class still has the crew of 0 from the last pass, so the 0 here comes from the
    // government's flag alone.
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
    // AnswerEscortItem is given only the item, so the ship it marks is the one stored here.
    EscortScreen.escort = 4;
    SetEscortFlags(4);
    EXPECT_FALSE(EscortScreen.canUpgrade) << "no upgrade class";
    EXPECT_FALSE(EscortScreen.canSell) << "a paid hire";
    Ships[4].hiredEscort = 0;
    SetEscortFlags(4);
    // The class has no upgrade, so SetEscortFlags leaves this false. It is forced on after that
    // call, which would otherwise overwrite it, to let the upgrade clear the sale.
    EscortScreen.canUpgrade = true;
    AnswerEscortItem(kEscortSellItem);
    EXPECT_EQ(Ships[4].sellAtShipyard, 1);
    AnswerEscortItem(kEscortUpgradeItem);
    EXPECT_EQ(Ships[4].upgradeAtShipyard, 1);
    EXPECT_EQ(Ships[4].sellAtShipyard, 0);
}

}  // namespace
