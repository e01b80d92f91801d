// Mac-style modal dialogs: a DLOG resource (bounds and the ID of its item
// list) and a DITL resource (buttons, check boxes, texts, edit fields, icons,
// pictures, controls and pop-up menus) built into a 16-bit offscreen buffer
// centred in the game window, stacked (the top one is current), drawn with a
// fixed bevelled look and copied to the window.
//
// The screens own the loop: they call ModalDialog once per pass and react to
// the item it reports. Everything the dialogs need from the game above them
// (redrawing what lies behind, the interface colours, idling the title music)
// goes through DialogHooks, which do nothing until the game installs them.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/QuickDraw.h"

// Item kinds. A DITL's radio buttons (kind 6) become check boxes.
constexpr int32_t kUserItem = 0;
constexpr int32_t kButtonItem = 4;
constexpr int32_t kCheckBoxItem = 5;
constexpr int32_t kRadioButtonItem = 6;  // in DITL resources only
constexpr int32_t kControlItem = 7;
constexpr int32_t kStaticTextItem = 8;
constexpr int32_t kEditTextItem = 16;
constexpr int32_t kIconItem = 32;
constexpr int32_t kPictureItem = 64;
constexpr int32_t kPopupMenuItem = 128;

constexpr int32_t kMaxOpenDialogs = 16;
constexpr int32_t kMaxEditTextLength = 255;
constexpr int32_t kMaxPopupEntries = 256;

// Modifier bits of GetModifierKeys and of the event record.
constexpr uint16_t kShiftKeyBit = 0x200;
constexpr uint16_t kOptionKeyBit = 0x800;  // Alt
constexpr uint16_t kControlKeyBit = 0x1000;

// Key characters (the low byte of key event words) that dialogs act on.
constexpr uint8_t kBackspaceChar = 8;
constexpr uint8_t kTabChar = 9;
constexpr uint8_t kDownArrowChar = 10;
constexpr uint8_t kUpArrowChar = 11;
constexpr uint8_t kReturnChar = 13;
constexpr uint8_t kRightArrowChar = 21;
constexpr uint8_t kEscapeChar = 27;
constexpr uint8_t kSpaceChar = 32;
constexpr uint8_t kLeftArrowChar = 150;
constexpr uint8_t kDeleteChar = 151;

// A pop-up's menu: its title, then its entries, each with the keyboard
// equivalent byte of its MENU entry (0 for entries made from resource names).
struct PopupMenuEntry {
    char text[256];  // zero-terminated
    uint8_t keyEquivalent;
};
struct PopupMenu {
    char title[256];  // zero-terminated
    int32_t count;
    PopupMenuEntry entries[kMaxPopupEntries];
};

struct DialogRecord;

struct DialogItem {
    int32_t kind;
    int32_t number;  // 1-based
    // 0/1 for buttons and check boxes, the selected entry (1-based) for a
    // pop-up, the resource ID for controls, icons and pictures.
    int32_t value;
    // The selection start for edit text; for a pop-up, non-zero shows the
    // whole entry list in place.
    int32_t minimum;
    // The selection end for edit text; a pop-up's entry count.
    int32_t maximum;
    Rect rect;  // in dialog coordinates
    // The item's data, owned by the item; at most one is set.
    char* text;           // title or text, zero-terminated (null when empty)
    DecodedImage* image;  // icon or picture
    PopupMenu* menu;      // pop-up menu
    DialogRecord* dialog;
    uint8_t shown;  // cleared: the item is not drawn
};

// The event record a filter sees, in the Mac layout.
constexpr uint16_t kNullEvent = 0;
constexpr uint16_t kMouseDownEvent = 1;
constexpr uint16_t kKeyDownEvent = 3;
constexpr uint16_t kAutoKeyEvent = 5;   // a key held down, repeating
constexpr uint16_t kUpdateEvent = 6;    // the dialog is about to be drawn again
constexpr uint16_t kActivateEvent = 8;  // the dialog has become the frontmost one
constexpr uint16_t kActiveFlag = 1;     // in an activate event's modifiers
struct EventRecord {
    uint16_t what;
    uint32_t message;  // the key event word for a key
    uint32_t when;     // not set
    Point where;       // relative to the dialog's window rect
    uint16_t modifiers;
};

// Called after the items are drawn, with the dialog's port current.
using DialogDrawProc = void (*)();
// Sees every event first; true means handled (the dialog is drawn again),
// false lets the standard behaviour run. May set *itemHit.
using DialogFilterProc = bool (*)(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);

struct DialogRecord {
    OffscreenBuffer buffer;  // 16-bit, the dialog's size
    Rect windowRect;
    Rect localRect;  // windowRect moved to (0, 0)
    int32_t itemCount;
    int32_t focusItem;    // receives keys; 0 none
    int32_t defaultItem;  // pressed by Return; 0: item 1 when it is a button
    int32_t cancelItem;   // pressed by Esc; 0: the dialog's only button, if it has one
    DialogItem* items;    // item n at n - 1
    DialogDrawProc draw;
    DialogFilterProc filter;
    bool redraw;  // drawn again at the end of the next ModalDialog pass
    bool visible;
    bool activate;  // frontmost since the last pass: its filter has yet to hear it
    // Set by the filter at a null event while it has more work that it does a
    // step a pass (the star map's overlay): the pass then does not wait for
    // input. Cleared before every null event.
    bool workPending;
};
using DialogPtr = DialogRecord*;

