/*
 * Runs a visit to the outfitter, from building the list of outfits to settling the ship on
 * leaving. DoOutfitter records the entry state, resets the selection globals and opens the dialog;
 * RunOutfitter then acts on one item at a time until the player leaves, and CloseOutfitter undoes
 * the setup. The navigation mode and target read on entry are handed through all three and written
 * back at the end. Ship slot 0 is the player's throughout.
 */
#include "game/screens/Outfitter.h"

#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionOffers.h"
#include "game/player/BackColors.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Offers.h"
#include "game/player/StatusBar.h"
#include "game/screens/DialogStep.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/OpenDialogs.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "game/screens/TradeGrid.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "toolbox/EventServices.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

DialogPtr OutfitterDialog = nullptr;
int16_t GridScroll = 0;
int16_t GridCell = -1;
int16_t OutfitSelection = -1;
bool CanBuyOutfit = false;
bool CanSellOutfit = false;
bool OutfitterNoTech = false;
char OutfitDescription[kOutfitDescriptionSize] = {};
std::array<int16_t, kOutfitCount> OutfitEntryCounts{};

namespace {

constexpr int16_t kOutfitterOfferPlace = 6;
constexpr int16_t kNothingOnOfferText = 206;
constexpr uint16_t kDroppedOnLeaving = 0x10;

void Redraw(DialogRecord* dialog)
{
    InvalDialog(dialog);
    RedrawDialogs(false);
}

bool NoTechHere()
{
    const Stellar* here = LandedStellar;
    if (here == nullptr) return true;
    // Either kind of technology is enough: level 0 with one positive special entry still counts as
    // having tech.
    return here->techLevel == 0 && std::none_of(std::begin(here->specialTech), std::end(here->specialTech),
                                                [](int16_t tech) { return tech > 0; });
}

void RunStarMap(DialogRecord* dialog, int16_t navMode, int16_t navTarget)
{
    DoStarMapKeepingNav(navMode, navTarget);
    // The planet dialogs are redrawn first and this dialog after them.
    RedrawPlanetDialogs();
    Redraw(dialog);
}

void RunOutfitter(DialogRecord* dialog, int16_t navMode, int16_t navTarget)
{
    bool leave = false;
    while (!leave) {
        // Read before the step, so a quit confirmed during a step ends the loop on the next pass.
        // The buy and sell cases combine their result with leave so that they cannot cancel it.
        leave = QuitConfirmed;
        // Reset on every pass, so an item from the last pass is not acted on twice.
        int16_t item = 0;
        uint16_t modifiers = 0;
        ModalDialogStep(dialog, OutfitterFilter, &item, &modifiers);
        const bool option = (modifiers & kOptionKeyBit) != 0;
        switch (item) {
            case kOutfitterDoneItem: leave = true; break;
            case kOutfitterMapItem: RunStarMap(dialog, navMode, navTarget); break;
            case kOutfitterMissionsItem:
                if (!AnyMissionShown()) break;
                DoMissionInfoDialog();
                Redraw(dialog);
                break;
            case kOutfitterPictureItem:
                if (OfferMissionsAt(kOutfitterOfferPlace)) RedrawPlanetDialogs();
                break;
            // BuyOutfit stands on the left of the test so that it runs even when leave is already
            // set. True from it ends the visit.
            case kOutfitterBuyItem: leave = BuyOutfit(option) || leave; break;
            case kOutfitterSellItem:
                if (CanSellOutfit) leave = SellOutfit(option) || leave;
                break;
            case kOutfitterScrollUpItem: ScrollOutfitter(false); break;
            case kOutfitterScrollDownItem: ScrollOutfitter(true); break;
            default: break;
        }
    }
}

// Outfits that do not outlast the visit go before the new maxima are known,
// so that fuel, shield and armour they raised are clamped to what remains.
void DropVisitOutfits()
{
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        // The whole count goes, however many the player holds.
        if (PlayerOutfitCounts[o] > 0 && (Outfits[o].flags & kDroppedOnLeaving) != 0) PlayerOutfitCounts[o] = 0;
    }
    // The weapons have to follow the counts just changed.
    RebuildPlayerWeapons();
}

