/*
 * Checks which calls one flight step makes, in what order and under what conditions, by putting
 * recorders in place of the real handlers. UpdateFrame and RefreshDisplays run over the global
 * ship, shot and stellar tables; the recorders append to gCalls, and a test compares that list, or
 * the fields left in the tables, with what it expects. Some recorders also act on a ship or answer
 * a question, steered by arrays filled before the step. Those tables, arrays and lists outlive a
 * step, so Prepare has to run before each case.
 */
#include <gtest/gtest.h>

#include "game/ai/ShipAIDispatch.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/SystemRules.h"
#include "platform/MMMemoryManager.h"
#include "sprites/Sprite.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Forbidden.h"

namespace {

std::vector<std::string> gCalls;
// Filled from inside the pass by the refresh test, because RefreshDisplays has put the flag back
// by the time it returns.
bool gDisplayOnlySeen = false;

void Log(const char* name) { gCalls.emplace_back(name); }
// Bool arguments arrive here as well and turn into 0 or 1, so a full step logs "handleBeams 1".
void Log(const char* name, int value) { gCalls.push_back(std::string(name) + " " + std::to_string(value)); }
void Log(const char* name, int a, int b)
{
    gCalls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
}

// Escorts that the leader re-assignment touches: slot -> leader it gives.
int16_t gReassignedLeader[kShipSlots];
bool gFighting[kShipSlots];

// Every handler records its call; the AI ones act as the test asks.
FrameHandlers RecordingHandlers()
{
    FrameHandlers h{};
    h.clearKeyLatch = [] { Log("clearKeyLatch"); };
    h.handlePlayer = [](int16_t s) { Log("handlePlayer", s); };
    h.handleShipDisplay = [](int16_t s) { Log("handleShipDisplay", s); };
    h.collideLayers = [](int a, int b) { Log("collide", a, b); };
    h.handleStellarDestruction = [] { Log("handleStellarDestruction"); };
    h.rollRadarInterference = [] { Log("rollRadarInterference"); };
    h.drawStatus = [] { Log("drawStatus"); };
    // Changes the leader in the middle of the step, so the escort pass must read it again after
    // this call. The value -2 keeps the leader, as -1 already means that the ship has none.
    h.aiReassignLeader = [](int16_t s) {
        Log("aiReassignLeader", s);
        if (gReassignedLeader[s] != -2) Ships[s].leader = gReassignedLeader[s];
        if (gReassignedLeader[s] == -1) Ships[s].aiType = 1;  // back to its class's AI
    };
    // Answers without logging, so the expected call lists do not depend on how often the step
    // asks.
    h.aiIsFighting = [](int16_t s) { return gFighting[s]; };
    h.updateMissionShipGoals = [] { Log("updateMissionShipGoals"); };
    h.playVoiceCue = [] { Log("playVoiceCue"); };
    h.updateOverlayTimers = [] { Log("updateOverlayTimers"); };
    h.countShotsAimedAt = [] { Log("countShotsAimedAt"); };
    h.updateMissionShips = [](int16_t s) { Log("updateMissionShips", s); };
    h.updateAsteroidField = [](bool e) { Log("updateAsteroidField", e); };
    h.handleShipAI = [](int16_t s, bool skip) { Log("handleShipAI", s, skip); };
    // Leaves a value that is not negative, so the marker of -1.0 is gone from this slot and can
    // only be found where the step moved it.
    h.calcAIOdds = [](int16_t s) {
        Log("calcAIOdds", s);
        Ships[s].aiOdds = 0.5f;
    };
    h.handleShot = [](int16_t s) { Log("handleShot", s); };
    h.handleShip = [](int16_t s) { Log("handleShip", s); };
    h.drawStellars = [] { Log("drawStellars"); };
    h.handleStellarDefence = [] { Log("handleStellarDefence"); };
    h.drawDoubleSpeedIndicator = [] { Log("drawDoubleSpeedIndicator"); };
    h.drawExplosions = [] { Log("drawExplosions"); };
    h.drawStarfield = [] { Log("drawStarfield"); };
    h.drawSparks = [] { Log("drawSparks"); };
    h.drawCargoBoxes = [] { Log("drawCargoBoxes"); };
    h.drawAsteroids = [] { Log("drawAsteroids"); };
    h.drawStellarTargetBracket = [] { Log("drawStellarTargetBracket"); };
    h.drawShipTargetBracket = [] { Log("drawShipTargetBracket"); };
    h.callSystemReinforcements = [] { Log("callSystemReinforcements"); };
    h.applyStellarGravity = [] { Log("applyStellarGravity"); };
    h.handleDeadlyStellars = [] { Log("handleDeadlyStellars"); };
    h.drawTrails = [] { Log("drawTrails"); };
    h.drawHitFlash = [] { Log("drawHitFlash"); };
    h.handleBeams = [](bool full) { Log("handleBeams", full); };
    return h;
}

constexpr int16_t kHere = 2;  // the player's system
constexpr int16_t kAway = 7;  // another system

// The player alone in system 2, every shot dead, no links, no odds due.
class FrameUpdateTest : public testing::Test {
protected:
    // The memory manager gets its budget of 256 MB and starts once for the suite, before the first
    // InitArrays.
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        InitArrays();
        Prepare();
    }
    void TearDown() override
    {
        // The handler table is global, so the real handlers go back in before other tests run.
        FrameUpdateHandlers = DefaultFrameHandlers();
        DisposeArrays();
    }

