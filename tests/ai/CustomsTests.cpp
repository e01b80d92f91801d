// A patrol that has closed in on the player scans the hold and the outfits:
// who speaks, what it says, the fine, the crime and the turn to hostility.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "game/ai/Customs.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTexts.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/OutfitEffects.h"
#include "platform/Ticks.h"
#include "tests/ai/AIMessageFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kIllegal = 0x0004;
constexpr int16_t kSmugglingPenalty = 5;
constexpr int16_t kSpice = 3;
constexpr int16_t kBlaster = 30;

// Arrange sets up a scan that is bound to go ahead but has nothing to find. A test then adds
// contraband through CarrySpice, SmugglingMission or the outfit fields, calls AIInspectPlayer and
// reads the outcome from the message line, the credits, the legal record and TurnedOnPlayer.
class CustomsTest : public AIMessageTest {
public:
    // For the table of gates, which arranges the scene from outside.
    static constexpr int16_t kInspector = kWarship;
    using AIMessageTest::Is;
    using AIMessageTest::SeedDrawing;
    using AITest::kNavy;

protected:
    void SetUp() override
    {
        AIMessageTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            // The spool times are globals that outlive the fixture, so they are saved here and put
            // back in TearDown.
            savedSpool_[i] = SpoolTicks[i];
            SpoolTicks[i] = kDefaultSpoolTicks;
        }
        Government& navy = Governments[kNavy];
        // Also what makes the navy scan at all: with a penalty of 0 no scan takes place.
        navy.crimePenalty[0] = kSmugglingPenalty;
        navy.scanMask = kIllegal;
        navy.scanFine = 0;
        ShipClasses[1].hyperSpeed = 1.0f;
        SetText(ShipHailNames[2], "Patrol");
        // The extra bit shows that goods need only share a bit with the scan mask, not equal it.
        JunkTypes[kSpice].contraband = kIllegal | 0x1;
        SetText(JunkTypes[kSpice].name, "Spice");
        Outfits[kBlaster].contraband = kIllegal;
        Arrange();
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i) SpoolTicks[i] = savedSpool_[i];
        // Clears the player's flags, outfits, record and message for later tests, and has to run
        // while the base fixture's tables still exist.
        Arrange();
        AIMessageTest::TearDown();
    }

    // The inspector beside the player, who carries nothing illegal yet and
    // has a clean record; the chance draw lets the scan go ahead.
    static void Arrange()
    {
        ShipObject& inspector = Ships[kInspector];
        inspector.aiType = kAIWarship;
        inspector.aiGoal = kGoalInspect;
        inspector.target = 0;
        // A value other than -1, so that TurnedOnPlayer can see the scan clear it.
        inspector.navTarget = 12;
        inspector.x = Ships[0].x + 60.0f;
        // Exactly 100 away on this axis is still within reach; the gate cases use 101 to fall
        // outside.
        inspector.y = Ships[0].y - 100.0f;
        Ships[0].credits = 10000;
        PlayerAttributes.contrabandGoods = PlayerAttributes.contrabandOutfit = false;
        std::fill(std::begin(PlayerOutfitCounts), std::end(PlayerOutfitCounts), int16_t{0});
        std::fill(std::begin(PlayerLegalRecord), std::end(PlayerLegalRecord), int16_t{0});
        StatusMessageLine = {};
        Pass();
    }

    // The chance draw lets the scan go ahead.
    static void Pass() { RandomSeed = SeedDrawing({{100, Is(75)}}); }
    // Sets the flag along with the hold. A completed scan clears the flag, so a test that scans
    // for goods repeatedly has to call this each time.
    static void CarrySpice()
    {
        JunkTypes[kSpice].held = 4;
        PlayerAttributes.contrabandGoods = true;
    }
    // Mission slot 2 carries cargo that the navy forbids.
    static ActiveMission& SmugglingMission(uint16_t flags)
    {
        ActiveMissionStates[2].set(MissionState::inUse, 1);
        ActiveMission& m = ActiveMissions[2];
        m.set(Mission::scanMask, kIllegal);
        m.set(Mission::cargoType, 1);
        m.set(Mission::flags, static_cast<int16_t>(flags));
        m.set(Mission::cargoAboard, 1);
        return m;
    }
    static bool TurnedOnPlayer()
    {
        const ShipObject& ship = Ships[kInspector];
        return ship.aiGoal == kGoalFightSh && ship.target == 0 && ship.navTarget == -1;
    }

private:
    int16_t savedSpool_[2] = {};
};

