// The steps of the player's handler that are built beside it: damage and
// death, targets and navigation, weapons, escort orders and re-centring.
// Their bodies here stand in until those land; each does nothing.
#pragma once

#include <cstdint>

struct ShipObject;

void HandleDeadPlayer(ShipObject& ship);
void HandleDisabledPlayer(ShipObject& ship);
// True while the pod countdown runs: the handler then returns.
bool HandlePodFlight(ShipObject& ship);
void HandleBombs(ShipObject& ship);
void HandleEject(ShipObject& ship);
void HandleSelfDestruct(ShipObject& ship);
void RecenterCoordinates();
void HandleTargetKeys(ShipObject& ship);
void HandleNearestTargetKey(ShipObject& ship);
void HandleWeaponKeys(ShipObject& ship);
void ApplyChargeSlowing(ShipObject& ship);
void HandleEscortPanelKeys(ShipObject& ship);
// The landable stellar nearest the ship in its system, -1 none.
int16_t FindNearestLandable(int16_t slot);
