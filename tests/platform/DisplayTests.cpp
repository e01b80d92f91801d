/*
 * Checks how frames of 8, 15, 16 and 32 bits reach the window: pixel conversion, letter boxing,
 * palette, brightness, display modes and mouse positions. The first tests call the conversion and
 * colour functions on plain memory. Those of DisplayModeTest share one SDL window: they set a
 * mode, which fills gDisplay, and many then draw into its buffer, present it and read the window
 * back. The display state and the brightness are global, so the fixture resets them after each
 * test. Scaled pictures are compared with a simple pixel-by-pixel reference worked out here.
 */
#include "platform/Display.h"

#include "host/HostDisplay.h"
#include "host/HostWindow.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "tests/platform/SdlTestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(HostDisplay_ConvertFrame, EveryDepthBecomesXrgb)
{
    // Entry 5 alone has a colour; the others are black, so index 255 must come out as 0 and not as
    // white. At half brightness 10, 20, 30 becomes 5, 10, 15, that is 0x050A0F.
    uint8_t palette[256][3] = {};
    palette[5][0] = 10;
    palette[5][1] = 20;
    palette[5][2] = 30;
    constexpr int32_t half = 128;

    struct Case {
        const char* what;
        int32_t depth;
        std::vector<uint32_t> pixels;  // native pixels of the depth
        // Short channels are widened by repeating their top bits. In 5:5:5, 0x0010 is blue 16, and
        // (16 << 3) | (16 >> 2) is 132, or 0x84. In 5:6:5, 0x0020 is green 1, which gives 4, or 2
        // at half brightness. The unused top bit of 0x8000 and the top byte of a 32-bit pixel are
        // dropped.
        std::vector<uint32_t> xrgb;
        int32_t brightness;
    };
    const Case cases[] = {
        {"palette", 8, {0, 5, 255}, {0x000000, 0x0A141E, 0x000000}, kHostFullBrightness},
        {"5:5:5",
         15,
         {0x7FFF, 0x7C00, 0x03E0, 0x0010, 0x8000},
         {0xFFFFFF, 0xFF0000, 0x00FF00, 0x000084, 0x000000},
         kHostFullBrightness},
        {"5:6:5", 16, {0xF800, 0x07E0, 0x0020, 0xFFFF}, {0xFF0000, 0x00FF00, 0x000400, 0xFFFFFF}, kHostFullBrightness},
        {"32-bit", 32, {0xFF123456, 0x00ABCDEF}, {0x123456, 0xABCDEF}, kHostFullBrightness},
        {"5:5:5 at half brightness", 15, {0x7FFF, 0x0000}, {0x7F7F7F, 0x000000}, half},
        {"5:6:5 at half brightness", 16, {0xFFFF, 0x0020}, {0x7F7F7F, 0x000200}, half},
        {"32-bit at half brightness", 32, {0xFF123456}, {0x091A2B}, half},
        {"palette at half brightness", 8, {5}, {0x050A0F}, half},
        {"5:5:5 black", 15, {0x7FFF}, {0x000000}, 0},
    };
    for (const Case& c : cases) {
        const int32_t bytes = c.depth == 8 ? 1 : c.depth == 32 ? 4 : 2;
        const int32_t width = static_cast<int32_t>(c.pixels.size());
        const int32_t rowBytes = width * bytes + 3;  // rows may be wider than the picture
        // The padding keeps the 0xEE, so a conversion that steps by width instead of rowBytes
        // picks up wrong colours in the second row.
        std::vector<uint8_t> frame(static_cast<size_t>(rowBytes) * 2, 0xEE);
        for (int32_t row = 0; row < 2; ++row) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t v = c.pixels[static_cast<size_t>(x)];
                uint8_t* p = frame.data() + row * rowBytes + x * bytes;
                if (bytes == 1) *p = static_cast<uint8_t>(v);
                if (bytes == 2) {
                    // Copied bytewise because rowBytes is odd: the second row starts at an odd
                    // offset, where a 16-bit store would be unaligned.
                    const uint16_t v16 = static_cast<uint16_t>(v);
                    std::memcpy(p, &v16, 2);
                }
                if (bytes == 4) std::memcpy(p, &v, 4);
            }
        }
        // No changed parts are named, and the whole frame is expected to be converted.
        HostFrame f;
        f.pixels = frame.data();
        f.rowBytes = rowBytes;
        f.width = width;
        f.height = 2;
        f.depth = c.depth;
        f.palette = &palette[0][0];
        f.brightness = c.brightness;
        std::vector<uint32_t> out(static_cast<size_t>(width) * 2);
        HostDisplay_ConvertFrame(f, out.data());
        // The output has no padding between rows, so two equal rows are simply the expected list
        // twice.
        std::vector<uint32_t> expected = c.xrgb;
        expected.insert(expected.end(), c.xrgb.begin(), c.xrgb.end());
        EXPECT_EQ(out, expected) << c.what;
    }
}

