/*
 * Does nothing for each of these steps of the player's handler: HandlePodFlight answers false, so
 * the handler carries on, and FindNearestLandable answers -1 for no stellar.
 */
#include "game/player/PlayerSlices.h"

#include "platform/Forbidden.h"

void HandleDeadPlayer(ShipObject&) {}
void HandleDisabledPlayer(ShipObject&) {}
bool HandlePodFlight(ShipObject&) { return false; }
void HandleBombs(ShipObject&) {}
void HandleEject(ShipObject&) {}
void HandleSelfDestruct(ShipObject&) {}
void RecenterCoordinates() {}
void HandleTargetKeys(ShipObject&) {}
void HandleNearestTargetKey(ShipObject&) {}
void HandleWeaponKeys(ShipObject&) {}
void ApplyChargeSlowing(ShipObject&) {}
void HandleEscortPanelKeys(ShipObject&) {}
int16_t FindNearestLandable(int16_t) { return -1; }
