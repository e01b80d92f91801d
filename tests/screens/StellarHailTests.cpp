// A hailed stellar: who may land, the landing bribe that a decline takes
// away, and the tribute demand of a pilot too weak to make one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "game/screens/HailPlanet.h"
#include "game/screens/HailState.h"
#include "game/screens/Payment.h"
#include "tests/screens/BarFixture.h"

#include "platform/Forbidden.h"

namespace {

// Sets up a stellar and its government, opens a hail with PrepareStellarHail and plays the
// player's answers through AnswerLanding and AnswerTribute. The results are read from HailState,
// the legal record and the stellar itself. StellarBribeRoll outlives a single hail, so the order
// of hails, answers and target changes matters. The penalty is a round number so that a change of
// the legal record can be read as a count of crimes.
constexpr int16_t kCrimePenalty = 10;

// Stellar message m in wording v reads "s m.v".
std::string StellarTexts()
{
    std::vector<std::string> texts;
    // Wordings of one message lie together, so message m in wording v has the zero-based position
    // 5m + v: "s 6.2" is number 32. The text shown thus tells which message was chosen.
    for (int m = 0; m < 10; ++m)
        for (int v = 0; v < 5; ++v) texts.push_back("s " + std::to_string(m) + "." + std::to_string(v));
    return StringList(texts);
}

// The first byte of commText is its length, the characters follow.
std::string Shown() { return std::string(HailState.commText + 1, HailState.commText + 1 + HailState.commText[0]); }

class StellarHailTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        Ships[0].systemIndex = 0;
        SystemAt(0).active = 1;
        SystemAt(0).government = kBarGovernment;
        Governments[kBarGovernment].crimePenalty[3] = kCrimePenalty;
        PlayerLegalRecord[0] = 0;
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 3002, StellarTexts());
        Add(&writer, kResTypeStrList, 2002, PlaceholderTexts());
        OpenResources(writer);
    }
};

TEST_F(StellarHailTest, TheRequiredRecordDecidesLandingUnlessTheGovernmentFavoursThePlayer)
{
    const struct {
        const char* name;
        int16_t minLegal, record;
        uint8_t landingFlag, outfitFriendly;
        bool refused;
    } cases[] = {
        {"nobody, even the best record", 32767, 32000, 0, 0, true},
        {"nobody, but the rank lets the player land", 32767, 32000, 1, 0, false},
        {"nobody, but an outfit befriends the government", 32767, -100, 0, 1, false},
        {"anyone, even the worst record", -32767, -32000, 0, 0, false},
        {"the record meets the requirement", 20, 20, 0, 0, false},
        {"the record falls short", 20, 19, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StellarAt(kBarStellar).minLegal = c.minLegal;
        PlayerLegalRecord[0] = c.record;
        // Both favours are written in each case, so none carries over from the one before.
        Governments[kBarGovernment].rankPrivilege[1] = c.landingFlag;
        Governments[kBarGovernment].outfitFriendly = c.outfitFriendly;
        PrepareStellarHail(kBarStellar);
        EXPECT_EQ(HailState.landingRefused, c.refused ? 1 : 0);
        EXPECT_EQ(QuoteSeed, -1);
    }
}

TEST_F(StellarHailTest, ADeclinedBribeEndsBribesUntilTheTargetChanges)
{
    // Landing has to be refused before a bribe can come into question.
    StellarAt(kBarStellar).minLegal = 32767;
    Governments[kBarGovernment].flags = 0x4000;
    Ships[0].credits = 1000000;
    // A fixed roll in place of -1, which would have the hail draw its own.
    StellarBribeRoll = 50;
    PrepareStellarHail(kBarStellar);
    ASSERT_EQ(HailState.canBeBribed, 1);
    // Kept because declining raises the stored price by 1000.
    const int32_t price = HailState.bribePrice;
    // No payment dialog to accept in: declined.
    EXPECT_FALSE(AnswerLanding(kBarStellar));
    EXPECT_EQ(StellarBribeRoll, 0);
    EXPECT_EQ(HailState.canBeBribed, 0);
    EXPECT_EQ(HailState.bribePrice, price + 1000);
    EXPECT_EQ(Shown(), "s 6." + std::to_string(HailState.commVariant));
    EXPECT_FALSE(AnswerLanding(kBarStellar));
    EXPECT_EQ(Shown(), "s 9." + std::to_string(HailState.commVariant)) << "no second offer";

    // A new hail of the same target keeps the roll of 0: no bribe.
    PrepareStellarHail(kBarStellar);
    EXPECT_EQ(HailState.canBeBribed, 0);
    // A new target lets the next hail roll again.
    Ships[0].navTarget = 1;
    NoteTargetChange(Ships[0]);
    EXPECT_EQ(StellarBribeRoll, -1);
}

TEST_F(StellarHailTest, ADemandByAWeakPilotIsOneCrimeAndMessage1)
{
    Stellar& st = StellarAt(kBarStellar);
    st.minLegal = -32767;
    st.defenceSetting = 1053;
    st.defenceCount = 5;
    // One point short of the rating, the highest score that still counts as too weak.
    KillScore = kTributeRating - 1;
    PrepareStellarHail(kBarStellar);
    AnswerTribute(kBarStellar);
    EXPECT_EQ(PlayerLegalRecord[0], -kCrimePenalty);
    EXPECT_EQ(Shown(), "s 1." + std::to_string(HailState.commVariant));
    EXPECT_EQ(st.defenceCount, 5);
    EXPECT_EQ(st.hostile, 0);
    EXPECT_EQ(st.dominated, 0);
    // The demand itself closes the landing: a minLegal of -32767 would have admitted any record.
    EXPECT_EQ(HailState.landingRefused, 1);

    // At the rating a defended stellar sends its wave: six crimes in all.
    PlayerLegalRecord[0] = 0;
    KillScore = kTributeRating;
    AnswerTribute(kBarStellar);
    EXPECT_EQ(PlayerLegalRecord[0], -6 * kCrimePenalty);
    EXPECT_EQ(Shown(), "s 2." + std::to_string(HailState.commVariant));
    // Three of the five defenders were sent out.
    EXPECT_EQ(st.defenceCount, 2);
}

}  // namespace