// Rows long enough for the conversion that takes several pixels at a time,
// every 16-bit value once, at full brightness, at levels a fade passes
// through and at black: each pixel must come out as its channels widened to 8
// bits (the top bits repeated) and dimmed one by one, v * level / 256.
TEST(HostDisplay_ConvertFrame, LongRowsMatchTheChannelByChannelConversion)
{
    constexpr int32_t kWidth = 1027;  // not a multiple of any step
    constexpr int32_t kRows = 64;     // 65536 values and a few over
    std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kRows);
    // Multiplying by an odd number visits all 65536 values before one repeats, and puts very
    // different values side by side, so pixels swapped within a step are noticed.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 40503u);
    // Full stays full: 31 gives 248 | 7 and 63 gives 252 | 3, both 255.
    const auto widen = [](uint32_t v, int bits) { return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); };
    for (const int32_t depth : {15, 16}) {
        const int greenBits = depth == 16 ? 6 : 5;
        for (const int32_t level : {kHostFullBrightness, 255, 200, 128, 1, 0}) {
            // The division drops the fraction: at level 255 a full channel becomes 254, and at
            // level 1 every channel becomes 0.
            const auto dim = [level](uint32_t v) { return v * static_cast<uint32_t>(level) / 256; };
            std::vector<uint32_t> expected(pixels.size());
            for (size_t i = 0; i < pixels.size(); ++i) {
                const uint32_t v = pixels[i];
                // Red sits right above green, so it starts at bit 10 in 5:5:5 and at bit 11 in
                // 5:6:5.
                const uint32_t red = widen((v >> (5 + greenBits)) & 0x1F, 5);
                const uint32_t green = widen((v >> 5) & ((1u << greenBits) - 1), greenBits);
                expected[i] = (dim(red) << 16) | (dim(green) << 8) | dim(widen(v & 0x1F, 5));
            }
            HostFrame f;
            f.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
            f.rowBytes = kWidth * 2;
            f.width = kWidth;
            f.height = kRows;
            f.depth = depth;
            f.brightness = level;
            std::vector<uint32_t> out(pixels.size());
            HostDisplay_ConvertFrame(f, out.data());
            const auto first = std::mismatch(expected.begin(), expected.end(), out.begin());
            // The message is evaluated only on failure, and then first points at a real pixel, so
            // the index into pixels is in range.
            EXPECT_TRUE(first.first == expected.end())
                << "depth " << depth << ", level " << level << ", pixel " << (first.first - expected.begin())
                << " value " << pixels[static_cast<size_t>(first.first - expected.begin())];
        }
    }
}

// Only the frame's changed parts are written, cut to the frame: the rest of
// the converted frame keeps what it held.
TEST(HostDisplay_ConvertFrame, WritesOnlyTheChangedPartsCutToTheFrame)
{
    constexpr int32_t kWidth = 20;
    constexpr int32_t kHeight = 10;
    // Converted pixels have a zero top byte, so this filler cannot be taken for one.
    constexpr uint32_t kUntouched = 0xDEADBEEF;
    const std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0x7FFF);
    // One rectangle lies inside, one hangs over the lower right corner and is cut to 2 by 2
    // pixels, one ends before the frame begins, and one has a negative width and counts as empty.
    const HostRect changed[] = {{3, 2, 4, 3}, {18, 8, 10, 10}, {-5, -5, 2, 2}, {5, 5, -3, 2}};
    HostFrame f;
    f.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
    f.rowBytes = kWidth * 2;
    f.width = kWidth;
    f.height = kHeight;
    f.depth = 15;
    f.changed = changed;
    f.changedCount = 4;
    std::vector<uint32_t> out(pixels.size(), kUntouched);
    HostDisplay_ConvertFrame(f, out.data());
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // The first two rectangles after cutting; the other two must leave no mark.
            const bool inside = (x >= 3 && x < 7 && y >= 2 && y < 5) || (x >= 18 && y >= 8);
            EXPECT_EQ(out[static_cast<size_t>(y * kWidth + x)], inside ? 0xFFFFFFu : kUntouched) << x << "," << y;
        }
    }
}