// A positive fine is a fixed sum and a negative one a percentage of the player's money. Credits
// never fall below 0, though the message still names the full fine.
TEST_F(CustomsTest, FineIsFixedOrAShareOfTheMoneyInWholeHundreds)
{
    struct Case {
        int16_t scanFine;
        int32_t credits;
        int32_t left;
        const char* tail;
    };
    // For -10 on 12345 credits, a tenth is 1234, cut to whole hundreds as 1200, which leaves
    // 11145. On 50 credits the share cuts down to 0 and is raised to 1. The message ends in [32]
    // for a fine of 1 and in [33] for larger ones.
    const Case cases[] = {
        {500, 10000, 9500, " [380] 500 [33]."},
        {1, 10000, 9999, " [380] 1 [32]."},
        {500, 200, 0, " [380] 500 [33]."},
        {-10, 12345, 11145, " [380] 1,200 [33]."},
        {-10, 50, 49, " [380] 1 [32]."},
        {-10, 0, 0, " [380] 1 [32]."},
        {0, 10000, 10000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scanFine << " on " << c.credits);
        Governments[kNavy].scanFine = c.scanFine;
        Ships[0].credits = c.credits;
        CarrySpice();
        Pass();
        AIInspectPlayer(kInspector);
        EXPECT_EQ(Ships[0].credits, c.left);
        EXPECT_EQ(MessageLine(), std::string("Patrol:  Kestrel, [376] Spice [378] [379].") + c.tail);
    }
}

struct Gate {
    const char* what;
    void (*arrange)();
    bool scanned;
};

class CustomsGateTest : public CustomsTest, public testing::WithParamInterface<Gate> {};

// The goods flag is the second witness: it is cleared exactly when the scan takes place, so a
// closed gate must leave it set.
TEST_P(CustomsGateTest, ScansOnlyWhenEveryGateIsOpen)
{
    // Comes before the case's own change, so that illegal goods are present and only the gate
    // decides.
    CarrySpice();
    GetParam().arrange();
    AIInspectPlayer(kInspector);
    EXPECT_EQ(TurnedOnPlayer(), GetParam().scanned);
    EXPECT_EQ(PlayerAttributes.contrabandGoods, !GetParam().scanned);
}

// Puts the player into a jump that began the given number of ticks ago.
void StartJump(uint32_t ticksAgo)
{
    Ships[0].jumpTimer = 1.0f;
    Ships[0].jumpStartTick = TickCount() - ticksAgo;
}

// The two distance cases push one axis at a time and in opposite directions. A jump stops the scan
// only when it is well along and the player's ship is not disabled.
const Gate kGates[] = {
    {"NoSmugglingPenalty", [] { Governments[CustomsTest::kNavy].crimePenalty[0] = 0; }, false},
    {"Trader", [] { Ships[CustomsTest::kInspector].aiType = kAITrader; }, false},
    {"Interceptor", [] { Ships[CustomsTest::kInspector].aiType = kAIInterceptor; }, true},
    {"TooFarAcross", [] { Ships[CustomsTest::kInspector].x = Ships[0].x - 101.0f; }, false},
    {"TooFarAlong", [] { Ships[CustomsTest::kInspector].y = Ships[0].y + 101.0f; }, false},
    {"Cloaked",
     [] {
         Ships[0].cloakLevel = 20.0f;
         Ships[CustomsTest::kInspector].cloakSight[0] = 0;
     },
     false},
    {"DrawOf76",
     [] {
         // One above the 75 that Pass draws, so the two together fix the limit.
         RandomSeed = CustomsTest::SeedDrawing({{100, CustomsTest::Is(76)}});
     },
     false},
    {"JumpFarAlong", [] { StartJump(2000); }, false},
    {"JumpJustStarted", [] { StartJump(0); }, true},
    {"DisabledShipsJump",
     [] {
         StartJump(2000);
         Ships[0].armour = 10.0f;
     },
     true},
};
// The case's text becomes part of the test's name, which is why it is written without spaces:
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Gates, CustomsGateTest, testing::ValuesIn(kGates),
                         [](const testing::TestParamInfo<Gate>& info) { return std::string(info.param.what); });

// The cargo stays aboard after a scan, so the second scan finds it again and takes a tenth of what
// is left: 1000 of 10000, then 900 of 9000.
TEST_F(CustomsTest, MissionCargoIsNamedByTheMissionShipAndFinedWithoutACrime)
{
    Governments[kNavy].scanFine = -10;
    ActiveMission& m = SmugglingMission(0);
    AIInspectPlayer(kInspector);
    EXPECT_TRUE(TurnedOnPlayer());
    EXPECT_EQ(MessageLine(), "Patrol:  Kestrel, [376] [377] [378] [379]. [380] 1,000 [33].");
    EXPECT_EQ(Ships[0].credits, 9000);
    EXPECT_EQ(PlayerLegalRecord[kHomeSystem], 0);

    m.set(Mission::shipName, "Courier");
    Pass();
    AIInspectPlayer(kInspector);
    EXPECT_EQ(MessageLine(), "Courier:  Kestrel, [376] [377] [378] [379]. [380] 900 [33].");
}

