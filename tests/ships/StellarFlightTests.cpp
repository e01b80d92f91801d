// The stellars of the player's system in the sample universe's flight: the
// sprites bound to them, a graphic missing from the data, and a deadly
// stellar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/SystemRules.h"
#include "sprites/Sprite.h"
#include "tests/game/DebugLogFile.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// Adds two helpers to the flight fixture. One gathers the stellars that qualify for a sprite, the
// other works out from world positions where a bound sprite must lie on the view.
class StellarFlightTest : public FlightTest {
protected:
    // The stellars the player's system shows, in index order.
    static std::vector<int16_t> SystemStellars()
    {
        // Reads the active flag, so call it after UpdateStellarStates: the stellars a test adds
        // are not marked active by the test itself. The ascending order matters, since entry k is
        // compared with StellarSprites[k].
        std::vector<int16_t> shown;
        for (int16_t i = 0; i < kStellarCount; ++i) {
            const Stellar& s = StellarAt(i);
            if (s.exists != 0 && s.active != 0 && s.systemIndex == GetCurrentSystem()) shown.push_back(i);
        }
        return shown;
    }

    static void ExpectInPlace(int16_t stellar)
    {
        // The fatal check leaves this helper on null, before the sprite is read below.
        const Sprite* sprite = StellarAt(stellar).sprite;
        ASSERT_NE(sprite, nullptr);
        // The difference is taken first and then cut toward zero to whole pixels. A stellar at 100
        // seen from a ship at 37.5 gives 62.5, so 62. Cutting each position by itself first would
        // give 63.
        const auto dx = static_cast<int32_t>(StellarAt(stellar).x - Ships[0].x);
        const auto dy = static_cast<int32_t>(StellarAt(stellar).y - Ships[0].y);
        EXPECT_EQ(sprite->destRect.left, dx + ViewCenter.h - GetSpriteWidth(sprite) / 2) << stellar;
        EXPECT_EQ(sprite->destRect.top, dy + ViewCenter.v - GetSpriteHeight(sprite) / 2) << stellar;
    }
};

TEST_F(StellarFlightTest, TheFirstSixteenStellarsOfTheSystemAreBoundAndPlaced)
{
    // Borrowing the graphic of a stellar already in the system gives the added ones a picture that
    // the sample data has.
    const int16_t model = FirstStellar();
    ASSERT_GE(model, 0);
    // Twenty more stellars join the player's system.
    for (int16_t i = 1000; i < 1020; ++i) {
        Stellar& s = StellarAt(i);
        s.exists = 1;
        s.systemIndex = GetCurrentSystem();
        s.graphic = StellarAt(model).graphic;
        s.x = static_cast<int16_t>(100 * (i - 1000));
        s.y = -300;
    }
    UpdateStellarStates();
    const std::vector<int16_t> stellars = SystemStellars();
    ASSERT_GT(stellars.size(), 16u);
    // Sprites go out in index order until the sixteen are used up. Each bound sprite keeps its
    // stellar's index in userData, so the link can be followed both ways; from the seventeenth
    // stellar on there is no sprite, and code must expect null.
    for (size_t k = 0; k < stellars.size(); ++k) {
        const Stellar& s = StellarAt(stellars[k]);
        if (k < 16) {
            ASSERT_EQ(s.sprite, StellarSprites[k]) << k;
            EXPECT_EQ(StellarSprites[k]->userData, stellars[k]);
            EXPECT_TRUE(StellarSprites[k]->visible);
            EXPECT_EQ(StellarSprites[k]->frames, StellarGraphics[s.graphic]->frames);
        } else {
            EXPECT_EQ(s.sprite, nullptr) << stellars[k];
        }
    }
    // Fractions in both directions make the cut to whole pixels count in the check below.
    Ships[0].x += 37.5f;
    Ships[0].y -= 12.25f;
    DrawStellars();
    for (size_t k = 0; k < 16; ++k) ExpectInPlace(stellars[k]);

    // Back to the sample system alone: the sprites beyond its stellars are
    // unbound and hidden, and unused graphics are released.
    for (int16_t i = 1000; i < 1020; ++i) StellarAt(i).exists = 0;
    UpdateStellarStates();
    const size_t own = SystemStellars().size();
    for (size_t k = own; k < 16; ++k) {
        EXPECT_EQ(StellarSprites[k]->userData, -1);
        EXPECT_FALSE(StellarSprites[k]->visible);
    }
}

