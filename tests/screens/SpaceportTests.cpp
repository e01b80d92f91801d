// The spaceport's rules: the trade price, the rank factors, refuelling, the
// filter's keys, and what leaving does after trades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/data/GameSounds.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/player/GameDate.h"
#include "game/screens/Refuel.h"
#include "game/screens/ScreenText.h"
#include "game/screens/Spaceport.h"
#include "game/screens/SpaceportVisit.h"
#include "game/screens/StatusMessage.h"
#include "game/screens/TradePrice.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Ticks.h"
#include "sound/SoundMixer.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/sound/SoundTestSamples.h"

#include "platform/Forbidden.h"

namespace {

// The rows pin the rounding, the tech discount and the limits. Larger prices lose more low digits:
// 123456 falls to whole thousands, 15555 to hundreds and 555 to tens, while 99 stays as it is.
// Tech 2 at a stellar of tech 4 comes 6 percent cheaper, yet tech 6 at tech 8 keeps its price. A
// zero factor still costs 1, but a price of zero or below gives 0.
TEST(TradePriceTest, DiscountFactorAndRounding)
{
    const struct {
        int32_t price;
        float factor;
        int16_t itemTech;
        int16_t stellarTech;
        // In the last row 2000000000 x 2 passes 2147483647, and the price held there is then
        // rounded down to thousands, which gives 2147483000.
        int32_t result;
    } cases[] = {
        {123456, 1.0f, 5, 5, 123000},
        {15555, 1.0f, 3, 3, 15500},
        {555, 1.0f, 1, 1, 550},
        {100, 1.0f, 4, 4, 100},
        {99, 1.0f, 1, 5, 99},
        {1000, 1.0f, 6, 8, 1000},
        {50, 0.0f, 1, 1, 1},
        {0, 1.0f, 1, 1, 0},
        {-20, 1.0f, 1, 1, 0},
        {1000, 1.0f, 2, 4, 940},
        {1000, 0.72f, 3, 3, 720},
        // A factor that lifts the price past the 32-bit range is held there.
        {2000000000, 2.0f, 9, 9, 2147483000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TradePrice(c.price, c.factor, c.itemTech, c.stellarTech), c.result)
            << c.price << " x " << c.factor << " tech " << c.itemTech << "/" << c.stellarTech;
    }
}

constexpr int16_t kHome = 3;
constexpr int16_t kStranger = 4;

class SpaceportRulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tables must be set up before any record is written, and the ship caches are reset
        // after the class is filled in, so that the maximum of 300 is what the refuelling works
        // from.
        InitArrays();
        InitObjects();
        ShipClasses[0].fuel = 300;
        Ships[0].shipClass = 0;
        ResetPlayerShipCaches();
        StellarAt(0).government = kHome;
        LandedStellar = &StellarAt(0);
    }
    void TearDown() override
    {
        // The pointer leads into the stellar table, so it is cleared before the tables are
        // disposed.
        LandedStellar = nullptr;
        DisposeArrays();
    }
    // The modifier is a percentage of the price, so 90 multiplies it by 0.9. A rank counts only
    // when it is both active and defined.
    static void HoldRank(int i, int16_t government, int16_t modifier, bool active = true, bool defined = true)
    {
        Ranks[i].government = government;
        Ranks[i].priceModifier = modifier;
        Ranks[i].active = active ? 1 : 0;
        Ranks[i].defined = defined ? 1 : 0;
    }
};

TEST_F(SpaceportRulesTest, RankFactorsMultiplyOverAlliedHeldRanks)
{
    HoldRank(5, kHome, 90);
    HoldRank(9, kHome, 80);
    HoldRank(10, kHome, 50, false);        // not held
    HoldRank(11, kHome, 50, true, false);  // no such rank
    HoldRank(12, kStranger, 50);           // another government's
    // Ranks 5 and 9 give 0.9 x 0.8 = 0.72; any of the other three let in would halve it again. The
    // comparison has a tolerance because these factors are not exact in floating point.
    EXPECT_NEAR(RankPriceFactor(kHome), 0.72f, 1e-6);
    EXPECT_EQ(RankPriceFactor(-1), 1.0f) << "a stellar of no government";
    EXPECT_NEAR(RankPriceFactor(kStranger), 0.5f, 1e-6);
}

