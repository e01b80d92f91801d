/*
 * Draws straight, faded and jagged beams into a small 16-bit frame and compares the pixels with a
 * model computed here: ReferenceLine gives the path, and Blend gives the pixel expected at a level
 * from 0 to 32. The fixture makes two equal frames from Backdrop; tests draw into work, while back
 * keeps the background that the erasing calls copy from. TestRandom is installed through
 * SetRandomIntProc and records its calls in globals that outlive a test, so a test that checks
 * them has to reset them first.
 */
#include "sprites/BeamLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "sprites/SpriteWorldUtils.h"
#include "toolbox/GameRandom.h"
#include "tests/sprites/SpriteScene.h"

namespace {

constexpr int16_t kWidth = 100;
constexpr int16_t kHeight = 60;
constexpr uint16_t kBeam = 0x7FE0;  // yellow
constexpr uint16_t kGlow = 0x001F;  // blue

// The value grows by 37 per column and by 91 per row, so a pixel copied from a neighbouring place
// shows up. The largest value in the frame is 99 x 37 + 59 x 91 = 9032, below kBeam, so a pixel at
// full beam colour cannot be mistaken for backdrop.
uint16_t Backdrop(int32_t h, int32_t v) { return static_cast<uint16_t>((h * 37 + v * 91) & 0x7FFF); }

// Per channel ((32 - level) x pixel + level x colour) >> 5.
uint16_t Blend(uint16_t pixel, uint16_t colour, int32_t level)
{
    // Only the three 5-bit channels are rebuilt, so bit 15 stays clear. The shift rounds down: a
    // full channel at level 16 over an empty one gives (16 x 31) >> 5 = 15.
    uint16_t out = 0;
    for (const int32_t shift : {0, 5, 10}) {
        const int32_t p = (pixel >> shift) & 31;
        const int32_t c = (colour >> shift) & 31;
        out = static_cast<uint16_t>(out | ((((32 - level) * p + level * c) >> 5) << shift));
    }
    return out;
}

// A line as the textbook draws it: one point per step of the longer axis
// (the vertical one on a tie), the shorter axis moving once its share
// passes half a step.
struct RefPoint {
    int32_t h;
    int32_t v;
};

std::vector<RefPoint> ReferenceLine(Point s, Point e)
{
    const int32_t dh = std::abs(e.h - s.h);
    const int32_t dv = std::abs(e.v - s.v);
    const int32_t sh = e.h < s.h ? -1 : 1;
    const int32_t sv = e.v < s.v ? -1 : 1;
    const bool horizontal = dh > dv;
    const int32_t major = horizontal ? dh : dv;
    const int32_t minor = horizontal ? dv : dh;
    std::vector<RefPoint> points;
    for (int32_t i = 0; i <= major; ++i) {
        // k is the number of steps taken on the shorter axis, and an exact half stays back. With
        // major 10 and minor 5, i = 1 gives excess 0 and k = 0, while i = 2 gives excess 5 and k =
        // (5 + 9) / 10 = 1. Equal ends give major 0 and excess 0, so the division is not reached.
        const int32_t excess = i * minor - major / 2;
        const int32_t k = excess <= 0 ? 0 : (excess + major - 1) / major;
        points.push_back(horizontal ? RefPoint{s.h + sh * i, s.v + sv * k} : RefPoint{s.h + sh * k, s.v + sv * i});
    }
    return points;
}

uint32_t gRandomState = 1;
int32_t gRandomCalls = 0;
int16_t gLargestRange = 0;
int16_t gSmallestRange = INT16_MAX;

// Returns 0 to n - 1 from a sequence fixed by gRandomState. The range is recorded as it was
// passed; raising it to 1 for the remainder keeps a range of zero from dividing by zero.
int16_t TestRandom(int16_t n)
{
    ++gRandomCalls;
    gLargestRange = std::max(gLargestRange, n);
    gSmallestRange = std::min(gSmallestRange, n);
    gRandomState = gRandomState * 1103515245u + 12345u;
    return static_cast<int16_t>(((gRandomState >> 8) & 0x7FFF) % std::max<int16_t>(n, 1));
}

class BeamLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene::StartMemory();
        back = NewFrame();
        work = NewFrame();
        SetRandomIntProc(nullptr);
    }

    void TearDown() override
    {
        SetRandomIntProc(nullptr);
        DisposeSpriteFrame(&back);
        DisposeSpriteFrame(&work);
    }

    static SpriteFrame* NewFrame()
    {
        const Rect area{0, 0, kHeight, kWidth};
        SpriteFrame* frame = nullptr;
        EXPECT_EQ(CreateSpriteFrame(nullptr, &frame, &area, 16, true), kSpriteNoError);
        scene::FillPort(frame->port, Backdrop);
        LockFrame(frame);
        return frame;
    }

    // Every pixel of the frame: the backdrop blended at the expected level
    // where one is given, the backdrop elsewhere.
    std::string Differences(const SpriteFrame* frame, const std::vector<std::vector<int32_t>>& levels,
                            const std::vector<std::vector<uint16_t>>& colours)
    {
        int32_t count = 0;
        std::string first;
        for (int32_t v = 0; v < kHeight; ++v) {
            for (int32_t h = 0; h < kWidth; ++h) {
                const int32_t level = levels[v][h];
                const uint16_t expected = level > 0 ? Blend(Backdrop(h, v), colours[v][h], level) : Backdrop(h, v);
                // count++ is reached only at a pixel that differs, so the first mismatch is
                // described and the rest are just counted. An empty string means a full match.
                if (scene::Pixel(frame, h, v) != expected && count++ == 0) {
                    first =
                        " first at " + std::to_string(h) + "," + std::to_string(v) + " level " + std::to_string(level);
                }
            }
        }
        return count == 0 ? std::string() : std::to_string(count) + " pixels differ" + first;
    }

    static std::vector<std::vector<int32_t>> NoLevels()
    {
        return std::vector<std::vector<int32_t>>(kHeight, std::vector<int32_t>(kWidth, 0));
    }

    static std::vector<std::vector<uint16_t>> Colour(uint16_t colour)
    {
        return std::vector<std::vector<uint16_t>>(kHeight, std::vector<uint16_t>(kWidth, colour));
    }

    bool SameAsBackdrop(const SpriteFrame* frame)
    {
        for (int32_t v = 0; v < kHeight; ++v) {
            for (int32_t h = 0; h < kWidth; ++h) {
                if (scene::Pixel(frame, h, v) != Backdrop(h, v)) return false;
            }
        }
        return true;
    }

    SpriteFrame* back = nullptr;
    SpriteFrame* work = nullptr;
};

