// Calls into the mission engine that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

#include "game/player/GameDate.h"

// Ends the running mission in the slot and frees the slot; with
// runAbortExpression on, it logs the abort and runs the mission's expression.
void AbortMission(int16_t slot, bool runAbortExpression);
// Whether the active-mission slot holds a running mission.
bool IsMissionRunning(int16_t slot);

// Checks every mission definition's references at start-up, logging warnings.
void ValidateMissionData();

// The calendar date that many days after today.
void DateAfterDays(GameDate* out, int16_t days);

// Resolves every mission's stellar codes while the debug log is open, so that
// the failures are logged.
void CheckMissionStellarRefs();

// Once per step in flight: the goals of the missions' special ships.
void UpdateMissionShipGoals();

// Each running mission's day counter above 0 falls by one.
void CountDownMissionDays();
// The mission in the slot is in use and its ship escorts the player.
bool MissionShipEscortsPlayer(int16_t slot);

// Aborts the mission in the slot as it ends by itself.
void AutoAbortMission(int16_t slot);
// Whether the extra group of the mission in the slot may appear in the system.
bool IsMissionSystem(int16_t systemIndex, int16_t slot);
// Resolves a mission definition's offer so that a person can offer it.
void PrepareMissionOffer(int16_t definition);
// Begins the mission of the definition from its prepared offer; false when it
// cannot.
bool BeginMission(int16_t definition);
// The ship whose person speaks, read by text expansion; -1 none.
extern int16_t MissionContextShip;
// Fails the mission in the slot at once.
void QuickFailMission(int16_t slot);
// Fails the mission in the slot as its failure rules say.
void FailMission(int16_t slot);

// Whether the mission definition may be offered now at the place (0 a
// person's hail).
bool IsMissionAvailable(int16_t definition, int16_t place);

// New mission offers for the stellar the player lands on.
void PrepareMissionOffers();
// The running missions' special ships start their appearance timers afresh.
void ResetMissionShipTimers();
// The offer of a mission definition; 1 when the player accepts it.
int16_t OfferMission(int16_t definition);
// Whether the hold takes the mission cargo; shows its own refusal.
bool CheckMissionCargoSpace(int16_t cargoType, int16_t quantity);

// The landing checks of the running missions at the stellar landed on.
void CheckMissionsOnLanding();
// Offers the next mission waiting at the place (1 bar, 3 spaceport, 4
// exchange, 5 shipyard, 6 outfitter); false when none was offered.
bool OfferMissionsAt(int16_t place);
// The place last offered at is forgotten.
void ResetMissionOfferPlace();
// The spaceport's mission computer; it sets MissionComputerReopen after a
// mission begins, so that the spaceport opens it again on the new list.
void DoMissionComputer();
extern bool MissionComputerReopen;
// Where missions are offered now (the offer places above, 0 none), and the
// tick before which the screens offer none.
extern int16_t MissionOfferPlace;
extern uint32_t NextOfferTick;
// The bar's first offer: 0 when the bar's list holds one, else -1.
extern int16_t BarOfferIndex;
