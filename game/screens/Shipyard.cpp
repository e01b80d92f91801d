// The shipyard's visit: opening on the stellar's offer, the dialog loop with
// its sub-screens, the selection of a class, and closing.
#include "game/screens/Shipyard.h"

#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/RecordTexts.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionOffers.h"
#include "game/player/BackColors.h"
#include "game/player/DialogWrappers.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/Offers.h"
#include "game/player/StatusBar.h"
#include "game/screens/DialogStep.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/Movies.h"
#include "game/screens/OpenDialogs.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/ShipInfo.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "game/screens/StatusMessage.h"
#include "game/screens/TradeGrid.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

// Chooses between buying and hiring for the whole visit: the message for an empty list, the
// descriptions, the mission offers and the clean-up at the end all depend on it, so it must be set
// before DoShipyard.
int16_t ShipyardMode = kShipyardBuyMode;
ShipyardState Shipyard{};

namespace {

constexpr int16_t kShipyardOfferPlace = 5;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kNothingForSaleText = 223;
constexpr int16_t kNobodyForHireText = 224;
constexpr int16_t kFirstBuyDescription = 13000;
constexpr int16_t kFirstHireDescription = 14000;

bool HireMode() { return ShipyardMode == kShipyardHireMode; }

void Redraw(DialogRecord* dialog)
{
    InvalDialog(dialog);
    RedrawDialogs(false);
}

void ReleaseLargePicture()
{
    // Pointer and ID are reset together, so neither goes on naming a picture that has been freed.
    KillPicture(Shipyard.largePicture);
    Shipyard.largePicture = nullptr;
    Shipyard.largePictureID = -1;
}

// Only the selection goes; the scroll position, the remembered click and the large picture are
// left alone.
void ClearSelection()
{
    Shipyard.selection = -1;
    Shipyard.cell = -1;
    Shipyard.description[0] = '\0';
    Shipyard.descriptionPictureID = 0;
    Shipyard.canBuy = false;
}

// Moves by one whole row, and down only while entries lie beyond the last visible cell. Were the
// grid 4 wide with 20 cells, a list of 22 would scroll from 0 to 4, as 0 < 2, and then stop, as 4
// is not below 2.
void Scroll(DialogRecord* dialog, bool up)
{
    if (up && Shipyard.scroll >= kTradeGridColumns) {
        Shipyard.scroll = static_cast<int16_t>(Shipyard.scroll - kTradeGridColumns);
    } else if (!up && Shipyard.scroll < ShipyardListCount() - kTradeGridCellCount) {
        Shipyard.scroll = static_cast<int16_t>(Shipyard.scroll + kTradeGridColumns);
    } else {
        return;
    }
    // The cells now stand for other classes, so the old selection and its movie would no longer
    // match them.
    ClearSelection();
    CloseShipMovie();
    Redraw(dialog);
}

void StarMap(DialogRecord* dialog)
{
    DoStarMapKeepingNav(Shipyard.savedNavMode, Shipyard.savedNavTarget);
    RedrawPlanetDialogs();
    Redraw(dialog);
}

// Acts on one item; true when the shipyard is left.
bool ActOnItem(DialogRecord* dialog, int16_t item)
{
    switch (item) {
        case kShipyardBuyItem: {
            // When the visit goes on, the dialog is redrawn to show what the purchase or hire
            // changed.
            const bool leave = ShipyardBuyOrHire();
            if (!leave) Redraw(dialog);
            return leave;
        }
        case kShipyardMapItem: StarMap(dialog); break;
        case kShipyardPlayerInfoItem:
            DoPlayerInfo();
            Redraw(dialog);
            break;
        case kShipyardPictureItem:
            // Missions are offered only when buying, and the redraw is needed only if
            // OfferMissionsAt reports true.
            if (!HireMode() && OfferMissionsAt(kShipyardOfferPlace)) {
                RedrawPlanetDialogs();
                Redraw(dialog);
            }
            break;
        case kShipyardMissionsItem:
            if (!AnyMissionShown()) break;
            DoMissionInfoDialog();
            Redraw(dialog);
            break;
        case kShipyardInfoItem:
            // The sheet needs a class, and -1 means none is selected. The description's picture ID
            // goes along because it decides the sheet's layout.
            if (Shipyard.selection < 0) break;
            DrawShipyard();
            ShowShipInfo(Shipyard.selection, Shipyard.descriptionPictureID);
            Redraw(dialog);
            break;
        case kShipyardScrollUpItem: Scroll(dialog, true); break;
        case kShipyardScrollDownItem: Scroll(dialog, false); break;
        case kShipyardDoneItem: return true;
        default: break;
    }
    return false;
}

void RunShipyard(DialogRecord* dialog)
{
    bool leave = false;
    while (!leave) {
        // A quit confirmed during a step is picked up here on the next turn, and the loop ends
        // after that turn's step.
        leave = QuitConfirmed;
        // Starts from 0 on each turn, so an item already acted on is not acted on again.
        int16_t item = 0;
        ModalDialogStep(dialog, ShipyardFilter, &item, nullptr);
        if (ActOnItem(dialog, item)) leave = true;
    }
}

bool OpenShipyard()
{
    EscortHireMode = HireMode();
    BuildShipyardList(LandedStellarIndex());
    // With nothing on offer the visit ends at the message, before the selection, navigation or
    // mission state is touched.
    if (ShipyardListCount() == 0) {
        ShowListedMessage(kGameTexts, HireMode() ? kNobodyForHireText : kNothingForSaleText);
        return false;
    }
    ClearSelection();
    Shipyard.scroll = 0;
    // No clicked cell matches -1, so the first click of a visit cannot count as the second half of
    // a double click.
    Shipyard.lastClickCell = -1;
    Shipyard.lastClickTicks = 0;
    // Kept for the visit; CloseShipyard writes the saved pair back to ship 0.
    Shipyard.savedNavMode = Ships[0].navMode;
    Shipyard.savedNavTarget = Ships[0].navTarget;
    ReleaseLargePicture();
    EnterMissionOfferPlace(kShipyardOfferPlace);
    return true;
}

// The flight view behind the hiring shipyard is wiped, as the bar under it
// no longer covers all of it.
void EraseHireArea(DialogRecord* dialog)
{
    if (GameWorld == nullptr || !GameWorldMayDraw()) return;
    // The wiping is done in the work frame, so the caller's port is remembered and set again
    // before the status bar is copied.
    GrafPort* saved = nullptr;
    GetPort(&saved);
    DrawIntoWorkFrame(GameWorld);
    const Rect frame = GameWorld->originRect;
    const Rect size = dialog->localRect;
    // Takes the dialog's size plus 2 and centres it, one pixel over on each side: a dialog 400
    // wide in a frame from 0 to 640 gives a width of 402, running from 119 to 521.
    const int16_t width = static_cast<int16_t>(size.right - size.left + 2);
    const int16_t height = static_cast<int16_t>(size.bottom - size.top + 2);
    Rect area{};
    area.left = static_cast<int16_t>((frame.left + frame.right - width) / 2);
    area.top = static_cast<int16_t>((frame.top + frame.bottom - height) / 2);
    area.right = static_cast<int16_t>(area.left + width);
    area.bottom = static_cast<int16_t>(area.top + height);
    RGBForeColor(&Black);
    PaintRect(&area);
    SetPort(saved);
    CopyStatusBarToWindow();
    RedrawStatusMessage(false);
}

void CloseShipyard(DialogRecord* dialog)
{
    // The movie draws to the dialog's port and EraseHireArea reads the dialog's size, so both
    // steps must come before DisposeDialog.
    CloseShipMovie();
    if (HireMode()) EraseHireArea(dialog);
    DisposeDialog(dialog);
    Shipyard.dialog = nullptr;
    OpenDialogs.shipyard = nullptr;
    KillPicture(Shipyard.background);
    Shipyard.background = nullptr;
    ReleaseLargePicture();
    SetSystemBackColor();
    DrawStatusBar(false);
    Ships[0].navMode = Shipyard.savedNavMode;
    Ships[0].navTarget = Shipyard.savedNavTarget;
    NavPanelDirty = true;
    ResetMissionOfferPlace();
}

}  // namespace