// A one-pixel beam is the reference line at full level, falling by one level
// a pixel over its last 20 pixels.
TEST_F(BeamLinesTest, OnePixelBeamFollowsTheReferenceLine)
{
    const std::vector<std::pair<Point, Point>> segments = {
        {Point{30, 5}, Point{30, 90}},  {Point{2, 50}, Point{57, 50}},  {Point{5, 5}, Point{55, 55}},
        {Point{10, 3}, Point{27, 96}},  {Point{58, 40}, Point{1, 61}},  {Point{40, 80}, Point{33, 12}},
        {Point{20, 20}, Point{25, 30}}, {Point{50, 90}, Point{10, 70}},
    };
    for (const auto& [s, e] : segments) {
        SCOPED_TRACE(std::to_string(s.h) + "," + std::to_string(s.v) + " to " + std::to_string(e.h) + "," +
                     std::to_string(e.v));
        scene::FillPort(work->port, Backdrop);
        DrawBeamClipped(work, s, e, kBeam, 1, kGlow, 0);
        const std::vector<RefPoint> line = ReferenceLine(s, e);
        const auto major = static_cast<int32_t>(line.size()) - 1;
        auto levels = NoLevels();
        // With 85 steps the fade starts after i = 65, and the last pixel has level 32 - 20 = 12. A
        // line of fewer than 20 steps fades from its first pixel: 10 steps end at level 22.
        for (int32_t i = 0; i <= major; ++i)
            levels[line[i].v][line[i].h] = 32 - std::max(0, i - std::max(0, major - 20));
        EXPECT_EQ(Differences(work, levels, Colour(kBeam)), "");
    }
}

