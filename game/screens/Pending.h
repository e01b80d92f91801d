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

// The message line's text (length-prefixed) and the frames it stays for.
// Until the line is drawn, a post only keeps them here.
struct StatusMessageState {
    uint8_t text[256];
    int16_t frames;
};
extern StatusMessageState StatusMessageLine;
// Posts text to the message line for the given frames.
void ShowStatusMessage(const uint8_t* text, int16_t frames, int16_t font, int16_t size, RGBColor colour, bool italic,
                       bool backgroundOnly);

// One pass of the current dialog with its filter; *modifiers (when not null)
// receives the modifier keys held.
void ModalDialogStep(DialogRecord* dialog, DialogFilterProc filter, int16_t* itemHit, uint16_t* modifiers);

// A message (length-prefixed) that the game loop posts to the message line at
// its next pass in flight, with its sound; empty when none waits.
extern uint8_t PendingDepartureText[256];
