// Calls into the game screens that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

// Every screen's current selection becomes none and its flags off.
void ClearScreenSelections();

// Frees the offscreen buffers of the screen buttons that exist.
void DisposeButtonArt();

// Composes the screen buttons' artwork and loads their labels.
void LoadButtonArt();
// The message line at the bottom of the flight screen, redrawn.
void RedrawStatusMessage(bool whole);
// The long-text dialog over MessageDialogText, with its picture and movie when
// withMedia is on.
constexpr int kMessageDialogTextSize = 8192;
extern char MessageDialogText[kMessageDialogTextSize];
void ShowMessageDialog(bool withMedia);

// One pass of the dialog's modal loop; modifiers (when asked) receive the
// modifier keys held.
void ModalDialogStep(DialogRecord* dialog, DialogFilterProc filter, int16_t* itemHit, uint16_t* modifiers);

// The message line of the flight screen: the text it shows (length-prefixed)
// and how much longer, in ticks (negative: none).
struct StatusMessageState {
    uint8_t text[256];
    int16_t displayTime;
    int16_t font;
    int16_t size;
    uint32_t colour;
    bool bold;
};
extern StatusMessageState StatusMessageLine;
// Posts the text to the message line for the display time.
void ShowStatusMessage(const uint8_t* text, int16_t displayTime, int16_t font, int16_t size, uint32_t colour, bool bold,
                       bool noPresent);
