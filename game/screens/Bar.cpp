/*
 * Runs a visit to the bar as a modal loop. DoBar notes the player's navigation, starts the offer
 * clock, loads the stellar's text and picture and chooses the dialog to suit; RunBar then acts on
 * the items BarFilter reports until the player leaves or quits. BarScreen is shared with the
 * drawing and filter code, so its dialog, text and pictures must stay valid while the dialog is
 * open. Screens opened from here cover the bar, which is why their branches redraw on return.
 */
#include "game/screens/Bar.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionOffers.h"
#include "game/player/ShipState.h"
#include "game/player/StatusPanels.h"
#include "game/screens/DialogStep.h"
#include "game/screens/Gambling.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/News.h"
#include "game/screens/OpenDialogs.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/Shipyard.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "game/ships/PlayerWeapons.h"
#include "platform/Ticks.h"
#include "toolbox/Description.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

BarState BarScreen{};

namespace {

constexpr int16_t kBarOfferPlace = 1;
constexpr int16_t kBarOfferList = 1;
constexpr uint32_t kFirstOfferPause = 15;
constexpr int16_t kFirstBarDescription = 10000;
constexpr int16_t kFirstDescriptionPicture = 128;
constexpr int16_t kFramePicture = 8503;
constexpr int16_t kPictureFramePicture = 8504;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kNoStakeText = 361;

void StartBarOffers()
{
    MissionOfferPlace = kBarOfferPlace;
    MissionOfferInFlight = false;
    // A first entry of -1 means the list is empty, and the index is then -1 too.
    BarOfferIndex = OfferedMissionLists[kBarOfferList][0] != -1 ? int16_t{0} : int16_t{-1};
    NextOfferTick = TickCount() + kFirstOfferPause;
    Gamble.previous = -1;
}

// The stellar's bar text, and its picture when it names one that exists.
void LoadBarDescription(int16_t stellar)
{
    // Emptied first, so the last stellar's text cannot linger if the load writes nothing.
    BarScreen.description[0] = '\0';
    LoadDescription(BarScreen.description, kBarDescriptionSize, static_cast<int16_t>(kFirstBarDescription + stellar));
    // Read only after the load, as the number goes with the description just loaded; below 128 it
    // names no picture.
    BarScreen.picture = DescGraphicID >= kFirstDescriptionPicture ? GetPicture(DescGraphicID) : nullptr;
}

void ReleaseBar()
{
    KillPicture(BarScreen.frame);
    BarScreen.frame = nullptr;
    KillPicture(BarScreen.picture);
    BarScreen.picture = nullptr;
}

void Gambling()
{
    if (Ships[0].credits < 1) {
        ShowListedMessage(kGameTexts, kNoStakeText);
    } else {
        DoGambling();
    }
    RedrawDialogs(true);
}

void HireEscorts()
{
    // The hire keys report this item even while the button is disabled, so the test is made again
    // here.
    if (!CanHireEscort()) return;
    DrawButtonBar(BarScreen.dialog, kBarButtonBar, BarBarState(), -1);
    // The mode has to be set before DoShipyard runs, or the shipyard would open in whatever mode
    // was used last.
    ShipyardMode = kShipyardHireMode;
    DoShipyard();
    SyncOutfitsFromWeapons();
    DrawCargoPanel();
    RedrawBehindDialogs(true);
}

void StarMap()
{
    DoStarMapKeepingNav(BarScreen.savedMode, BarScreen.savedTarget);
    RedrawPlanetDialogs();
    RedrawDialogs(false);
}

void RunBar(DialogRecord* dialog)
{
    int16_t item = 0;
    while (item != kBarLeaveItem && !QuitConfirmed) {
        ModalDialogStep(dialog, BarFilter, &item, nullptr);
        switch (item) {
            case kBarGamblingItem: Gambling(); break;
            case kBarNewsItem:
                DrawButtonBar(dialog, kBarButtonBar, BarBarState(), -1);
                ShowNews();
                RedrawDialogs(true);
                break;
            case kBarHireItem: HireEscorts(); break;
            case kBarOfferItem:
                // This item comes from the offer clock, not from the player, so the bar is
                // repainted only when the call returns true.
                if (OfferMissionsAt(kBarOfferPlace)) RedrawDialogs(true);
                break;
            case kBarMapItem: StarMap(); break;
            case kBarInfoItem:
                DoPlayerInfo();
                RedrawPlanetDialogs();
                RedrawDialogs(false);
                break;
            case kBarMissionsItem:
                // The mission key is not checked against the list in the filter, so an empty list
                // is turned away here.
                if (!AnyMissionShown()) break;
                DoMissionInfoDialog();
                RedrawPlanetDialogs();
                RedrawDialogs(true);
                break;
            default: break;
        }
    }
}

}  // namespace

void DoBar()
{
    if (!ShipSlotInTable(0)) return;
    // This target serves twice: it picks the bar description, and StarMap hands it back with the
    // mode.
    BarScreen.savedTarget = Ships[0].navTarget;
    BarScreen.savedMode = Ships[0].navMode;
    PrepareNewsTexts();
    StartBarOffers();
    LoadBarDescription(BarScreen.savedTarget);
    // Decided once, so that the dialog layout and the frame picture match.
    const bool withPicture = BarScreen.picture != nullptr;
    BarScreen.dialog = GetNewDialog(withPicture ? kBarPictureDialog : kBarDialog, DrawBar, BarFilter);
    if (BarScreen.dialog != nullptr) {
        OpenDialogs.bar = BarScreen.dialog;
        BarScreen.frame = GetPicture(withPicture ? kPictureFramePicture : kFramePicture);
        InvalDialog(BarScreen.dialog);
        RedrawDialogs(false);
        RunBar(BarScreen.dialog);
        DisposeDialog(BarScreen.dialog);
    }
    // Runs even if no dialog could be made, because the description's picture and the offer place
    // were set up before it.
    ReleaseBar();
    BarScreen.dialog = nullptr;
    OpenDialogs.bar = nullptr;
    ResetMissionOfferPlace();
}
