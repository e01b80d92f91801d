// The systems the map marks for the running missions: where each mission
// goes next, and where its ships are when it says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapState.h"
#include "tests/screens/StarMapFixture.h"

#include "platform/Forbidden.h"

namespace {

// Stellar 10 lies in system 2, stellar 11 in system 3, stellar 12 (not
// active) in system 4.
constexpr int16_t kTravelStellar = 10;
constexpr int16_t kReturnStellar = 11;
constexpr int16_t kClosedStellar = 12;
// Bits of Mission::flags. This one takes precedence: a mission carrying both bits is expected to
// leave no mark, for its destination or for its ships.
constexpr uint16_t kHiddenOnMap = 0x2;
constexpr uint16_t kShipsMarked = 0x200;

// Each case fills mission slots with Begin, lets CollectMissionSystems write MapMissionSystems,
// and reads the result back through Marked.
class MapMissionSystemsTest : public StarMapTest {
protected:
    void SetUp() override
    {
        StarMapTest::SetUp();
        for (int16_t s : {kTravelStellar, kReturnStellar, kClosedStellar}) {
            StellarAt(s).exists = 1;
            StellarAt(s).active = s == kClosedStellar ? 0 : 1;
            // The system number differs from the stellar number (10 gives 2, 11 gives 3), so a
            // mark holding the stellar itself would fail the comparison.
            StellarAt(s).systemIndex = static_cast<int16_t>(s - 8);
        }
    }

    // A mission in the slot going to the travel stellar and back to the
    // return stellar.
    static void Begin(int slot, int16_t travel = kTravelStellar, int16_t back = kReturnStellar)
    {
        // Sets just these four fields. Flags, ship count and destinationDone keep what the slot
        // held, so the slot has to be cleared first.
        ActiveMissionStates[slot].set(MissionState::inUse, 1);
        ActiveMissions[slot].set(Mission::destStellar, travel);
        ActiveMissions[slot].set(Mission::returnStellar, back);
        ActiveMissions[slot].set(Mission::shipSystem, int16_t{-1});
    }

    static std::vector<int16_t> Marked()
    {
        // Entries of -1 are unused and dropped. Order and duplicates survive, so a system marked
        // twice would show.
        std::vector<int16_t> marked;
        std::copy_if(std::begin(MapMissionSystems), std::end(MapMissionSystems), std::back_inserter(marked),
                     [](int16_t s) { return s != -1; });
        return marked;
    }
};

TEST_F(MapMissionSystemsTest, EachMissionMarksWhereItGoesNextAndItsShips)
{
    struct Case {
        std::string name;
        // Kept as a function because it must run after the slots are cleared, not while the table
        // of cases is built.
        std::function<void()> arrange;
        std::vector<int16_t> marked;
    };
    // With destinationDone set the return stellar is next, but a return of -1 still marks the
    // travel stellar's system. The slot order case begins slot 7 before slot 3, yet expects slot
    // 3's system 2 ahead of slot 7's system 3.
    const Case cases[] = {
        {"no mission", [] {}, {}},
        {"on the way out", [] { Begin(0); }, {2}},
        {"on the way back", [] { Begin(0), ActiveMissionStates[0].set(MissionState::destinationDone, 1); }, {3}},
        {"back where it went",
         [] { Begin(0, kTravelStellar, kTravelStellar), ActiveMissionStates[0].set(MissionState::destinationDone, 1); },
         {2}},
        {"no return stellar",
         [] { Begin(0, kTravelStellar, -1), ActiveMissionStates[0].set(MissionState::destinationDone, 1); },
         {2}},
        {"closed stellar", [] { Begin(0, kClosedStellar); }, {}},
        {"no travel stellar", [] { Begin(0, -1); }, {}},
        {"stellar outside the table", [] { Begin(0, 32000); }, {}},
        {"hidden on the map", [] { Begin(0), ActiveMissions[0].set(Mission::flags, kHiddenOnMap); }, {}},
        {"its ships marked",
         [] {
             Begin(0);
             ActiveMissions[0].set(Mission::flags, kShipsMarked);
             ActiveMissions[0].set(Mission::shipCount, int16_t{2});
             ActiveMissions[0].set(Mission::shipSystem, int16_t{5});
         },
         {2, 5}},
        {"ships marked but hidden",
         [] {
             Begin(0);
             ActiveMissions[0].set(Mission::flags, kShipsMarked | kHiddenOnMap);
             ActiveMissions[0].set(Mission::shipCount, int16_t{2});
             ActiveMissions[0].set(Mission::shipSystem, int16_t{5});
         },
         {}},
        {"ships all gone",
         [] {
             Begin(0);
             // No ship count is set here, unlike in the two cases above, so system 5 must stay
             // unmarked although the flag asks for it.
             ActiveMissions[0].set(Mission::flags, kShipsMarked);
             ActiveMissions[0].set(Mission::shipSystem, int16_t{5});
         },
         {2}},
        {"in slot order", [] { Begin(7, kReturnStellar, -1), Begin(3); }, {2, 3}},
    };
    for (const Case& c : cases) {
        for (int slot = 0; slot < kActiveMissionCount; ++slot) {
            ActiveMissionStates[slot] = ActiveMissionState{};
            ActiveMissions[slot] = ActiveMission{};
        }
        // Stale marks everywhere: if the collection did not reset the table, leftover fives would
        // appear, most plainly in the case without a mission.
        std::fill(std::begin(MapMissionSystems), std::end(MapMissionSystems), int16_t{5});
        c.arrange();
        CollectMissionSystems();
        EXPECT_EQ(Marked(), c.marked) << c.name;
    }
}

}  // namespace
