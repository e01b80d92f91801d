// A scrolling text pane in a dialog drawn by the game: the long-text message
// dialog and the mission offer share it. The pane is a text box over one
// item, framed by three pieces (top, middle, bottom) or by one picture over
// the whole dialog, with an optional picture beside the text and two scroll
// arrows on the dialog's button bar. A short text without a picture shrinks
// the dialog to it. Game thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Fonts.h"

// The shortest text area a short text shrinks the dialog to.
constexpr int16_t kMessageMinimumTextHeight = 48;

struct TextPane {
    DialogRecord* dialog;
    TextBox* textBox;
    DecodedImage* frames[3];  // top, middle and bottom pieces; or the whole frame in [0]
    DecodedImage* picture;    // beside the text, or null
    bool textFits;            // neither arrow is shown
    bool canScrollUp;
    bool canScrollDown;
    uint32_t lastScrollTick;
};

// The items of a pane's dialog.
struct TextPaneItems {
    int16_t text;
    int16_t picture;
    int16_t up;
    int16_t down;
};

// Builds the pane's text box over the text item in the interface font. When
// the text is shorter than the item and there is no picture, the dialog
// shrinks: h = the text's height, at least 48; d = item height - h - 16; the
// dialog's buffer loses d of height, the dialog moves down by 0.3 d, the
// moved items move up by d and the text item loses d. Then the scroll flags
// are set by a trial scroll of one pixel.
void PrepareTextPane(TextPane* pane, const char* text, int32_t length, int16_t textItem,
                     std::initializer_list<int16_t> movedItems, bool withPicture);

// Scrolls the text by step pixels (positive towards the start), updates the
// scroll flags and shows the result.
void ScrollMessageText(TextPane* pane, int16_t step);

// The paging keys: 11 and 10 give the arrow items, 145 and 147 jump to the
// start and the end, 146 and 148 scroll a page; each only while the text can
// scroll that way. False for any other character.
bool TextPaneScrollKey(TextPane* pane, const TextPaneItems& items, uint8_t character, int16_t* itemHit);

// Held on an arrow (button of the bar): the text moves a pixel a tick, the
// arrow shown pressed.
void ScrollTextPaneWhileHeld(TextPane* pane, const ButtonBarRow& row, ButtonBarState (*barState)(), int16_t button,
                             int16_t step);

// The frame's three pieces (firstPiece and the two after it) or, with a
// picture, the whole frame and the picture of the description loaded last.
void LoadTextPanePictures(TextPane* pane, bool withPicture, int16_t firstPiece, int16_t wholeFrame);
// The pictures and the text box released.
void ReleaseTextPane(TextPane* pane);

// Black, then the frame pieces (or the whole frame) into the dialog's port.
void DrawTextPaneFrames(const TextPane& pane);
// The picture into its item and the text in white on black.
void DrawTextPaneText(const TextPane& pane, const TextPaneItems& items);
