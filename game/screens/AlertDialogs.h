// The three modal alerts every screen uses: a note, a yes/no question and a
// text entry. One alert is open at a time (OpenDialogs.alert). Game thread
// only.
#pragma once

#include <cstdint>

// The entry dialog's text when AskForText closes, confirmed or not
// (length-prefixed).
extern uint8_t EnteredText[256];

// Dialog 3000: the length-prefixed text in item 3, until item 1. Without the
// dialog or a window to show it, the platform's message box shows the text,
// so that an error met before the data files or the window are open is not
// lost.
void ShowNoteAlert(int16_t unused, const uint8_t* text);
// Dialog 3002: the text in item 3; item 1 answers true, item 5 false (so does
// a dialog that cannot be made or shown).
bool AskYesNo(const uint8_t* text);
// Dialog 3001: the prompt in item 3, the initial text in item 5, selected.
// Item 1 confirms unless the text is longer than maxLength (then its first
// maxLength characters are selected and the dialog stays); item 6 cancels.
bool AskForText(const uint8_t* prompt, const uint8_t* initialText, int16_t maxLength);
