// Whole runs of the star map driven by queued keys: opening, Tab, zoom, find
// and what closing leaves as the jump target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/flow/Preferences.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapCenter.h"
#include "tests/screens/StarMapFixture.h"
#include "tests/toolbox/DialogFixture.h"

namespace {

// The map forgets the keys typed before it opens: they are queued at its
// first pass.
std::string gKeysToType;
bool gKeysQueued = false;

void TypeKeysOnce()
{
    if (gKeysQueued || CurrentDialog() == nullptr) return;
    gKeysQueued = true;
    for (const char c : gKeysToType) QueueKeyEvent(c == '\r' ? kReturnKey : TypedKey(c));
    QueueKeyEvent(kEscapeKey);
}

class StarMapSessionTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BuildSmallGalaxy();
        savedFlightEnded = FlightEnded;
        FlightEnded = true;
        Prefs.starMapSwitch = 0;
        DialogHooks hooks{};
        hooks.idleMusic = TypeKeysOnce;
        SetDialogHooks(&hooks);
        ResourceWriter writer;
        AddDialog(&writer, 2000, {0, 0, 440, 640},
                  {
                      {kUserItem, {408, 550, 432, 630}, ""},
                      {kUserItem, {10, 430, 55, 630}, ""},
                      {kUserItem, {10, 10, 400, 420}, ""},
                      {kUserItem, {408, 10, 432, 70}, ""},
                      {kUserItem, {408, 75, 432, 135}, ""},
                      {kUserItem, {60, 430, 400, 630}, ""},
                      {kUserItem, {0, 0, 0, 0}, ""},
                      {kUserItem, {408, 145, 432, 245}, ""},
                      {kUserItem, {408, 255, 432, 355}, ""},
                      {kUserItem, {408, 365, 432, 420}, ""},
                  });
        AddDialog(&writer, 3005, {0, 0, 110, 300},
                  {
                      {kButtonItem, {75, 210, 97, 285}, "Find"},
                      {kStaticTextItem, {12, 15, 30, 285}, "Name:"},
                      {kButtonItem, {75, 120, 97, 195}, "Cancel"},
                      {kUserItem, {38, 13, 62, 287}, ""},
                      {kEditTextItem, {40, 15, 60, 285}, ""},
                  });
        OpenResources(writer);
    }
    void TearDown() override
    {
        FlushKeyQueue();
        SetDialogHooks(nullptr);
        FlightEnded = savedFlightEnded;
        ScreenFaded = false;
        DisposeSmallGalaxy();
        DialogTest::TearDown();
    }

    // The keys typed, then Escape, which closes the map in any case.
    static void Run(const std::string& typed)
    {
        gKeysToType = typed;
        gKeysQueued = false;
        DoStarMap();
    }

    bool savedFlightEnded = false;
};

TEST_F(StarMapSessionTest, FadedScreenShowsNoMap)
{
    ScreenFaded = true;
    MapScale = 0.0;
    Run("");
    EXPECT_EQ(MapScale, 0.0);
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(StarMapSessionTest, TabThenClosingTargetsTheRoute)
{
    MapScale = 0.0;
    SetRoute({0, kUnexploredNeighbour}, 2);
    Run("\t");
    EXPECT_EQ(MapScale, 1.0);
    // Tab chose link 2 (system 1); closing in flight heads for the route.
    EXPECT_EQ(MapSelectedSystem, 1);
    EXPECT_EQ(Ships[0].navMode, kNavModeLink);
    EXPECT_EQ(Ships[0].navTarget, 5);
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(StarMapSessionTest, ZoomKeysAndFind)
{
    const char name[] = "\x07Kessika";
    std::memcpy(SystemAt(4).name, name, sizeof name);
    MapScale = 1.0;
    Run("-fkess\r");
    EXPECT_NEAR(MapScale, 1.333333, 1e-9);
    EXPECT_EQ(MapSelectedSystem, 4);
    EXPECT_EQ(StarMapCenter.h, SystemAt(4).x);
    EXPECT_EQ(StarMapCenter.v, SystemAt(4).y);
}

// Esc cancels the find, with the name typed; the Return after it closes the
// map (it would have found the system in a find left open).
TEST_F(StarMapSessionTest, EscCancelsTheFind)
{
    const char name[] = "\x07Kessika";
    std::memcpy(SystemAt(4).name, name, sizeof name);
    Run("fkess\x1b\r");
    EXPECT_NE(MapSelectedSystem, 4);
    EXPECT_EQ(OpenDialogCount(), 0);
}

}  // namespace
