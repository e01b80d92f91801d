// Creating a pilot: the new-pilot dialog (names, gender, strict play and the
// starting character), the ship's name, and the fresh game stored as the
// pilot's file. Game thread only.
#pragma once

#include <cstdint>

// The dialog's answers, length-prefixed (256 bytes each). The names are
// filled with the suggestions before the dialog shows them.
extern uint8_t NewPilotName[256];
extern uint8_t NewPilotNickname[256];
extern uint8_t NewPilotCharacter[256];
extern uint8_t NewPilotGender[256];

// The longest pilot name or nickname the dialog takes.
constexpr int kMaxPilotNameLength = 24;

// Dialog 3101 (3102 with fewer than two visible starting characters). True
// on OK, with the answers in the buffers above and the strict-play flag set.
// Refuses (a beep, the offending text selected, the dialog kept) a name or
// nickname longer than 24 characters, an empty pilot name, and pilot names
// with '.', ':', '/', '\' or control characters, which the pilot file's name
// could not carry. False without the dialog.
bool NewPilotDialog(bool* strict);

// Asks for the pilot and the ship's name and starts the new game; any cancel
// leaves the previous pilot as it was. A pilot whose file cannot be saved is
// kept in memory, and a note says so.
void NewPilot();