    // Also between the cases of one test.
    static void Prepare()
    {
        // Wipes whole records, including a shot's pointer to a sprite that was local to the
        // previous case.
        std::memset(static_cast<void*>(Ships), 0, sizeof(ShipObject) * kShipSlots);
        std::memset(static_cast<void*>(Shots), 0, sizeof(ShotObject) * kShotCount);
        for (int16_t s = 0; s < kShipSlots; ++s) {
            ShipObject& ship = Ships[s];
            ship.slot = s;
            // After the wipe these links would hold 0, which is the player's slot, so "none" has
            // to be written as -1.
            ship.leader = ship.wingLink = ship.target = ship.defendedStellar = ship.formationLeader = -1;
            gReassignedLeader[s] = -2;
            gFighting[s] = false;
        }
        Ships[0].active = 1;
        Ships[0].systemIndex = kHere;
        for (int16_t& stellar : SystemAt(kHere).stellars) stellar = -1;
        // A shot at -2.0 without a visible sprite is passed over by the step. The value matters:
        // the refresh test expects a shot at -1.0 to be handled.
        for (int s = 0; s < kShotCount; ++s) Shots[s].life = -2.0f;
        // Installed anew each time, since a test may have swapped a single handler.
        FrameUpdateHandlers = RecordingHandlers();
        gCalls.clear();
        CargoBoxesPresent = false;
        DisplayOnlyPass = false;
    }

    // Sets only these fields; the rest keep what Prepare gave them. So aiOdds stays 0, which is no
    // marker, until the caller sets it afterwards.
    static void AddShip(int16_t slot, int16_t systemIndex, int16_t aiType)
    {
        Ships[slot].active = 1;
        Ships[slot].systemIndex = systemIndex;
        Ships[slot].aiType = aiType;
    }
};

// The collision passes in the order the step must make them: 15 pairs, or 14 when no cargo boxes
// are present and the ship and box pair drops out.
std::vector<std::string> CollisionCalls(bool boxes)
{
    const int pairs[][2] = {
        {kShipLayer, kBoxLayer},
        {kShipLayer, kShotLayer},
        {kEscortLayer, kShotLayer},
        {kDisabledShipLayer, kShotLayer},
        {kAsteroidLayer, kShotLayer},
        {kShipLayer, kGuidedShotLayer},
        {kEscortLayer, kGuidedShotLayer},
        {kDisabledShipLayer, kGuidedShotLayer},
        {kAsteroidLayer, kGuidedShotLayer},
        {kShipLayer, kUpperShotLayer},
        {kEscortLayer, kUpperShotLayer},
        {kDisabledShipLayer, kUpperShotLayer},
        {kAsteroidLayer, kUpperShotLayer},
        {kAsteroidLayer, kPointDefenceShotLayer},
        {kPointDefenceShotLayer, kGuidedShotLayer},
    };
    std::vector<std::string> calls;
    for (const auto& p : pairs) {
        if (!boxes && p[1] == kBoxLayer) continue;
        calls.push_back("collide " + std::to_string(p[0]) + " " + std::to_string(p[1]));
    }
    return calls;
}

