// The player's smaller commands in flight: facing the target, landing,
// boarding and hailing, jettison, the cloak, the frame-rate display, the
// navigation map's zoom and the screens that open from flight. Each sets
// FlightKeyUsed when it acts. Game thread only.
#pragma once

struct FlightTurn;
struct ShipObject;

// A: auto-turn towards the target ship, else the navigation stellar; with
// both, Alt takes the stellar.
void FaceTarget(ShipObject& ship, FlightTurn& turn);
// L chooses the nearest landable stellar when none is chosen and asks for
// clearance once per press; the approach runs while the key is up.
void HandleLandKey(ShipObject& ship);
// B boards on every frame it is held; Y hails once per press.
void HandleBoardKey();
void HandleHailKey();
// Alt+K dumps the cargo on every frame it is held (Shift keeps mission cargo).
void HandleJettisonKey();
// U starts or ends the cloak; while cloaked it takes its fuel and shield.
void HandleCloak(ShipObject& ship);
// F12 turns the frame-rate report on or off.
void HandleFrameRateKey();
// "-" and "=" (or the keypad's) zoom the expanded navigation map panel.
void HandleZoomKeys();

// M, P and I open the star map, the player's information and the mission
// information; the flight resumes with every held key latched.
void HandleStarMapKey(const ShipObject& ship);
void HandlePlayerInfoKey(const ShipObject& ship);
void HandleMissionInfoKey(const ShipObject& ship);
