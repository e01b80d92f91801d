// Calls into the game data that are not built yet; their temporary bodies are
// in Pending.cpp.
#pragma once

// The game's sounds and ship sprites, loaded at start-up, and the sprites set
// up for the flight view.
void LoadSounds();
void LoadShipSprites();
void ConfigureSprites();