// Ship 3 flies in the player's system with its odds due, ship 4 elsewhere;
// shot 5 lives, shot 9 is spent but its sprite still shows.
TEST_F(FrameUpdateTest, StepCallsEveryHandlerInOrderAndSkipsAIAndChoresWhenNotFull)
{
    struct Case {
        bool full;
        bool boxes;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        Prepare();
        AddShip(3, kHere, 1);
        AddShip(4, kAway, 1);
        Ships[3].aiOdds = -1.0f;
        Shots[5].life = 10.0f;
        Sprite shown{};
        shown.visible = 1;
        Shots[9].sprite = &shown;
        CargoBoxesPresent = c.boxes;
        // Both flags start out set, so that the checks below can tell a step that clears them from
        // one that leaves them.
        GravityApplied = true;
        AsteroidSlotZeroRequest = true;

        UpdateFrame(c.full);

        std::vector<std::string> expected = {"clearKeyLatch", "handlePlayer 0", "handleShipDisplay 0"};
        for (const std::string& call : CollisionCalls(c.boxes)) expected.push_back(call);
        expected.emplace_back("handleStellarDestruction");
        // The full-step calls come between the collisions and the shots. Ship 4 is in system 7, so
        // neither its AI nor its odds appear here.
        if (c.full) {
            for (const char* call : {"rollRadarInterference", "drawStatus", "updateMissionShipGoals", "playVoiceCue",
                                     "updateOverlayTimers", "countShotsAimedAt", "updateMissionShips 2",
                                     "updateAsteroidField 1", "handleShipAI 3 0", "calcAIOdds 3"}) {
                expected.emplace_back(call);
            }
        }
        expected.emplace_back("handleShot 5");
        expected.emplace_back("handleShot 9");
        // Slot 0 is missing because the player was placed before the collisions. Every other slot
        // gets its display call, even a free one, and ship 3 is moved just before it is placed.
        for (int s = 1; s < kShipSlots; ++s) {
            if (s == 3) expected.emplace_back("handleShip 3");
            expected.push_back("handleShipDisplay " + std::to_string(s));
        }
        for (const char* call :
             {"drawStellars", "handleStellarDefence", "drawDoubleSpeedIndicator", "drawExplosions", "drawStarfield",
              "drawSparks", "drawCargoBoxes", "drawAsteroids", "drawStellarTargetBracket", "drawShipTargetBracket",
              "callSystemReinforcements", "applyStellarGravity", "handleDeadlyStellars", "drawTrails"}) {
            expected.emplace_back(call);
        }
        if (c.full) expected.emplace_back("drawHitFlash");
        expected.push_back(c.full ? "handleBeams 1" : "handleBeams 0");

        EXPECT_EQ(gCalls, expected) << "full " << c.full << ", boxes " << c.boxes;
        EXPECT_FALSE(GravityApplied);
        EXPECT_EQ(AsteroidSlotZeroRequest, !c.full) << "cleared by the chores only";
        // Slot 3 hands the marker straight to slot 4, though that ship is in another system;
        // whether slot 4 is eligible is settled in the next full step.
        EXPECT_EQ(Ships[4].aiOdds, c.full ? -1.0f : 0.0f) << "the marker moves on full steps only";
    }
}

TEST_F(FrameUpdateTest, RefreshDisplaysPlacesSpritesWithoutAdvancing)
{
    AddShip(3, kHere, 1);
    // A pending marker would be used up by a full step; finding it unchanged afterwards shows that
    // the refresh advances nothing.
    Ships[3].aiOdds = -1.0f;
    Shots[7].life = -1.0f;
    // Replaces one recorder to sample the flag during the pass, and still logs so that the call
    // list stays complete.
    FrameUpdateHandlers.drawTrails = [] {
        gDisplayOnlySeen = DisplayOnlyPass;
        Log("drawTrails");
    };

    RefreshDisplays();

    std::vector<std::string> expected;
    // Starts at slot 0, unlike the full step: the refresh makes no separate player call, and it
    // places all ships before the shots.
    for (int s = 0; s < kShipSlots; ++s) expected.push_back("handleShipDisplay " + std::to_string(s));
    for (const char* call :
         {"handleShot 7", "drawStellars", "drawExplosions", "drawSparks", "drawCargoBoxes", "drawAsteroids",
          "drawStarfield", "drawStellarTargetBracket", "drawShipTargetBracket", "drawTrails"}) {
        expected.emplace_back(call);
    }
    EXPECT_EQ(gCalls, expected);
    EXPECT_TRUE(gDisplayOnlySeen);
    EXPECT_FALSE(DisplayOnlyPass) << "restored";
    EXPECT_EQ(Ships[3].aiOdds, -1.0f);

    // The flag has to be saved and put back, not simply cleared, or a refresh inside another
    // display-only pass would end that pass's mode early.
    DisplayOnlyPass = true;
    RefreshDisplays();
    EXPECT_TRUE(DisplayOnlyPass) << "an outer display-only pass keeps its flag";
}

