#include "game/flow/GameFlags.h"

#include "platform/Forbidden.h"

bool PilotLoaded = false;
bool GameReady = false;
bool FlightEnded = false;
bool ScreenFaded = false;
bool GameInBackground = false;