TEST(HostDisplay_Letterbox, LargestPictureOfTheGamesShapeCentred)
{
    struct Case {
        int32_t outW, outH, gameW, gameH;
        int32_t x, y, w, h;
    };
    // For 640x480 in 1920x1080 the height is the limit: 1080 * 640 / 480 is 1440 wide, which
    // leaves 240 on each side. In 800x800 the width is the limit, and 600 rows leave 100 above. A
    // window of no width gives an empty box.
    const Case cases[] = {
        {640, 480, 640, 480, 0, 0, 640, 480},       {1024, 768, 800, 600, 0, 0, 1024, 768},
        {1920, 1080, 640, 480, 240, 0, 1440, 1080}, {800, 800, 640, 480, 0, 100, 800, 600},
        {1024, 768, 640, 400, 0, 64, 1024, 640},    {0, 768, 640, 480, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const HostRect r = HostDisplay_Letterbox(c.outW, c.outH, c.gameW, c.gameH);
        EXPECT_EQ((std::vector<int32_t>{r.x, r.y, r.width, r.height}), (std::vector<int32_t>{c.x, c.y, c.w, c.h}))
            << c.outW << "x" << c.outH << " for " << c.gameW << "x" << c.gameH;
    }
}

TEST(FindNearestColor, ExactFirstThenSmallestDistance)
{
    // Reds run from 0 to 180 in steps of 20; entries 7 and 9 are then made the same colour, 140,
    // 50, 0, so that an exact match exists twice.
    uint8_t table[10][3] = {};
    for (int i = 0; i < 10; ++i) table[i][0] = static_cast<uint8_t>(i * 20);
    table[7][1] = table[9][1] = 50;
    table[9][0] = table[7][0];
    struct Case {
        uint8_t r, g, b;
        int32_t count;
        int32_t index;
    };
    // The count limits the search: with 7 entries, red 180 finds entry 6, red 120, though closer
    // ones follow in the table. A count of 0 gives index 0.
    const Case cases[] = {
        {140, 50, 0, 10, 7},                        // exact at 7 and 9: the first
        {41, 0, 0, 10, 2},      {50, 0, 0, 10, 2},  // 40 and 60 equally far: the first
        {255, 255, 255, 10, 7}, {180, 0, 0, 7, 6}, {1, 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindNearestColor(&table[0][0], c.r, c.g, c.b, c.count), c.index)
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << " in " << c.count;
    }
}

TEST(SetScreenPalette, KeepsBlackAndWhite)
{
    uint8_t grey[256][3];
    std::memset(grey, 0x80, sizeof grey);
    // Both ends are set by hand, because gDisplay is global and this test opens no mode that could
    // have filled them.
    std::memset(gDisplay.palette[0], 0, 3);
    std::memset(gDisplay.palette[255], 0xFF, 3);
    SetScreenPalette(0, 256, &grey[0][0]);
    EXPECT_EQ(gDisplay.palette[0][0], 0);
    EXPECT_EQ(gDisplay.palette[255][2], 0xFF);
    for (int i = 1; i < 255; ++i) ASSERT_EQ(gDisplay.palette[i][1], 0x80) << i;

    uint8_t red[10][3] = {};
    for (auto& e : red) e[0] = 0xC0;
    // Ten colours from 250 on would reach 259: entries 250 to 254 take them, 255 stays white and
    // the rest fall off the end.
    SetScreenPalette(250, 10, &red[0][0]);
    EXPECT_EQ(gDisplay.palette[254][0], 0xC0);
    EXPECT_EQ(gDisplay.palette[255][0], 0xFF);
    // A start behind the last entry and null colours both change nothing.
    SetScreenPalette(256, 1, &red[0][0]);
    SetScreenPalette(3, 1, nullptr);
    EXPECT_EQ(gDisplay.palette[3][0], 0x80);
}

// The game pixel whose area holds the window pixel's centre, or none in the
// bars; and what the window shows of a frame whose pixel at x, y is
// colour(x, y), scaled from gameW x gameH, compared pixel by pixel.
struct ScaledPicture {
    int32_t gameW, gameH;
    HostRect box;

    bool GamePixel(int32_t wx, int32_t wy, int32_t& gx, int32_t& gy) const
    {
        // The right and bottom edges are outside. An empty box always returns here, so the
        // divisions below never see a zero.
        if (wx < box.x || wy < box.y || wx >= box.x + box.width || wy >= box.y + box.height) return false;
        // The 0.5 picks the pixel's centre. With 640 game pixels on 1440, window pixel 0 gives
        // 0.22 and so game pixel 0, while 1439 gives 639.78 and stays below the width.
        gx = static_cast<int32_t>((wx - box.x + 0.5) * gameW / box.width);
        gy = static_cast<int32_t>((wy - box.y + 0.5) * gameH / box.height);
        return true;
    }
};

// A 32-bit frame in which each pixel's colour names it.
uint32_t PixelColour(int32_t x, int32_t y) { return static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y); }

// Needs a 32-bit mode with drawing already locked. PixelColour puts x above the low 12 bits and y
// into them, so game pixel 3, 2 becomes 0x3002 and a misplaced pixel tells where it came from.
void DrawNamedPixels()
{
    for (int32_t y = 0; y < gDisplay.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(gDisplay.target + y * gDisplay.rowBytes);
        for (int32_t x = 0; x < gDisplay.width; ++x) row[x] = PixelColour(x, y);
    }
}