// An aiOdds of -1.0 marks the slot whose odds are due. With the marker on 5 and only 8 eligible,
// slots 5, 6 and 7 are set to 0, slot 8 is calculated and 9 takes the marker. After 63 the walk
// goes on at slot 1, leaving out the player, and it stops there until the next step.
TEST_F(FrameUpdateTest, OddsMarkerRecomputesOneEligibleShipAndWalksSlotsOnce)
{
    struct Case {
        const char* what;
        std::vector<int16_t> eligible;       // in the player's system with AI
        std::vector<int16_t> elsewhere;      // in use in another system
        std::vector<int16_t> idle;           // in the player's system, AI type 0
        int16_t marker;                      // slot at -1.0, or -1 none
        std::vector<int16_t> calculated;     // CalcAIOdds calls
        std::vector<int16_t> negativeAfter;  // slots at -1.0 after the step
        std::vector<int16_t> zeroedAfter;    // slots set to 0 on the way
    };
    const Case cases[] = {
        {"no marker", {3, 10}, {}, {}, -1, {}, {}, {}},
        {"eligible marker", {5}, {}, {}, 5, {5}, {6}, {}},
        {"ineligible slots pass it on", {8}, {6}, {7}, 5, {8}, {9}, {5, 6, 7}},
        {"slot 63 hands it to slot 1", {63}, {}, {}, 63, {63}, {1}, {}},
        {"slot 63 ineligible: slot 1 waits for the next step", {1}, {}, {}, 62, {}, {1}, {62, 63}},
        {"empty system", {}, {}, {}, 1, {}, {1}, {}},
    };
    for (const Case& c : cases) {
        Prepare();
        for (const int16_t s : c.eligible) AddShip(s, kHere, 1);
        for (const int16_t s : c.elsewhere) AddShip(s, kAway, 1);
        for (const int16_t s : c.idle) AddShip(s, kHere, 0);
        if (c.marker >= 0) Ships[c.marker].aiOdds = -1.0f;

        UpdateFrame(true);

        std::vector<int16_t> calculated;
        for (const std::string& call : gCalls) {
            // Matches the prefix only at position 0; it is 11 characters long, so the slot number
            // starts at index 11.
            if (call.rfind("calcAIOdds ", 0) == 0)
                calculated.push_back(static_cast<int16_t>(std::stoi(call.substr(11))));
        }
        EXPECT_EQ(calculated, c.calculated) << c.what;
        std::vector<int16_t> negative;
        for (int16_t s = 1; s < kShipSlots; ++s) {
            if (Ships[s].aiOdds < 0.0f) negative.push_back(s);
        }
        EXPECT_EQ(negative, c.negativeAfter) << c.what;
        // Checked apart from the list above, since a calculated slot holds 0.5 and is not negative
        // either.
        for (const int16_t s : c.zeroedAfter) EXPECT_EQ(Ships[s].aiOdds, 0.0f) << c.what << ", slot " << s;
    }
}

// One escort's inputs and, from hasEscorts on, the slots and values expected after a full step. A
// formationLeader of -1 means that no ship leads it.
struct EscortCase {
    const char* what;
    int16_t aiType;
    int16_t leader;
    int16_t reassignedLeader;  // -2 keeps it; -1 ends the escort
    int16_t wingLink;
    int16_t target;
    bool fighting;
    std::vector<int16_t> hasEscorts;
    std::vector<int16_t> formationLinked;
    int16_t formationLeader;
    bool reassigned;
};

