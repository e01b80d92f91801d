// The key configuration dialog (DLOG 4002): a key for each of the 34 flight
// commands. The stored table is the dialog's edit copy; the live keys change
// only with OK. Game thread only.
#pragma once

#include <cstdint>

struct DialogRecord;
struct EventRecord;

// The selected slot, 0..33, or -1 for none.
extern int16_t SelectedKeySlot;

// Runs the dialog until OK with no key bound twice, or Cancel; nothing when
// it cannot be made.
void KeyConfigDialog();
// A click on a slot selects it; a key pressed while a slot is selected goes
// into it and selects the next (the last wraps to the first).
bool KeyConfigFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
// The command names (picture 139) and every slot's key.
void DrawKeyConfig();