// Where the window shows something else than the scaled frame: the first
// such pixel, or "" when none does.
template <typename Colour>
std::string FirstWrongPixel(const std::vector<uint32_t>& shown, int32_t w, int32_t h, const ScaledPicture& picture,
                            Colour colour)
{
    for (int32_t wy = 0; wy < h; ++wy) {
        for (int32_t wx = 0; wx < w; ++wx) {
            int32_t gx = 0;
            int32_t gy = 0;
            // Window pixels in the bars have no game pixel and must be black.
            const uint32_t want = picture.GamePixel(wx, wy, gx, gy) ? colour(gx, gy) : 0;
            const uint32_t got = shown[static_cast<size_t>(wy) * static_cast<size_t>(w) + static_cast<size_t>(wx)];
            // The top byte of a window pixel carries no colour and is masked out.
            if ((got & 0xFFFFFF) != want) {
                return "window " + std::to_string(wx) + "," + std::to_string(wy) + " shows " + std::to_string(got) +
                       ", not " + std::to_string(want);
            }
        }
    }
    return "";
}


// The window is opened once for the whole suite, and events left by one test are drained before
// the next. TearDown runs after a failed ASSERT too, so a dimmed or open display does not carry
// over.
class DisplayModeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenTestWindow(); }
    void SetUp() override { DrainEvents(); }
    void TearDown() override
    {
        CloseDisplay();
        SetScreenBrightness(256);
    }

    // Draws with draw(), presents it and reads back the whole window.
    template <typename Draw>
    std::vector<uint32_t> PresentAndRead(Draw draw, int32_t& width, int32_t& height)
    {
        // Presents whatever is still due, such as the first frame of a new mode, so that the
        // second call below shows only what draw() changed.
        UseGDIPresentation();
        LockBackBuffer();
        draw();
        UseGDIPresentation();
        // Both are outputs and give the window's size, which in full screen is the desktop's and
        // not the game's.
        EXPECT_TRUE(HostDisplay_PresentedSize(width, height));
        std::vector<uint32_t> shown(static_cast<size_t>(width) * static_cast<size_t>(height));
        EXPECT_TRUE(HostDisplay_ReadPresentedPixels(shown.data(), width, height)) << SDL_GetError();
        return shown;
    }
};

TEST_F(DisplayModeTest, DepthWordsAndReportedDepths)
{
    struct Case {
        uint32_t depthWord;
        uint32_t flags;
        int32_t depth, reported, rowBytes;
    };
    // Depth words 15 and 16 both draw in 16 bits and report 15, and 24 is taken as 32. A row is
    // 640 times the bytes of a pixel. In the last case bits above the low half are set, and the
    // depth must still come out as 16.
    const Case cases[] = {
        {8, 0, 8, 8, 640},     {15, 0x2, 16, 15, 1280}, {16, 0, 16, 15, 1280},
        {24, 0, 32, 32, 2560}, {32, 0, 32, 32, 2560},   {(60u << 16) | 16, 0x1, 16, 15, 1280},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetDisplayMode(640, 480, c.depthWord, c.flags | kDisplayNotStored), 0) << c.depthWord;
        EXPECT_EQ(gDisplay.depth, c.depth) << c.depthWord;
        EXPECT_EQ(gDisplay.reportedDepth, c.reported) << c.depthWord;
        EXPECT_EQ(gDisplay.rowBytes, c.rowBytes) << c.depthWord;
        EXPECT_EQ(gDisplay.flags, c.flags) << "0x4 is never stored";
        // A new mode starts unlocked, with drawing directed at the start of the buffer.
        EXPECT_EQ(gDisplay.target, gDisplay.buffer.data());
        EXPECT_FALSE(gDisplay.locked);
    }
}

// Begins with a working mode, so that the first failure has something to close: the old picture
// must not stay behind. The upper half of the flags selects the display, counted from 1.
TEST_F(DisplayModeTest, FailuresLeaveTheDisplayClosed)
{
    ASSERT_EQ(SetDisplayMode(640, 480, 8, 0), 0);
    EXPECT_EQ(SetDisplayMode(640, 480, 16, 99u << 16), 1) << "device number too high";
    EXPECT_EQ(gDisplay.width, 0);
    EXPECT_EQ(gDisplay.target, nullptr);
    EXPECT_EQ(SetDisplayMode(640, 480, 12, 0), 1);
    EXPECT_EQ(SetDisplayMode(0, 480, 16, 0), 1);
    EXPECT_EQ(SetDisplayMode(640, 480, 16, 1u << 16), 0) << "device 1 is the first display";

    DisplayMode closed;
    CloseDisplay();
    // A mode saved from a closed display cannot be restored; it fails just as null does.
    SaveDisplayMode(&closed);
    EXPECT_EQ(RestoreDisplayMode(&closed), 1);
    EXPECT_EQ(RestoreDisplayMode(nullptr), 1);
}

