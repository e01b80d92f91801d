// The ship information sheet's dialog: its layout, loop and filter.
#include "game/screens/ShipInfo.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/DialogWrappers.h"
#include "game/player/FlightKeys.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/DialogStep.h"
#include "game/screens/OpenDialogs.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

// One sheet at a time: ShowShipInfo fills this before the first drawing and clears it at the end.
// DrawShipInfo takes no arguments and finds its class and pictures here.
ShipInfoState ShipInfo{};

namespace {

constexpr int16_t kFirstPictureID = 128;
// The sheet's one button: Done.
const ButtonBarRow kDoneButton{1, {kShipInfoDoneItem}, {5}, DisabledLook::Greyed, PressTest::RespectsEnabled};

void Redraw(DialogRecord* dialog)
{
    // Used after a sub-screen has closed: the planet dialogs are redrawn first, then the sheet is
    // marked so that RedrawDialogs paints it again.
    RedrawPlanetDialogs();
    InvalDialog(dialog);
    RedrawDialogs(false);
}

void RunShipInfo(DialogRecord* dialog)
{
    int16_t item = 0;
    // Both conditions are tested before each step, so a quit confirmed inside a sub-screen closes
    // the sheet without waiting for another event.
    while (item != kShipInfoDoneItem && !QuitConfirmed) {
        ModalDialogStep(dialog, ShipInfoFilter, &item, nullptr);
        switch (item) {
            case kShipInfoMapItem:
                DoStarMapKeepingNav(Ships[0].navMode, Ships[0].navTarget);
                Redraw(dialog);
                break;
            case kShipInfoPlayerInfoItem:
                DoPlayerInfo();
                Redraw(dialog);
                break;
            case kShipInfoMissionsItem:
                // With no mission to show the item does nothing, not even a redraw.
                if (!AnyMissionShown()) break;
                DoMissionInfoDialog();
                Redraw(dialog);
                break;
            default: break;
        }
    }
}

// Turns a key into an item number for RunShipInfo to act on. The three screen keys are tested
// through FlightKeyDown, not by the event's character, and each counts only while its own screen
// is closed, so a screen is not opened on top of itself. A key turned down that way still reaches
// the Return and Escape test.
bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event.message & 0xFF));
    if (FlightKeyDown(kStarMapKey) && OpenDialogs.starMap == nullptr) {
        *itemHit = kShipInfoMapItem;
    } else if (FlightKeyDown(kPlayerInfoKey) && OpenDialogs.playerInfo == nullptr) {
        *itemHit = kShipInfoPlayerInfoItem;
    } else if (FlightKeyDown(kMissionInfoKey) && MissionInfoDialog == nullptr) {
        *itemHit = kShipInfoMissionsItem;
    } else if (c == kReturnChar || c == kEscapeChar) {
        *itemHit = kShipInfoDoneItem;
    } else {
        return false;
    }
    return true;
}

}  // namespace

ShipInfoLayout ChooseShipInfoLayout(int16_t pictureID)
{
    const bool named = pictureID >= kFirstPictureID;
    DecodedImage* picture = named ? GetPicture(pictureID) : nullptr;
    // The dialog and the background can differ in kind: for ID 200 with a picture that fails to
    // load, the result is dialog 1005 with background 8507 and a null picture.
    return ShipInfoLayout{picture != nullptr ? kShipInfoPictureDialogID : kShipInfoDialogID,
                          named ? kShipInfoPictureBackground : kShipInfoBackground, picture};
}

void ShowShipInfo(int16_t shipClass, int16_t pictureID)
{
    if (!ShipClassInTable(shipClass) || !ShipSlotInTable(0)) return;
    const ShipInfoLayout layout = ChooseShipInfoLayout(pictureID);
    DialogRecord* dialog = GetNewDialog(layout.dialogID, DrawShipInfo, ShipInfoFilter);
    if (dialog == nullptr) {
        // ShipInfo has not taken the picture over yet, so it has to be freed here.
        KillPicture(layout.picture);
        return;
    }
    // Must be set before the sheet is drawn, since DrawShipInfo returns at once while the dialog
    // is null.
    ShipInfo = ShipInfoState{dialog, shipClass, GetPicture(layout.backgroundID), layout.picture};
    OpenDialogs.shipInfo = dialog;
    ModalEnter(GetDialogWindow(dialog));
    FlushEvents(0, 0);
    InvalDialog(dialog);
    RedrawDialogs(false);

    RunShipInfo(dialog);

    DisposeDialog(dialog);
    // The background's pointer is kept only in ShipInfo, so it is freed before the state is
    // overwritten.
    KillPicture(ShipInfo.background);
    KillPicture(ShipInfo.picture);
    ShipInfo = ShipInfoState{nullptr, -1, nullptr, nullptr};
    OpenDialogs.shipInfo = nullptr;
}

bool ShipInfoFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent: return FilterKey(*event, itemHit);
        case kUpdateEvent: DrawShipInfo(); return true;
        case kMouseDownEvent: {
            Rect done{};
            GetDialogItem(dialog, kShipInfoDoneItem, nullptr, nullptr, &done);
            if (!PtInRect(event->where.h, event->where.v, &done)) return false;
            // A press that does not end on Done gives -1, which matches no case in RunShipInfo:
            // the click counts as handled and the sheet stays open.
            const ButtonBarState state{0x1, 0};
            *itemHit = TrackButtonBar(dialog, kDoneButton, state, event->where) == 0 ? int16_t{kShipInfoDoneItem}
                                                                                     : int16_t{-1};
            return true;
        }
        default: return false;
    }
}
