// The idle pass's loop and the picture cache's choice of squares.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "game/data/Setup.h"
#include "game/flow/GameFlags.h"
#include "game/screens/PictureCache.h"
#include "game/screens/ScreenUtilities.h"
#include "platform/Display.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "tests/toolbox/ResourceFixture.h"
#include "tools/shared/PictWriter.h"

#include "platform/Forbidden.h"

namespace {

// Drives IdleScreen and DrawCachedPicture directly and judges them by what they return and by the
// globals and pixels they leave behind. The idle tests set the global flags before each call and
// compare the number of passes. The cache tests load one picture more than the cache has entries,
// so that an eviction can be provoked, and compare the caller's cell with squares of the cache
// buffer. Flags, display depth and clock are global and outlive a test, so each fixture restores
// what it changed.
constexpr int64_t kDate = 1151150400;

class IdleScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        world_.depth = 16;
        savedDepth_ = gDisplay.reportedDepth;
    }
    void TearDown() override
    {
        // GameWorld may still point at world_, which dies with the fixture, so it is cleared here.
        GameWorld = nullptr;
        gDisplay.reportedDepth = savedDepth_;
        FullRedrawPending = QuitRequested = QuitConfirmed = CreatingPilot = ScreenFaded = false;
        GameReady = GameInBackground = false;
        PlatformClock_UseReal();
    }
    SpriteWorld world_{};
    int32_t savedDepth_ = 0;
};

TEST_F(IdleScreenTest, PassesEndWhenNothingIsPendingOrARedrawCannotBeDone)
{
    // Each value selects a combination of globals set in the loop below. kRedrawWithoutWindow
    // needs no flag of its own: it is a pending redraw with GameWorld null and no pilot being
    // created.
    enum Pending { kNothing, kStuckRedraw, kRedrawWhileCreatingPilot, kRedrawWithoutWindow, kQuitDuringFade };
    const struct {
        const char* name;
        int16_t maxPasses;
        Pending pending;
        // The expected return value, which counts the closing pass too: with a limit of 5, one
        // pass does the redraw and a second finds nothing left, giving 2.
        int16_t passes;
        bool redrawLeft;
    } cases[] = {
        {"a limit still runs its passes", 10, kStuckRedraw, 10, true},
        {"no limit ends after the stuck pass", 0, kStuckRedraw, 1, true},
        {"a negative limit is no limit", -1, kStuckRedraw, 1, true},
        {"nothing pending", 0, kNothing, 1, false},
        {"a redraw done, then nothing", 5, kRedrawWhileCreatingPilot, 2, false},
        {"a redraw before the window is done too", 5, kRedrawWithoutWindow, 2, false},
        {"a quit request during a fade is dropped", 0, kQuitDuringFade, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the stuck redraw meets the world; the display's 32 bits are not
        // its 16.
        GameWorld = c.pending == kStuckRedraw ? &world_ : nullptr;
        gDisplay.reportedDepth = 32;
        FullRedrawPending = c.pending != kNothing && c.pending != kQuitDuringFade;
        CreatingPilot = c.pending == kRedrawWhileCreatingPilot;
        // Both flags go up together because the fade is what makes the pass drop the request.
        // QuitConfirmed must stay false, or the request would have been taken as a real quit.
        QuitRequested = ScreenFaded = c.pending == kQuitDuringFade;
        QuitConfirmed = false;
        EXPECT_EQ(IdleScreen(c.maxPasses), c.passes);
        EXPECT_EQ(FullRedrawPending, c.redrawLeft);
        EXPECT_FALSE(QuitRequested);
        EXPECT_FALSE(QuitConfirmed);
    }
}

// In the background the game gives the machine back: half a second a pass,
// but only once start-up has finished and can be drawn again.
TEST_F(IdleScreenTest, OnlyAReadyGameInTheBackgroundWaitsThirtyTicksAPass)
{
    PlatformClock_UseTestClock(kDate);
    const struct {
        bool ready;
        bool background;
        bool waits;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ready << c.background);
        GameReady = c.ready;
        GameInBackground = c.background;
        WaitFrameTicks(0);
        const uint32_t before = TickCount();
        // A limit of one pass makes the ticks measured around the call the wait of a single pass.
        EXPECT_EQ(IdleScreen(1), 1);
        const uint32_t waited = TickCount() - before;
        if (c.waits) {
            EXPECT_GE(waited, 30u);
            EXPECT_LE(waited, 31u);
        } else {
            EXPECT_EQ(waited, 0u);
        }
    }
}

constexpr int16_t kFirstPicture = 1000;
constexpr int16_t kMissingPicture = 5000;
const Rect kCell{0, 0, 32, 32};

// A 32 x 32 picture of one 5:5:5 colour, its own for each ID.
std::string SolidPicture(int16_t id)
{
    PictImage image;
    image.width = image.height = 32;
    image.pixelSize = 16;
    // IDs from 1000 up give 0x0400, 0x0401 and so on; the last one, 1128, gives 0x0480. No two
    // test pictures share a colour, so one pixel tells which picture a square holds.
    image.pixels16.assign(32 * 32, static_cast<uint16_t>(0x0400 + id - kFirstPicture));
    const std::vector<uint8_t> bytes = EncodePict(image);
    return std::string(bytes.begin(), bytes.end());
}

