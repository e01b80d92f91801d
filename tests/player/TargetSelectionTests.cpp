// The player's target and navigation choices: the searches, the keys and the
// mouse button, on the sample flight with ships and stellars placed by the
// test.
#include <gtest/gtest.h>

#include <vector>

#include "game/data/Setup.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/EscortPanel.h"
#include "game/player/Approach.h"
#include "game/player/FlightSounds.h"
#include "game/player/TargetSelection.h"
#include "game/ships/Overlays.h"
#include "game/ships/TargetBrackets.h"
#include "sprites/Sprite.h"
#include "tests/player/PlayerFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kBackquote = 41;
constexpr int16_t kShift = 42;
constexpr int16_t kCtrl = 29;
constexpr int16_t kN = 49;
constexpr int16_t kH = 35;
constexpr int16_t kDigitOne = 2;

// Each test starts with no target and no navigation choice, so a -1 in an expectation means that
// the search or key chose nothing, and any other value was put there by the code under test.
class TargetSelectionTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        Ships[0].target = -1;
        Ships[0].targetMode = 1;
        Ships[0].navMode = -1;
        Ships[0].navTarget = -1;
        Ships[0].jumpTimer = 0.0f;
    }
    // Several tests point baseSprite at a Sprite on their own stack, which is gone by the time
    // this runs. The pointers are therefore cleared before the base class tears the ships down.
    // Slot 0, the player, is left out of the loop.
    void TearDown() override
    {
        // The test's own sprites are not the pool's to free.
        for (int16_t k = 1; k < kShipSlots; ++k) Ships[k].baseSprite = nullptr;
        PlayerTest::TearDown();
    }

    // Hands all the codes to Press as one chord, so a modifier and its key count as held together.
    // HandleTargetKeys on the player's ship is the step that reads them.
    void Keys(std::initializer_list<int16_t> codes)
    {
        Press(codes, [] { HandleTargetKeys(Ships[0]); });
    }
    // A stellar of the current system's list put at the offset from the
    // player, landable, with the second flags given; the others put away.
    static int16_t OnlyStellar(float dx, float dy, uint16_t flags2)
    {
        // Negative entries in the list are empty places. The first real stellar is kept and all
        // listed ones are switched off before it is switched on again, so a search can find no
        // other. The system must list at least one.
        int16_t chosen = -1;
        for (int16_t s : SystemAt(GetCurrentSystem()).stellars) {
            if (s < 0) continue;
            StellarAt(s).active = 0;
            if (chosen == -1) chosen = s;
        }
        Stellar& stellar = StellarAt(chosen);
        stellar.active = 1;
        stellar.flags = 0x1;
        stellar.flags2 = flags2;
        stellar.x = static_cast<int16_t>(Ships[0].x + dx);
        stellar.y = static_cast<int16_t>(Ships[0].y + dy);
        return chosen;
    }
};

// The cycle goes by slot number and has a stop at -1 between its last and first ship. With ships
// in 3 and 5, four presses give 3, 5, none, 3; Shift runs the same ring downwards, starting at the
// highest slot.
TEST_F(TargetSelectionTest, BackquoteCyclesAndStartsOverAfterTheLast)
{
    PlaceBeside(3, 100.0f, 0.0f);
    PlaceBeside(5, 200.0f, 0.0f);
    std::vector<int16_t> forward;
    for (int press = 0; press < 4; ++press) {
        Keys({kBackquote});
        forward.push_back(Ships[0].target);
    }
    EXPECT_EQ(forward, (std::vector<int16_t>{3, 5, -1, 3}));
    EXPECT_TRUE(Played(kSelectSound));

    Ships[0].target = -1;
    std::vector<int16_t> backward;
    for (int press = 0; press < 3; ++press) {
        Keys({kShift, kBackquote});
        backward.push_back(Ships[0].target);
    }
    EXPECT_EQ(backward, (std::vector<int16_t>{5, 3, -1}));
}