TEST_F(SpaceportRulesTest, RefuelTakesWhatTheCashPaysAndNeverPaysBack)
{
    const struct {
        const char* name;
        float fuel;
        int32_t credits;
        bool dominated;
        float fuelAfter;
        int32_t creditsAfter;
    } cases[] = {
        {"the cash runs out", 150.5f, 40, false, 190.0f, 0},
        {"a full tank", 150.5f, 1000, false, 300.0f, 850},
        {"dominated: free", 150.5f, 40, true, 300.0f, 40},
        {"above the maximum: nothing", 320.0f, 40, false, 320.0f, 40},
        {"debts buy nothing", 100.0f, -10, false, 100.0f, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refuelling writes to both fuel and credits, so each row sets them afresh, along with the
        // dominated flag.
        Ships[0].fuel = c.fuel;
        Ships[0].credits = c.credits;
        StellarAt(0).dominated = c.dominated ? 1 : 0;
        RefuelAtSpaceport();
        EXPECT_EQ(Ships[0].fuel, c.fuelAfter);
        EXPECT_EQ(Ships[0].credits, c.creditsAfter);
    }
}

TEST_F(SpaceportRulesTest, TheStellarSoundPausesUnlessItLoops)
{
    ASSERT_EQ(Sound_OpenWithoutDevice(8, 22050u << 16), 0);
    StellarSound = MakeTestSample(std::vector<uint8_t>(4000, 3), 22050);
    StellarSoundRequest = SoundPlayParams{StellarSound, 0, 0x10000, nullptr, 0, 1, 64, 64, 0};

    // A due tick of zero lets the first call play without waiting.
    NextStellarSoundTick = 0;
    const uint32_t now = TickCount();
    RunStellarSound();
    EXPECT_EQ(Sound_CountPlaying(StellarSound), 1) << "the first call plays at once";
    // The pause is at least 480 ticks and less than 960. The clock may move during the call, so
    // the lower bound uses the tick read before it and the upper bound a tick read after it.
    EXPECT_GE(NextStellarSoundTick, now + 480);
    EXPECT_LT(NextStellarSoundTick, TickCount() + 960);
    // Stopped by hand, so that a count of zero after the next call proves that nothing new was
    // started.
    Sound_Stop(StellarSound);
    RunStellarSound();
    EXPECT_EQ(Sound_CountPlaying(StellarSound), 0) << "then it waits its pause";

    // The next due tick still lies ahead, so a sound here shows that the loop flag overrides the
    // pause. The second call must not lay another copy over the first.
    StellarAt(0).flags2 = kLoopingSoundStellar;
    RunStellarSound();
    RunStellarSound();
    EXPECT_EQ(Sound_CountPlaying(StellarSound), 1) << "a loop starts again only when silent";
    Sound_Stop(StellarSound);
    RunStellarSound();
    EXPECT_EQ(Sound_CountPlaying(StellarSound), 1);

    // The sample is still playing here, so the mixer closes before the sample's memory is
    // released. Both globals that held it are then cleared for later tests.
    Sound_Close();
    Platform_DisposePtr(StellarSound);
    StellarSound = nullptr;
    StellarSoundRequest.sound = nullptr;
}

// The filter's answers to events, on a dialog of the spaceport's shape.
class SpaceportScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        ShipClasses[0].fuel = 300;
        Ships[0].shipClass = 0;
        // A target other than -1, so that a visit which clears it can be noticed.
        Ships[0].target = 7;
        ResetPlayerShipCaches();
        ResourceWriter writer;
        std::vector<DitlEntry> items;
        // Dialog items count from 1, and the rows are 20 apart and 18 high. The last, item 14,
        // spans 280 to 298 and still fits the dialog's height of 300.
        for (int16_t n = 1; n <= 14; ++n) {
            const auto top = static_cast<int16_t>(20 * n);
            items.push_back({kUserItem, Rect{top, 10, static_cast<int16_t>(top + 18), 100}, ""});
        }
        AddDialog(&writer, kSpaceportDialogID, Rect{0, 0, 300, 400}, items);
        OpenResources(writer);
        PendingDepartureText[0] = 0;
    }
    void TearDown() override
    {
        // Keys left over from one visit would otherwise act in the next test's dialog. The hooks
        // are cleared because they point to a local variable of the test that set them.
        FlushKeyQueue();
        SetDialogHooks(nullptr);
        PendingDepartureText[0] = 0;
        LandedStellar = nullptr;
        DisposeArrays();
        ScreenTest::TearDown();
    }
};

