// Master sprites from spïn records: which missing records are reported, how
// a sheet's failures are told apart, the frames a sheet keeps and the
// stellar graphics' table bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/game/DebugLogFile.h"
#include "tests/sprites/SpriteFixture.h"
#include "tools/shared/PictWriter.h"
#include "toolbox/ResType.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// The run-length resource is stored under this same ID, so one spïn can find either kind of sheet.
constexpr int16_t kSheetId = 200;
constexpr int16_t kMaskSheetId = 201;

// The six words of a spïn, as the file holds them (big-endian).
std::string Spin(int16_t spriteId, int16_t maskId, int16_t width, int16_t height, int16_t across, int16_t down)
{
    // Each word is written high byte first, so six words give a record of 12 bytes.
    std::string data;
    for (const int16_t word : {spriteId, maskId, width, height, across, down}) {
        data += static_cast<char>(static_cast<uint16_t>(word) >> 8);
        data += static_cast<char>(word & 0xFF);
    }
    return data;
}

std::string Sheet(int32_t width, int32_t height, uint16_t pixel)
{
    PictImage image;
    image.width = width;
    image.height = height;
    image.pixelSize = 16;
    image.pixels16.assign(static_cast<size_t>(width) * height, pixel);
    const std::vector<uint8_t> data = EncodePict(image);
    return std::string(data.begin(), data.end());
}

// A sheet and its all-opaque mask.
void AddSheet(ResourceWriter* writer, int32_t width, int32_t height)
{
    // The picture's colour has no meaning here. The mask's 0x7FFF has all fifteen colour bits set,
    // which is white.
    Add(writer, kResTypePict, kSheetId, Sheet(width, height, 0x1234));
    Add(writer, kResTypePict, kMaskSheetId, Sheet(width, height, 0x7FFF));
}

// A run-length sprite of three 1 x 1 frames.
void AddRunLength(ResourceWriter* writer, int16_t id)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < 3; ++i) {
        // The row length of 8 covers the copy token and one data word. The copy length of 2 is the
        // single 16-bit pixel, which is padded to a full 32-bit word.
        const std::vector<uint32_t> frame = {MakeRLEToken(kRLERow, 8), MakeRLEToken(kRLECopy, 2), 0x0003u,
                                             MakeRLEToken(kRLEEnd, 0)};
        words.insert(words.end(), frame.begin(), frame.end());
    }
    // Eight words, 16 bytes: width 1, height 1, 16 bits per pixel, and 3 frames in the fifth word.
    // The token words follow directly after.
    std::vector<int16_t> header = {1, 1, 16, 0, 3, 0, 0, 0};
    std::vector<uint8_t> block(16 + words.size() * 4);
    std::memcpy(block.data(), header.data(), 16);
    std::memcpy(block.data() + 16, words.data(), words.size() * 4);
    const std::vector<uint8_t> data = ToResourceOrder(block);
    ResourceWriter_Add(writer, kResTypeRleD, id, nullptr, data.data(), static_cast<uint32_t>(data.size()));
}

// Runs each test inside the fixture's folder with a fresh debug log. Tests write spïn records and
// sheets, call the loaders, then look at the graphics tables and at the logged lines.
class SpriteLoadingTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        previous_ = fs::current_path();
        fs::current_path(folder_);
        RestartLog();
    }
    void TearDown() override
    {
        DisposeGameSprites();
        DisposeGamePictures();
        CloseDebugLog();
        fs::current_path(previous_);
        ResourceTest::TearDown();
    }
    static void RestartLog()
    {
        // SetUp calls this before a log has been opened, and tests call it between rows. Creating
        // the file anew drops the old lines, so a message from one row cannot satisfy or break the
        // next.
        CloseDebugLog();
        std::ofstream("debuglog.txt").put('\n');
        ASSERT_EQ(OpenDebugLog("debuglog.txt"), 0);
    }
    std::string Log() const { return ReadDebugLog(folder_); }
    bool Logged(const std::string& line) const { return Log().find(line + "\n") != std::string::npos; }

    fs::path previous_;
};

