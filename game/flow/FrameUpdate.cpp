/*
 * Runs one step of the flight simulation by calling the game's handlers through the
 * FrameUpdateHandlers table. UpdateFrame takes the player and the collisions first, adds status,
 * escort links, chores and AI in a full step, then goes on to shots, ships, the miscellaneous
 * handlers and beams. The stages pass results to one another through the shared ship, shot and
 * stellar records, so moving one changes what the later ones see. RefreshDisplays reuses the
 * drawing handlers under DisplayOnlyPass.
 */
#include "game/flow/FrameUpdate.h"

#include <cstddef>
#include <iterator>

#include "game/ai/AIRelations.h"
#include "game/ai/CombatOdds.h"
#include "game/ai/EscortAI.h"
#include "game/ai/ShipAIDispatch.h"
#include "game/data/AITypes.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Profiler.h"
#include "game/missions/MissionShipGoals.h"
#include "game/player/KeyTests.h"
#include "game/player/PlayerControl.h"
#include "game/player/RadarInterference.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/ships/AsteroidField.h"
#include "game/ships/Beams.h"
#include "game/ships/Collisions.h"
#include "game/ships/Damage.h"
#include "game/ships/Effects.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/FlightIndicators.h"
#include "game/ships/OverlayTimers.h"
#include "game/ships/Population.h"
#include "game/ships/ShipDisplay.h"
#include "game/ships/ShipSimulation.h"
#include "game/ships/Shots.h"
#include "game/ships/TargetBrackets.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarDefence.h"
#include "game/ships/SystemRules.h"
#include "game/ships/VoiceCues.h"
#include "sprites/Collisions.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

// The profiler sections this file times.
enum FrameSection : int16_t {
    // These values index kSectionNames in GameLoop.cpp, so both must change together: 4 is
    // "HandleShip" there and 20 is "calc AI odds". Numbers 13 to 15 belong to the loop's own
    // sections.
    kHandleShipSection = 4,
    kShipDisplaySection = 5,
    kAISection = 6,
    kShotSection = 7,
    kMiscSection = 8,
    kCollisionSection = 9,
    kPlayerSection = 10,
    kMiscSection2 = 11,
    kStatusSection = 12,
    kOddsSection = 20,
};

// AI types from here on follow a leader.
constexpr int kSystemStellarSlots = 16;

void CollideFlightLayers(int first, int second)
{
    // Without a sprite world the pair is passed over, while the rest of the step still runs.
    if (GameWorld != nullptr) CollideSpriteLayers(GameWorld, FlightLayers[first], FlightLayers[second]);
}

// Guards indexes read from ship fields such as leader, where a negative value names no ship.
bool IsShipSlot(int16_t slot) { return slot >= 0 && slot < kShipSlots; }

// In use and in the player's current system: simulated and given AI.
bool InPlay(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    return ship.active != 0 && ship.systemIndex == GetCurrentSystem();
}

void RunCollisions()
{
    const FrameHandlers& h = FrameUpdateHandlers;
    // The box pair sits at index 0, so starting at 1 leaves it out and runs 14 of the 15 pairs.
    for (size_t i = CargoBoxesPresent ? 0 : 1; i < std::size(kCollisionPairs); ++i) {
        h.collideLayers(kCollisionPairs[i].first, kCollisionPairs[i].second);
    }
    // Called once, after the last pair, so it sees what all of this step's collisions have done.
    h.handleStellarDestruction();
}

// The escort's formation leader follows its wing link once it is no longer an
// escort, or while it fights a target; otherwise its leader.
int16_t FormationLeaderOf(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    // UpdateEscortFlags tested the type before calling aiReassignLeader. Testing it again catches
    // a ship whose type that call has lowered.
    if (ship.aiType < kAIFighter) return ship.wingLink;
    if (ship.target >= 0 && FrameUpdateHandlers.aiIsFighting(slot)) return ship.wingLink;
    return ship.leader;
}

void RunChores()
{
    const FrameHandlers& h = FrameUpdateHandlers;
    h.updateMissionShipGoals();
    h.playVoiceCue();
    h.updateOverlayTimers();
    h.countShotsAimedAt();
    h.updateMissionShips(GetCurrentSystem());
    h.updateAsteroidField(true);
    // Cleared only after the asteroid update, so a request raised earlier in the step is still set
    // when that handler runs.
    AsteroidSlotZeroRequest = false;
}

// The same test as in RunShipAI, so odds are worked out only for ships that also get AI.
bool OddsEligible(int16_t slot) { return InPlay(slot) && Ships[slot].aiType >= kAITrader; }

// The -1.0 marker names the one ship whose odds are worked out this step; an
// ineligible ship hands it on at once. The walk covers slots 1..63 once, so
// that a system without any eligible ship cannot keep it going: slot 63 hands
// the marker to slot 1 for the next step.
void CalcNextAIOdds()
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].aiOdds >= 0.0f) continue;
        // The marker moves on before the calculation, so the next step starts one slot further.
        // With the marker on 5 and only 7 eligible, 5 and 6 are set to 0, 8 is marked and 7 is
        // calculated. calcAIOdds has to leave a value of 0 or more, or slot 7 would be found first
        // again.
        Ships[slot == kShipSlots - 1 ? 1 : slot + 1].aiOdds = -1.0f;
        if (OddsEligible(slot)) {
            FrameUpdateHandlers.calcAIOdds(slot);
            return;
        }
        Ships[slot].aiOdds = 0.0f;
    }
}

