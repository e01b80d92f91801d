// Which mission definitions may be offered where and when, the offers made of
// them, the two lists of missions on offer at the stellar landed on, and the
// offers one at a time at the bar, the spaceport and the trade screens.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/missions/MissionRolls.h"

// Where missions are offered now (the offer places of OfferMissionsAt, 0
// none).
extern int16_t MissionOfferPlace;
// The list availability is tested for: 0 the mission computer's, 1 every
// other place's.
extern int16_t OfferListSelector;
// One byte per definition: its offer at the current place was accepted but
// could not begin.
extern uint8_t OfferedHere[kMissionCount];
// The place offered at last, -1 none; the tick before which the screens
// offer no mission; the bar's first offer (0 when list 1 holds one, else -1).
extern int16_t LastOfferPlace;
extern uint32_t NextOfferTick;
extern int16_t BarOfferIndex;

// Whether the definition may be offered now at the stellar landed on (or by
// the ship in flight); with runTest its availability test is evaluated anew.
bool IsMissionAvailable(int16_t definition, bool runTest);
// Rebuilds both offer lists and prepares each listed offer.
void PrepareMissionOffers();
// Fills the definition's offer: places, cargo, pay and deadline.
void PrepareMissionOffer(int16_t definition);
// A cargo type code's type (1000: a random standard commodity; -1 none) and a
// quantity code's tons (below -1: a random amount around its size).
int16_t ResolveCargoType(int16_t code);
int16_t ResolveCargoQuantity(int16_t code);
// Offers the first waiting mission of the place (1 bar, 3 spaceport, 4
// exchange, 5 shipyard, 6 outfitter); false when none was offered.
bool OfferMissionsAt(int16_t place);
// The place last offered at is forgotten.
void ResetMissionOfferPlace();
// The next offer may come 30 to 59 ticks from now.
void ArmNextMissionOffer();
// A screen that offers missions opens: its place is the current one, no
// offer is pending from a ship in flight, and the next offer is armed.
void EnterMissionOfferPlace(int16_t place);
// True, with the next offer armed, once the armed tick has come.
bool MissionOfferDue();
// No offer counts as made at the current place.
void ForgetMissionsOfferedHere();
// The definition leaves both offer lists when it is no longer available
// (every other entry but skip stays), each drop logged.
void DropUnavailableOffers(int16_t skip);
