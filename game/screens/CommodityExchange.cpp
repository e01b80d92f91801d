/*
 * Opens the commodity exchange, runs its event loop until Done or a confirmed quit, and closes it
 * again. DoCommodityExchange works out the prices and sets ExchangeDialog before the first Redraw,
 * since the draw routine reads both. RunExchange then turns each item the dialog reports into a
 * trade, another dialog or a mission offer, and repaints where the screen may have changed. The
 * ship's navigation setting is saved on entry and put back on exit.
 */
#include "game/screens/CommodityExchange.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionOffers.h"
#include "game/player/StatusBar.h"
#include "game/screens/DialogStep.h"
#include "game/screens/ExchangePrices.h"
#include "game/screens/ExchangeTrade.h"
#include "game/screens/OpenDialogs.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"

#include "platform/Forbidden.h"

DialogPtr ExchangeDialog = nullptr;

namespace {

constexpr int16_t kExchangeOfferPlace = 4;

void Redraw(DialogRecord* dialog)
{
    InvalDialog(dialog);
    RedrawDialogs(false);
}

void AfterTrade(DialogRecord* dialog, bool changed)
{
    // A trade that changed nothing leaves the status bar and the dialog unpainted.
    if (!changed) return;
    CargoPanelDirty = true;
    DrawStatus();
    Redraw(dialog);
}

void RunExchange(DialogRecord* dialog, int16_t navMode, int16_t navTarget)
{
    bool leave = false;
    while (!leave) {
        leave = QuitConfirmed;
        int16_t item = 0;
        uint16_t modifiers = 0;
        ModalDialogStep(dialog, ExchangeFilter, &item, &modifiers);
        const bool option = (modifiers & kOptionKeyBit) != 0;
        switch (item) {
            case kExchangeDoneItem: leave = true; break;
            case kExchangeMapItem:
                DoStarMapKeepingNav(navMode, navTarget);
                RedrawPlanetDialogs();
                Redraw(dialog);
                break;
            case kExchangePlayerInfoItem:
                DoPlayerInfo();
                RedrawPlanetDialogs();
                Redraw(dialog);
                break;
            case kExchangeMissionsItem:
                // With no mission to show, the item is ignored and the dialog is not even
                // repainted.
                if (!AnyMissionShown()) break;
                DoMissionInfoDialog();
                Redraw(dialog);
                break;
            case kExchangeBuyItem: AfterTrade(dialog, BuyAtExchange(option)); break;
            case kExchangeSellItem: AfterTrade(dialog, SellAtExchange(option)); break;
            case kExchangeReportItem:
                if (OfferMissionsAt(kExchangeOfferPlace)) RedrawPlanetDialogs();
                break;
            default: break;
        }
    }
}

}  // namespace

void DoCommodityExchange()
{
    if (!ShipSlotInTable(0)) return;
    // This pair goes to every star map call and back into the ship on exit, overwriting whatever
    // the two fields hold by then.
    const int16_t navMode = Ships[0].navMode;
    const int16_t navTarget = Ships[0].navTarget;
    WorkOutExchangePrices(LandedStellarIndex());
    EnterMissionOfferPlace(kExchangeOfferPlace);
    DialogRecord* dialog = GetNewDialog(kExchangeDialogID, DrawCommodityExchange, ExchangeFilter);
    if (dialog == nullptr) return;
    // Must be set before Redraw, because DrawCommodityExchange returns at once while
    // ExchangeDialog is null.
    ExchangeDialog = dialog;
    OpenDialogs.commodityExchange = dialog;
    LoadExchangePicture();
    Redraw(dialog);
    // Offers come after the first Redraw, so the exchange has already been drawn when one appears.
    OfferMissionsAt(kExchangeOfferPlace);

    RunExchange(dialog, navMode, navTarget);

    DisposeDialog(dialog);
    ExchangeDialog = nullptr;
    OpenDialogs.commodityExchange = nullptr;
    ReleaseExchangePicture();
    Ships[0].navMode = navMode;
    Ships[0].navTarget = navTarget;
    NavPanelDirty = true;
    ResetMissionOfferPlace();
}