// Live shots, and dead ones whose sprite still shows.
void RunShots()
{
    for (int16_t shot = 0; shot < kShotCount; ++shot) {
        const ShotObject& s = Shots[shot];
        // A life from -1 up to 0 still passes the first test. A shot at -2 is handled only while
        // its sprite is visible, and a null sprite ends the test before visible is read.
        if (s.life >= -1.0f || (s.sprite != nullptr && s.sprite->visible != 0)) FrameUpdateHandlers.handleShot(shot);
    }
}

// Sets the current system's stellars to 0, then marks each one that an active ship names. A
// stellar whose last defender has become inactive therefore reads 0 before the ships and the
// stellar defence run.
void RebuildDefendedFlags()
{
    const int16_t systemIndex = GetCurrentSystem();
    if (systemIndex >= 0 && systemIndex < kSystemCount) {
        for (const int16_t stellar : SystemAt(systemIndex).stellars) {
            if (stellar >= 0 && stellar < kStellarCount) StellarAt(stellar).defended = 0;
        }
    }
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const int16_t stellar = Ships[slot].defendedStellar;
        if (Ships[slot].active != 0 && stellar >= 0 && stellar < kStellarCount) StellarAt(stellar).defended = 1;
    }
}

void RunShips()
{
    const FrameHandlers& h = FrameUpdateHandlers;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        // Only ships in play are simulated, but the display handler below runs for slots out of
        // play too. Slot 0 is absent because UpdateFrame handles the player at the start of the
        // step.
        if (InPlay(slot)) {
            ProfileBegin(kHandleShipSection);
            h.handleShip(slot);
            ProfileEnd(kHandleShipSection);
        }
        ProfileBegin(kShipDisplaySection);
        h.handleShipDisplay(slot);
        ProfileEnd(kShipDisplaySection);
    }
}

void RunMiscHandlers(bool fullFrame)
{
    const FrameHandlers& h = FrameUpdateHandlers;
    // Shots and ships have already moved by now, so the drawing handlers work from this step's
    // positions.
    h.drawStellars();
    h.handleStellarDefence();
    h.drawDoubleSpeedIndicator();
    h.drawExplosions();
    h.drawStarfield();
    h.drawSparks();
    h.drawCargoBoxes();
    h.drawAsteroids();
    h.drawStellarTargetBracket();
    h.drawShipTargetBracket();
    h.callSystemReinforcements();
    h.applyStellarGravity();
    h.handleDeadlyStellars();
    h.drawTrails();
    if (fullFrame) h.drawHitFlash();
}

}  // namespace

