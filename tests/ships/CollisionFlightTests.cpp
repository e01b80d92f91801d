// Collisions in the sample universe's flight: shots over a hull, cargo boxes
// scooped up, and shots that wear down and destroy a stellar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/SpriteTables.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/DebugLog.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/ships/Collisions.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/StellarAnimation.h"
#include "sprites/Sprite.h"
#include "tests/game/DebugLogFile.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// This entry of the weapon table is overwritten in SetUp, so no figure below depends on the sample
// universe's own weapons. The one live shot sits in slot kShot, and kSlot is both the ship it is
// fired at and, in one row, its owner.
constexpr int16_t kWeapon = 200;
constexpr int16_t kShot = 3;
constexpr int16_t kSlot = 5;

class CollisionFlightTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would go on to use tables that may not be there.
        if (HasFatalFailure()) return;
        WeaponType& w = Weapons[kWeapon];
        w = WeaponType{};
        w.guidance = 4;
        w.explosionType = -1;
        w.lifetime = 100;
        // The two damages add up against a stellar: 15 + 20 = 35, the step from 100 to 65 in the
        // last test. The charge of 1 per hit is how the hull test sees that a hit took effect.
        w.armourDamage = 15;
        w.shieldDamage = 20;
        w.chargePerHit = 1;
        // Ends the shots in all slots, so kShot alone is in flight. The value differs from the
        // -1.0 that marks a shot used up by a hit.
        for (int i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
        ShotObject& shot = Shots[kShot];
        shot.weapon = kWeapon;
        shot.life = 50.0f;
        shot.owner = -1;
        shot.target = -1;
        shot.systemIndex = GetCurrentSystem();
        ASSERT_NE(shot.sprite, nullptr);
        // Frame 0 is selected next, which needs at least one frame.
        ASSERT_GT(shot.sprite->frameCount, 0);
        SelectSpriteFrame(shot.sprite, 0);
        SetSpriteShown(shot.sprite, true);
    }
    void TearDown() override
    {
        // The hull test leaves this global at whatever its last row set. TearDown runs even after
        // a failed assertion, so the next test starts at the normal step.
        FrameStep = 1.0;
        FlightTest::TearDown();
    }

    // The sprite's middle at the world point, as the display places it.
    static void PlaceAt(Sprite* sprite, float x, float y)
    {
        // World to screen: the offset from the player, cut to whole pixels, plus the view centre,
        // less half the sprite's size, because a sprite is placed by its top left corner. A sprite
        // 40 wide that stands 100 right of the player lands at ViewCenter.h + 80. The player's
        // position must therefore be final before anything is placed.
        const auto h =
            static_cast<int16_t>(static_cast<int32_t>(x - Ships[0].x) + ViewCenter.h - GetSpriteWidth(sprite) / 2);
        const auto v =
            static_cast<int16_t>(static_cast<int32_t>(y - Ships[0].y) + ViewCenter.v - GetSpriteHeight(sprite) / 2);
        PlaceSpriteAt(sprite, h, v);
    }

    // A ship of the player's class, its hull shown at (x, y).
    static ShipObject& ShowShip(int16_t slot, float x, float y)
    {
        ShipObject& ship = Ships[slot];
        // The player's slot keeps the state the fixture gave it and is only moved and shown. Other
        // slots are made live in the player's system with no leader.
        if (slot != 0) {
            ship.active = 1;
            ship.systemIndex = GetCurrentSystem();
            ship.shipClass = Ships[0].shipClass;
            ship.leader = -1;
            ship.armour = 50.0f;
        }
        ship.x = x;
        ship.y = y;
        Sprite* hull = ship.baseSprite;
        // The class picks the master sprite, so shipClass has to be set by now. Frame 0 can only
        // be selected once the hull has its frames.
        EXPECT_EQ(ShareSpriteFrames(hull, ShipMasterSprites[kShipBaseSprite][ship.shipClass]), 0);
        SelectSpriteFrame(hull, 0);
        SetSpriteShown(hull, true);
        PlaceAt(hull, x, y);
        return ship;
    }
};

