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

// RedrawStatusMessage
void RedrawStatusMessage(bool) {}

// MessageDialogText, ShowMessageDialog
char MessageDialogText[kMessageDialogTextSize];
void ShowMessageDialog(bool) {}

// ModalDialogStep
void ModalDialogStep(DialogRecord*, DialogFilterProc, int16_t*, uint16_t*) {}

// StatusMessageLine, ShowStatusMessage: the line keeps what it was given, for
// the flight screen to draw once it exists.
StatusMessageState StatusMessageLine = {{0}, -1, 0, 0, 0, false};
void ShowStatusMessage(const uint8_t* text, int16_t displayTime, int16_t font, int16_t size, uint32_t colour, bool bold,
                       bool)
{
    std::memcpy(StatusMessageLine.text, text, static_cast<size_t>(text[0]) + 1);
    StatusMessageLine.displayTime = displayTime;
    StatusMessageLine.font = font;
    StatusMessageLine.size = size;
    StatusMessageLine.colour = colour;
    StatusMessageLine.bold = bold;
}
