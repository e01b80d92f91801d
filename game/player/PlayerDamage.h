// The player's ship in trouble: dead, disabled, carrying bombs, abandoned
// into a pod or a pod-bay craft, or blown up by the pilot. Each runs at its
// step of the player's handler. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Frames before the player's armour may mend again: ApplyDamage sets 300
// when the player is hit, it falls by the frame step while at or above 0, and
// armour regenerates and auto-repair acts only while it is below 0.
extern float RepairLockout;
// -1 idle; counts down from 150 while the self-destruct keys are held.
extern float SelfDestructTimer;

// The player's ship is gone: the count to -240, then the bombs' last words
// and the flight's end. Home starts the pilot over meanwhile.
void HandleDeadPlayer(ShipObject& ship);
// Every frame: the repair lockout counts down. While the ship is disabled
// the jump is aborted, it drifts to a halt and a self-repair outfit may
// mend it.
void HandleDisabledPlayer(ShipObject& ship);
// The escape pod flies straight on at full thrust; true while it does (the
// handler then returns), and on the frame the rescue picks it up.
bool HandlePodFlight(ShipObject& ship);
// The pilot is picked up and brought to a friendly stellar in a new ship.
void RescuePilot(ShipObject& ship);
// A bomb the player carries goes off some frames after it was armed.
void HandleBombs(ShipObject& ship);
// Alt+X, or the automatic eject outfit near the end of a break-up: the pilot
// leaves the disabled or destroyed hull for a pod-bay craft or the bare pod.
void HandleEject(ShipObject& ship);
// Alt and "-" held: a 150-frame countdown that ends with the ship.
void HandleSelfDestruct(ShipObject& ship);

// The class's default weapons and ammunition aboard, with no reload or burst
// under way.
void FillClassWeapons(ShipObject& ship);
// Both hyperspace spool-up sounds stop.
void StopSpoolUpSounds();