TEST_F(TargetSelectionTest, CtrlBackquoteCyclesThePlayersOwnSide)
{
    struct Case {
        const char* name;
        bool ctrl;
        bool missionEscort;  // slot 3 flies for a mission whose ships escort the player
        int16_t target;
    };
    const Case cases[] = {
        {"others", false, false, 5},
        {"own side", true, false, 3},
        {"mission escort is no one's side", true, true, -1},
        {"mission escort among the others", false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[0].target = -1;
        // Leader 0 is the player's slot, which makes ship 3 an escort. The plain key therefore
        // skips it and lands on 5, while Ctrl takes 3 and skips 5.
        PlaceBeside(3, 100.0f, 0.0f).leader = 0;
        Ships[3].missionSlot = -1;
        PlaceBeside(5, 200.0f, 0.0f);
        // The mission state is written in every case, because these tables are shared and would
        // otherwise keep the value of the case before.
        ActiveMissionStates[0].set(MissionState::inUse, c.missionEscort ? 1 : 0);
        ActiveMissions[0].set(Mission::shipCode, 1);
        if (c.missionEscort) Ships[3].missionSlot = 0;
        if (c.ctrl)
            Keys({kCtrl, kBackquote});
        else
            Keys({kBackquote});
        EXPECT_EQ(Ships[0].target, c.target);
    }
    // An escort's escort counts as the player's side.
    Ships[0].target = -1;
    ActiveMissionStates[0].set(MissionState::inUse, 0);
    Ships[3].active = 0;
    // Builds a chain of two links: 7 follows 5, and 5 follows the player. Ship 7 is nearer, at 50
    // against 200, yet 5 is chosen first, since the cycle goes by slot and not by distance.
    PlaceBeside(7, 50.0f, 0.0f).leader = 5;
    Ships[7].missionSlot = -1;
    Ships[7].defendedStellar = -1;
    Ships[5].leader = 0;
    Keys({kCtrl, kBackquote});
    EXPECT_EQ(Ships[0].target, 5);
    Keys({kCtrl, kBackquote});
    EXPECT_EQ(Ships[0].target, 7);
}

// Slots 9 and 4 are both 100 away, so 4 wins as the lower slot. Ship 2 is nearest of all at 30 but
// is passed over because the player leads it.
TEST_F(TargetSelectionTest, NearestShipKeepsTheLowerSlotOnTiesAndLeavesOutEscorts)
{
    PlaceBeside(9, 100.0f, 0.0f);
    PlaceBeside(4, -100.0f, 0.0f);
    PlaceBeside(2, 0.0f, 30.0f).leader = 0;  // the player's own escort
    EXPECT_EQ(NearestTarget(), 4);
    // At 99 units this ship is one unit nearer than the tied pair, so distance decides before the
    // slot number does.
    PlaceBeside(12, 0.0f, -99.0f);
    EXPECT_EQ(NearestTarget(), 12);
    // No ship attacks the player: R finds no hostile and refuses.
    Press({19}, [] { HandleNearestTargetKey(Ships[0]); });
    EXPECT_EQ(Ships[0].target, -1);
    EXPECT_TRUE(Played(kRefusalSound));
    // With code 56 held, the same key takes the nearest ship whether or not it is hostile, so it
    // gives the answer NearestTarget gave above.
    Press({56, 19}, [] { HandleNearestTargetKey(Ships[0]); });
    EXPECT_EQ(Ships[0].target, 12);
    EXPECT_TRUE(Played(kSelectSound));
}

// Either flag, 0x1000 or 0x2000, brings in the limit, and the limit itself is outside: 499 is
// found and 500 is not. Without a flag the stellar is still found at 600.
TEST_F(TargetSelectionTest, GatesAreLandableOnlyWithinFiveHundredUnits)
{
    struct Case {
        float distance;
        uint16_t flags2;
        bool found;
    };
    const Case cases[] = {
        {600.0f, 0x1000, false}, {400.0f, 0x1000, true}, {600.0f, 0x2000, false},
        {499.0f, 0x2000, true},  {600.0f, 0x0000, true}, {500.0f, 0x1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.flags2);
        const int16_t s = OnlyStellar(c.distance, 0.0f, c.flags2);
        EXPECT_EQ(FindNearestLandable(0), c.found ? s : -1);
    }
}

TEST_F(TargetSelectionTest, AStellarKeyForTheChosenStellarOnlyClicks)
{
    const int16_t s = SystemAt(GetCurrentSystem()).stellars[0];
    ASSERT_GE(s, 0);
    // A value the key handler would not leave by itself. A new choice must set it to -1, while
    // choosing the same stellar again must keep it.
    ApproachCount = 800;
    Keys({kDigitOne});
    EXPECT_EQ(Ships[0].navMode, 2);
    EXPECT_EQ(Ships[0].navTarget, s);
    EXPECT_EQ(NavBracketSize, 256.0f);
    EXPECT_EQ(ApproachCount, -1);
    EXPECT_TRUE(Played(kClickSound));

    // Both values are set to something a fresh choice would change, so the second press shows that
    // neither the bracket nor the approach count is started over.
    NavBracketSize = 0.0f;
    ApproachCount = 800;
    Keys({kDigitOne});
    EXPECT_TRUE(Played(kClickSound));
    EXPECT_EQ(NavBracketSize, 0.0f);
    EXPECT_EQ(ApproachCount, 800);
}

// While the escort-orders panel is open the digits choose escort groups,
// not stellars; F1 still does.
TEST_F(TargetSelectionTest, DigitsChooseNoStellarWhileTheEscortPanelIsOpen)
{
    constexpr int16_t kF1 = 59;
    // A count above zero stands for an open panel. It is a global, so the test sets it back to 0
    // at its end.
    EscortPanelTime = 20;
    Keys({kDigitOne});
    EXPECT_EQ(Ships[0].navMode, -1);
    EXPECT_EQ(Ships[0].navTarget, -1);
    Keys({kF1});
    EXPECT_EQ(Ships[0].navMode, 2);
    EXPECT_EQ(Ships[0].navTarget, SystemAt(GetCurrentSystem()).stellars[0]);
    EscortPanelTime = 0;
}

// N alone clears the navigation mode, and H alone sets mode 3 with no target yet. Pressed together
// they must end as H does, so N's clearing may not come last.
TEST_F(TargetSelectionTest, NAndHTogetherEndWithAHyperspaceDestination)
{
    struct Case {
        std::initializer_list<int16_t> keys;
        int16_t navMode;
    };
    for (const Case& c : {Case{{kN}, -1}, Case{{kH}, 3}, Case{{kN, kH}, 3}}) {
        // Starts from a chosen stellar with an approach under way, so that each key has a mode, a
        // target and an approach to clear.
        Ships[0].navMode = 2;
        Ships[0].navTarget = 4;
        ApproachStellar = 4;
        Keys(c.keys);
        EXPECT_EQ(Ships[0].navMode, c.navMode);
        EXPECT_EQ(Ships[0].navTarget, -1);
        EXPECT_EQ(ApproachStellar, -1);
        EXPECT_TRUE(Played(kClickSound));
    }
}

// The hit test works on the sprite's rectangle on screen. Its left edge is 100, so a sprite 20
// high is hit from 100 - 16 = 84 on and missed at 83. One 60 high gets no margin and is missed at
// 95.
TEST_F(TargetSelectionTest, AClickNearASmallSpriteChoosesItsShip)
{
    struct Case {
        int16_t height;
        int32_t x;
        int16_t target;
    };
    const Case cases[] = {
        {20, 110, 3}, {20, 84, 3},  {20, 83, -1},  // grown by 16 on each side
        {60, 110, 3}, {60, 95, -1},                // a large sprite is taken as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " at " << c.x);
        Sprite sprite{};
        sprite.visible = 1;
        sprite.destRect = Rect{100, 100, static_cast<int16_t>(100 + c.height), 120};
        PlaceBeside(3, 300.0f, 300.0f).baseSprite = &sprite;
        Ships[0].target = -1;
        // One frame sees the button down and the next sees it up, which also leaves the button
        // released for the following case.
        SetMouse(c.x, 105, true);
        HandleTargetKeys(Ships[0]);
        SetMouse(c.x, 105, false);
        HandleTargetKeys(Ships[0]);
        EXPECT_EQ(Ships[0].target, c.target);
        // The sprite ends with this pass of the loop, so the ship must not keep pointing at it.
        Ships[3].baseSprite = nullptr;
    }
    // A click let go of before the frame looked still counts.
    Sprite sprite{};
    sprite.visible = 1;
    sprite.destRect = Rect{100, 100, 120, 120};
    PlaceBeside(3, 300.0f, 300.0f).baseSprite = &sprite;
    Ships[0].target = -1;
    SetMouse(110, 105, true);
    SetMouse(110, 105, false);
    HandleTargetKeys(Ships[0]);
    EXPECT_EQ(Ships[0].target, 3);
}

// Rows start every 18 units from 30 below the top, and row n chooses group n - 1. For 43 + 72 =
// 115 the remainder is 13, which is already in the gap, while 42 leaves 12 and still hits row 0.
TEST_F(TargetSelectionTest, AClickOnAnEscortPanelRowChoosesItsGroup)
{
    struct Case {
        int16_t dy;  // below the panel's top
        int16_t group;
    };
    const Case cases[] = {
        {30, -1}, {42, -1},  // row 0: all groups
        {45, 7},             // between two rows: nothing
        {48, 0},  {30 + 18 * 4, 3}, {43 + 18 * 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        EscortPanelTime = 32;
        // No case chooses group 7, so finding it afterwards means that the click changed nothing.
        SelectedEscortGroup = 7;
        EscortPanelStamp = UINT32_MAX;  // a tick the clock has not reached
        const int32_t x = EscortPanelRect.left + 10;
        const int32_t y = EscortPanelRect.top + c.dy;
        SetMouse(x, y, true);
        HandleTargetKeys(Ships[0]);
        SetMouse(x, y, false);
        HandleTargetKeys(Ships[0]);
        EXPECT_EQ(SelectedEscortGroup, c.group);
        // The stamp is renewed in just those cases where a row was hit; a click in a gap leaves it
        // alone.
        EXPECT_EQ(EscortPanelStamp != UINT32_MAX, c.group != 7);
        // The click was the panel's: no ship or stellar under it was chosen.
        EXPECT_EQ(Ships[0].target, -1);
    }
}

TEST_F(TargetSelectionTest, BackslashAndTheMapPanelChooseALinkOfTheSystem)
{
    StarSystem& here = SystemAt(GetCurrentSystem());
    const int16_t first = here.links[0];
    const int16_t second = here.links[1];
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Leaves gaps in the list on purpose. navTarget holds the place in links, here 1 or 3, and not
    // the number of the system linked to, and empty places must be stepped over.
    std::fill(std::begin(here.links), std::end(here.links), int16_t{-1});
    here.links[1] = first;
    here.links[3] = second;

    // An earlier stellar choice, mode 2 with target 5, must not be taken as a place in links: the
    // first press starts at the first link.
    Ships[0].navMode = 2;
    Ships[0].navTarget = 5;
    std::vector<int16_t> chosen;
    for (int press = 0; press < 3; ++press) {
        Keys({43});
        chosen.push_back(Ships[0].navTarget);
    }
    // Unlike the ship cycle, this one has no stop at none: after 3 it returns straight to 1.
    EXPECT_EQ(chosen, (std::vector<int16_t>{1, 3, 1}));
    EXPECT_EQ(Ships[0].navMode, 3);
    EXPECT_TRUE(Played(kSelectSound));

    // The expanded panel: the centre stands for the system itself, each
    // link at its map offset over the zoom.
    NavMapPanelCounter = 5;
    // At this zoom a map offset is halved on the panel. The first two cases click 7 or 8 pixels
    // off the mark, so a near miss has to count as well.
    NavMapZoom = 2.0;
    const int32_t cx = (MapPanelRect.left + MapPanelRect.right) / 2;
    const int32_t cy = (MapPanelRect.top + MapPanelRect.bottom) / 2;
    struct Case {
        int32_t x, y;
        int16_t navTarget;
    };
    const Case cases[] = {
        {cx + (SystemAt(second).x - here.x) / 2 + 7, cy + (SystemAt(second).y - here.y) / 2 - 7, 3},
        {cx + 3, cy - 8, -1},
        {cx + (SystemAt(first).x - here.x) / 2, cy + (SystemAt(first).y - here.y) / 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.navTarget);
        // Reset before each click, so that mode 3 afterwards comes from this click and not from
        // the one before.
        Ships[0].navMode = -1;
        SetMouse(c.x, c.y, true);
        HandleTargetKeys(Ships[0]);
        SetMouse(c.x, c.y, false);
        HandleTargetKeys(Ships[0]);
        EXPECT_EQ(Ships[0].navMode, 3);
        EXPECT_EQ(Ships[0].navTarget, c.navTarget);
        EXPECT_TRUE(Played(kSelectSound));
    }
    NavMapPanelCounter = -1;
}

}  // namespace