TEST_F(DisplayModeTest, SaveAndRestoreAMode)
{
    ASSERT_EQ(SetDisplayMode(800, 600, 15, kDisplayForce555), 0);
    DisplayMode saved;
    SaveDisplayMode(&saved);
    // A different size, depth and flags in between, so the values checked below can only come from
    // the saved mode.
    ASSERT_EQ(SetDisplayMode(640, 480, 8, 0), 0);
    ASSERT_EQ(RestoreDisplayMode(&saved), 0);
    EXPECT_EQ(gDisplay.width, 800);
    EXPECT_EQ(gDisplay.reportedDepth, 15);
    EXPECT_EQ(gDisplay.flags, kDisplayForce555);
}

TEST_F(DisplayModeTest, WindowTakesTheGamesSizeOrTheDesktop)
{
    // The test window is expected to be the first one SDL made in this process, which has ID 1.
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    int w = 0;
    int h = 0;
    ASSERT_EQ(SetDisplayMode(800, 600, 16, 0), 0);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    // Full screen takes the desktop's size whatever the game asks for; the mode after it checks
    // that the window also finds its way back.
    ASSERT_EQ(SetDisplayMode(640, 400, 16, kDisplayFullScreen), 0);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);

    ASSERT_EQ(SetDisplayMode(1024, 768, 16, 0), 0);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1024);
    // SDL_WINDOW_FULLSCREEN_DESKTOP is more than one bit and includes that of
    // SDL_WINDOW_FULLSCREEN, so the masked flags are compared with the whole constant.
    EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, false);
}

// At depth 8 a whole-screen clear writes one byte a pixel: the buffer ends
// where the picture ends (the address sanitizer watches the end).
TEST_F(DisplayModeTest, FillScreenRectWritesPixelsOfTheDepthClipped)
{
    ASSERT_EQ(SetDisplayMode(64, 32, 8, 0), 0);
    // At depth 8 only the low byte of the colour counts, so 0x1234 fills with 0x34.
    FillScreenRect(0, 0, gDisplay.width, gDisplay.height, 0x1234);
    EXPECT_EQ(gDisplay.buffer.size(), 64u * 32u);
    for (uint8_t b : gDisplay.buffer) ASSERT_EQ(b, 0x34);

    ASSERT_EQ(SetDisplayMode(64, 32, 15, 0), 0);
    // Ten pixels from -5 leave 0 to 4 on each axis, so 4, 4 is filled and 5, 5 is not. The second
    // rectangle is cut to columns 60 to 63 and rows 30 and 31.
    FillScreenRect(-5, -5, 10, 10, 0x7C00);
    FillScreenRect(60, 30, 100, 100, 0x001F);
    const auto at = [](int x, int y) {
        uint16_t v;
        std::memcpy(&v, gDisplay.buffer.data() + y * gDisplay.rowBytes + x * 2, 2);
        return v;
    };
    EXPECT_EQ(at(0, 0), 0x7C00);
    EXPECT_EQ(at(4, 4), 0x7C00);
    EXPECT_EQ(at(5, 5), 0);
    EXPECT_EQ(at(5, 0), 0);
    EXPECT_EQ(at(63, 31), 0x001F);
    EXPECT_EQ(at(59, 31), 0);

    ASSERT_EQ(SetDisplayMode(8, 8, 32, 0), 0);
    // The colour is a 5:5:5 value even here and is widened for the 32-bit buffer: 0x7FFF becomes
    // 0xFFFFFF. The last pixel is the one checked, to see that the fill reaches the corner.
    FillScreenRect(0, 0, 8, 8, 0x7FFF);
    uint32_t v;
    std::memcpy(&v, gDisplay.buffer.data() + 7 * gDisplay.rowBytes + 7 * 4, 4);
    EXPECT_EQ(v, 0xFFFFFFu);
}

