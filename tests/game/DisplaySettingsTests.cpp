/*
 * Checks screen mode choice, map panel size, default keys, default preferences and gamma at the
 * edges of their ranges. Most work on the shared KeyBindings and Prefs, so each test sets the
 * fields it depends on first.
 */
#include <gtest/gtest.h>

#include "game/flow/Preferences.h"
#include "game/flow/ScreenBounds.h"
#include "game/player/KeyBindings.h"

#include "platform/Forbidden.h"

namespace {

TEST(DisplayModeChoiceTest, WindowedOnASmallDesktopTriesOnly800By600)
{
    // A desktop must be wider than 1024 for a 1024 window: 1024 gives one choice, 1025 gives two.
    // Full screen tries both even on a 640 desktop.
    const struct {
        bool windowed;
        int32_t desktopWidth;
        int count;
        int32_t firstWidth;
    } cases[] = {
        {true, 1024, 1, 800},  {true, 800, 1, 800},    {true, 0, 1, 800},     {true, 1025, 2, 1024},
        {true, 1280, 2, 1024}, {false, 1024, 2, 1024}, {false, 640, 2, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowed << " " << c.desktopWidth);
        DisplayModeChoice choices[2] = {};
        // The count is checked fatally because it indexes the array below. 800 by 600 always has
        // to be the last choice.
        ASSERT_EQ(DisplayModeChoices(c.windowed, c.desktopWidth, choices), c.count);
        EXPECT_EQ(choices[0].width, c.firstWidth);
        EXPECT_EQ(choices[c.count - 1].width, 800);
        EXPECT_EQ(choices[c.count - 1].height, 600);
    }
}

TEST(MapPanelTest, AQuarterOfTheWindowAtLeast200)
{
    // 1024 / 4 is 256 and 800 / 4 exactly 200; 640 / 4 would be 160 and is raised to 200.
    const struct {
        int16_t width;
        int16_t side;
    } cases[] = {{640, 200}, {800, 200}, {1024, 256}};
    for (const auto& c : cases) EXPECT_EQ(MapPanelSide(c.width), c.side) << c.width;
}

TEST(DefaultKeysTest, SlotsAndFixedKeys)
{
    // Cleared so that the keys checked must come from the call.
    KeyBindings = {};
    SetDefaultKeys();
    EXPECT_EQ(KeyBindings.keys[0], 97);
    EXPECT_EQ(KeyBindings.keys[12], 57);
    EXPECT_EQ(KeyBindings.keys[23], 1);
    EXPECT_EQ(KeyBindings.keys[kKeyBindingCount - 1], 88);
    const int16_t fixed[kFixedKeyCount] = {59, 60, 61, 62, 104, 105, 96, 98, 103, 55, 5, 101, 78, 74, 2, 3, 4, 5, 6};
    for (int i = 0; i < kFixedKeyCount; ++i) EXPECT_EQ(KeyBindings.fixedKeys[i], fixed[i]) << i;
}

TEST(DefaultPrefsTest, LeaveTheRequestedWindowedModeAlone)
{
    // Each value differs from its default, so one left alone shows.
    Prefs.requestedWindowed = 1;
    Prefs.windowed = 1;
    Prefs.gamma = 6;
    Prefs.lastPilotName[0] = 3;
    SetDefaultPrefs();
    EXPECT_EQ(Prefs.requestedWindowed, 1);
    EXPECT_EQ(Prefs.windowed, 0);
    EXPECT_EQ(Prefs.gamma, 3);
    EXPECT_EQ(Prefs.volume, 5);
    EXPECT_EQ(Prefs.shipDetail[2], 1);
    EXPECT_EQ(Prefs.versionCheckOff, 1);
    EXPECT_EQ(Prefs.lastPilotName[0], 0);
}

TEST(GammaTest, AWordOutside0To6BecomesThree)
{
    // Each step is 10 percent from 70 at 0, so 3 gives 100, which is also the result for words out
    // of range.
    const struct {
        int16_t word;
        int percentage;
    } cases[] = {{0, 70}, {6, 130}, {7, 100}, {-1, 100}, {-32768, 100}};
    for (const auto& c : cases) {
        Prefs.gamma = c.word;
        EXPECT_EQ(GammaPercentage(), c.percentage) << c.word;
    }
}

}  // namespace
