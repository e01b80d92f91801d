#include "game/screens/DialogStep.h"

#include "platform/Forbidden.h"

void ModalDialogStep(DialogRecord*, DialogFilterProc, int16_t* itemHit, uint16_t* modifiers)
{
    ModalDialog(nullptr, itemHit);
    if (modifiers != nullptr) *modifiers = GetModifierKeys();
}