TEST_F(DisplayModeTest, PresentedPixelsMatchTheDrawnPatternAtEveryDepth)
{
    struct Case {
        uint32_t depthWord;
        uint32_t left, right;  // what the two halves must show
    };
    const Case cases[] = {{8, 0x0A141E, 0xFFFFFF}, {15, 0xFF0000, 0x0000FF}, {32, 0x123456, 0x00FF00}};
    uint8_t colours[2][3] = {{10, 20, 30}, {40, 50, 60}};
    for (const Case& c : cases) {
        ASSERT_EQ(SetDisplayMode(640, 480, c.depthWord, 0), 0);
        SetScreenPalette(7, 1, colours[0]);
        int32_t w = 0;
        int32_t h = 0;
        const std::vector<uint32_t> shown = PresentAndRead(
            [&] {
                // At depth 8 the colours are palette indexes: 7 was just set to 10, 20, 30, which
                // is 0x0A141E, and 255 is white. At depth 32 the fills are black and are
                // overwritten below, since a 16-bit colour cannot express 0x123456.
                const uint16_t leftColour = c.depthWord == 8 ? 7 : c.depthWord == 15 ? 0x7C00 : 0;
                const uint16_t rightColour = c.depthWord == 8 ? 255 : c.depthWord == 15 ? 0x001F : 0;
                FillScreenRect(0, 0, 320, 480, leftColour);
                FillScreenRect(320, 0, 320, 480, rightColour);
                if (c.depthWord == 32) {
                    for (int y = 0; y < 480; ++y) {
                        auto* row = reinterpret_cast<uint32_t*>(gDisplay.target + y * gDisplay.rowBytes);
                        for (int x = 0; x < 640; ++x) row[x] = x < 320 ? 0x123456u : 0x00FF00u;
                    }
                }
            },
            w, h);
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 480);
        // Steps of 37 and 41 take samples from both halves instead of checking all 307200 pixels.
        for (int y = 0; y < 480; y += 37) {
            for (int x = 0; x < 640; x += 41) {
                ASSERT_EQ(shown[static_cast<size_t>(y * w + x)] & 0xFFFFFF, x < 320 ? c.left : c.right)
                    << "depth " << c.depthWord << " at " << x << "," << y;
            }
        }
    }
}

// A frame is converted only where it changed, in the window's own surface
// (a window of the game's size) as in the texture scaled to a full screen,
// and the rest of the picture stays; a frame that changed nothing is not
// presented at all.
TEST_F(DisplayModeTest, OnlyTheChangedPartIsConvertedAndAnUnchangedFrameIsNotPresented)
{
    for (const uint32_t flags : {0u, kDisplayFullScreen}) {
        ASSERT_EQ(SetDisplayMode(640, 480, 15, flags), 0);
        int32_t w = 0;
        int32_t h = 0;
        PresentAndRead([] { FillScreenRect(0, 0, 640, 480, 0x001F); }, w, h);
        const HostPresentCounts before = HostDisplay_PresentCounts();
        // Nothing was drawn since the last present, so this call must not count as a frame.
        UseGDIPresentation();
        EXPECT_EQ(HostDisplay_PresentCounts().frames, before.frames) << "flags " << flags << ": nothing changed";
        const std::vector<uint32_t> shown = PresentAndRead([] { FillScreenRect(128, 200, 64, 20, 0x7C00); }, w, h);
        const HostPresentCounts after = HostDisplay_PresentCounts();
        // PresentAndRead presents twice, but only the call after the drawing has something to
        // show.
        EXPECT_EQ(after.frames, before.frames + 1) << "flags " << flags;
        // Exactly the 1280 pixels of the rectangle, counted in the game's pixels even when the
        // picture is scaled.
        EXPECT_EQ(after.pixels - before.pixels, 64 * 20) << "flags " << flags;
        const HostRect box = HostDisplay_Letterbox(w, h, 640, 480);
        // Goes from game to window, the opposite way to GamePixel. The points asked for lie well
        // inside their areas, so rounding cannot push them across an edge.
        const auto at = [&](int32_t x, int32_t y) {
            const int32_t wx = box.x + x * box.width / 640;
            const int32_t wy = box.y + y * box.height / 480;
            return shown[static_cast<size_t>(wy * w + wx)] & 0xFFFFFF;
        };
        EXPECT_EQ(at(160, 210), 0xFF0000u) << "flags " << flags << ": the change";
        EXPECT_EQ(at(50, 50), 0x0000FFu) << "flags " << flags << ": the picture around it";
        EXPECT_EQ(at(600, 400), 0x0000FFu) << "flags " << flags << ": the picture around it";
        CloseDisplay();
    }
}

