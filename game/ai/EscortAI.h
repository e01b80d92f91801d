// Ships that follow a leader: fighters from a carrier's bay and escorts of
// the player or of an AI ship. Game thread only.
#pragma once

#include <cstdint>

void AIThinkEscort(int16_t slot);
// The candidate with the smallest score, or -1; a range of 0 or less is none.
int16_t AIPickEscortTarget(int16_t escort, int32_t range);
// 0 when the candidate is none for the escort; else at least 1, smaller is better.
int32_t AIEscortTargetScore(int16_t candidate, int16_t escort, int32_t range);
// An AI leader gives its escorts their orders, group by group.
void AIUpdateEscortRoles(int16_t leader);
// An escort whose leader is lost follows the heaviest of its fellows, or goes
// its own way (the frame update's).
void AIReassignLeader(int16_t escort);