void ClampToNewMaxima()
{
    ShipObject& player = Ships[0];
    const auto maxFuel = static_cast<float>(GetMaxFuel(0));
    // Values are only ever lowered here; a tank below the maximum is not filled.
    if (player.fuel > maxFuel) {
        player.fuel = maxFuel;
        FuelPanelDirty = true;
    }
    // Fractions are dropped from the maximum: with 120.7 the limit is 120, and a shield of 120.5
    // comes down to 120.
    const float maxShield = std::trunc(GetMaxShield(0));
    const float maxArmour = std::trunc(GetMaxArmor(0));
    if (player.shield > maxShield) {
        player.shield = maxShield;
        ShieldPanelDirty = true;
    }
    if (player.armour > maxArmour) {
        player.armour = maxArmour;
        // Armour marks the same panel as the shield.
        ShieldPanelDirty = true;
    }
}

void CloseOutfitter(DialogRecord* dialog, int16_t navMode, int16_t navTarget)
{
    // Done first, so the status bar drawn below shows the settled ship.
    SettleOutfitsOnLeaving();
    DisposeDialog(dialog);
    OutfitterDialog = nullptr;
    OpenDialogs.outfitter = nullptr;
    ReleaseOutfitterPictures();
    SetSystemBackColor();
    DrawStatusBar(false);
    // Restores the course held on entry, whatever was set during the visit.
    Ships[0].navMode = navMode;
    Ships[0].navTarget = navTarget;
    NavPanelDirty = true;
    ResetMissionOfferPlace();
}

}  // namespace

void SettleOutfitsOnLeaving()
{
    DropVisitOutfits();
    ClampToNewMaxima();
}

int16_t ListedOutfits()
{
    // The list ends at its first -1: 12, 40, -1 gives 2. Without a -1 the whole array counts.
    const auto end = std::find(OutfitterList.begin(), OutfitterList.end(), int16_t{-1});
    return static_cast<int16_t>(end - OutfitterList.begin());
}

void DoOutfitter()
{
    if (!ShipSlotInTable(0)) return;
    // Taken before SyncOutfitsFromWeapons, so the entry counts do not include what that call
    // changes.
    std::copy(std::begin(PlayerOutfitCounts), std::end(PlayerOutfitCounts), OutfitEntryCounts.begin());
    const int16_t navMode = Ships[0].navMode;
    const int16_t navTarget = Ships[0].navTarget;
    OutfitSelection = GridCell = -1;
    GridScroll = 0;
    MapBought = CleanRecordBought = CanBuyOutfit = CanSellOutfit = false;
    SyncOutfitsFromWeapons();
    BuildOutfitterList(LandedStellarIndex());
    OutfitterNoTech = NoTechHere();
    // With nothing to sell, the visit ends at the message: no dialog is opened and CloseOutfitter
    // is not run.
    if (ListedOutfits() == 0) {
        ShowListedMessage(kOutfitterTexts, kNothingOnOfferText);
        return;
    }

    EnterMissionOfferPlace(kOutfitterOfferPlace);
    DialogRecord* dialog = GetNewDialog(kOutfitterDialogID, DrawOutfitter, OutfitterFilter);
    if (dialog == nullptr) return;
    OutfitterDialog = dialog;
    OpenDialogs.outfitter = dialog;
    LoadOutfitterPicture();
    Rect grid{};
    GetDialogItem(dialog, kOutfitterGridItem, nullptr, nullptr, &grid);
    // The grid takes its place from the dialog's own item, so the dialog must exist first.
    LayoutTradeGrid(grid);
    OutfitDescription[0] = 0;
    // Clears events queued before the dialog opened, so that they do not press its buttons.
    FlushEvents(0, 0);
    Redraw(dialog);
    // Offered only after the first redraw, so the outfitter is already on screen.
    OfferMissionsAt(kOutfitterOfferPlace);

    RunOutfitter(dialog, navMode, navTarget);
    CloseOutfitter(dialog, navMode, navTarget);
}
