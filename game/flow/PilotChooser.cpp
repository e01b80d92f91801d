/*
 * Lets the player pick a saved pilot in a modal dialog and loads it into the game state.
 * RunChooser builds the list from a vector of file names and returns the name at the selected row,
 * so list rows and vector indexes must stay in step. The dialog's callbacks get no list argument
 * and reach it through gList, set while the dialog is open. OpenPilotDialog then locks the chosen
 * file, resets the state, reads the pilot and gives the lock up when no usable pilot results.
 */
#include "game/flow/PilotChooser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotLock.h"
#include "game/data/WorldReset.h"
#include "game/player/GameCursor.h"
#include "game/player/LegalStatus.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/ScreenHooks.h"
#include "game/ships/Population.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Alerts.h"
#include "toolbox/Dialogs.h"
#include "toolbox/EventServices.h"
#include "toolbox/Fonts.h"
#include "toolbox/ListBox.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

namespace {

constexpr int16_t kChooserDialog = 3103;
enum Item : int16_t { kOpen = 1, kCancel = 2, kListItem = 4 };
constexpr int16_t kRowHeight = 16;
constexpr int16_t kTextInset = 4;
constexpr int16_t kErrorStrings = 140;
constexpr int16_t kOldFormatText = 34;
// Every event but the update events.
constexpr int16_t kFlushMask = static_cast<int16_t>(0xFF7F);
constexpr size_t kExtensionLength = 4;  // ".plt"

// The list the open chooser shows; null while none is open.
ListRecord* gList = nullptr;

// The pilot folder's pilot files, as the folder names them, sorted.
std::vector<std::string> PilotFileNames()
{
    std::vector<std::string> names;
    DirectoryScan scan;
    // A folder that cannot be scanned counts as empty: the dialog still opens, with no rows.
    if (BeginDirectoryScan(&scan, PilotFolderPath) != 0) return names;
    while (NextFileWithExtension(&scan, "plt") == 0) {
        const std::string name = scan.entry.name;
        // A file named just ".plt" would give a blank row. MakeList also subtracts the extension
        // length from the unsigned size, so no shorter name may get through.
        if (name.size() > kExtensionLength) names.push_back(name);
    }
    EndDirectoryScan(&scan);
    return names;
}

void DrawRow(int16_t, bool selected, const Rect* cellRect, Point, int32_t dataOffset, int32_t dataLength,
             ListRecord* list)
{
    const DialogHooks& hooks = GetDialogHooks();
    FillRectRGB(cellRect, selected ? &hooks.black : &hooks.white);
    RGBForeColor(selected ? &hooks.white : &hooks.black);
    MoveTo(static_cast<int16_t>(cellRect->left + kTextInset), static_cast<int16_t>(cellRect->bottom - kTextInset));
    // A row without text still gets its background, so the selection stays visible.
    if (list->rowData != nullptr && dataLength > 0)
        DrawText(*list->rowData, static_cast<int16_t>(dataOffset), static_cast<int16_t>(dataLength));
    // Back to black, or whatever is drawn next would take over the white of a selected row.
    RGBForeColor(&hooks.black);
}

void DrawList()
{
    if (gList != nullptr) LDraw(gList);
}

int32_t SelectedRow()
{
    if (gList == nullptr) return -1;
    return gList->selected.v;
}

// Needs an open list. The clamp stops at both ends: with 3 rows a step down from row 2 stays on 2,
// and a selected row of -1 lands on row 0 with either step. An empty list returns first, since the
// clamp's upper bound would be -1, below its lower one.
void MoveSelection(int32_t step)
{
    const int32_t rows = gList->dataBounds.bottom;
    if (rows == 0) return;
    const int32_t row = std::clamp(SelectedRow() + step, 0, rows - 1);
    LSetSelect(true, Point{static_cast<int16_t>(row), 0}, gList);
    LAutoScroll(gList);
}

// Clicks in the list select a row or scroll; the arrow keys move the
// selection. Return and Esc keep their standard meaning.
bool ListFilter(DialogRecord*, EventRecord* event, int16_t* itemHit)
{
    if (gList == nullptr) return false;
    if (event->what == kMouseDownEvent) {
        Rect area = gList->view;
        // MakeList took the scroll bar's width off the view, so it is added back here for clicks
        // on the bar to reach LClick.
        if (gList->hasScrollBar != 0) area.right = static_cast<int16_t>(area.right + kScrollBarWidth);
        if (!PtInRect(event->where.h, event->where.v, &area)) return false;
        LClick(event->where, event->modifiers, gList);
        *itemHit = kListItem;
        return true;
    }
    if (event->what != kKeyDownEvent) return false;
    // The low byte of a key event's message is the character code.
    const uint8_t key = static_cast<uint8_t>(event->message & 0xFF);
    if (key != kUpArrowChar && key != kDownArrowChar) return false;
    MoveSelection(key == kUpArrowChar ? -1 : 1);
    *itemHit = kListItem;
    return true;
}

ListRecord* MakeList(DialogRecord* dialog, const std::vector<std::string>& files)
{
    Rect view{};
    GetDialogItem(dialog, kListItem, nullptr, nullptr, &view);
    const auto rows = static_cast<int16_t>(files.size());
    // A view 160 high shows 10 rows, so an eleventh file brings the scroll bar.
    const int32_t visibleRows = (view.bottom - view.top) / kRowHeight;
    const bool scrollBar = rows > visibleRows;
    // Narrowed before the cell width is worked out below, so that rows end where the bar begins.
    if (scrollBar) view.right = static_cast<int16_t>(view.right - kScrollBarWidth);
    // The order is top, left, bottom, right: one column, with the row count in bottom, where
    // MoveSelection reads it.
    const Rect bounds{0, 0, rows, 1};
    const Point cell{kRowHeight, static_cast<int16_t>(view.right - view.left)};
    ListRecord* list = LNew(&view, &bounds, cell, DrawRow, nullptr, scrollBar);
    if (list == nullptr) return nullptr;
    for (int16_t row = 0; row < rows; ++row) {
        const std::string& file = files[static_cast<size_t>(row)];
        // "Kestrel.plt" has 11 bytes, of which the first 7 are stored. The full name stays in
        // files for RunChooser.
        LSetCell(file.data(), static_cast<int32_t>(file.size() - kExtensionLength), row, list);
    }
    LSetDrawingMode(true, list);
    return list;
}

// The chosen file's name, or empty on cancel.
std::string RunChooser()
{
    if (!GameWindowExists()) return {};
    const std::vector<std::string> files = PilotFileNames();
    DialogRecord* dialog = GetNewDialog(kChooserDialog, DrawList, ListFilter);
    if (dialog == nullptr) return {};
    // Null when the list could not be made. The callbacks and SelectedRow allow for that: Open
    // then beeps and Cancel still leaves.
    gList = MakeList(dialog, files);
    SetDialogDefaultItem(dialog, kOpen);
    SetDialogCancelItem(dialog, kCancel);
    DrawDialogItems(dialog);
    DialogButtonsHook(dialog, dialog, 1);
    // Clicks and keys queued before the dialog was up are dropped, so they cannot act on it.
    FlushEvents(kFlushMask, 0);
    ShowGameCursor();

    std::string chosen;
    for (;;) {
        int16_t item = 0;
        ModalDialog(nullptr, &item);
        if (item == kCancel) break;
        if (item == kOpen) {
            const int32_t row = SelectedRow();
            if (row >= 0 && row < static_cast<int32_t>(files.size())) {
                chosen = files[static_cast<size_t>(row)];
                break;
            }
            SysBeep(0);
        }
        // No item was hit; waiting a tick keeps the loop from spinning.
        if (item == 0) WaitFrameTicks(1);
    }
    if (gList != nullptr) LDispose(gList);
    gList = nullptr;
    DrawIntoScreenFrame(GameWorld);
    DisposeDialog(dialog);
    DrawIntoScreenFrame(GameWorld);
    return chosen;
}

}  // namespace