void SelectShipyardCell(int16_t cell)
{
    // A cell counts within the visible grid, and the scroll position makes it a list index: cell 3
    // at scroll 8 is entry 11. A negative cell, or one past the list's end, gives class -1 and
    // leaves nothing selected.
    const int16_t index = cell >= 0 ? static_cast<int16_t>(Shipyard.scroll + cell) : int16_t{-1};
    const int16_t c = index >= 0 && index < ShipyardListCount() ? ShipyardList[index] : int16_t{-1};
    // Has to come before the new values are stored, as it would wipe them.
    ClearSelection();
    CloseShipMovie();
    if (c < 0) {
        ShipyardCanBuy();
        return;
    }
    Shipyard.cell = cell;
    Shipyard.selection = c;
    const int16_t first = HireMode() ? kFirstHireDescription : kFirstBuyDescription;
    // The description's ID is the mode's base plus the class: class 5 reads 13005 when buying and
    // 14005 when hiring.
    LoadDescription(Shipyard.description, kShipyardDescriptionSize, static_cast<int16_t>(first + c));
    // Taken directly after LoadDescription, before another description can be loaded.
    Shipyard.descriptionPictureID = DescGraphicID;
    ShipyardCanBuy();
    // The name is a Pascal string, so a first byte of 0 means that the class has no movie.
    if (Shipyard.dialog != nullptr && ShipMovieNames[c][0] > 0) {
        Rect where{};
        GetDialogItem(Shipyard.dialog, kShipyardPictureItem, nullptr, nullptr, &where);
        PlayShipMovie(Shipyard.dialog, ShipMovieNames[c], where);
    }
}

bool ShipyardDoubleClick(int16_t cell, uint32_t ticks)
{
    // The unsigned difference stays right when the tick counter wraps: 5 - 0xFFFFFFFB is 10.
    const bool twice =
        cell >= 0 && cell == Shipyard.lastClickCell && ticks - Shipyard.lastClickTicks <= kShipyardDoubleClickTicks;
    // Each click is remembered, also one that completed a pair, so a quick third click on the same
    // cell counts as a double click again.
    Shipyard.lastClickCell = cell;
    Shipyard.lastClickTicks = ticks;
    return twice;
}

void DoShipyard()
{
    // The list is built before any dialog exists, so an empty offer shows its message without
    // opening the shipyard.
    if (!ShipSlotInTable(0) || !OpenShipyard()) return;
    DialogRecord* dialog = GetNewDialog(kShipyardDialogID, DrawShipyard, ShipyardFilter);
    if (dialog == nullptr) return;
    Shipyard.dialog = dialog;
    OpenDialogs.shipyard = dialog;
    Shipyard.background = GetPicture(kShipyardBackground);
    Rect grid{};
    GetDialogItem(dialog, kShipyardGridItem, nullptr, nullptr, &grid);
    // The grid is laid out from its item's rectangle before the first redraw.
    LayoutTradeGrid(grid);
    ModalEnter(GetDialogWindow(dialog));
    FlushEvents(0, 0);
    Redraw(dialog);
    // Missions are offered once the shipyard has been drawn, and not when hiring.
    if (!HireMode()) OfferMissionsAt(kShipyardOfferPlace);

    RunShipyard(dialog);
    CloseShipyard(dialog);
}