// Whatever leaves the window's picture other than the last frame made it
// presents the whole frame, changed or not.
TEST_F(DisplayModeTest, ABrightnessOrPaletteChangeOrAPaintPresentsTheWholeFrame)
{
    struct Case {
        const char* what;
        uint32_t depthWord;
        // A plain function pointer, so the lambdas below can capture nothing and work on the
        // global display.
        void (*change)();
    };
    const Case cases[] = {
        {"brightness", 15, [] { SetScreenBrightness(128); }},
        {"palette", 8,
         [] {
             const uint8_t colour[3] = {1, 2, 3};
             SetScreenPalette(9, 1, colour);
         }},
        {"paint message", 15,
         [] {
             HostEvent paint;
             paint.message = HostMessage::Paint;
             GameWindowProc(paint);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetDisplayMode(64, 48, c.depthWord, 0), 0);
        // The first call presents the new mode and the second leaves nothing due, so the counts
        // that follow belong to the change alone.
        UseGDIPresentation();
        UseGDIPresentation();
        const HostPresentCounts before = HostDisplay_PresentCounts();
        c.change();
        UseGDIPresentation();
        const HostPresentCounts after = HostDisplay_PresentCounts();
        EXPECT_EQ(after.frames, before.frames + 1) << c.what;
        // All 3072 pixels, though nothing was drawn.
        EXPECT_EQ(after.pixels - before.pixels, 64 * 48) << c.what;
        // Back to full, so that the next case does not start dimmed.
        SetScreenBrightness(256);
        CloseDisplay();
    }
}

TEST_F(DisplayModeTest, FullScreenIsLetterBoxedAndFaded)
{
    ASSERT_EQ(SetDisplayMode(640, 400, 15, kDisplayFullScreen), 0);
    SetScreenBrightness(128);
    int32_t w = 0;
    int32_t h = 0;
    const std::vector<uint32_t> shown = PresentAndRead([] { FillScreenRect(0, 0, 640, 400, 0x7FFF); }, w, h);
    // Bars above and below need a desktop taller in shape than 16:10. At 1024x768 the box is
    // 1024x640 from row 64, and the bar is sampled at row 32.
    const HostRect box = HostDisplay_Letterbox(w, h, 640, 400);
    ASSERT_GT(box.y, 0) << "the desktop is not wider than 16:10: " << w << "x" << h;
    EXPECT_EQ(shown[static_cast<size_t>(box.y / 2 * w + w / 2)] & 0xFFFFFF, 0u) << "bar";
    EXPECT_EQ(shown[static_cast<size_t>((h / 2) * w + w / 2)] & 0xFFFFFF, 0x7F7F7Fu) << "picture at half brightness";
}

// Full screen scales the frame nearest pixel into its letter box, black bars
// around it, and the mouse finds on each window pixel the game pixel shown
// there. A change shows on its scaled rectangle only: the window's surface
// keeps the rest, even what presenting did not put there.
TEST_F(DisplayModeTest, FullScreenShowsTheFrameScaledByNearestPixelAndChangesByTheirRectangle)
{
    ASSERT_EQ(SetDisplayMode(640, 400, 32, kDisplayFullScreen), 0);
    int32_t w = 0;
    int32_t h = 0;
    std::vector<uint32_t> shown = PresentAndRead(DrawNamedPixels, w, h);
    // The reference takes the box from HostDisplay_Letterbox, so this test checks the scaling
    // inside it and not its place, which has a test of its own.
    const ScaledPicture picture{640, 400, HostDisplay_Letterbox(w, h, 640, 400)};
    ASSERT_NE(picture.box.width, 640) << "the desktop is the game's size";
    EXPECT_EQ(FirstWrongPixel(shown, w, h, picture, PixelColour), "");
    // Samples the window and skips the bars, where the mouse has no game pixel of its own.
    // Starting mx and my at -1 makes a call that writes nothing fail.
    for (int32_t wy = 0; wy < h; wy += 7) {
        for (int32_t wx = 0; wx < w; wx += 3) {
            int32_t gx = 0;
            int32_t gy = 0;
            if (!picture.GamePixel(wx, wy, gx, gy)) continue;
            int32_t mx = -1;
            int32_t my = -1;
            HostDisplay_WindowToGame(wx, wy, mx, my);
            ASSERT_EQ((std::vector<int32_t>{mx, my}), (std::vector<int32_t>{gx, gy})) << "window " << wx << "," << wy;
        }
    }

    // Stray marks in the window's surface, far from the change: in the bar
    // and in the picture.
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
    ASSERT_NE(surface, nullptr);
    const SDL_Rect marks[] = {{0, 0, 4, 4}, {w - 20, h / 2, 4, 4}};
    for (const SDL_Rect& mark : marks) SDL_FillRect(surface, &mark, SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF));
    // Odd numbers, so that at a fractional scale the edges fall between window pixels: on a
    // desktop 1024 wide, column 101 begins at 161.6.
    const HostRect change{101, 57, 33, 21};
    shown = PresentAndRead([&] { FillScreenRect(change.x, change.y, change.width, change.height, 0x7C00); }, w, h);
    // The expected frame after the change: red inside the rectangle, the named pixels elsewhere.
    const auto changed = [&](int32_t x, int32_t y) {
        const bool inside = x >= change.x && y >= change.y && x < change.x + change.width && y < change.y + change.height;
        return inside ? 0xFF0000u : PixelColour(x, y);
    };
    for (const SDL_Rect& mark : marks) {
        for (int32_t wy = mark.y; wy < mark.y + mark.h; ++wy) {
            for (int32_t wx = mark.x; wx < mark.x + mark.w; ++wx) {
                // The marks must still be white, which shows that presenting left those places
                // alone. Each pixel is then replaced by what the frame would show, so that the
                // final comparison can cover the whole window.
                uint32_t& pixel = shown[static_cast<size_t>(wy) * static_cast<size_t>(w) + static_cast<size_t>(wx)];
                ASSERT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu) << "mark at " << wx << "," << wy;
                int32_t gx = 0;
                int32_t gy = 0;
                pixel = picture.GamePixel(wx, wy, gx, gy) ? changed(gx, gy) : 0;
            }
        }
    }
    EXPECT_EQ(FirstWrongPixel(shown, w, h, picture, changed), "") << "the rest is the frame";
}