TEST_F(SpaceportScreenTest, KeysAndWaitingMessagesBecomeItems)
{
    SpaceportDialog = GetNewDialog(kSpaceportDialogID, DrawSpaceport, SpaceportFilter);
    ASSERT_NE(SpaceportDialog, nullptr);
    LandedStellar = &StellarAt(0);
    const struct {
        char key;
        int16_t item;
    } cases[] = {
        {'\r', kLeaveItem},
        {27, kLeaveItem},
        {'r', kRefuelItem},
        {'F', kRefuelItem},
        {'c', kExchangeItem},
        {'T', kExchangeItem},
        {'o', kOutfitterItem},
        {'s', kShipyardItem},
        {'n', kMissionComputerItem},
        {'b', kBarItem},
        {'x', -1},
    };
    for (const auto& c : cases) {
        EventRecord event{kKeyDownEvent, static_cast<uint32_t>(static_cast<uint8_t>(c.key)), 0, Point{}, 0};
        // 99 is no expected answer, so the row for x also proves that the filter writes -1 when it
        // does not take the key.
        int16_t item = 99;
        EXPECT_EQ(SpaceportFilter(SpaceportDialog, &event, &item), c.item != -1) << c.key;
        EXPECT_EQ(item, c.item) << c.key;
    }

    // A text waiting for flight (the bar's departure) leaves at any event.
    PendingDepartureText[0] = 3;
    // A null event carries no input, so the filter's answer can come only from the waiting text,
    // whose length byte was just set.
    EventRecord idle{kNullEvent, 0, 0, Point{}, 0};
    int16_t item = 0;
    EXPECT_TRUE(SpaceportFilter(SpaceportDialog, &idle, &item));
    EXPECT_EQ(item, kLeaveItem);
    EXPECT_EQ(idle.what, kMouseDownEvent) << "the event cannot reach the dialog's items";
    DisposeDialog(SpaceportDialog);
    SpaceportDialog = nullptr;
}

// The description's text stands inside its dark box, off the box's left
// edge: a first letter flush against the frame reads as lost.
TEST_F(SpaceportScreenTest, TheDescriptionKeepsOffTheEdgeOfItsBox)
{
    SpaceportDialog = GetNewDialog(kSpaceportDialogID, DrawSpaceport, SpaceportFilter);
    ASSERT_NE(SpaceportDialog, nullptr);
    LandedStellar = &StellarAt(0);
    std::strcpy(SpaceportDescription, "Aurelis is green.");
    DrawSpaceport();
    const Rect box = DialogItemRect(SpaceportDialog, kDescriptionItem);
    // Starts one past the last column searched, so a box with no ink fails the first check below
    // instead of passing the margin check.
    int32_t firstInk = box.right;
    for (int32_t v = box.top; v < box.bottom; ++v) {
        for (int32_t h = box.left; h < box.right; ++h) {
            // Pixel 0 is the box's dark ground; anything else counts as ink.
            if (PortPixel(SpaceportDialog->buffer.port, h, v) != 0) firstInk = std::min(firstInk, h);
        }
    }
    EXPECT_LT(firstInk, box.right) << "the text was drawn";
    EXPECT_GE(firstInk, box.left + 3);
    DisposeDialog(SpaceportDialog);
    SpaceportDialog = nullptr;
}