// The box pair must stay first, because RunCollisions skips it by index. Three shot layers each
// meet ships, escorts, disabled ships and asteroids, which makes 12 pairs. Point-defence shots add
// two more, against asteroids and guided shots.
const LayerPair kCollisionPairs[kCollisionPairCount] = {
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

FrameHandlers DefaultFrameHandlers()
{
    // The braces set all pointers to null. The step calls handlers without testing them, so a
    // member added to the struct also needs its line here.
    FrameHandlers h{};
    h.clearKeyLatch = ClearKeyLatch;
    h.handlePlayer = HandlePlayer;
    h.handleShipDisplay = HandleShipDisplay;
    h.collideLayers = CollideFlightLayers;
    h.handleStellarDestruction = HandleStellarDestruction;
    h.rollRadarInterference = RollRadarInterference;
    h.drawStatus = DrawStatus;
    h.aiReassignLeader = AIReassignLeader;
    h.aiIsFighting = AIIsFighting;
    h.updateMissionShipGoals = UpdateMissionShipGoals;
    h.playVoiceCue = PlayVoiceCue;
    h.updateOverlayTimers = UpdateOverlayTimers;
    h.countShotsAimedAt = CountShotsAimedAt;
    h.updateMissionShips = UpdateMissionShips;
    h.updateAsteroidField = UpdateAsteroidField;
    h.handleShipAI = HandleShipAI;
    h.calcAIOdds = CalcAIOdds;
    h.handleShot = HandleShot;
    h.handleShip = HandleShip;
    h.drawStellars = DrawStellars;
    h.handleStellarDefence = HandleStellarDefence;
    h.drawDoubleSpeedIndicator = DrawDoubleSpeedIndicator;
    h.drawExplosions = DrawExplosions;
    h.drawStarfield = DrawStarfield;
    h.drawSparks = DrawSparks;
    h.drawCargoBoxes = DrawCargoBoxes;
    h.drawAsteroids = DrawAsteroids;
    h.drawStellarTargetBracket = DrawStellarTargetBracket;
    h.drawShipTargetBracket = DrawShipTargetBracket;
    h.callSystemReinforcements = CallSystemReinforcements;
    h.applyStellarGravity = ApplyStellarGravity;
    h.handleDeadlyStellars = HandleDeadlyStellars;
    h.drawTrails = DrawTrails;
    h.drawHitFlash = DrawHitFlash;
    h.handleBeams = HandleBeams;
    return h;
}

// Filled by a function call at program start, so a static initialiser in another file cannot count
// on it being ready.
FrameHandlers FrameUpdateHandlers = DefaultFrameHandlers();
int16_t LeaderSnapshot[kShipSlots] = {};

void UpdateEscortFlags()
{
    // Cleared for all slots before the main loop, because a ship there sets flags on other slots,
    // higher or lower. Clearing inside that loop would wipe marks already made.
    for (int slot = 0; slot < kShipSlots; ++slot) {
        Ships[slot].hasEscorts = 0;
        Ships[slot].formationLinked = 0;
        Ships[slot].formationDirty = 0;
    }
    // Taken in a loop of its own, so that re-assigning one ship still compares with the leaders
    // that all ships had before this pass.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) LeaderSnapshot[slot] = Ships[slot].leader;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (!InPlay(slot) || Ships[slot].aiType < kAIFighter) continue;
        ShipObject& ship = Ships[slot];
        if (ship.leader >= 1) {
            FrameUpdateHandlers.aiReassignLeader(slot);
            // The leader is read again because aiReassignLeader may have changed it, even to a
            // value that is no slot.
            if (IsShipSlot(ship.leader)) Ships[ship.leader].hasEscorts = 1;
        } else if (ship.leader == 0) {
            // Leader 0 is the player, and ships that follow the player are not passed to
            // aiReassignLeader.
            Ships[0].hasEscorts = 1;
        }
        // Only a link to a higher slot marks its ship: slot 5 linked to 9 marks 9, while slot 9
        // linked to 5 marks nothing.
        if (ship.wingLink > slot && ship.wingLink < kShipSlots) Ships[ship.wingLink].formationLinked = 1;
        ship.formationLeader = FormationLeaderOf(slot);
        if (IsShipSlot(ship.formationLeader)) Ships[ship.formationLeader].formationDirty = 1;
    }
}

void RunShipAI()
{
    ProfileBegin(kAISection);
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (InPlay(slot) && Ships[slot].aiType >= kAITrader) FrameUpdateHandlers.handleShipAI(slot, false);
    }
    ProfileBegin(kOddsSection);
    // Comes after the AI loop, so the odds are worked out from the state the AI has just left.
    CalcNextAIOdds();
    ProfileEnd(kOddsSection);
    ProfileEnd(kAISection);
}

void UpdateFrame(bool fullFrame)
{
    const FrameHandlers& h = FrameUpdateHandlers;
    ProfileBegin(kPlayerSection);
    h.clearKeyLatch();
    // Reset before the first handler that acts, so that the previous step's value does not carry
    // over.
    GravityApplied = false;
    h.handlePlayer(0);
    h.handleShipDisplay(0);
    ProfileEnd(kPlayerSection);

    ProfileBegin(kCollisionSection);
    RunCollisions();
    ProfileEnd(kCollisionSection);

    if (fullFrame) {
        ProfileBegin(kStatusSection);
        h.rollRadarInterference();
        h.drawStatus();
        ProfileEnd(kStatusSection);

        ProfileBegin(kAISection);
        UpdateEscortFlags();
        ProfileEnd(kAISection);

        ProfileBegin(kMiscSection2);
        RunChores();
        ProfileEnd(kMiscSection2);

        // Follows the chores so that the AI meets this step's escort links, mission ships and
        // count of aimed shots.
        RunShipAI();
    }

    ProfileBegin(kShotSection);
    RunShots();
    ProfileEnd(kShotSection);

    // Placed after the AI, which may change what a ship defends, and before the ships and the
    // stellar defence handler run.
    RebuildDefendedFlags();
    RunShips();

    ProfileBegin(kMiscSection);
    RunMiscHandlers(fullFrame);
    ProfileEnd(kMiscSection);

    // Runs in both steps of a double-speed frame, and the argument tells the handler which one it
    // is in.
    h.handleBeams(fullFrame);
}

void RefreshDisplays()
{
    const FrameHandlers& h = FrameUpdateHandlers;
    // Saved and put back rather than simply cleared, so a caller that is already in a display-only
    // pass stays in it.
    const bool wasDisplayOnly = DisplayOnlyPass;
    DisplayOnlyPass = true;
    // Unlike RunShips this starts at slot 0, since no separate player call comes before it.
    for (int16_t slot = 0; slot < kShipSlots; ++slot) h.handleShipDisplay(slot);
    RunShots();
    h.drawStellars();
    h.drawExplosions();
    h.drawSparks();
    h.drawCargoBoxes();
    h.drawAsteroids();
    h.drawStarfield();
    h.drawStellarTargetBracket();
    h.drawShipTargetBracket();
    h.drawTrails();
    DisplayOnlyPass = wasDisplayOnly;
}
