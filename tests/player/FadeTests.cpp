/*
 * Checks screen fades on a test clock by sampling the brightness from an event pump callback,
 * which runs while a fade waits. Tests compare the samples and the elapsed time with the half
 * second a full fade takes. The fade state, preferences, brightness and clock are global, so the
 * fixture sets them before each test and puts the screen and clock back after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/GameFlags.h"
#include "game/flow/Preferences.h"
#include "game/player/Fades.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "tests/support/TestClock.h"

#include "platform/Forbidden.h"

namespace {

// Only differences in milliseconds are compared, so no test depends on this start value.
constexpr int64_t kClockDate = 1'800'000'000;

struct Sample {
    uint32_t ms;
    int32_t brightness;
};

// Every pump while a fade waits notes the time and the brightness shown.
class FadeTest : public testing::Test {
protected:
    // The callback is added after the screen is set to full brightness, so samples_ starts with
    // nothing but the test's own fades.
    void SetUp() override
    {
        PlatformClock_UseTestClock(kClockDate);
        ScreenFaded = GameInBackground = false;
        Prefs.skipFades = 0;
        FadeScreen(100, 0);
        AddPumpCallback(Note, &samples_);
    }
    // The callback goes first because it holds a pointer to samples_, which is destroyed with the
    // fixture.
    void TearDown() override
    {
        RemovePumpCallback(Note, &samples_);
        FadeScreen(100, 0);
        ScreenFaded = false;
        PlatformClock_UseReal();
    }
    // Static because the pump takes a plain function; the vector arrives through the data pointer.
    static void Note(void* data)
    {
        static_cast<std::vector<Sample>*>(data)->push_back(Sample{GetMilliseconds(), GetScreenBrightness()});
    }
    // The samples of one fade: the brightness never moves against the fade,
    // the window is pumped all along, and the wait is 500 ms.
    void ExpectSteadyFade(uint32_t start, bool down)
    {
        // A fatal failure here returns from this helper only, and the calling test goes on.
        ASSERT_GT(samples_.size(), 10u) << "events pumped while the fade waits";
        for (size_t i = 1; i < samples_.size(); ++i) {
            if (down) {
                EXPECT_LE(samples_[i].brightness, samples_[i - 1].brightness) << i;
            } else {
                EXPECT_GE(samples_[i].brightness, samples_[i - 1].brightness) << i;
            }
        }
        EXPECT_GE(GetMilliseconds() - start, 500u);
        // The last sample may come up to 20 ms late, which leaves room for the length of a pump
        // step.
        EXPECT_LT(samples_.back().ms - start, 520u);
    }

    std::vector<Sample> samples_;
};

TEST_F(FadeTest, FadeOutReachesBlackOverHalfASecondAndFadeInComesBack)
{
    uint32_t start = GetMilliseconds();
    FadeOut();
    EXPECT_TRUE(ScreenFaded);
    EXPECT_EQ(GetScreenBrightness(), 0);
    ExpectSteadyFade(start, true);
    // Full brightness is 256, so a second sample above half rules out a sudden drop to black.
    EXPECT_GT(samples_[1].brightness, 128) << "still bright early on";

    samples_.clear();
    start = GetMilliseconds();
    FadeOut();
    EXPECT_TRUE(samples_.empty()) << "a faded screen does not fade again";
    EXPECT_EQ(GetMilliseconds(), start);

    FadeIn();
    EXPECT_FALSE(ScreenFaded);
    EXPECT_EQ(GetScreenBrightness(), 256);
    ExpectSteadyFade(start, false);
}

TEST_F(FadeTest, NoWaitInTheBackgroundOrWithFadesSkipped)
{
    struct Case {
        bool background;
        uint8_t skipFades;
        bool faded;
    };
    // In the background FadeOut does nothing at all. With fades skipped it still marks the screen
    // as faded but leaves the brightness at 256.
    const Case cases[] = {{true, 0, false}, {false, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "background " << c.background << " skip " << int{c.skipFades});
        ScreenFaded = false;
        GameInBackground = c.background;
        Prefs.skipFades = c.skipFades;
        const uint32_t start = GetMilliseconds();
        FadeOut();
        EXPECT_EQ(ScreenFaded, c.faded);
        EXPECT_EQ(GetScreenBrightness(), 256);
        EXPECT_LT(GetMilliseconds() - start, 20u);
    }
    // TearDown does not reset these two.
    GameInBackground = false;
    Prefs.skipFades = 0;
}

TEST_F(FadeTest, FadeScreenGoesToThePercentAtOnceWithoutTime)
{
    FadeScreen(50, 0);
    EXPECT_EQ(GetScreenBrightness(), 128);
    FadeScreen(0, 0);
    EXPECT_EQ(GetScreenBrightness(), 0);
    EXPECT_TRUE(samples_.empty());
    const uint32_t start = GetMilliseconds();
    FadeScreen(50, 200);
    EXPECT_EQ(GetScreenBrightness(), 128);
    EXPECT_GE(GetMilliseconds() - start, 200u);
    // The screen rises from 0 to 128 here, so a higher sample would mean an overshoot.
    EXPECT_LE(samples_.back().brightness, 128);
}

}  // namespace