TEST_F(StellarFlightTest, AStellarWhoseGraphicIsMissingShowsGraphicZeroWithAWarning)
{
    const int16_t stellar = FirstStellar();
    ASSERT_GE(stellar, 0);
    StellarAt(stellar).graphic = 250;  // no such spïn
    // The log is opened before the update and closed before it is read, so that the warning falls
    // inside it.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "stellar-warning";
    OpenDebugLogIn(folder);
    UpdateStellarStates();
    DrawStellars();
    CloseDebugLog();

    // The warning names the resource ID, which is the table index plus 128: stellar 3 is reported
    // as 131.
    const std::string expected =
        "warning: stellar sprite 0 (spob ID " + std::to_string(stellar + 128) + ") had no data\n";
    const std::string written = ReadDebugLog(folder);
    EXPECT_NE(written.find(expected), std::string::npos) << written;
    EXPECT_EQ(written.find("invalid frame pointer"), std::string::npos);
    ASSERT_NE(StellarGraphics[0], nullptr);
    EXPECT_EQ(StellarAt(stellar).sprite->frames, StellarGraphics[0]->frames);
    EXPECT_TRUE(StellarAt(stellar).sprite->visible);
}

TEST_F(StellarFlightTest, AShipTouchingADeadlyStellarIsGoneAndNoLongerTheTarget)
{
    const int16_t stellar = FirstStellar();
    ASSERT_GE(stellar, 0);
    // The stellar needs a bound and placed sprite before the ship's hull can be laid over it.
    UpdateStellarStates();
    DrawStellars();
    Stellar& s = StellarAt(stellar);
    ASSERT_NE(s.sprite, nullptr);

    // A ship of the player's class lies over the stellar's middle.
    constexpr int16_t kSlot = 5;
    ShipObject& ship = Ships[kSlot];
    ship.active = 1;
    ship.systemIndex = GetCurrentSystem();
    ship.shipClass = Ships[0].shipClass;
    ship.armour = 50.0f;
    ship.x = s.x;
    ship.y = s.y;
    Sprite* hull = ship.baseSprite;
    ASSERT_NE(hull, nullptr);
    // The frames come first: the width and height used to centre the hull below are read from this
    // sprite.
    ASSERT_EQ(ShareSpriteFrames(hull, ShipMasterSprites[kShipBaseSprite][ship.shipClass]), 0);
    SelectSpriteFrame(hull, 0);
    SetSpriteShown(hull, true);
    // Same sum as in ExpectInPlace, so hull and stellar share their middle on the view.
    const auto h =
        static_cast<int16_t>(static_cast<int32_t>(s.x - Ships[0].x) + ViewCenter.h - GetSpriteWidth(hull) / 2);
    const auto v =
        static_cast<int16_t>(static_cast<int32_t>(s.y - Ships[0].y) + ViewCenter.v - GetSpriteHeight(hull) / 2);
    PlaceSpriteAt(hull, h, v);
    Ships[0].target = kSlot;
    // Moved after the hull was placed. The test draws nothing more, so both sprites keep their
    // overlap although the player's position has changed.
    Ships[0].x = s.x + 5000.0f;  // the player keeps away

    // An ordinary stellar harms nobody, whatever its price levels in the
    // first flags word.
    s.flags |= 0x0100;
    HandleDeadlyStellars();
    EXPECT_EQ(ship.active, 1);

    // The same bit in the second flags word is what makes a stellar deadly. The panel flag is
    // cleared next, so that finding it set proves this call did it.
    s.flags2 |= 0x0100;
    TargetPanelDirty = false;
    HandleDeadlyStellars();
    EXPECT_EQ(ship.active, 0);
    EXPECT_EQ(ship.armour, -1000.0f);
    EXPECT_EQ(ship.deathTimer, 0.0f);
    EXPECT_EQ(Ships[0].target, -1);
    EXPECT_TRUE(TargetPanelDirty);
    EXPECT_EQ(Ships[0].active, 1);
}

TEST_F(StellarFlightTest, AStellarWithoutASystemJoinsThePlayersSystemThatListsIt)
{
    const int16_t current = GetCurrentSystem();
    // An entry of -1 in the system's list is free. The check that one was found must come before
    // the write, or the write would land past the list.
    int16_t* slot = std::find(std::begin(SystemAt(current).stellars), std::end(SystemAt(current).stellars), -1);
    ASSERT_NE(slot, std::end(SystemAt(current).stellars));
    constexpr int16_t kStray = 1500;
    *slot = kStray;
    // The stray is neither assigned to a system nor marked active here; the update has to do both
    // from the list entry alone.
    Stellar& stray = StellarAt(kStray);
    stray.exists = 1;
    stray.systemIndex = -1;
    stray.graphic = StellarAt(FirstStellar()).graphic;

    UpdateStellarStates();
    EXPECT_EQ(stray.systemIndex, current);
    EXPECT_EQ(stray.active, 1);
    EXPECT_NE(stray.sprite, nullptr);
    EXPECT_EQ(GetCurrentSystem(), current);
}

}  // namespace
