// Ship class sprites from shän records: which masters are shared, loaded or
// left out, the fields copied to the class, the pictures a class falls back
// on, and the headings of the spin frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "game/data/ShipSprites.h"
#include "game/data/SpriteSetup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/Preferences.h"
#include "game/ships/Geometry.h"
#include "tests/game/DebugLogFile.h"
#include "tests/game/ShipSpriteFixture.h"
#include "tools/shared/PictWriter.h"
#include "toolbox/Pictures.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// A Pascal string: the leading byte 4 is its length, which ResetShipClasses uses to copy length +
// 1 bytes.
const uint8_t kHullName[] = "\004Hull";

// Gives each test fresh arrays and unnamed sprite state, a debug log in the fixture's folder and
// ship detail switched on. Tests write shän records and sheets, load them, then check the global
// sprite tables, the ShipClasses entries and the logged lines.
class ShipSpritesTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        previous_ = fs::current_path();
        // The log is opened by its bare name, so the working directory has to be the folder that
        // Log() reads from. TearDown closes the log and returns to the old directory before the
        // base class cleans up.
        fs::current_path(folder_);
        std::ofstream("debuglog.txt").put('\n');
        ASSERT_EQ(OpenDebugLog("debuglog.txt"), 0);
        // Prefs is global and tests switch details off in it, so the original is kept for TearDown
        // to restore.
        savedPrefs_ = Prefs;
        for (uint8_t& on : Prefs.shipDetail) on = 1;
        InitArrays();
        ResetShipClasses(kHullName);
    }
    void TearDown() override
    {
        DisposeGameSprites();
        DisposeGamePictures();
        DisposeArrays();
        Prefs = savedPrefs_;
        CloseDebugLog();
        fs::current_path(previous_);
        ResourceTest::TearDown();
    }
    std::string Log() const { return ReadDebugLog(folder_); }
    // The added line break makes the text match up to the end of a logged line, so a search ending
    // in ID 13 does not find ID 133. The beginning of the line may differ.
    bool Logged(const std::string& line) const { return Log().find(line + "\n") != std::string::npos; }

    fs::path previous_;
    Preferences savedPrefs_{};
};

// A picture in one colour; these tests depend on its size, not on what it shows.
std::string Picture(int16_t width = 2, int16_t height = 2)
{
    PictImage image;
    image.width = width;
    image.height = height;
    image.pixelSize = 16;
    image.pixels16.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0x1234);
    const std::vector<uint8_t> data = EncodePict(image);
    return std::string(data.begin(), data.end());
}

