/*
 * Runs one ModalDialog call, then reads the modifier keys once it returns.
 */
#include "game/screens/DialogStep.h"

#include "platform/Forbidden.h"

void ModalDialogStep(DialogRecord*, DialogFilterProc filter, int16_t* itemHit, uint16_t* modifiers)
{
    ModalDialog(filter, itemHit);
    if (modifiers != nullptr) *modifiers = GetModifierKeys();
}
