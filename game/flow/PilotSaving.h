// The ways into and out of the pilot file: saving on game events, the
// last-pilot file that the next start opens again, and the existence test and
// deletion that new pilots and strict-play deaths use. Game thread only.
#pragma once

#include <cstdint>

// Writes the pilot file at the stellar (see WritePilotFile); with pilot saving
// switched off nothing is written and the result is 0. A save that fails puts
// up a note, STR# 140 #40, the first time it fails for the pilot: later
// failures are silent until a save goes through again.
int16_t SavePilot(int16_t stellar);

// Writes the path and its 0 byte to the last-pilot file (in the pilot folder,
// named by string override 130 #4; with no such entry nothing is written).
void WriteLastPilotName(const char* path);

// At start-up: reads the pilot the last-pilot file names. Only a pilot that
// loads without repairs is taken (PilotLoaded); anything else leaves the game
// without a pilot and reports nothing.
void OpenLastPilot();

// Whether a file (not a folder) exists at the prefixed path.
bool PilotFileExists(const char* path);

// Deletes the pilot folder's file of the pilot (length-prefixed name) when
// there is one.
void DeletePilotFile(const uint8_t* pilotName);

// The pilot folder's file of the length-prefixed name: PilotFolderPath, the
// name and ".plt".
void PilotFilePath(char* out, int32_t capacity, const uint8_t* pilotName);
