// The ships of named persons, the domination person that hunts a player who
// dominates stellars, and the persons' hails. Game thread only.
#pragma once

#include <cstdint>

// Record 1022 is kept for the domination person: it never appears at random.
constexpr int16_t kDominationPerson = 1022;
// A person with this flag bears a grudge once the player hurts it.
constexpr uint16_t kPersonHoldsGrudge = 0x0001;

// A person's ship in the system: the given person, or with person -1 one
// drawn among those that may appear there (excludeSpecial leaves out those of
// governments that stand apart). A person whose name group already flies
// never appears twice. The slot, or -1.
int16_t CreatePersonShip(int16_t systemIndex, bool excludeSpecial, int16_t person);

// After an arrival or a take-off: the domination person may come for the
// player, the likelier the more stellars the player dominates.
void SpawnReservedPerson();

// A person's hail on the message line, with sound.
void ShowPersonHail(int16_t quote);