uint16_t PixelAt(OffscreenBuffer* buffer, int32_t h, int32_t v)
{
    const PixMap* map = GetOffscreenPixMap(buffer);
    uint16_t pixel = 0;
    // Coordinates are taken relative to the bounds' top left, and rows are stepped by rowBytes,
    // which may exceed the width. The factor 2 is the size of a 16-bit pixel, so the buffer must
    // be 16 deep.
    std::memcpy(&pixel, map->baseAddr + (v - map->bounds.top) * map->rowBytes + (h - map->bounds.left) * 2, 2);
    return pixel;
}

class PictureCacheTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        PlatformClock_UseTestClock(kDate);
        ResourceWriter writer;
        // The bound is inclusive: with 128 entries this writes 129 pictures, and the last one
        // finds no free square.
        for (int16_t i = 0; i <= kPictureCacheEntries; ++i) {
            Add(&writer, kResTypePict, static_cast<int16_t>(kFirstPicture + i), SolidPicture(kFirstPicture + i));
        }
        OpenResources(writer);
        ResetScreenGlobals();
        ASSERT_NE(PictureCacheBuffer.port, nullptr);
        ASSERT_EQ(NewOffscreen(&cell_, 0, 16, &kCell), 0);
    }
    void TearDown() override
    {
        DisposeOffscreen(&cell_);
        DisposePictureCache();
        PlatformClock_UseReal();
        ResourceTest::TearDown();
    }
    // One tick apart, so that every use has its own time; the caller's port
    // stays current.
    bool Draw(int16_t id)
    {
        WaitFrameTicks(1);
        // The null port is a marker: the draw has to switch ports to paint and must put this one
        // back. The variable read below starts as the cell's port, so a GetPort that wrote nothing
        // would fail the check as well.
        SetPort(nullptr);
        // False means the picture was read from its resource. True covers both a picture found in
        // the cache and a missing one, so it does not by itself prove a hit.
        const bool result = DrawCachedPicture(id, &cell_, &kCell);
        GrafPort* port = cell_.port;
        GetPort(&port);
        EXPECT_EQ(port, nullptr);
        return result;
    }
    OffscreenBuffer cell_{};
};

TEST_F(PictureCacheTest, FreeSquaresFillFromTheLastAndTheOldestUseMakesWay)
{
    // Free entries are taken from the end: 127, 126, ...
    for (int i = 0; i < kPictureCacheEntries; ++i) {
        EXPECT_FALSE(Draw(static_cast<int16_t>(kFirstPicture + i))) << "read from its resource";
        EXPECT_EQ(PictureCache[kPictureCacheEntries - 1 - i].pictureID, kFirstPicture + i);
        // The squares lie side by side in one row, so entry n starts at h = 32 * n. The first
        // picture goes to entry 127 and is sampled at h = 32 * 127 + 5 = 4069.
        EXPECT_EQ(PixelAt(&cell_, 5, 5), PixelAt(&PictureCacheBuffer, 32 * (kPictureCacheEntries - 1 - i) + 5, 5));
    }
    const uint16_t firstPixel = PixelAt(&PictureCacheBuffer, 32 * 127 + 5, 5);
    // Neighbouring squares must differ in colour, or the pixel comparisons that follow would prove
    // nothing.
    EXPECT_NE(firstPixel, PixelAt(&PictureCacheBuffer, 32 * 126 + 5, 5));

    // Drawn again, the first picture comes from its square and is used last.
    EXPECT_TRUE(Draw(kFirstPicture));
    EXPECT_EQ(PixelAt(&cell_, 5, 5), firstPixel);

    // The 129th picture takes the square of the oldest use, the second one's.
    EXPECT_FALSE(Draw(kFirstPicture + kPictureCacheEntries));
    EXPECT_EQ(PictureCache[126].pictureID, kFirstPicture + kPictureCacheEntries);
    EXPECT_EQ(PictureCache[127].pictureID, kFirstPicture);
    EXPECT_TRUE(Draw(kFirstPicture));
    EXPECT_EQ(PixelAt(&cell_, 5, 5), firstPixel);
}

TEST_F(PictureCacheTest, AMissingPictureIsABlackSquareAndLeavesTheCacheAlone)
{
    ASSERT_FALSE(Draw(kFirstPicture));
    const auto entries = PictureCache;
    // The pixels of a used and of a free square are noted as well as the entries, because a square
    // could be painted over while its entry stayed the same.
    const uint16_t cached = PixelAt(&PictureCacheBuffer, 32 * 127 + 5, 5);
    const uint16_t freeSquare = PixelAt(&PictureCacheBuffer, 32 * 126 + 5, 5);

    EXPECT_TRUE(Draw(kMissingPicture));
    EXPECT_EQ(PixelAt(&cell_, 0, 0), 0);
    EXPECT_EQ(PixelAt(&cell_, 31, 31), 0);
    for (int i = 0; i < kPictureCacheEntries; ++i) {
        EXPECT_EQ(PictureCache[i].pictureID, entries[i].pictureID) << i;
        EXPECT_EQ(PictureCache[i].lastUse, entries[i].lastUse) << i;
    }
    EXPECT_EQ(PixelAt(&PictureCacheBuffer, 32 * 127 + 5, 5), cached);
    EXPECT_EQ(PixelAt(&PictureCacheBuffer, 32 * 126 + 5, 5), freeSquare) << "no square was painted";
}

}  // namespace