// Class 0 owns its hull and glow, class 1 names the same ones, class 2 has
// no shän; classes 3, 4 and 767 own hulls but have no pictures, and class 4
// is never offered; classes 5 and 6 name a hull that cannot be made.
TEST_F(ShipSpritesTest, ClassesShareEarlierMastersAndFallBackOnTheirPictures)
{
    ResourceWriter writer;
    // Written under 128 and 129, so classes 0 and 1 ask for the same hull and glow IDs.
    const ShanRecord shared = ShanRecord{}.Set("baseSpriteId", 1000).Set("glowSpriteId", 1100);
    Add(&writer, kResTypeShan, 128, shared.Bytes());
    Add(&writer, kResTypeShan, 129, shared.Bytes());
    // Adding 870 gives each class a hull sheet of its own: 131 takes 1001, 132 takes 1002 and 895
    // takes 1765.
    for (const int16_t id : {131, 132, 895}) {
        Add(&writer, kResTypeShan, id, ShanRecord{}.Set("baseSpriteId", static_cast<int16_t>(id + 870)).Bytes());
        Add(&writer, kResTypeRleD, static_cast<int16_t>(id + 870), RunLengthSheet(36, 2));
    }
    // No resource 1500 is written, so the hull of classes 5 and 6 cannot be loaded.
    for (const int16_t id : {133, 134}) Add(&writer, kResTypeShan, id, ShanRecord{}.Set("baseSpriteId", 1500).Bytes());
    Add(&writer, kResTypeRleD, 1000, RunLengthSheet(36, 2));
    Add(&writer, kResTypeRleD, 1100, RunLengthSheet(36, 2));
    // Picture 3000 becomes class 0's target picture and 5000 is its shipyard picture. No such
    // pictures are written for other classes, which is what the missing-picture warnings rest on.
    Add(&writer, kResTypePict, 3000, Picture());
    Add(&writer, kResTypePict, 5000, Picture());
    OpenResources(writer);
    TargetPictures[0] = GetPicture(3000);
    // With an availability of 0 the class must not be reported for its missing shipyard picture,
    // although its target picture still is.
    ShipClasses[4].shipyardAvailability = 0;

    LoadShipSprites();

    const struct {
        int16_t c;
        int16_t baseId, glowId;
        // The class whose sprites are used, the class whose target picture is shown, and the
        // shipyard picture ID. Class 1 takes all three from class 0. Class 6 gets source 5 even
        // though that hull could not be made, since the match is on the sprite ID.
        int16_t source, targetClass, shipyard;
        bool hasBase;
        bool lacksTarget, lacksShipyard;
    } cases[] = {
        {0, 1000, 1100, 0, 0, 5000, true, false, false}, {1, 1000, 1100, 0, 0, 5000, true, false, false},
        {2, -1, -1, 2, 0, 0, false, false, false},       {3, 1001, -1, 3, 3, 5003, true, true, true},
        {4, 1002, -1, 4, 4, 5004, true, true, false},    {5, 1500, -1, 5, 5, 5005, false, false, false},
        {6, 1500, -1, 5, 0, 0, false, false, false},     {767, 1765, -1, 767, 767, 5767, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        const ShipClass& ship = ShipClasses[c.c];
        EXPECT_EQ(SharedShipSprites[c.c][kShipBaseSprite], c.baseId);
        EXPECT_EQ(SharedShipSprites[c.c][kShipGlowSprite], c.glowId);
        EXPECT_EQ(SharedShipSprites[c.c][kShipShieldSprite], -1);
        EXPECT_EQ(ship.spriteSourceClass, c.source);
        EXPECT_EQ(ShipMasterSprites[kShipBaseSprite][c.c] != nullptr, c.hasBase);
        // The picture fields are compared just for classes that got a hull, so the targetClass and
        // shipyard values in rows 2, 5 and 6 are not checked.
        if (c.hasBase) {
            EXPECT_EQ(ShipMasterSprites[kShipBaseSprite][c.c]->frameCount, 36);
            EXPECT_EQ(ship.targetPictureClass, c.targetClass);
            EXPECT_EQ(ship.shipyardPicture, c.shipyard);
        }
        // Warnings show resource IDs, so class 3 appears as Hull (131).
        const std::string id = " (" + std::to_string(c.c + 128) + ") lacks ";
        EXPECT_EQ(Logged("warning: Hull" + id + "target picture"), c.lacksTarget) << Log();
        EXPECT_EQ(Logged("warning: Hull" + id + "shipyard picture"), c.lacksShipyard) << Log();
    }
    // Comparing frame pointers shows that the frames themselves are shared, which equal frame
    // counts alone would not prove.
    EXPECT_EQ(ShipMasterSprites[kShipBaseSprite][1]->frames[0], ShipMasterSprites[kShipBaseSprite][0]->frames[0])
        << "the second class draws the first class's frames";
    EXPECT_NE(ShipMasterSprites[kShipGlowSprite][1], nullptr);
    EXPECT_EQ(FindSharedShipSprite(1000, kShipClassCount, kShipBaseSprite), 0);
    EXPECT_EQ(FindSharedShipSprite(1001, 3, kShipBaseSprite), -1) << "only classes below the count";
    EXPECT_EQ(FindSharedShipSprite(1100, kShipClassCount, kShipBaseSprite), -1) << "only that kind's column";
    // The log holds Mac OS Roman text, in which the octal byte 212 is the letter ä. Class 5 is the
    // first to ask for sheet 1500 and reports the failure; class 6 finds that ID already recorded
    // and logs nothing.
    EXPECT_TRUE(Logged("error loading ship base sprite from PICT, sh\212n ID 133"));
    EXPECT_FALSE(Logged("error loading ship base sprite from PICT, sh\212n ID 134")) << "nothing to share, no retry";
    // Class 2 has no shän, so its total of loaded frames is 0.
    EXPECT_EQ(LoadShipClassSprites(2), 0);
}

// Two 2 x 2 frames cut from a picture sheet: a sheet wider than the frames
// fails the size check, and neither the class nor a later class that names
// the same sheet gets a hull to draw.
TEST_F(ShipSpritesTest, AHullSheetThatFailsItsSizeCheckLeavesNoMaster)
{
    // Frames are 2 pixels wide and the record asks for 2 per set. A sheet 4 wide holds exactly
    // two; one 6 wide has room for three and fails, so 0 frames are expected.
    const struct {
        int16_t sheetWidth;
        int32_t frames;
    } cases[] = {{4, 2}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheetWidth);
        ResetShipClasses(kHullName);
        const ShanRecord shan = ShanRecord{}
                                    .Set("baseSpriteId", 1000)
                                    .Set("baseMaskId", 1001)
                                    .Set("baseFrameWidth", 2)
                                    .Set("baseFrameHeight", 2)
                                    .Set("framesPerSet", 2);
        ResourceWriter writer;
        Add(&writer, kResTypeShan, 128, shan.Bytes());
        Add(&writer, kResTypeShan, 129, shan.Bytes());
        Add(&writer, kResTypePict, 1000, Picture(c.sheetWidth, 2));
        Add(&writer, kResTypePict, 1001, Picture(c.sheetWidth, 2));
        OpenResources(writer);

        // The loader is called for single classes here, so the table of sprite IDs is cleared by
        // hand. -1 is the mark for no sprite, and IDs left from the previous row could otherwise
        // pass for sharable masters.
        for (auto& row : SharedShipSprites) std::fill(std::begin(row), std::end(row), int16_t{-1});
        EXPECT_EQ(LoadShipClassSprites(0), c.frames);
        // The class that shares a master returns the same number of frames as the one that loaded
        // it.
        EXPECT_EQ(LoadShipClassSprites(1), c.frames);
        for (const int16_t k : {0, 1}) {
            Sprite* master = ShipMasterSprites[kShipBaseSprite][k];
            EXPECT_EQ(master != nullptr, c.frames > 0) << "class " << k;
            if (master != nullptr) {
                EXPECT_EQ(master->frameCount, c.frames) << "class " << k;
            }
        }
        // Holds in both rows: the later class points to the earlier one whether or not that hull
        // was made.
        EXPECT_EQ(ShipClasses[1].spriteSourceClass, 0);
        EXPECT_EQ(Logged("error converting ship base sprite to RLE, sh\212n ID 128"), c.frames == 0) << Log();
        EXPECT_FALSE(Logged("error converting ship base sprite to RLE, sh\212n ID 129"))
            << "nothing to share, no retry";
        DisposeGameSprites();
        CloseAllResFiles();
    }
}

