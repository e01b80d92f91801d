// The flight view's pooled sprites: how many land in each layer and how they
// are drawn, what happens when a master is missing, and where the indicators
// and the message overlay sit for the window's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteSetup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/Preferences.h"
#include "game/flow/ScreenBounds.h"
#include "game/ships/Geometry.h"
#include "game/ships/Collisions.h"
#include "platform/Display.h"
#include "sprites/SpriteLayer.h"
#include "tests/game/DebugLogFile.h"
#include "tests/game/ShipSpriteFixture.h"
#include "tests/platform/SdlTestWindow.h"
#include "toolbox/Alerts.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// With RunLengthSheet(4, 2) behind it, this sheet has four frames. Every spin record and both ship
// classes use it, so a sprite cloned from any of them should report four frames.
constexpr int16_t kSheet = 1000;
constexpr int16_t kWideSheet = 1001;  // 6 pixels wide, for the indicators

// Packs six 16-bit words high byte first, the byte order of the resource data. Sheet 1000 is
// 0x03E8, so the string begins with the bytes 03 and E8.
std::string Spin(int16_t spriteId)
{
    std::string data;
    for (const int16_t word : {spriteId, int16_t{0}, int16_t{2}, int16_t{1}, int16_t{4}, int16_t{1}}) {
        data += static_cast<char>(static_cast<uint16_t>(word) >> 8);
        data += static_cast<char>(word & 0xFF);
    }
    return data;
}

class SpriteSetupTest : public ResourceTest {
protected:
    // Runs once for the whole suite. The memory budget is set before the memory manager starts,
    // and the trigonometry tables stay in place for every test.
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
        OpenTestWindow();
        MakeTrigTables();
    }
    // The log is opened by a bare file name, so the working directory has to be folder_ first;
    // Log() later reads the file from that same folder.
    void SetUp() override
    {
        ResourceTest::SetUp();
        previous_ = fs::current_path();
        fs::current_path(folder_);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before OpenDebugLog opens the same name.
        std::ofstream("debuglog.txt").put('\n');
        ASSERT_EQ(OpenDebugLog("debuglog.txt"), 0);
        // Prefs is a global that outlives the test. This copy is what TearDown writes back after
        // the loop below has switched on every ship detail.
        savedPrefs_ = Prefs;
        for (uint8_t& on : Prefs.shipDetail) on = 1;
    }
    // The current directory belongs to the whole process, so it is put back before the base class
    // tears down; by then nothing is working inside folder_.
    void TearDown() override
    {
        DoCleanup();
        CloseDisplay();
        Prefs = savedPrefs_;
        fs::current_path(previous_);
        ResourceTest::TearDown();
    }
    // The flight view at that size, and every master the sample resources
    // give: shots, explosions, boxes, asteroids, stars and class 767's hull,
    // with class 0 as written.
    void SetUpWorld(int16_t width, int16_t height, const ShanRecord* classZero)
    {
        // ASSERT macros return without a value when they fail, which is why this helper has to be
        // void.
        ASSERT_EQ(SetDisplayMode(width, height, 16, kDisplayNotStored), 0);
        // Rect lists top, left, bottom, right, so height comes before width.
        MainWindowRect = Rect{0, 0, height, width};
        InitArrays();
        CreateMainWindow();
        InitSpriteWorld();
        ResetShipClasses(reinterpret_cast<const uint8_t*>("\004Hull"));

        ResourceWriter writer;
        Add(&writer, kResTypeRleD, kSheet, RunLengthSheet(4, 2));
        Add(&writer, kResTypeRleD, kWideSheet, RunLengthSheet(2, 6));
        // All ten spin records point at the one small sheet, because the tests count and compare
        // sprites and never look at the picture itself.
        for (const int16_t id : {3000, 400, 500, 501, 502, 503, 504, 800, 700, 1000}) {
            Add(&writer, kResTypeSpin, id, Spin(kSheet));
        }
        // With a null classZero, record 128 is not written and class 0 ends up without a master,
        // which the missing-master test relies on.
        if (classZero != nullptr) Add(&writer, kResTypeShan, 128, classZero->Bytes());
        // Resource id minus 128 is the class index: 895 is class 767, the last one. Its hull is
        // also the master for the pods.
        Add(&writer, kResTypeShan, 895, ShanRecord{}.Set("baseSpriteId", kSheet).Set("framesPerSet", 4).Bytes());
        OpenResources(writer);
        LoadSprites();
        // These six sprites are made directly from the wide sheet. Its 6-pixel width is the 6
        // subtracted in the expected left edge of the hit indicator.
        for (Sprite** icon : {&HitIndicatorSprite, &NavIndicatorSprite, &NavBracketGraphic, &WeaponBracketGraphic,
                              &SmokeGraphics[0], &CursorSprite}) {
            ASSERT_EQ(CreateSpriteFromRLE(icon, kWideSheet, 0, 0), 0);
        }
        LoadShipSprites();
    }
    std::string Log() const { return ReadDebugLog(folder_); }
    // The newline ties the match to the end of a line, so a search for "#12" is not satisfied by
    // "#127".
    bool Logged(const std::string& line) const { return Log().find(line + "\n") != std::string::npos; }

    fs::path previous_;
    Preferences savedPrefs_{};
};

