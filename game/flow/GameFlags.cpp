/*
 * Gives the process-wide flags their storage; all start false, so other code has to raise each
 * one.
 */
#include "game/flow/GameFlags.h"

#include "platform/Forbidden.h"

bool GameReady = false;
bool QuitRequested = false;
bool QuitConfirmed = false;
bool FullRedrawPending = false;
bool PilotLoaded = false;
bool CreatingPilot = false;
bool PlayerLanded = false;
bool GameInBackground = false;
bool ScreenFaded = false;
bool FlightEnded = false;
bool DebugMode = false;