// A new window surface (the window resized) holds nothing of ours, whatever
// it holds: the next frame paints all of it, bars included, though little
// changed. Presenting keeps a converted copy of the frame only while it
// scales.
TEST_F(DisplayModeTest, ANewSurfaceIsPaintedWholeAndOnlyScalingKeepsACopy)
{
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_EQ(SetDisplayMode(320, 200, 32, 0), 0);
    int32_t w = 0;
    int32_t h = 0;
    PresentAndRead(DrawNamedPixels, w, h);
    ASSERT_EQ((std::vector<int32_t>{w, h}), (std::vector<int32_t>{320, 200}));
    EXPECT_EQ(HostDisplay_PresentCounts().heldBytes, 0) << "the frame goes straight into the window";

    SDL_SetWindowSize(window, 400, 300);
    // The new size arrives through SDL's events, so they are pumped until
    // HostDisplay_PresentedSize reports it, for about two seconds at most. The call in the
    // condition also refreshes w, which still holds 320 at first.
    for (int i = 0; i < 200 && HostDisplay_PresentedSize(w, h) && w != 400; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ((std::vector<int32_t>{surface->w, surface->h}), (std::vector<int32_t>{400, 300}));
    // White everywhere, so that anything the next frame fails to paint shows, the black bars
    // included.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF));
    // Only one game pixel changes. The named pixels drawn before the resize must reappear around
    // it, scaled from 320x200 to 400x250 with bars of 25 rows.
    const std::vector<uint32_t> shown = PresentAndRead([] { FillScreenRect(0, 0, 1, 1, 0x7FFF); }, w, h);
    const auto colour = [](int32_t x, int32_t y) { return x == 0 && y == 0 ? 0xFFFFFFu : PixelColour(x, y); };
    EXPECT_EQ(FirstWrongPixel(shown, w, h, ScaledPicture{320, 200, HostDisplay_Letterbox(w, h, 320, 200)}, colour),
              "");
    // Four bytes for each of the game's pixels; the window's larger size does not count.
    EXPECT_EQ(HostDisplay_PresentCounts().heldBytes, 320 * 200 * 4);

}

TEST_F(DisplayModeTest, MousePositionsAreInTheGamesPixels)
{
    ASSERT_EQ(SetDisplayMode(640, 400, 15, kDisplayFullScreen), 0);
    int winW = 0;
    int winH = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &winW, &winH);
    const HostRect box = HostDisplay_Letterbox(winW, winH, 640, 400);
    struct Case {
        int32_t x, y;
        int32_t h, v;
    };
    // The centre and the top left corner of the box map to 320, 200 and 0, 0. The window's own
    // corners lie outside or at the edge of the picture and are held to the nearest game pixel,
    // 639, 399 at most.
    const Case cases[] = {
        {box.x + box.width / 2, box.y + box.height / 2, 320, 200},
        {box.x, box.y, 0, 0},
        {0, 0, 0, 0},  // in the bar above the picture: clamped
        {winW - 1, winH - 1, 639, 399},
    };
    // The system's pointer is moved: on a real X server the position comes
    // back from the server, in the window it really has.
    for (const Case& c : cases) {
        SDL_WarpMouseInWindow(SDL_GetWindowFromID(1), c.x, c.y);
        // Pumped between the move and the reading, so that SDL has taken in the new position.
        PumpMessages();
        int32_t h = -1;
        int32_t v = -1;
        GetRawMousePosition(&h, &v);
        EXPECT_EQ(h, c.h) << c.x << "," << c.y;
        EXPECT_EQ(v, c.v) << c.x << "," << c.y;
    }
    // Null outputs must be accepted; returning at all is the check.
    GetRawMousePosition(nullptr, nullptr);
}

// Drawing goes to system memory, so a locked drawing target must not starve
// the screens that present and then wait for input.
TEST_F(DisplayModeTest, LockedDrawingTargetStillPumpsInput)
{
    ASSERT_EQ(SetDisplayMode(640, 480, 8, 0), 0);
    LockBackBuffer();
    // The click is put into SDL's queue by hand, and the pump runs while the target is still
    // locked. If locking held input back, GetMouseButtons would not report the left button.
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    PumpMessages();
    EXPECT_EQ(GetMouseButtons(), kMouseLeft);
    UnlockBackBuffer();
}

}  // namespace