// Trades of the visit, made at its first pass, before Return leaves.
bool gTradesQueued = false;
void TradeThenLeave()
{
    // The hook can run before the dialog is open and many times after, so it waits for a dialog
    // and then acts once.
    if (gTradesQueued || CurrentDialog() == nullptr) return;
    gTradesQueued = true;
    OutfitTraded = true;
    ShipBought = true;
    QueueKeyEvent(kReturnKey);
}

// DoSpaceport runs the whole visit and returns after the queued Return. Day 1 becomes day 6 for
// both trades together, the target 7 is dropped, and the visit disposes of its own dialog.
TEST_F(SpaceportScreenTest, LeavingAfterOutfitAndShipTradesLetsFiveDaysPass)
{
    DialogHooks hooks{};
    hooks.idleMusic = TradeThenLeave;
    SetDialogHooks(&hooks);
    gTradesQueued = false;
    CurrentGameDate = GameDate{2300, 1, 1};
    DoSpaceport(0);
    EXPECT_TRUE(gTradesQueued);
    EXPECT_EQ(CurrentGameDate.day, 6);
    EXPECT_EQ(Ships[0].target, -1);
    EXPECT_FALSE(PlayerLanded);
    EXPECT_EQ(SpaceportDialog, nullptr);
}

// The keys typed at the visit's first pass, then Return.
std::string gKeysToType;
bool gKeysQueued = false;
void TypeThenLeave()
{
    if (gKeysQueued || CurrentDialog() == nullptr) return;
    gKeysQueued = true;
    // Queued ahead of Return, so the visit handles these keys before it ends.
    for (const char c : gKeysToType) QueueKeyEvent(TypedKey(c));
    QueueKeyEvent(kReturnKey);
}

TEST_F(SpaceportScreenTest, AStellarWithoutFuelIgnoresTheRefuelKeys)
{
    const struct {
        const char* name;
        uint32_t flags;
        const char* keys;
        float fuelAfter;
    } cases[] = {
        {"r refuels", 0, "r", 300.0f},
        {"so does F", 0, "F", 300.0f},
        {"no fuel sold here", kNoRefuelStellar, "rf", 100.0f},
    };
    DialogHooks hooks{};
    hooks.idleMusic = TypeThenLeave;
    SetDialogHooks(&hooks);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With 100 units and 1000 credits the tank can be filled to 300, so fuel left at 100 is
        // due to the stellar's flag and not to a lack of cash.
        StellarAt(0).flags = c.flags;
        Ships[0].fuel = 100.0f;
        Ships[0].credits = 1000;
        gKeysToType = c.keys;
        // Without this reset the hook would stay silent on the second visit and no Return would
        // end it.
        gKeysQueued = false;
        DoSpaceport(0);
        EXPECT_TRUE(gKeysQueued);
        EXPECT_EQ(Ships[0].fuel, c.fuelAfter);
    }
}

TEST_F(SpaceportScreenTest, AVisitThatCannotOpenFreesItsPictures)
{
    ResourceWriter writer;
    Add(&writer, kResTypePict, kSpaceportFramePicture, PictOf(2, 2, std::vector<uint16_t>(4, 0x0300)));
    Add(&writer, kResTypePict, kFirstLandscapePicture, PictOf(4, 3, std::vector<uint16_t>(12, 0x0200)));
    OpenResources(writer);
    LoadSpaceportPicture(0);
    // Both pictures must be loaded first, or finding them null afterwards would prove nothing.
    ASSERT_NE(SpaceportFrame, nullptr);
    ASSERT_NE(LandscapeBuffer.port, nullptr);
    // A faded screen keeps the visit from opening. No hook is set to type Return, so DoSpaceport
    // has to come back by itself. The flag is put back at once, as the teardown does not touch it.
    ScreenFaded = true;
    DoSpaceport(0);
    ScreenFaded = false;
    EXPECT_EQ(SpaceportFrame, nullptr);
    EXPECT_EQ(LandscapeBuffer.port, nullptr);
    EXPECT_FALSE(PlayerLanded);
}

}  // namespace
