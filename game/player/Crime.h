// Crimes and their weight on the player's legal record: the record falls in
// the system of the crime and its equivalents, and with a shrinking weight in
// the systems around it; a crime can also cost the player ranks. Game thread
// only.
#pragma once

#include <cstdint>

// A crime of kind 0..3 against government offended (-1 none) in the system;
// missionSlot is the victim's mission slot (-1 none), and a crime against a
// mission ship does not count.
void CommitCrime(int16_t systemIndex, int16_t offended, int16_t kind, int16_t missionSlot);

// Weighs the crime on the system's equivalence chain at factor, then, when
// some record there changed, on each linked system at 0.65 x factor.
void SpreadCrime(int16_t systemIndex, int16_t offended, int16_t kind, float factor);
