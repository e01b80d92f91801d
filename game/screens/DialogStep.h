// The landed screens' dialog loop step. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

// One pass of the current dialog with its filter; *modifiers (when not null)
// receives the modifier keys held.
void ModalDialogStep(DialogRecord* dialog, DialogFilterProc filter, int16_t* itemHit, uint16_t* modifiers);
