// One simulation step of the flight, and the drawing-only pass that re-places
// every sprite after a screen covered the flight view. The step calls the
// per-frame handlers of the game in a fixed order: the player's controls act
// before collisions, collisions before the AI, the AI before shots and ships
// move, and beams last.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"

// The pairs of the step's collision pass, in order (FlightLayer numbers): the
// first layer's sprites carry the collision procedures. The first pair is
// tested only while cargo boxes exist.
struct LayerPair {
    int first;
    int second;
};
constexpr int kCollisionPairCount = 15;
extern const LayerPair kCollisionPairs[kCollisionPairCount];

// The handlers the step reaches, in one table so that a test can put its own
// in and record the calls. Layers are FlightLayer numbers.
struct FrameHandlers {
    void (*clearKeyLatch)();
    void (*handlePlayer)(int16_t slot);
    void (*handleShipDisplay)(int16_t slot);
    void (*collideLayers)(int first, int second);
    void (*handleStellarDestruction)();
    void (*rollRadarInterference)();
    void (*drawStatus)();
    void (*aiReassignLeader)(int16_t slot);
    bool (*aiIsFighting)(int16_t slot);
    void (*updateMissionShipGoals)();
    void (*playVoiceCue)();
    void (*updateOverlayTimers)();
    void (*countShotsAimedAt)();
    void (*updateMissionShips)(int16_t systemIndex);
    void (*updateAsteroidField)(bool fromEdge);
    void (*handleShipAI)(int16_t slot, bool skipThrottle);
    void (*calcAIOdds)(int16_t slot);
    void (*handleShot)(int16_t shot);
    void (*handleShip)(int16_t slot);
    void (*drawStellars)();
    void (*handleStellarDefence)();
    void (*drawDoubleSpeedIndicator)();
    void (*drawExplosions)();
    void (*drawStarfield)();
    void (*drawSparks)();
    void (*drawCargoBoxes)();
    void (*drawAsteroids)();
    void (*drawStellarTargetBracket)();
    void (*drawShipTargetBracket)();
    void (*callSystemReinforcements)();
    void (*applyStellarGravity)();
    void (*handleDeadlyStellars)();
    void (*drawTrails)();
    void (*drawHitFlash)();
    void (*handleBeams)(bool fullFrame);
};

// The game's own handlers; FrameUpdateHandlers starts as these.
FrameHandlers DefaultFrameHandlers();
extern FrameHandlers FrameUpdateHandlers;

// Every slot's leader as it stood before the escort pass of the latest full
// step; only slots 1..63 are taken. The leader re-assignment compares with it.
extern int16_t LeaderSnapshot[kShipSlots];

// The AI's share of a full step, in two parts that the step's chores
// separate: the escorts' leader and formation links brought up to date, then
// every AI ship in play handled and one ship's combat odds worked out.
void UpdateEscortFlags();
void RunShipAI();

// One step; fullFrame false is the second step of a double-speed frame, which
// skips the status bar, the AI and the per-step chores.
void UpdateFrame(bool fullFrame);
// Places every ship, shot and effect sprite from the current state without
// advancing anything.
void RefreshDisplays();
