// Calls into the game data that are not built yet; their temporary bodies are
// in Pending.cpp.
#pragma once

// The ship sprites, loaded at start-up, and the sprites set up for the flight
// view.
void LoadShipSprites();
void ConfigureSprites();