// The fine is taken twice but the crime is recorded once, for the goods. The line shows the goods
// message because it comes after the one for the cargo.
TEST_F(CustomsTest, MissionCargoAndGoodsAreBothFinedInOneScan)
{
    Governments[kNavy].scanFine = 300;
    SmugglingMission(0);
    CarrySpice();
    AIInspectPlayer(kInspector);
    EXPECT_EQ(Ships[0].credits, 10000 - 300 - 300);
    EXPECT_EQ(MessageLine(), "Patrol:  Kestrel, [376] Spice [378] [379]. [380] 300 [33].");
    EXPECT_EQ(PlayerLegalRecord[kHomeSystem], -kSmugglingPenalty);
}

// Mission flag 0x0020 makes discovery fail the mission. State flag 0x0400 silences the notice, and
// a mission that had already failed gets the ordinary words instead. The navy's fine is 0 here, so
// the credits stay put.
TEST_F(CustomsTest, MissionCargoThatMustNotBeFoundFailsTheMission)
{
    struct Case {
        uint16_t stateFlags;
        uint8_t alreadyFailed;
        const char* message;
    };
    const Case cases[] = {
        {0, 0, "[286]"},
        {0x0400, 0, ""},
        {0, 1, "Patrol:  Kestrel, [376] [377] [378] [379]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Arrange();
        SmugglingMission(0x0020);
        ActiveMissionStates[2].set(MissionState::flags, static_cast<uint16_t>(c.stateFlags));
        ActiveMissionStates[2].set(MissionState::failed, c.alreadyFailed);
        AIInspectPlayer(kInspector);
        EXPECT_EQ(ActiveMissionStates[2].get(MissionState::failed), 1);
        EXPECT_EQ(MessageLine(), c.message);
        EXPECT_TRUE(TurnedOnPlayer());
        EXPECT_EQ(Ships[0].credits, 10000);
    }
}

TEST_F(CustomsTest, MissionCargoOutsideTheMaskOrNotAboardIsLeftAlone)
{
    ActiveMission& m = SmugglingMission(0);
    m.set(Mission::cargoAboard, 0);
    AIInspectPlayer(kInspector);
    m.set(Mission::cargoAboard, 1);
    m.set(Mission::scanMask, 0x0001);
    // Without a fresh draw the second scan might be refused by chance, and the mask would go
    // untested.
    Pass();
    AIInspectPlayer(kInspector);
    EXPECT_FALSE(TurnedOnPlayer());
    EXPECT_EQ(MessageLine(), "");
}

// One outfit is named in the singular with an article chosen by its first letter, capital or not;
// several take the plural name without an article.
TEST_F(CustomsTest, IllegalOutfitIsNamedWithItsArticleOrPlural)
{
    struct Case {
        const char* singular;
        int16_t count;
        const char* words;
    };
    const Case cases[] = {
        {"blaster", 1, "[393] blaster"},
        {"Ion cannon", 1, "[394] Ion cannon"},
        {"Ion cannon", 3, "Blasters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        Arrange();
        Governments[kNavy].scanFine = -10;
        SetText(OutfitSingularNames[kBlaster], c.singular);
        SetText(OutfitPluralNames[kBlaster], "Blasters");
        PlayerOutfitCounts[kBlaster] = c.count;
        PlayerAttributes.contrabandOutfit = true;
        AIInspectPlayer(kInspector);
        EXPECT_EQ(MessageLine(), std::string("Patrol:  Kestrel, [375] ") + c.words + " [379].");
        // A share of the money is never taken for outfits.
        EXPECT_EQ(Ships[0].credits, 10000);
        EXPECT_FALSE(PlayerAttributes.contrabandOutfit);
        // The same single penalty in every case, because Arrange sets the record back to 0.
        EXPECT_EQ(PlayerLegalRecord[kHomeSystem], -kSmugglingPenalty);
        EXPECT_TRUE(TurnedOnPlayer());
    }
}

TEST_F(CustomsTest, SpeakerIsThePilotAndJunkComesBeforeOutfits)
{
    Governments[kNavy].scanFine = 250;
    Ships[kInspector].person = 9;
    SetText(PersonAt(9).name, "Captain Vale");
    PlayerOutfitCounts[kBlaster] = 1;
    PlayerAttributes.contrabandOutfit = true;
    CarrySpice();
    AIInspectPlayer(kInspector);
    EXPECT_EQ(MessageLine(), "Captain Vale:  Kestrel, [376] Spice [378] [379]. [380] 250 [33].");
    // Only the goods were dealt with. The outfit flag stays set, so the outfit can still be found
    // by a later scan.
    EXPECT_TRUE(PlayerAttributes.contrabandOutfit);
    EXPECT_FALSE(PlayerAttributes.contrabandGoods);
}

}  // namespace
