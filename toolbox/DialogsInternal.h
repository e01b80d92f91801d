// What the dialog files share among themselves.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

// The look: bevel greys and the text of every item.
constexpr RGBColor kBevelLight{50000, 50000, 50000};
constexpr RGBColor kBevelFace{35000, 35000, 35000};
constexpr RGBColor kBevelPressedFace{25000, 25000, 25000};
constexpr RGBColor kBevelDark{15000, 15000, 15000};
constexpr int16_t kDialogFont = 0;
constexpr int16_t kDialogTextSize = 12;
constexpr int16_t kDialogTextFace = 1;  // bold
// A pop-up's label runs to this offset from the item's left; its box follows.
constexpr int16_t kPopupLabelWidth = 100;
constexpr int16_t kPopupRowHeight = 20;

// The stack, oldest first.
DialogRecord* DialogAt(int32_t index);
bool PushDialog(DialogRecord* dialog);
// False when the dialog is not on the stack.
bool RemoveDialog(DialogRecord* dialog);

// Item n (1-based) of the dialog, null outside 1..count.
DialogItem* DialogItemAt(DialogRecord* dialog, int32_t n);
// Items of these kinds never take the focus by a click or by Tab.
bool IsPassiveItemKind(int32_t kind);
int32_t ItemTextLength(const DialogItem* item);
// Replaces the item's text with a copy of length bytes (none when empty);
// false, the text unchanged, when memory is short.
bool ReplaceItemText(DialogItem* item, const char* text, int32_t length);
// Keeps an edit item's selection within its text, start before end.
void ClampSelection(DialogItem* item);
void FreeItemData(DialogItem* item);
void MarkRedraw(DialogItem* item);

// Sets the dialog's font, size and face in the current port.
void UseDialogText();
// A bevel box: with a face the rect is painted first; light along the top and
// left inside edges, dark along the bottom and right ones.
void DrawBevelBox(const Rect& rect, const RGBColor* face, const RGBColor& light, const RGBColor& dark);
// A baseline centred in a 20-pixel row of a pop-up, and an entry drawn on it
// ending at right.
int16_t RowBaseline(int32_t rowTop);
void DrawRightAligned(const char* text, int32_t right, int32_t rowTop);
// Every second pixel of each edge in the foreground colour.
void DrawDottedFrame(const Rect& rect);
// Copies a port's pixels to the window at the given rect.
void CopyPortToWindow(GrafPort* port, const Rect& local, const Rect& window);

// The caret of the focused edit field is drawn only while this is set; the
// events blink it.
extern bool CaretVisible;

void IdleDialogMusic();
// The filter's view of the event (which it may change); false without a
// filter. True marks the dialog for drawing. The short form builds an event
// without a message.
bool Filter(DialogFilterProc filter, DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
bool Filter(DialogFilterProc filter, DialogRecord* dialog, uint16_t what, Point where, uint16_t modifiers,
            int16_t* itemHit);
// A click at the mouse in the dialog, seen first by the filter: the item hit.
int16_t HandleClick(DialogRecord* dialog, DialogFilterProc filter, uint16_t modifiers);
// One turn of a loop that tracks the mouse: pumps the events and gives the
// title music its idle time; false once the button is released.
bool TrackingMouse();
// The mouse relative to the dialog.
Point DialogMouse(const DialogRecord* dialog);