// The escort sits in slot 20; ships 0, 3, 9 and 30 are in the system too.
TEST_F(FrameUpdateTest, EscortPassRebuildsFlagsAndFormationLeaders)
{
    // Types 5 and 6 act as escorts here, type 4 does not. A wing link counts only above the
    // escort's own slot: 30 is marked for slot 20, 9 is not. It leads the formation when the
    // escort has no leader left or is fighting a target, yet in the fighting case ship 3 still
    // counts as having escorts.
    const EscortCase cases[] = {
        {"follows the player", 6, 0, -2, -1, -1, false, {0}, {}, 0, false},
        {"follows ship 3", 6, 3, -2, -1, -1, false, {3}, {}, 3, true},
        {"given leader 9", 5, 3, 9, -1, -1, false, {9}, {}, 9, true},
        {"escort ended: wing link leads", 6, 3, -1, 30, -1, false, {}, {30}, 30, true},
        {"wing link below its slot marks nobody", 6, 0, -2, 9, -1, false, {0}, {}, 0, false},
        {"fighting a target: wing link leads", 6, 3, -2, 30, 9, true, {3}, {30}, 30, true},
        {"a target but not fighting: leader leads", 6, 3, -2, 30, 9, false, {3}, {30}, 3, true},
        {"not an escort type", 4, 3, -2, 30, -1, false, {}, {}, -1, false},
    };
    for (const EscortCase& c : cases) {
        Prepare();
        for (const int16_t s : {3, 9, 30}) AddShip(s, kHere, 1);
        // Every flag starts at 1, so a flag that the step fails to clear shows up in the lists
        // below.
        for (int s = 0; s < kShipSlots; ++s)
            Ships[s].hasEscorts = Ships[s].formationLinked = Ships[s].formationDirty = 1;
        AddShip(20, kHere, c.aiType);
        Ships[20].leader = c.leader;
        Ships[20].wingLink = c.wingLink;
        Ships[20].target = c.target;
        gReassignedLeader[20] = c.reassignedLeader;
        gFighting[20] = c.fighting;

        UpdateFrame(true);

        std::vector<int16_t> hasEscorts;
        std::vector<int16_t> linked;
        std::vector<int16_t> dirty;
        for (int16_t s = 0; s < kShipSlots; ++s) {
            if (Ships[s].hasEscorts) hasEscorts.push_back(s);
            if (Ships[s].formationLinked) linked.push_back(s);
            if (Ships[s].formationDirty) dirty.push_back(s);
        }
        EXPECT_EQ(hasEscorts, c.hasEscorts) << c.what;
        EXPECT_EQ(linked, c.formationLinked) << c.what;
        EXPECT_EQ(Ships[20].formationLeader, c.formationLeader) << c.what;
        // Only the ship that leads the formation may stay dirty, be it the leader or the wing
        // link; with none, the list is empty.
        const std::vector<int16_t> expectedDirty =
            c.formationLeader >= 0 ? std::vector<int16_t>{c.formationLeader} : std::vector<int16_t>{};
        EXPECT_EQ(dirty, expectedDirty) << c.what;
        // An escort of the player, leader 0, is not offered for re-assignment; one that follows
        // another ship is.
        const bool reassigned = std::find(gCalls.begin(), gCalls.end(), "aiReassignLeader 20") != gCalls.end();
        EXPECT_EQ(reassigned, c.reassigned) << c.what;
        EXPECT_EQ(LeaderSnapshot[20], c.leader) << c.what << ": the snapshot is taken before re-assignment";
    }
}

TEST_F(FrameUpdateTest, EscortsOutsideThePlayersSystemAreLeftAlone)
{
    AddShip(20, kAway, 6);
    Ships[20].leader = 0;
    // A leftover value: had the pass handled slot 20, its leader 0 would have replaced the 5.
    Ships[20].formationLeader = 5;
    UpdateFrame(true);
    EXPECT_EQ(Ships[0].hasEscorts, 0);
    EXPECT_EQ(Ships[20].formationLeader, 5);
    EXPECT_TRUE(std::find(gCalls.begin(), gCalls.end(), "handleShipDisplay 20") != gCalls.end())
        << "its sprite is still placed";
    EXPECT_TRUE(std::find(gCalls.begin(), gCalls.end(), "handleShip 20") == gCalls.end());
}

TEST_F(FrameUpdateTest, DefendedFlagsComeFromShipsOfAnySystem)
{
    // Entries 1, 2 and 4 stay at -1, so the step has to pass over gaps instead of stopping at the
    // first.
    SystemAt(kHere).stellars[0] = 40;
    SystemAt(kHere).stellars[3] = 41;
    SystemAt(kHere).stellars[5] = 42;
    // All four flags start set. Stellar 50 is not in the player's system, so its flag must
    // survive, while the other three are cleared and set again only where a ship in use defends
    // them.
    for (const int16_t s : {40, 41, 42, 50}) StellarAt(s).defended = 1;
    AddShip(6, kAway, 1);
    Ships[6].defendedStellar = 41;
    AddShip(7, kHere, 1);
    Ships[7].defendedStellar = 50;
    Ships[8].defendedStellar = 42;  // a free slot defends nothing
    AddShip(9, kHere, 1);
    // Names no stellar of this test; the step has to get past it without disturbing the flags
    // checked below.
    Ships[9].defendedStellar = 9999;

    // A step that is not full is enough: the flags are rebuilt even when the AI and the chores are
    // skipped.
    UpdateFrame(false);

    EXPECT_EQ(StellarAt(40).defended, 0);
    EXPECT_EQ(StellarAt(41).defended, 1) << "defended from another system";
    EXPECT_EQ(StellarAt(42).defended, 0);
    EXPECT_EQ(StellarAt(50).defended, 1);
}

}  // namespace