// The sprites of a layer; every one must be a real, hidden sprite.
int LayerCount(FlightLayer layer)
{
    int count = 0;
    // Walks the layer's linked list. A visible sprite is reported without stopping the walk, so
    // the count is still complete.
    for (const Sprite* s = FlightLayers[layer]->firstSprite; s != nullptr; s = s->next) {
        EXPECT_EQ(s->visible, 0) << "layer " << layer;
        ++count;
    }
    return count;
}

// Hull and glow share one sheet. Only this record sets animationFlags, and only its class is
// expected to have spinAngles; class 767 has none.
ShanRecord HullWithGlow()
{
    return ShanRecord{}
        .Set("baseSpriteId", kSheet)
        .Set("glowSpriteId", kSheet)
        .Set("framesPerSet", 4)
        .Set("animationFlags", 0x0100);
}

TEST_F(SpriteSetupTest, PoolsFillTheirLayersAtBothWindowSizes)
{
    // The hit indicator ends at x 606 or 830, so its left edge is 600 or 824. The overlay starts
    // at x 25 and stops 5 pixels above the window's bottom; the wider window gets the lower strip,
    // 39 pixels against 55.
    const struct {
        int16_t width, height;
        int16_t hitLeft;
        Rect overlay;
    } cases[] = {
        {800, 600, 2 * 303 - 6, Rect{540, 25, 595, 556}},
        {1024, 768, 2 * 415 - 6, Rect{724, 25, 763, 780}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const ShanRecord hull = HullWithGlow();
        SetUpWorld(c.width, c.height, &hull);
        ConfigureSprites();

        // Each of the 64 ship slots adds a hull and a glow, hence 128 in the ship layer. The hull
        // record names no alternate image, so that sprite adds nothing.
        const struct {
            FlightLayer layer;
            int count;
        } layers[] = {{kShipLayer, 64 * 2},           {kShotLayer, 128}, {kExplosionLayer, 32}, {kBoxLayer, 64 + 32},
                      {kStarfieldLayer, 20},          {kSmokeLayer, 64}, {kAsteroidLayer, 16},  {kStellarLayer, 16},
                      {kOverlayLayer, 4 + 4 + 1 + 2}, {kEscortLayer, 0}};
        for (const auto& l : layers) EXPECT_EQ(LayerCount(l.layer), l.count) << "layer " << l.layer;

        // Slots 5, 7 and 3 are checked rather than 0, because a userData of 0 could also be a
        // field that was never filled in.
        const ShipObject& ship = Ships[5];
        ASSERT_NE(ship.baseSprite, nullptr);
        ASSERT_NE(ship.glowSprite, nullptr);
        EXPECT_EQ(ship.alternateSprite, nullptr);
        EXPECT_EQ(ship.baseSprite->userData, 5);
        EXPECT_EQ(ship.baseSprite->collisionProc, ShipShotCollide);
        EXPECT_EQ(ship.baseSprite->frames, ShipMasterSprites[kShipBaseSprite][0]->frames) << "draws the master's";
        EXPECT_EQ(ship.baseSprite->drawProc, BlitRLESpriteTinted);
        EXPECT_EQ(ship.glowSprite->collisionExempt, 1);
        EXPECT_EQ(ship.glowSprite->blendLevel, 32);
        EXPECT_EQ(ship.glowSprite->tintAmount, 0);
        EXPECT_EQ(Shots[7].sprite->userData, 7);
        EXPECT_EQ(Asteroids[3].sprite->userData, 3);
        EXPECT_EQ(Asteroids[3].sprite->collisionProc, ShotAsteroidCollide);
        EXPECT_EQ(Starfield[0].sprite->drawProc, BlitRLESprite);
        EXPECT_EQ(Starfield[0].sprite->redLevel, 0);
        EXPECT_EQ(Explosions[0].sprite->blendLevel, 32);
        EXPECT_EQ(Pods[0].sprite->frames[0], ShipMasterSprites[kShipBaseSprite][kShipClassCount - 1]->frames[0]);
        EXPECT_EQ(StellarSprites[0]->frameCount, 4);

        EXPECT_EQ(HitIndicatorSprite->destRect.left, c.hitLeft);
        EXPECT_EQ(HitIndicatorSprite->destRect.top, 0);
        EXPECT_EQ(NavIndicatorSprite->destRect.left, 0);
        EXPECT_EQ(OverlayRect.top, c.overlay.top);
        EXPECT_EQ(OverlayRect.left, c.overlay.left);
        EXPECT_EQ(OverlayRect.bottom, c.overlay.bottom);
        EXPECT_EQ(OverlayRect.right, c.overlay.right);

        ASSERT_NE(ShipClasses[0].spinAngles, nullptr) << "class 0 spins by table";
        // Four frames share a full turn, so frame 1 stands at 360 / 4 = 90 degrees.
        EXPECT_EQ(ShipClasses[0].spinAngles[1], 90);
        EXPECT_EQ(ShipClasses[kShipClassCount - 1].spinAngles, nullptr);
        // Both window sizes run inside one test, so the world is taken down here and the log
        // started afresh. The last pass does this too, leaving TearDown an open log as SetUp does.
        DoCleanup();
        CloseAllResFiles();
        std::ofstream("debuglog.txt").put('\n');
        ASSERT_EQ(OpenDebugLog("debuglog.txt"), 0);
    }
}

TEST_F(SpriteSetupTest, OverlayHeightFollowsTheWidthAndANarrowWindowGetsNone)
{
    const Rect narrow = OverlayRectFor(Rect{0, 0, 480, 200});
    EXPECT_EQ(narrow.top, narrow.bottom);
    // The 640-pixel window gets 79 pixels, more than the 55 at 800: the narrower the strip, the
    // taller it is, until no width is left and its height is zero.
    const Rect small = OverlayRectFor(Rect{0, 0, 480, 640});
    EXPECT_EQ(small.bottom - small.top, 79);
}

TEST_F(SpriteSetupTest, WithoutAnyGlowMasterNoSlotHasAGlow)
{
    // Neither this hull nor class 767 names a glow sheet, so the ship layer holds 64 hulls and
    // nothing else.
    const ShanRecord hull = ShanRecord{}.Set("baseSpriteId", kSheet);
    SetUpWorld(800, 600, &hull);
    ConfigureSprites();
    for (int slot = 0; slot < kShipSlots; ++slot) EXPECT_EQ(Ships[slot].glowSprite, nullptr) << slot;
    EXPECT_EQ(LayerCount(kShipLayer), 64);
}

TEST_F(SpriteSetupTest, MissingMastersAreReportedAndLeaveNoEmptySprites)
{
    SetUpWorld(800, 600, nullptr);
    // The shot master is taken away after loading, so cloning fails for every shot while the other
    // pools keep their masters.
    DisposePoolSprite(&ShotGraphics[0]);
    ConfigureSprites();
    // The first and last slot of each pool are looked up, which shows that the loop goes on after
    // a failed clone.
    for (const char* line : {"error cloning ship base sprite, #63", "error cloning ship base sprite, #0",
                             "error cloning shot sprite, #0", "error cloning shot sprite, #127"}) {
        EXPECT_TRUE(Logged(line)) << line << "\n" << Log();
    }
    EXPECT_EQ(std::string(GetParamText(0)), "0") << "the clone alert names no resource";
    for (int slot = 0; slot < kShipSlots; ++slot) EXPECT_EQ(Ships[slot].baseSprite, nullptr);
    for (int i = 0; i < kShotCount; ++i) EXPECT_EQ(Shots[i].sprite, nullptr);
    // The null pointers alone would not show whether a failed clone was still linked into its
    // layer, so the layers are counted as well.
    EXPECT_EQ(LayerCount(kShipLayer), 0);
    EXPECT_EQ(LayerCount(kShotLayer), 0);
    EXPECT_EQ(LayerCount(kBoxLayer), 64 + 32) << "the other pools are whole";
}

}  // namespace
