// The frames a stellar shows step after step: sequential, biased, blinking,
// random and opening stellars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/Records.h"
#include "game/player/Util.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarSprites.h"

#include "platform/Forbidden.h"

namespace {

Stellar Animated(uint16_t flags, int16_t delay, int16_t bias = 0, int16_t openFrame = 0)
{
    Stellar s{};
    s.flags2 = flags;
    s.animDelay = delay;
    s.frame0Bias = bias;
    s.landscapePicture = openFrame;
    s.nextFrame = 1;
    return s;
}

// The frame shown after each of steps frame steps of 1.
std::vector<int16_t> Frames(Stellar& s, int16_t count, int steps, bool opening = false, bool open = false)
{
    std::vector<int16_t> shown;
    for (int i = 0; i < steps; ++i) {
        s.animTimer += 1.0f;
        if (opening) {
            StepOpeningStellar(s, count, open);
        } else {
            StepStellarFrames(s, count);
        }
        shown.push_back(s.currentFrame);
    }
    return shown;
}

// How many steps each frame in turn is held.
std::vector<std::pair<int16_t, int>> Holds(const std::vector<int16_t>& frames)
{
    std::vector<std::pair<int16_t, int>> holds;
    for (int16_t f : frames) {
        if (holds.empty() || holds.back().first != f) {
            holds.emplace_back(f, 1);
        } else {
            ++holds.back().second;
        }
    }
    return holds;
}

TEST(StellarAnimation, SequentialFramesHoldFrameZeroByItsBias)
{
    Stellar s = Animated(0, 10, 3);
    const auto holds = Holds(Frames(s, 3, 100));
    // Frame 0 from the start holds 30 steps (less the one the frame is shown
    // before its first step), every other frame 10.
    const std::vector<std::pair<int16_t, int>> expected = {{0, 29}, {1, 10}, {2, 10}, {0, 30},
                                                           {1, 10}, {2, 10}, {0, 1}};
    EXPECT_EQ(holds, expected);
}

TEST(StellarAnimation, BlinkingShowsFrameZeroBetweenTheOthers)
{
    Stellar s = Animated(kStellarBlinks, 1);
    const std::vector<int16_t> expected = {1, 0, 2, 0, 3, 0, 1, 0, 2, 0};
    EXPECT_EQ(Frames(s, 4, 10), expected);
}

TEST(StellarAnimation, RandomFramesNeverRepeatAndEndWhereNoFrameCanBeDrawn)
{
    struct Case {
        const char* what;
        uint16_t flags;
        int16_t count;
    };
    const Case cases[] = {
        {"random, 2 frames", kStellarRandomFrames, 2},
        {"random, 5 frames", kStellarRandomFrames, 5},
        {"random blinking, 2 frames", kStellarRandomFrames | kStellarBlinks, 2},
        {"random blinking, 5 frames", kStellarRandomFrames | kStellarBlinks, 5},
    };
    for (const Case& c : cases) {
        RandomSeed = 99;
        Stellar s = Animated(c.flags, 1);
        const std::vector<int16_t> frames = Frames(s, c.count, 200);
        for (size_t i = 1; i < frames.size(); ++i) {
            EXPECT_NE(frames[i], frames[i - 1]) << c.what << " step " << i;
            EXPECT_LT(frames[i], c.count) << c.what;
            if ((c.flags & kStellarBlinks) != 0 && frames[i] != 0) EXPECT_EQ(frames[i - 1], 0) << c.what;
        }
    }
}

TEST(StellarAnimation, AnEightFrameOpeningStellarOpensLoopsAndClosesBack)
{
    Stellar s = Animated(kStellarOpens, 1);  // open frame 0: the middle, 4
    EXPECT_EQ(StellarOpenFrame(s, 8), 4);
    const std::vector<int16_t> opening = {1, 2, 3, 4, 4, 5, 6, 7, 4, 5, 6, 7, 4};
    EXPECT_EQ(Frames(s, 8, 13, true, true), opening);
    const std::vector<int16_t> closing = {5, 6, 7, 3, 2, 1, 0, 0};
    EXPECT_EQ(Frames(s, 8, 8, true, false), closing);

    struct Case {
        int16_t openFrame;
        int16_t count;
        int16_t h;
    };
    for (const Case c : {Case{2, 8, 2}, Case{6, 8, 6}, Case{7, 8, 4}, Case{-3, 8, 4}, Case{1, 3, 1}, Case{1, 2, 1}}) {
        EXPECT_EQ(StellarOpenFrame(Animated(kStellarOpens, 1, 0, c.openFrame), c.count), c.h)
            << c.openFrame << " of " << c.count;
    }
}

TEST(StellarAnimation, AnOpeningStellarWithOneLoopFrameStillAnimates)
{
    // Two frames open from frame 1: the loop is frame 1 alone, so random and
    // blinking picks cannot be met and the plain order takes over.
    for (const uint16_t flags : {uint16_t{kStellarRandomFrames}, uint16_t{kStellarRandomFrames | kStellarBlinks}}) {
        Stellar s = Animated(static_cast<uint16_t>(kStellarOpens | flags), 1);
        const std::vector<int16_t> frames = Frames(s, 2, 12, true, true);
        for (int16_t f : frames) EXPECT_EQ(f, 1) << flags;
    }
}

}  // namespace