// Follows the frame, set and blink fields of a record into the class, and checks how many frames
// of each sheet are kept.
TEST_F(ShipSpritesTest, RecordFieldsAreCheckedAsTheyGoToTheClass)
{
    const struct {
        const char* what;
        // Both sheets have 120 frames. With 10 per set and 3 sets, 30 are kept. The row with 21862
        // x 3 = 65586 would wrap to 50 in 16 bits; the expected 120 shows that the product must be
        // held wider and then limited by the sheet.
        int16_t framesPerSet, setCount;
        bool allSets, light;
        // Blink values are cut to 31 by mode: mode 2 limits the third value and mode 3 the second,
        // while the other keeps its 40. Without a light sprite, mode and values are all expected
        // to be 0.
        int16_t blinkMode, blinkB, blinkC;
        int16_t rotation;
        int32_t baseFrames;
        int16_t setsInUse, mode, b, c;
    } cases[] = {
        {"no frames per set means 36", 0, 1, true, false, 0, 0, 0, 36, 36, 1, 0, 0, 0},
        {"negative frames per set too", -3, 0, true, false, 0, 0, 0, 36, 36, 1, 0, 0, 0},
        {"every set with the preference", 10, 3, true, false, 0, 0, 0, 10, 30, 3, 0, 0, 0},
        {"only the first set without it", 10, 3, false, false, 0, 0, 0, 10, 10, 1, 0, 0, 0},
        {"sets times frames past 16 bits", 21862, 3, true, false, 0, 0, 0, 21862, 120, 3, 0, 0, 0},
        {"mode 2 cuts C", 36, 1, true, true, 2, 40, 40, 36, 36, 1, 2, 40, 31},
        {"mode 3 cuts B", 36, 1, true, true, 3, 40, 40, 36, 36, 1, 3, 31, 40},
        {"no blink without running lights", 36, 1, true, false, 2, 40, 40, 36, 36, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first detail preference decides whether the sets after the first are loaded: with it
        // off, 10 x 3 becomes 10 frames and one set in use.
        Prefs.shipDetail[0] = c.allSets ? 1 : 0;
        ResetShipClasses(kHullName);
        ShanRecord shan;
        shan.Set("baseSpriteId", 1000).Set("framesPerSet", c.framesPerSet).Set("baseSetCount", c.setCount);
        shan.Set("blinkMode", c.blinkMode).Set("blinkValues", c.blinkB, 1).Set("blinkValues", c.blinkC, 2);
        if (c.light) shan.Set("lightSpriteId", 1200);
        ResourceWriter writer;
        Add(&writer, kResTypeShan, 128, shan.Bytes());
        Add(&writer, kResTypeRleD, 1000, RunLengthSheet(120, 2));
        Add(&writer, kResTypeRleD, 1200, RunLengthSheet(120, 2));
        OpenResources(writer);

        const int32_t total = LoadShipClassSprites(0);
        const ShipClass& ship = ShipClasses[0];
        ASSERT_NE(ShipMasterSprites[kShipBaseSprite][0], nullptr);
        EXPECT_EQ(ShipMasterSprites[kShipBaseSprite][0]->frameCount, c.baseFrames);
        // The total counts hull and lights together, and the light sheet is cut to the same number
        // as the hull: 36 + 36 = 72.
        EXPECT_EQ(total, c.baseFrames * (c.light ? 2 : 1));
        EXPECT_EQ(ship.rotationFrames, c.rotation);
        EXPECT_EQ(ship.baseSetsInUse, c.setsInUse);
        EXPECT_EQ(ship.blinkMode, c.mode);
        EXPECT_EQ(ship.blinkValues[1], c.b);
        EXPECT_EQ(ship.blinkValues[2], c.c);
        DisposeGameSprites();
        CloseAllResFiles();
    }
}

TEST_F(ShipSpritesTest, ScalesDecayAndPointsAreConverted)
{
    ShanRecord shan;
    shan.Set("baseSpriteId", 1000).Set("weaponGlowDecay", 3).Set("animationFlags", 0x0104);
    // Percentages become factors, so 50 gives 0.5. Both 0 and a negative value stand for full
    // scale and give 1, which keeps an unset field from flattening the ellipse.
    const int16_t percents[] = {0, -5, 50, 100};
    for (int i = 0; i < 4; ++i) shan.Set("spinEllipseScales", percents[i], i);
    // Index 1 is the second point of the second group, found at mountPoints[1][1] with x before y.
    // Index 15 tests the last of the sixteen values.
    shan.Set("pointGroup2X", 7, 1).Set("pointGroup2Y", -8, 1).Set("sixteenValues", 99, 15);
    ResourceWriter writer;
    Add(&writer, kResTypeShan, 128, shan.Bytes());
    Add(&writer, kResTypeRleD, 1000, RunLengthSheet(36, 2));
    OpenResources(writer);
    LoadShipClassSprites(0);
    const ShipClass& ship = ShipClasses[0];
    const float scales[] = {1.0f, 1.0f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(ship.spinScales[i], scales[i]) << i;
    EXPECT_FLOAT_EQ(ship.weaponGlowDecay, 0.999f);
    EXPECT_EQ(ship.animFlags, 0x0104);
    EXPECT_EQ(ship.mountPoints[1][1][0], 7);
    EXPECT_EQ(ship.mountPoints[1][1][1], -8);
    EXPECT_EQ(ship.mountHeights[15], 99);
}

// Words 54, 55 and 56: engine glow, weapon glow, running lights.
TEST_F(ShipSpritesTest, EachGlowFollowsItsOwnPreference)
{
    const struct {
        // Preferences 1 to 3 each control one glow. Number 0 is left out because it controls the
        // extra hull sets.
        int preference;
        ShipSpriteKind missing;
    } cases[] = {{1, kShipGlowSprite}, {2, kShipWeaponGlowSprite}, {3, kShipLightSprite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preference);
        // Switches the previous row's preference back on, so that exactly one of these glows is
        // off in a row.
        for (uint8_t& on : Prefs.shipDetail) on = 1;
        Prefs.shipDetail[c.preference] = 0;
        ResourceWriter writer;
        Add(&writer, kResTypeShan, 128,
            ShanRecord{}
                .Set("baseSpriteId", 1000)
                .Set("glowSpriteId", 1100)
                .Set("lightSpriteId", 1200)
                .Set("weaponGlowSpriteId", 1300)
                .Bytes());
        for (const int16_t id : {1000, 1100, 1200, 1300}) Add(&writer, kResTypeRleD, id, RunLengthSheet(36, 2));
        OpenResources(writer);
        LoadShipClassSprites(0);
        for (const ShipSpriteKind kind : {kShipGlowSprite, kShipLightSprite, kShipWeaponGlowSprite}) {
            // Checks both directions: the glow whose preference is off must be absent, and the
            // other two must be present.
            EXPECT_EQ(ShipMasterSprites[kind][0] == nullptr, kind == c.missing) << kind;
        }
        DisposeGameSprites();
        CloseAllResFiles();
    }
}

// Front scales (1, 0.5), rear (0.5, 1): a diagonal frame turns towards the
// axis its scale keeps; 90 and 270 stay put.
TEST_F(ShipSpritesTest, SpinAnglesFollowTheEllipse)
{
    // SetUp does not make these tables, and the angles are worked out from sines and cosines.
    MakeTrigTables();
    // With 36 frames a frame is 10 degrees, so frame 4 heads 40. Its sine 0.643 keeps its size and
    // its cosine 0.766 is halved to 0.383, which points to about 59 degrees; the expected whole
    // number is 60. Frame 13 heads 130 and has its sine halved instead, which moves it towards
    // 180.
    const struct {
        int16_t frames;
        int16_t frame;
        int16_t angle;
    } cases[] = {
        {4, 0, 0},     {4, 1, 90},    {4, 2, 180}, {4, 3, 270},  // axis frames are not moved
        {36, 4, 60},                                             // 40: front, y halved
        {36, 9, 90},   {36, 13, 150},                            // 130: rear, x halved
        {36, 27, 270}, {36, 28, 274},                            // 280: front again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, frame " << c.frame);
        ShipClass& ship = ShipClasses[0];
        ship.rotationFrames = c.frames;
        // Order is front x, front y, rear x, rear y. These and the frame count must be in the
        // class before BuildSpinAngles reads them.
        const float scales[] = {1.0f, 0.5f, 0.5f, 1.0f};
        std::copy(scales, scales + 4, ship.spinScales);
        BuildSpinAngles(ship);
        ASSERT_NE(ship.spinAngles, nullptr);
        EXPECT_EQ(ship.spinAngles[c.frame], c.angle);
    }
}

}  // namespace