TEST_F(SpriteLoadingTest, OnlyTheCargoBoxesAndTheFirstAsteroidMustExist)
{
    // The test writes no resources, so the spïn records are missing and what gets logged shows
    // which ones are required.
    LoadSprites();
    const struct {
        int16_t id;
        bool reported;
    } cases[] = {{500, true},   {504, true},  {800, true},  {801, false}, {815, false},
                 {3000, false}, {400, false}, {700, false}, {607, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The log is in Mac OS Roman, where the octal byte 225 is the letter ï.
        EXPECT_EQ(Logged("resource not found, sp\225n ID " + std::to_string(c.id)), c.reported);
    }
}

TEST_F(SpriteLoadingTest, SheetsAreCheckedAgainstTheirFramesAndCutToTheRecordsCount)
{
    // Two different failures: the first line means that no sheet could be made from the pictures,
    // the second that a sheet was made but could not be compiled to run-length form.
    const std::string pictureFailure = "error loading sprite from PICT resource, sp\225n ID 3000";
    const std::string conversionFailure = "error converting sprite to RLE, sp\225n ID 3000";
    const struct {
        const char* what;
        bool withPicture;
        int32_t sheetWidth, sheetHeight;
        // The sheet has 128 / 32 = 4 by 96 / 32 = 3 cells, 12 in all. A record asking for 2 x 1
        // keeps 2, one asking for 5 x 3 = 15 gets the 12 there are, and a count of 0 sets no
        // limit. A width of 130 leaves 2 pixels over, which fails the size check.
        int16_t frameWidth, frameHeight, across, down;
        int32_t frames;  // 0: no sprite
        bool unconverted;
        const char* line;  // null: nothing logged about 3000
    } cases[] = {
        {"128 x 96 of 32 x 32 tiles exactly", true, 128, 96, 32, 32, 4, 3, 12, false, nullptr},
        {"130 x 96 leaves a strip over", true, 130, 96, 32, 32, 4, 3, 0, true, "error - bad sprite image size"},
        {"fewer tiles than cells keep the first", true, 128, 96, 32, 32, 2, 1, 2, false, nullptr},
        {"no tile count keeps every cell", true, 128, 96, 32, 32, 0, 3, 12, false, nullptr},
        {"more tiles than cells keep what was cut", true, 128, 96, 32, 32, 5, 3, 12, false, nullptr},
        {"a frame width of 0 cannot cut the sheet", true, 128, 96, 0, 32, 4, 3, 0, false, pictureFailure.c_str()},
        {"a missing picture", false, 0, 0, 32, 32, 4, 3, 0, false, pictureFailure.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceWriter writer;
        Add(&writer, kResTypeSpin, 3000, Spin(kSheetId, kMaskSheetId, c.frameWidth, c.frameHeight, c.across, c.down));
        if (c.withPicture) AddSheet(&writer, c.sheetWidth, c.sheetHeight);
        OpenResources(writer);
        LoadSprites();
        // Shot graphics start at spïn 3000, so this record fills entry 0.
        Sprite* sprite = ShotGraphics[0];
        if (c.frames == 0) {
            EXPECT_EQ(sprite, nullptr);
        } else {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->frameCount, c.frames);
            EXPECT_EQ(sprite->lastIndex, c.frames - 1);
            EXPECT_NE(sprite->frames[0]->rleHandle, nullptr);
            EXPECT_EQ(sprite->sheet, nullptr) << "a compiled sprite draws from its stream only";
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(Logged(c.line)) << Log();
        }
        EXPECT_EQ(Logged(conversionFailure), c.unconverted) << Log();
        // Sprites, files and log are all reset, since the next row writes the same IDs and checks
        // the same table entry.
        DisposeGameSprites();
        CloseAllResFiles();
        RestartLog();
    }
}

TEST_F(SpriteLoadingTest, RunLengthResourceWinsOverThePictures)
{
    ResourceWriter writer;
    // Asks for 2 x 1 tiles, while the run-length sprite has three frames, so the cap on the count
    // is tested too.
    Add(&writer, kResTypeSpin, 3010, Spin(kSheetId, kMaskSheetId, 32, 32, 2, 1));
    AddSheet(&writer, 128, 96);
    AddRunLength(&writer, kSheetId);
    OpenResources(writer);
    LoadSprites();
    Sprite* sprite = ShotGraphics[10];
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->frameCount, 2) << "capped at tiles across x down";
    // A width of 1 can come just from the run-length resource, because the picture would have been
    // cut into frames 32 wide.
    EXPECT_EQ(RectWidth(sprite->frames[0]->frameRect), 1);
    EXPECT_EQ(sprite->ownsRleBlock, 1);
}

TEST_F(SpriteLoadingTest, StellarTypesOutsideTheTableAreIgnored)
{
    ResourceWriter writer;
    // These are types -1, 0 and 256 counted from ID 1000. The records on either side of the table
    // exist, so types -1 and 256 are turned away by the bounds and not for lack of a resource.
    for (const int16_t id : {999, 1000, 1256}) Add(&writer, kResTypeSpin, id, Spin(kSheetId, 0, 1, 1, 3, 1));
    AddRunLength(&writer, kSheetId);
    OpenResources(writer);
    for (const int16_t type : {-1, 256, 300}) LoadStellarSprite(type);
    // Types outside the table are passed over silently, without a line in the log.
    EXPECT_EQ(Log().find("stellar"), std::string::npos);
    // Type 0 uses the same kind of record as its neighbours, which shows that those would have
    // loaded had the table reached them.
    LoadStellarSprite(0);
    ASSERT_NE(StellarGraphics[0], nullptr);
    EXPECT_EQ(StellarGraphics[0]->frameCount, 3);
    EXPECT_EQ(StellarGraphics[0]->frames[0]->locked, 1);
    LoadStellarSprite(1);
    EXPECT_EQ(StellarGraphics[1], nullptr) << "spïn 1001 is missing";
}

}  // namespace
