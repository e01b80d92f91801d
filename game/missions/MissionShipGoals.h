// The goals a mission sets about its special ships, its time limit, and the
// timers of its ships when the player arrives somewhere. Game thread only.
#pragma once

#include <cstdint>

struct ActiveMission;

// The goal test, time limit and goal-met actions of every slot, in order;
// once per frame in flight.
void UpdateMissionShipGoals();
// The same for one slot (the landing check runs it too).
void UpdateMissionShipGoal(int16_t slot);
// Whether the later group of the slot's mission may appear in the system.
bool IsMissionSystem(int16_t system, int16_t slot);
// Every running mission's special ships start their timers afresh.
void ResetMissionShipTimers();
// Frames before the special ships first appear: a short wait for escorts
// that follow the player, else 100..199.
int16_t FirstShipDelay(const ActiveMission& m);
