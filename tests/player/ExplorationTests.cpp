// Exploration of the map and the rescue search over a small graph of systems.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/player/Exploration.h"
#include "tests/game/DebugLogFile.h"
#include "tests/game/UniverseFixture.h"

#include "platform/Forbidden.h"

namespace {

// Links run one way, so a return path needs its own call. Slots are written from the first on and
// later ones keep their values; a new list should be at least as long as the one it replaces.
void Link(int16_t from, std::initializer_list<int16_t> to)
{
    int slot = 0;
    for (int16_t s : to) SystemAt(from).links[slot++] = s;
}

}  // namespace

// 0 links to 1 and to 2; 1 links to 3; 2 is the inactive base of the chain
// 2-4, of which 4 is active.
class ExplorationTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        for (int16_t s : {0, 1, 2, 3, 4}) {
            SystemAt(s).defined = 1;
            // System 2 is defined but inactive, so a link to it has to be resolved to its active
            // variant, 4.
            SystemAt(s).active = s != 2;
        }
        Link(0, {1, 2});
        Link(1, {3, 0});
        Link(3, {1});
        // Both systems name 2 as their base, and nextEquivalent leads from the base to the
        // variant.
        SystemAt(2).baseSystem = SystemAt(4).baseSystem = 2;
        SystemAt(2).nextEquivalent = 4;
    }
    static std::vector<int16_t> Explored()
    {
        std::vector<int16_t> levels;
        for (int s = 0; s < 5; ++s) levels.push_back(SystemAt(s).explored);
        return levels;
    }
    static std::vector<int> Shown()
    {
        std::vector<int> shown;
        for (int s = 0; s < 5; ++s) shown.push_back(SystemAt(s).mapShown);
        return shown;
    }
};

TEST_F(ExplorationTest, JumpsBoundTheSystemsExplored)
{
    // Explored systems also put their direct links on the map. From 0 with one jump, 1 and 4 are
    // explored, 4 in place of the inactive 2. System 3 is only shown, as a link of 1. Base 2 takes
    // the level but is itself never shown.
    const struct {
        int16_t start, jumps, level;
        std::vector<int16_t> explored;
        std::vector<int> shown;
    } cases[] = {
        {0, 0, 1, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 1}},  // itself; its links shown
        {0, 1, 2, {2, 2, 2, 0, 2}, {1, 1, 0, 1, 1}},  // neighbours' active variants and their base
        {4, 0, 2, {0, 0, 2, 0, 2}, {0, 0, 0, 0, 1}},  // a variant raises its base too
        {3, 2, 1, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        // Levels only rise, so without this reset a case would inherit those of the one before.
        for (int s = 0; s < 5; ++s) SystemAt(s).explored = SystemAt(s).mapShown = 0;
        ExploreWithinJumps(c.start, c.jumps, c.level);
        EXPECT_EQ(Explored(), c.explored) << c.start << " " << c.jumps;
        EXPECT_EQ(Shown(), c.shown) << c.start << " " << c.jumps;
    }
}

TEST_F(ExplorationTest, LevelNeverDrops)
{
    // Exploring at level 1 leaves the 2 here alone while it raises the untouched neighbour from 0
    // to 1.
    SystemAt(0).explored = 2;
    ExploreWithinJumps(0, 1, 1);
    EXPECT_EQ(SystemAt(0).explored, 2);
    EXPECT_EQ(SystemAt(1).explored, 1);
}

TEST_F(ExplorationTest, NebulaeAreExploredInsideTheirShrunkRectangle)
{
    Nebulae[3] = Nebula{};
    Nebulae[3].defined = 1;
    Nebulae[3].mapX = Nebulae[3].mapY = 100;
    Nebulae[3].mapWidth = Nebulae[3].mapHeight = 50;
    // The rectangle runs from 100 to 150 on both axes, with a margin of 8 cut from each side. 108
    // and 142 still count as inside; 107 and 143 do not.
    const struct {
        int16_t x, y;
        bool explored;
    } cases[] = {{108, 108, true},  {142, 142, true},  {125, 125, true},
                 {107, 125, false}, {125, 143, false}, {0, 0, false}};
    for (const auto& c : cases) {
        // The flag stays set once a nebula is explored, so each point needs it cleared first.
        Nebulae[3].explored = 0;
        SystemAt(1).x = c.x;
        SystemAt(1).y = c.y;
        ExploreNebulae(1);
        EXPECT_EQ(Nebulae[3].explored != 0, c.explored) << c.x << "," << c.y;
    }
}

