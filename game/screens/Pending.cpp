// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/screens/Pending.h"

#include <cstring>

#include "platform/Forbidden.h"

// ClearScreenSelections
void ClearScreenSelections() {}

// DisposeButtonArt
void DisposeButtonArt() {}

// LoadButtonArt
void LoadButtonArt() {}

// RedrawStatusMessage, PendingDepartureText, DrawNavMapPanel
void RedrawStatusMessage(bool) {}
uint8_t PendingDepartureText[256] = {};
void DrawNavMapPanel() {}

// MessageDialogText, ShowMessageDialog
char MessageDialogText[kMessageDialogTextSize];
void ShowMessageDialog(bool) {}

// ShowStatusMessage
StatusMessageState StatusMessageLine = {};
void ShowStatusMessage(const uint8_t* text, int16_t frames, int16_t, int16_t, RGBColor, bool, bool)
{
    std::memcpy(StatusMessageLine.text, text, static_cast<size_t>(text[0]) + 1);
    StatusMessageLine.frames = frames;
}

// ModalDialogStep
void ModalDialogStep(DialogRecord*, DialogFilterProc, int16_t* itemHit, uint16_t* modifiers)
{
    ModalDialog(nullptr, itemHit);
    if (modifiers != nullptr) *modifiers = GetModifierKeys();
}