// The game's services that dialogs call upward. A null function does nothing.
struct DialogHooks {
    // Redraws what lies behind the dialogs (the main screen or the flight
    // screen) into the window.
    void (*redrawBehind)();
    // Gives the title music its idle time.
    void (*idleMusic)();
    // Text and frames, and the background.
    RGBColor black;
    RGBColor white;
};
// Null restores the defaults (no calls, black on white).
void SetDialogHooks(const DialogHooks* hooks);
const DialogHooks& GetDialogHooks();

// Building and releasing. Null when the DLOG or its DITL is missing or
// unreadable, when memory is short, or when 16 dialogs are already open.
DialogRecord* GetNewDialog(int16_t dialogID, DialogDrawProc draw, DialogFilterProc filter);
// Removes the dialog from the stack wherever it is, frees it, redraws
// everything behind and presents. Null and unknown dialogs are ignored.
void DisposeDialog(DialogRecord* dialog);

// The stack: the current dialog (null when none) and how many are open.
DialogRecord* CurrentDialog();
int32_t OpenDialogCount();

// Items. Every out-pointer may be null; n outside 1..count gives kind 0, a
// null item and an empty rect.
void GetDialogItem(DialogRecord* dialog, int16_t n, int16_t* kind, DialogItem** item, Rect* rect);
void SetDialogItem(DialogRecord* dialog, int16_t n, int16_t unusedKind, DialogItem* unusedItem, const Rect* rect);
// Length-prefixed texts (out: 256 bytes). Setting an edit item's text
// selects all of it.
void GetDialogItemText(const DialogItem* item, uint8_t* out);
void SetDialogItemText(DialogItem* item, const uint8_t* text);
// As SetDialogItemText, but the value and the selection stay (clamped to the
// new text when it is shorter).
void SetItemTextKeepSelection(DialogItem* item, const uint8_t* text);
// Buttons and check boxes only.
void SetControlTitle(DialogItem* item, const uint8_t* title);
// Entry n of a pop-up (empty when out of range or not a pop-up).
void GetMenuItemText(const DialogItem* item, int16_t n, uint8_t* out);
void SelectDialogItemText(DialogRecord* dialog, int16_t n, int16_t start, int16_t end);

int16_t GetControlValue(const DialogItem* item);
// Clamped to [minimum, maximum]; a pop-up to its entries.
void SetControlValue(DialogItem* item, int16_t value);
void ClearControlHilite(DialogItem* item);

void SetDialogDefaultItem(DialogRecord* dialog, int16_t n);
void SetDialogCancelItem(DialogRecord* dialog, int16_t n);
void InvalDialog(DialogRecord* dialog);
void InvalDialogItem(DialogRecord* dialog, int16_t n);
void InvalDialogRect(DialogRecord* dialog, const Rect* rect);

// Ports and geometry.
void SetPortDialogPort(DialogRecord* dialog);
GrafPort* GetDialogPort(DialogRecord* dialog);
GrafPort* GetDialogWindow(DialogRecord* dialog);
Rect GetDialogPortBounds(const DialogRecord* dialog);
// The mouse relative to the current dialog's window rect.
void GetDialogMouse(Point* where);
void MoveDialog(DialogRecord* dialog, int16_t dh, int16_t dv);
void ResizeDialogBuffer(DialogRecord* dialog, int16_t width, int16_t height, bool redraw);
void SetDialogVisible(DialogRecord* dialog, bool visible);

// Drawing.
void DrawDialogItems(DialogRecord* dialog);
// The dialog's buffer as it stands, copied to the window and shown: screens
// that draw their own dialogs call it when a drawing is done.
void ShowDialogBuffer(DialogRecord* dialog);
// Every stacked dialog oldest first (all) or the current one, then one
// present of the whole stack.
void RedrawDialogs(bool all);
// Redraws what lies behind the dialogs and the dialogs: all of them, or all
// but the topmost; the window is not presented.
void RedrawBehindDialogs(bool all);

// kShiftKeyBit, kControlKeyBit and kOptionKeyBit of the keys held now.
uint16_t GetModifierKeys();

// Events. One pass over the current dialog: the dialog's coming to the
// front (activate) when it has, then one event by priority: a click, a key
// (auto-key while the key is held and repeating), the dialog's redraw
// (update), else a null event. The filter given (the dialog's own when none) sees the event first;
// changing its kind away from a key keeps the key from the dialog. A pass
// that had only a null event, hit nothing and left the filter no work pending
// ends by waiting for input, at most until the next tick, so that a screen
// that calls it in a loop sleeps while nothing happens.
// *itemHit (when not null) receives the item hit, 0 for none. With no dialog
// open it does nothing and reports 0.
void ModalDialog(DialogFilterProc filter, int16_t* itemHit);
// One key applied to an edit-text item.
void HandleEditKey(DialogItem* item, uint8_t character, uint16_t modifiers);
// Tracks the pop-up's menu while the mouse is held: the chosen entry
// (1-based) or 0.
int16_t TrackPopupMenu(DialogRecord* dialog, DialogItem* item);