bool OpenPilotDialog(bool* repaired)
{
    *repaired = false;
    const std::string file = RunChooser();
    // Empty also stands for a missing game window or dialog, not just for a cancel.
    if (file.empty()) {
        InitCursor();
        ShowGameCursor();
        return false;
    }
    const std::string path = std::string(PilotFolderPath) + file;
    // The lock comes before any change to the game state, so a refused pilot leaves the current
    // game as it was. LockPilot has already told the player.
    if (!LockPilot(path.c_str())) {
        InitCursor();
        ShowGameCursor();
        return false;
    }
    DebugLogLine("open file setup 1");
    // From here the former game is given up; nothing below brings it back when the read fails.
    ClearSystemShips(1, 1);
    InitPlayer(true);
    InitLegalStatus(true);
    ClearSystemShips(1, 1);
    DebugLogLine("loading pilot data");
    const int16_t result = ReadPilotFile(path.c_str());
    InitCursor();
    ShowGameCursor();
    DebugLogLine("open file setup 2");

    // Whatever the reader put in place of a pilot it could not finish is
    // never flown, nor saved over a pilot's file.
    PilotLoaded = result == 0 || result == kPilotRepaired;
    // With no pilot open, holding the lock would only keep another copy of the game from opening
    // the file.
    if (!PilotLoaded) UnlockPilot();
    if (result == 0) {
        Ships[0].deathTimer = -1.0f;
        Ships[0].deathExplosions = -1;
    } else if (result == kPilotRepaired) {
        *repaired = true;
    } else if (result == kPilotTooOld) {
        uint8_t text[256];
        GetIndString(text, kErrorStrings, kOldFormatText);
        ShowNoteAlert(0, text);
    }
    return PilotLoaded;
}