// Each nebula is explored once: a second visit neither logs nor runs its
// expression again.
TEST_F(ExplorationTest, ExploringANebulaIsLoggedOnce)
{
    const auto previous = std::filesystem::current_path();
    // The log is opened by bare name, so the working directory decides where it lands. The old
    // directory is restored before the log is read.
    std::filesystem::current_path(folder_);
    std::ofstream("debuglog.txt").close();
    OpenDebugLog("debuglog.txt");
    Nebulae[3] = Nebula{};
    Nebulae[3].defined = 1;
    Nebulae[3].mapWidth = Nebulae[3].mapHeight = 40;
    std::snprintf(Nebulae[3].onExplore, sizeof Nebulae[3].onExplore, "b12");
    // The nebula spans 0 to 40 from the origin, which puts the system at its centre, well within
    // the margin.
    SystemAt(1).x = SystemAt(1).y = 20;
    ExploreNebulae(1);
    ExploreNebulae(1);
    CloseDebugLog();
    std::filesystem::current_path(previous);
    const std::string log = ReadDebugLog(folder_);
    // Nebula index 3 is logged by its resource number, 128 + 3 = 131.
    EXPECT_NE(log.find("evaluating ncb set string 'b12' (exploring nebula 131)\n"), std::string::npos) << log;
    // First and last occurrence coincide only if the text appears once; the check above has
    // already ruled out its absence.
    EXPECT_EQ(log.find("b12"), log.rfind("b12"));
}

// Shipyards: 5 in the start system, 20 in the chain variant 4 (a neighbour
// through link 2), 30 in system 3, two jumps away through 1.
class RescueTest : public ExplorationTest {
protected:
    void SetUp() override
    {
        ExplorationTest::SetUp();
        // System 2 is left out: the search has to reach this chain through variant 4.
        for (int16_t s : {0, 1, 3, 4}) SystemAt(s).explored = SystemAt(s).mapShown = 1;
        Yard(0, 5);
        Yard(4, 20);
        Yard(3, 30);
        std::fill(std::begin(PlayerLegalRecord), std::end(PlayerLegalRecord), int16_t{0});
    }
    // Puts the stellar first in the system's list. Tests take the shipyard away again by dropping
    // 0x8 from the flags.
    static void Yard(int16_t systemIndex, int16_t stellar)
    {
        SystemAt(systemIndex).stellars[0] = stellar;
        StellarAt(stellar).exists = StellarAt(stellar).active = 1;
        StellarAt(stellar).flags = 0x1 | 0x8;
    }
};

TEST_F(RescueTest, NeighboursComeBeforeFartherSystems)
{
    // Linking 0 straight to 4 puts stellar 20 one jump away, while 30 stays two jumps away through
    // 1. Stellar 5, in the start system, is never an answer here.
    Link(0, {1, 4});
    // A record equal to minLegal is enough: 5 passes where 4 fails. 32767 shuts out the player's
    // record of 0, and -32767 admits even -32768, which a plain comparison would refuse.
    const struct {
        const char* what;
        void (*change)();
        int16_t found;
    } cases[] = {
        {"neighbour", [] {}, 20},
        {"barred", [] { StellarAt(20).minLegal = 32767; }, 30},
        {"record too low",
         [] {
             StellarAt(20).minLegal = 5;
             PlayerLegalRecord[4] = 4;
         },
         30},
        {"record met",
         [] {
             StellarAt(20).minLegal = 5;
             PlayerLegalRecord[4] = 5;
         },
         20},
        {"open to all",
         [] {
             StellarAt(20).minLegal = -32767;
             PlayerLegalRecord[4] = -32768;
         },
         20},
        {"not on the map", [] { SystemAt(4).mapShown = 0; }, 30},
        {"unexplored", [] { SystemAt(4).explored = 0; }, 30},
        {"no shipyard", [] { StellarAt(20).flags = 0x1; }, 30},
        {"inactive stellar", [] { StellarAt(20).active = 0; }, 30},
        {"only the start system's own", [] { StellarAt(20).flags = StellarAt(30).flags = 0x1; }, -1},
    };
    for (const auto& c : cases) {
        // Puts back what the changes below can touch, so each case differs from the default in one
        // respect. The legal record is indexed by system, 4, and not by stellar, 20.
        StellarAt(20).minLegal = StellarAt(30).minLegal = 0;
        StellarAt(20).flags = StellarAt(30).flags = 0x9;
        StellarAt(20).active = 1;
        PlayerLegalRecord[4] = 0;
        SystemAt(4).mapShown = SystemAt(4).explored = 1;
        c.change();
        EXPECT_EQ(FindRescueStellar(0), c.found) << c.what;
    }
}

// From 3 the only way is 1, whose neighbours are 3 (seen) and 0.
TEST_F(RescueTest, DeeperSearchGoesThroughSeenSystemsOnce)
{
    Link(0, {1, 4});
    // The search goes 3, 1, 0 and stops at stellar 5. System 3's own shipyard is passed over.
    // Without stellar 5 it goes one jump further, to 4.
    EXPECT_EQ(FindRescueStellar(3), 5);
    StellarAt(5).flags = 0x1;
    EXPECT_EQ(FindRescueStellar(3), 20);
    SystemAt(4).mapShown = 0;
    // With 4 off the map nothing is left to visit, and the search must end although 1 links back
    // to both 3 and 0.
    EXPECT_EQ(FindRescueStellar(3), -1);
}