TEST_F(BeamLinesTest, WidthAddsHalfLevelLinesAndGlowAddsRings)
{
    // A vertical beam: parallel lines stand beside it, left and right.
    const Point s{5, 50};
    const Point e{55, 50};
    struct Case {
        int16_t width;
        int16_t glowStep;
        std::vector<std::pair<int32_t, int32_t>> offsetLevels;  // at the beam's middle row
    };
    // Width 5 expects the same as width 2, because just one parallel line is added on each side.
    // Ring levels start at 16 outside the beam and drop by the glow step: step 5 gives 16, 11 and
    // 6, and the 1 that would follow is not drawn; step 14 stops after 16 in the same way.
    const std::vector<Case> cases = {
        {1, 0, {{0, 32}}},
        {2, 0, {{0, 32}, {1, 16}, {-1, 16}}},
        {5, 0, {{0, 32}, {1, 16}, {-1, 16}}},
        {1, 5, {{0, 32}, {1, 16}, {-1, 16}, {2, 11}, {-2, 11}, {3, 6}, {-3, 6}}},
        {2, 14, {{0, 32}, {1, 16}, {-1, 16}, {2, 16}, {-2, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " glow step " + std::to_string(c.glowStep));
        scene::FillPort(work->port, Backdrop);
        DrawBeamClipped(work, s, e, kBeam, c.width, kGlow, c.glowStep);
        // Row 30 is step 25 of 50, ahead of the fade that starts after step 30, so the levels seen
        // here are undimmed. The offsets run past the outermost ring to show that nothing is drawn
        // beyond it.
        for (int32_t offset = -6; offset <= 6; ++offset) {
            int32_t level = 0;
            for (const auto& [o, l] : c.offsetLevels) {
                if (o == offset) level = l;
            }
            const bool glow = std::abs(offset) >= c.width;
            const uint16_t expected =
                level > 0 ? Blend(Backdrop(50 + offset, 30), glow ? kGlow : kBeam, level) : Backdrop(50 + offset, 30);
            EXPECT_EQ(scene::Pixel(work, 50 + offset, 30), expected) << "offset " << offset;
        }
    }
}

TEST_F(BeamLinesTest, BeamsAreClippedToTheFrameWithTheirFadeShortened)
{
    // Both ends 40 pixels left of the frame: nothing at all.
    DrawBeamClipped(work, Point{10, -40}, Point{50, -40}, kBeam, 2, kGlow, 5);
    EXPECT_TRUE(SameAsBackdrop(work));

    // Across the whole frame: the start is cut by 30 pixels (no fade-in to
    // lose), the end by 16, which leaves 4 pixels of the 20 of fade-out.
    DrawBeamClipped(work, Point{30, -30}, Point{30, kWidth + 15}, kBeam, 1, kGlow, 0);
    auto levels = NoLevels();
    // The unclipped beam has 145 steps and fades after step 125, which is column 95. Columns 96 to
    // 99 therefore expect levels 31 to 28, as on the unclipped beam; a fade measured from the cut
    // end would reach 12 instead.
    for (int32_t h = 0; h < kWidth; ++h) levels[30][h] = 32 - std::max(0, h - (kWidth - 5));
    EXPECT_EQ(Differences(work, levels, Colour(kBeam)), "");
}

TEST_F(BeamLinesTest, FadedLineRisesOverItsFadeIn)
{
    DrawFadedLine(FadedLine{work, Point{10, 10}, Point{10, 40}, kBeam, 20, 4, 5, 3});
    auto levels = NoLevels();
    const std::vector<int32_t> expected = {4, 5, 6, 7, 8, 9};
    for (int32_t h = 10; h <= 40; ++h) {
        const int32_t i = h - 10;
        // The rise goes from 4 to 9 over steps 0 to 5 and then jumps to the full level of 20. The
        // fall is 19, 18 and 17 at columns 38, 39 and 40.
        levels[10][h] = i < 6 ? expected[i] : (40 - h < 3 ? 20 - (3 - (40 - h)) : 20);
    }
    EXPECT_EQ(Differences(work, levels, Colour(kBeam)), "");
    DrawFadedLine(FadedLine{nullptr, Point{10, 10}, Point{10, 40}, kBeam, 20, 4, 5, 3});
}

TEST_F(BeamLinesTest, ClipLineToRectKeepsThePartOnThePath)
{
    const Rect area{0, 0, 10, 20};
    struct Case {
        Point s, e;
        bool visible;
        Point cs, ce;
    };
    // The right and bottom edges are outside the area, so a line leaving on the right ends at
    // column 19 and the diagonal at 9, 9. The clipped points of an invisible line are not
    // compared, hence the empty ones.
    const std::vector<Case> cases = {
        {Point{2, 3}, Point{8, 15}, true, Point{2, 3}, Point{8, 15}},
        {Point{5, -5}, Point{5, 30}, true, Point{5, 0}, Point{5, 19}},
        {Point{-4, -4}, Point{14, 14}, true, Point{0, 0}, Point{9, 9}},
        {Point{12, 0}, Point{12, 19}, false, Point{}, Point{}},
        {Point{-5, 25}, Point{5, 35}, false, Point{}, Point{}},
    };
    for (const Case& c : cases) {
        Point s = c.s;
        Point e = c.e;
        ASSERT_EQ(ClipLineToRect(&s, &e, &area), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(std::vector<int16_t>({s.v, s.h, e.v, e.h}), std::vector<int16_t>({c.cs.v, c.cs.h, c.ce.v, c.ce.h}));
    }
}

// Whatever a beam drew, its erase restores from the background.
TEST_F(BeamLinesTest, ErasingRestoresEveryPixelABeamDrew)
{
    SetRandomIntProc(TestRandom);
    struct Case {
        Point s, e;
        int16_t width, glowStep, density, jitter;
    };
    const std::vector<Case> cases = {
        {Point{5, 5}, Point{50, 90}, 2, 5, 0, 0},   {Point{30, -20}, Point{30, 130}, 3, 3, 0, 0},
        {Point{50, 10}, Point{8, 30}, 1, 16, 0, 0}, {Point{5, 5}, Point{50, 90}, 2, 0, 10, 4},
        {Point{55, 3}, Point{4, 97}, 3, 0, 30, 6},  {Point{30, -20}, Point{30, 130}, 1, 0, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.density) + " " + std::to_string(c.width));
        if (c.density == 0) {
            DrawBeamClipped(work, c.s, c.e, kBeam, c.width, kGlow, c.glowStep);
            // Without this check a beam that drew nothing would count as perfectly erased. The
            // frame is not refilled between cases, so each case relies on the erase before it.
            EXPECT_FALSE(SameAsBackdrop(work));
            DrawBeamBetweenFrames(back, work, c.s, c.e, c.width, c.glowStep);
        } else {
            DrawBeamClippedThick(work, nullptr, c.s, c.e, kBeam, c.width, c.density, c.jitter, 32);
            EXPECT_FALSE(SameAsBackdrop(work));
            // The erase is given the width, density and jitter but not the offsets, and the
            // generator is not rewound to the state in which the draw began.
            DrawBeamBetweenFramesThick(back, work, c.s, c.e, c.width, c.density, c.jitter);
        }
        EXPECT_TRUE(SameAsBackdrop(work));
    }
}

TEST_F(BeamLinesTest, JaggedBeamStaysNearItsPathAndGoesToTheWindowToo)
{
    SetRandomIntProc(TestRandom);
    SpriteFrame* window = NewFrame();
    const Point s{30, 10};
    const Point e{30, 90};
    gRandomState = 7;
    DrawBeamClippedThick(work, window, s, e, kBeam, 2, 10, 5, 32);
    int32_t drawn = 0;
    for (int32_t v = 0; v < kHeight; ++v) {
        for (int32_t h = 0; h < kWidth; ++h) {
            ASSERT_EQ(scene::Pixel(work, h, v), scene::Pixel(window, h, v));
            if (scene::Pixel(work, h, v) == Backdrop(h, v)) continue;
            ++drawn;
            // Within the beam's box grown across it by width + jitter (and one
            // more for the second line of each pair).
            EXPECT_TRUE(h >= 10 && h <= 90 && v >= 30 - 8 && v <= 30 + 8) << h << "," << v;
        }
    }
    EXPECT_GT(drawn, 80);
    DisposeSpriteFrame(&window);
}

TEST_F(BeamLinesTest, JaggedBeamOfOneSegmentDrawsAndErasesNothing)
{
    SetRandomIntProc(TestRandom);
    // 40 pixels at density 2: n = 0.8, at least 1.
    DrawBeamClippedThick(work, nullptr, Point{10, 10}, Point{10, 50}, kBeam, 2, 2, 3, 32);
    EXPECT_TRUE(SameAsBackdrop(work));
    // On black a restored pixel stands out: the backdrop at column 30, row 10 is 30 x 37 + 10 x 91
    // = 2020, so a 0 there means the erase copied nothing to it.
    scene::FillPort(work->port, [](int32_t, int32_t) { return uint16_t{0}; });
    DrawBeamBetweenFramesThick(back, work, Point{10, 10}, Point{10, 50}, 2, 2, 3);
    EXPECT_EQ(scene::Pixel(work, 30, 10), 0);
}

// Weapon data may hold any 16-bit values: the segment count stays one per
// pixel at most and the random range fits the generator's 16 bits.
TEST_F(BeamLinesTest, WeaponValuesAreClampedBeforeUse)
{
    SetRandomIntProc(TestRandom);
    gRandomCalls = 0;
    gLargestRange = 0;
    gSmallestRange = INT16_MAX;
    const Point s{5, 10};
    const Point e{5, 90};  // 80 pixels long
    DrawBeamClippedThick(work, nullptr, s, e, kBeam, INT16_MAX, INT16_MAX, INT16_MAX, 32);
    // Density counts segments per 100 pixels, so 32767 would ask for 80 x 32767 / 100 = 26213 of
    // them. The 156 calls fit a count held to 80, with two random numbers for all but two
    // segments.
    EXPECT_EQ(gRandomCalls, 2 * (80 - 2));
    // A jitter of j needs 2j + 1 values, from -j to j; for 32767 that is 65535, too large for
    // int16_t. Equal largest and smallest ranges mean that no call used another one.
    EXPECT_EQ(gLargestRange, 2 * kMaxBeamJitter + 1);
    EXPECT_EQ(gSmallestRange, 2 * kMaxBeamJitter + 1);
    DrawBeamBetweenFramesThick(back, work, s, e, INT16_MAX, INT16_MAX, INT16_MAX);
    EXPECT_TRUE(SameAsBackdrop(work));

    // Negative values draw the least there is.
    gRandomCalls = 0;
    DrawBeamClippedThick(work, nullptr, s, e, kBeam, -5, -5, -5, 32);
    EXPECT_EQ(gRandomCalls, 0);
    DrawBeamClipped(work, s, e, kBeam, -3, kGlow, -1);
    EXPECT_TRUE(SameAsBackdrop(work));
}

TEST_F(BeamLinesTest, JaggedBeamWithoutAGeneratorFollowsItsStraightPath)
{
    const Point s{30, 10};
    const Point e{30, 90};
    // SetUp left no generator installed, so the jitter of 5 must not move the path off row 30.
    DrawBeamClippedThick(work, nullptr, s, e, kBeam, 1, 10, 5, 32);
    for (int32_t h = 10; h <= 90; ++h) EXPECT_NE(scene::Pixel(work, h, 30), Backdrop(h, 30)) << h;
    for (int32_t h = 0; h < kWidth; ++h) EXPECT_EQ(scene::Pixel(work, h, 31), Backdrop(h, 31));
}

TEST(BeamUtilsTest, CenterRectInRect)
{
    Rect r{0, 0, 10, 10};
    const Rect container{0, 0, 21, 21};
    CenterRectInRect(&r, &container);
    EXPECT_EQ(std::vector<int16_t>({r.top, r.left, r.bottom, r.right}), std::vector<int16_t>({5, 5, 15, 15}));
    Rect wide{3, 3, 4, 13};
    const Rect offset{100, 50, 110, 60};
    // The odd height settles the rounding: the middle (100 + 110) / 2 = 105 less 1 / 2 = 0 gives
    // top 105, whereas half of the 9 spare rows would give 104.
    CenterRectInRect(&wide, &offset);
    EXPECT_EQ(std::vector<int16_t>({wide.top, wide.left, wide.bottom, wide.right}),
              std::vector<int16_t>({105, 50, 106, 60}));
    EXPECT_EQ(CurrentDeviceDepth(nullptr), 16);
}

}  // namespace
