// The long-text message dialog: mission briefings and results, escort pay
// notices, intro texts and every other longer message, in a scrolling pane
// with an OK button and two scroll arrows, optionally beside a picture and
// before or after a full-screen movie of the last description loaded. The
// dialog shrinks to fit short texts. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/Fonts.h"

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
// The shortest text area a short text shrinks the dialog to.
constexpr int16_t kMessageMinimumTextHeight = 48;

struct MessageDialogState {
    DialogRecord* dialog;
    TextBox* textBox;
    DecodedImage* frames[3];  // top, middle and bottom pieces; or the whole frame in [0]
    DecodedImage* picture;    // beside the text, or null
    bool textFits;            // neither arrow is shown
    bool canScrollUp;
    bool canScrollDown;
    uint32_t lastScrollTick;
};
extern MessageDialogState MessageText;

// With mapAllowed the star-map key opens the star map from the dialog (and
// with redrawMissionDialog the mission dialog behind is redrawn after it);
// withMedia uses the picture and movie of the last description loaded.
void ShowMessageDialog(bool mapAllowed, bool redrawMissionDialog, bool withMedia);

// Scrolls the text by step pixels (positive towards the start), updates the
// scroll flags and shows the result.
void ScrollMessageText(DialogRecord* dialog, int16_t item, TextBox* box, int16_t step);

// Builds the text box over item 3 holding the message (after the return is
// appended) and, without a picture, shrinks a dialog whose text is shorter
// than the item; then sets the scroll flags.
void PrepareMessageText(DialogRecord* dialog, bool withPicture);

// The dialog's draw routine and filter.
void DrawMessageDialog();
bool MessageDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
