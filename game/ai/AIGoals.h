// What an AI ship wants (its goal) and how it moves this frame (its
// behaviour), and the setters through which the rest of the game changes
// them. Slot 0 is the player; a target or leader of 0 means the player, -1
// none. Game thread only.
#pragma once

#include <cstdint>

enum AIGoal : int16_t {
    kGoalHiJack = 0,  // idle: the chooser picks a goal at the next decision
    kGoalGoStel,      // fly to the navigation target stellar and stay a while
    kGoalHypOut,      // leave by hyperspace
    kGoalDefRet,      // run from the target, call for help, leave
    kGoalFightSh,     // attack the target
    kGoalGoHome,      // a fighter returning to its carrier
    kGoalWait,
    kGoalInspect,
    kGoalJumpIn,      // arriving from hyperspace or from a launch
    kGoalRefuel,
    kGoalFlyPr,       // fly with the leader
    kGoalHypPr,       // follow the leader out through hyperspace
    kGoalProtect,     // escort the player
    kGoalPlunder,
    kGoalUnPlunder,
    kGoalRepair,
    kGoalAtkAster,
    kGoalScoop,
    kGoalDestStel,
    kGoalConfused,    // does nothing until it recovers at random
    kGoalGoHGate,
    kGoalEmerge,      // just launched from the navigation target stellar
    kGoalCountWait,   // waits out its countdown, then goes idle
};

enum AIBehaviour : int16_t {
    kBehaviourLoJack = 0,
    kBehaviourKillSpd,
    kBehaviourFlyStel,
    kBehaviourFlyHypD,
    kBehaviourHypJmp,
    kBehaviourRunAwy,
    kBehaviourTurnAndFire,
    kBehaviourMissile,
    kBehaviourDock,
    kBehaviourChase,
    kBehaviourZoom,
    kBehaviourChasSlw,
    kBehaviourFormFly,
    kBehaviourJmpPar,
    kBehaviourWaitTarg,
    kBehaviourBoard,
    kBehaviourVeerOff,
    kBehaviourAfterBurn,
    kBehaviourChaseSwarm,
    kBehaviourChaseAst,
    kBehaviourKillAst,
    kBehaviourScoop,
    kBehaviourAttkStel,
    kBehaviourEnterHG,
};

// A jump timer below this marks an arrival from hyperspace.
constexpr float kArrivingJumpTimer = -900.0f;

// GoHome, Inspect, Refuel, FlyPr, HypPr, Protect, Repair, DestStel: a ship
// with one of these goals attacks nobody, whatever its target.
bool IsNonCombatGoal(int16_t goal);
// Its countdown runs: the ship holds still.
bool AIIsWaiting(int16_t slot);

// Goal and behaviour 0, last stellar -2, the four AI links -1; nothing else.
void ResetShipAI(int16_t slot);

void AIHyperOut(int16_t slot);
void AIJumpWithLeader(int16_t slot);
void AIAttackPlayer(int16_t slot);
void AIAttackRandomAggressor(int16_t slot);
void AIAttackPlayersAttacker(int16_t slot);
void AIAttackLeadersAttacker(int16_t slot);
void AIRefuelPlayer(int16_t slot);
void AIRepairPlayer(int16_t slot);
void AISendHome(int16_t slot);
void AIFollowLeader(int16_t slot);
void AIStopErrand(int16_t slot);
void AIJumpIn(int16_t slot);
void AIEmerge(int16_t slot, int16_t stellar);
void AIAbortService(int16_t slot);
void AIPacifyShip(int16_t slot);
void AIDropAsTarget(int16_t slot);
