// The long-text message dialog: mission briefings and results, escort pay
// notices, intro texts and every other longer message, in a scrolling pane
// with an OK button and two scroll arrows, optionally beside a picture and
// before or after a full-screen movie of the last description loaded. The
// dialog shrinks to fit short texts. Game thread only.
#pragma once

#include <cstdint>

#include "game/screens/TextPane.h"
#include "toolbox/Dialogs.h"

// The message shown: one zero-terminated buffer that callers fill and the
// dialog ends with a return, within the buffer.
constexpr int kMessageDialogTextSize = 8192;
extern char MessageDialogText[kMessageDialogTextSize];

constexpr int16_t kMessageDialog = 3003;
constexpr int16_t kMessagePictureDialog = 3004;
constexpr int16_t kMessageOKItem = 1;
constexpr int16_t kMessagePictureItem = 2;
constexpr int16_t kMessageTextItem = 3;
constexpr int16_t kMessageMapItem = 4;
constexpr int16_t kMessageUpItem = 5;
constexpr int16_t kMessageDownItem = 6;
using MessageDialogState = TextPane;
extern MessageDialogState MessageText;

// With mapAllowed the star-map key opens the star map from the dialog (and
// with redrawMissionDialog the mission dialog behind is redrawn after it);
// withMedia uses the picture and movie of the last description loaded.
void ShowMessageDialog(bool mapAllowed, bool redrawMissionDialog, bool withMedia);
// Entry index of the string list as the message, without the map or media.
void ShowListedMessage(int16_t list, int16_t index);

// The dialog becomes the message's pane (PrepareTextPane) holding the message
// after the return is appended; items 1, 5 and 6 move up when it shrinks.
void PrepareMessageText(DialogRecord* dialog, bool withPicture);

// The dialog's draw routine and filter.
void DrawMessageDialog();
bool MessageDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