TEST_F(CollisionFlightTest, AShotOverAHullHitsItUnlessItMayNotOrIsStillLaunching)
{
    struct Case {
        const char* name;
        double frameStep;
        int16_t owner;
        int16_t launchFrames;
        float offset;  // of the shot from the hull's middle
        bool hits;
    };
    // Frame steps 1.0 and 2.0 each get a hit at offset 0 and a miss at offset 200, so both ways of
    // testing contact are covered. The launch row's 60 frames exceed the 50 between the weapon's
    // lifetime of 100 and the shot's life of 50.
    const Case cases[] = {
        {"pixels at a normal frame step", 1.0, -1, 0, 0.0f, true},
        {"circles at a coarse frame step", 2.0, -1, 0, 0.0f, true},
        {"its own shot", 1.0, kSlot, 0, 0.0f, false},
        {"still in its launch frames", 1.0, -1, 60, 0.0f, false},
        {"beside the hull, coarse step", 2.0, -1, 0, 200.0f, false},
        {"beside the hull, normal step", 1.0, -1, 0, 200.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = ShowShip(kSlot, Ships[0].x + 100.0f, Ships[0].y);
        ship.charge = 0.0f;
        ShotObject& shot = Shots[kShot];
        // A hit ends the shot and hides its sprite, so life, position and visibility are all
        // renewed for each row.
        shot.life = 50.0f;
        shot.owner = c.owner;
        shot.x = ship.x + c.offset;
        shot.y = ship.y;
        SetSpriteShown(shot.sprite, true);
        PlaceAt(shot.sprite, shot.x, shot.y);
        Weapons[kWeapon].launchFrameTime = c.launchFrames;
        FrameStep = c.frameStep;
        // The pair is handed over directly, without a frame update, so the rows beside the hull
        // rest on the handler's own check for contact.
        ShipShotCollide(ship.baseSprite, shot.sprite, nullptr);
        // Comparing the two truths covers both outcomes: a hit must end the shot, hide it and add
        // one charge, and a miss must do none of these.
        EXPECT_EQ(shot.life == -1.0f, c.hits);
        EXPECT_EQ(shot.sprite->visible == 0, c.hits);
        EXPECT_EQ(ship.charge, c.hits ? 1.0f : 0.0f);
    }
}

TEST_F(CollisionFlightTest, AScoopingPlayerPicksUpTheBoxItTouches)
{
    struct Case {
        const char* name;
        bool scoop;
        int16_t commodity;
        float life;
        bool picked;
    };
    // A commodity below 1000 indexes the ship's cargo directly, while 1003 counts towards
    // JunkTypes[3]. The ended box starts at -1.5 so that it cannot be mistaken for one just picked
    // up, which reads -1.0.
    const Case cases[] = {
        {"a commodity", true, 2, 100.0f, true},
        {"a special cargo", true, 1003, 100.0f, true},
        {"without a scoop", false, 2, 100.0f, false},
        {"a box that has ended", true, 2, -1.5f, false},
    };
    ShowShip(0, Ships[0].x, Ships[0].y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[0].cargo[2] = 0;
        JunkTypes[3].held = 0;
        Ships[0].scoopEnabled = c.scoop ? 1 : 0;
        CargoBox& box = CargoBoxes[4];
        box.life = c.life;
        box.commodity = c.commodity;
        ASSERT_NE(box.sprite, nullptr);
        // The handler receives only sprites, so this number is its way back to CargoBoxes[4] and
        // must match the index used above.
        box.sprite->userData = 4;  // as the box drawing numbers it
        // With the player's own hull frames at the player's own position, the box covers the hull
        // pixel for pixel, so contact is never the reason a row fails.
        ASSERT_EQ(ShareSpriteFrames(box.sprite, ShipMasterSprites[kShipBaseSprite][Ships[0].shipClass]), 0);
        SelectSpriteFrame(box.sprite, 0);
        SetSpriteShown(box.sprite, true);
        PlaceAt(box.sprite, Ships[0].x, Ships[0].y);
        // A pickup sets this flag, so it is cleared for the next row to show its own result.
        StatusBarDirty = false;
        ShipShotCollide(Ships[0].baseSprite, box.sprite, nullptr);
        EXPECT_EQ(box.life == -1.0f, c.picked);
        EXPECT_EQ(Ships[0].cargo[2], c.picked && c.commodity == 2 ? 1 : 0);
        EXPECT_EQ(JunkTypes[3].held, c.picked && c.commodity == 1003 ? 1 : 0);
        EXPECT_EQ(StatusBarDirty, c.picked);
    }
    // A pod drifting over the ship is not the box its number names.
    CargoBox& box = CargoBoxes[0];
    // Box 0 is live, holds a commodity and faces a working scoop. Only the kind of sprite is left
    // to stop the pickup, as the pod carries the same number 0.
    box.life = 100.0f;
    box.commodity = 2;
    Ships[0].cargo[2] = 0;
    Ships[0].scoopEnabled = 1;
    ASSERT_NE(Pods[0].sprite, nullptr);
    Pods[0].sprite->userData = 0;
    ASSERT_EQ(ShareSpriteFrames(Pods[0].sprite, ShipMasterSprites[kShipBaseSprite][Ships[0].shipClass]), 0);
    SelectSpriteFrame(Pods[0].sprite, 0);
    SetSpriteShown(Pods[0].sprite, true);
    PlaceAt(Pods[0].sprite, Ships[0].x, Ships[0].y);
    ShipShotCollide(Ships[0].baseSprite, Pods[0].sprite, nullptr);
    EXPECT_EQ(box.life, 100.0f);
    EXPECT_EQ(Ships[0].cargo[2], 0);
}

TEST_F(CollisionFlightTest, ShotsWearDownAStellarAndItsDestructionIsLoggedAndACrime)
{
    const int16_t stellar = FirstStellar();
    ASSERT_GE(stellar, 0);
    UpdateStellarStates();
    DrawStellars();
    Stellar& s = StellarAt(stellar);
    ASSERT_NE(s.sprite, nullptr);
    const int16_t govt = 1;
    Governments[govt].exists = 1;
    // The player's record starts each row at 0 and must fall below it for a crime, so this penalty
    // must not be zero.
    Governments[govt].crimePenalty[3] = 50;
    s.government = govt;
    s.explosionType = -1;
    s.regenDays = 7;

    struct Case {
        const char* name;
        uint16_t flags3;
        int32_t maxStrength, strength;
        int16_t owner;
        int32_t strengthAfter;
        bool shotEnds, destroyed, crime;
    };
    // Each hit takes 35: 100 falls to 65, while 30 would fall to -5 and is stored as -1. Owner 0
    // is the player and -1 no ship, which destroys the stellar just the same but leaves the record
    // alone. A maxStrength of 0 keeps the stellar out of reach even with strength 30.
    const Case cases[] = {
        {"worn down", kWeaponHitsStellars, 100, 100, 0, 65, true, false, false},
        {"destroyed by the player", kWeaponHitsStellars, 100, 30, 0, -1, true, true, true},
        {"destroyed by no ship", kWeaponHitsStellars, 100, 30, -1, -1, true, true, false},
        {"a weapon that spares stellars", 0, 100, 30, 0, 30, false, false, false},
        {"a stellar without strength", kWeaponHitsStellars, 0, 30, 0, 30, false, false, false},
    };
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "stellar-destroyed";
    const int16_t home = GetCurrentSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Weapons[kWeapon].flags3 = c.flags3;
        s.maxStrength = c.maxStrength;
        s.strength = c.strength;
        s.regenCountdown = -1;
        ShotObject& shot = Shots[kShot];
        shot.life = 50.0f;
        shot.owner = c.owner;
        shot.x = s.x;
        shot.y = s.y;
        SetSpriteShown(shot.sprite, true);
        PlaceAt(shot.sprite, shot.x, shot.y);
        PlayerLegalRecord[home] = 0;
        // The last two rows expect no log line although the rows before them wrote one, so every
        // opening must start an empty log.
        OpenDebugLogIn(folder);
        // It takes no arguments and finds the shot itself, which is why both the shot's world
        // position and its sprite were put on the stellar.
        HandleStellarDestruction();
        // Closed before it is read, so that buffered text has reached the file.
        CloseDebugLog();
        EXPECT_EQ(s.strength, c.strengthAfter);
        EXPECT_EQ(shot.life == -1.0f, c.shotEnds);
        EXPECT_EQ(s.regenCountdown, c.destroyed ? 7 : -1);
        EXPECT_EQ(PlayerLegalRecord[home] < 0, c.crime);
        // The name is a Pascal string: name[0] holds the length and the text starts at name + 1,
        // with no terminator to rely on.
        const std::string line =
            "destroying stellar " + std::string(reinterpret_cast<const char*>(s.name + 1), s.name[0]);
        EXPECT_EQ(ReadDebugLog(folder).find(line) != std::string::npos, c.destroyed) << ReadDebugLog(folder);
    }
}

}  // namespace
