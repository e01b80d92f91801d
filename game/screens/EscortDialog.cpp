/*
 * Runs the dialog for one of the player's escorts and carries out the answer. DoEscortDialog fills
 * EscortScreen, which the draw routine and the filter also read, then RunEscortDialog hands each
 * item to AnswerEscortItem until one closes the dialog or a quit is confirmed. A release acts at
 * once through ReleaseEscort, while the upgrade and sale choices are only marks left on the ship.
 * EscortScreen holds both pictures until they are freed on the way out.
 */
#include "game/screens/EscortDialog.h"

#include "game/ai/AIGoals.h"
#include "game/ai/ShipAIDispatch.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoop.h"
#include "game/missions/Parser.h"
#include "game/player/Cargo.h"
#include "game/player/StatusBar.h"
#include "game/screens/DialogStep.h"
#include "game/screens/HailState.h"
#include "game/screens/OpenDialogs.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

EscortDialogState EscortScreen{nullptr, -1, nullptr, nullptr, false, false};

namespace {

constexpr int16_t kFramePicture = 8513;
// Bits 1 to 5 set; an event mask gives each event kind the bit of its own number, so this covers
// mouse and key events.
constexpr uint16_t kEventKinds1To5 = 0x3E;

void TakeDefaultAI(ShipObject& ship)
{
    // A class number outside the table leaves the ship's present AI type alone.
    if (ShipClassInTable(ship.shipClass)) ship.aiType = ShipClasses[ship.shipClass].aiType;
}

// A dismissal from a ship hail still pending: the escort goes at once.
void ReleaseDismissed(int16_t slot)
{
    HailState.dismissed = 0;
    ShipObject& ship = Ships[slot];
    TransferCargoShare(slot);
    ship.leader = -1;
    TakeDefaultAI(ship);
    AIHyperOut(slot);
    HandleShipAI(slot, true);
    StatusBarDirty = true;
}

void RunEscortDialog()
{
    int16_t item = 0;
    while (!QuitConfirmed) {
        ModalDialogStep(EscortScreen.dialog, EscortDialogFilter, &item, nullptr);
        // Anything but the four buttons is dropped before AnswerEscortItem sees it.
        if (item < kEscortCloseItem || item > kEscortSellItem) continue;
        const bool closes = AnswerEscortItem(item);
        InvalDialog(EscortScreen.dialog);
        if (closes) break;
        RedrawDialogs(false);
    }
}

}  // namespace

void SetEscortFlags(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    EscortScreen.canUpgrade = false;
    if (ShipClassInTable(ship.shipClass)) {
        const int16_t upgrade = ShipClasses[ship.shipClass].upgradeTo;
        // The upgrade class is checked against the table before its availability test is read, so
        // an upgradeTo that names no class simply gives false.
        EscortScreen.canUpgrade = ShipClassInTable(upgrade) && TestControlBits(ShipClasses[upgrade].availabilityTest);
    }
    EscortScreen.canSell = ship.hiredEscort == 0;
}

bool AnswerEscortItem(int16_t item)
{
    ShipObject& ship = Ships[EscortScreen.escort];
    switch (item) {
        case kEscortCloseItem: return true;
        case kEscortReleaseItem: ReleaseEscort(EscortScreen.escort); return true;
        case kEscortUpgradeItem:
            if (!EscortScreen.canUpgrade) return false;
            // A second press takes the mark off again, and setting one mark clears the other. From
            // upgrade 0 and sale 1, one press gives 1 and 0; the next gives 0 and 0.
            ship.upgradeAtShipyard = ship.upgradeAtShipyard != 0 ? 0 : 1;
            if (ship.upgradeAtShipyard != 0) ship.sellAtShipyard = 0;
            return false;
        case kEscortSellItem:
            if (!EscortScreen.canSell) return false;
            ship.sellAtShipyard = ship.sellAtShipyard != 0 ? 0 : 1;
            if (ship.sellAtShipyard != 0) ship.upgradeAtShipyard = 0;
            return false;
        default: return false;
    }
}

void DoEscortDialog(int16_t slot)
{
    if (!ShipSlotInUse(slot)) return;
    // A dismissal belongs to the hail that made it, never to this escort.
    HailState.dismissed = 0;
    EscortScreen.escort = slot;
    const ShipObject& ship = Ships[slot];
    PlayHailSound(kHailOpenSound);
    EscortScreen.picture =
        ShipClassInTable(ship.shipClass) ? GetPicture(ShipClasses[ship.shipClass].shipyardPicture) : nullptr;
    EscortScreen.dialog = GetNewDialog(kEscortDialog, DrawEscortDialog, EscortDialogFilter);
    // The escort's picture was loaded before the dialog, so it has to be freed on this early way
    // out too.
    if (EscortScreen.dialog == nullptr) {
        KillPicture(EscortScreen.picture);
        EscortScreen.picture = nullptr;
        return;
    }
    OpenDialogs.escort = EscortScreen.dialog;
    EscortScreen.frame = GetPicture(kFramePicture);
    // Worked out before the first redraw, which greys buttons and picks texts by these flags.
    SetEscortFlags(slot);
    // Drops clicks and keys queued before the dialog opened, so they cannot answer it.
    FlushEvents(kEventKinds1To5, 0);
    InvalDialog(EscortScreen.dialog);
    RedrawDialogs(false);
    RunEscortDialog();
    KillPicture(EscortScreen.picture);
    // The dialog stays open a little longer and its draw routine reads this pointer, so it must
    // not keep pointing at the freed picture.
    EscortScreen.picture = nullptr;
    PlayHailSound(kHailDoneSound);
    // Only a dismissal raised since the reset at the top gets here; the dialog's own release
    // button has already gone through ReleaseEscort.
    if (HailState.dismissed != 0) ReleaseDismissed(slot);
    DisposeDialog(EscortScreen.dialog);
    EscortScreen.dialog = nullptr;
    OpenDialogs.escort = nullptr;
    FrameStep = 0.0;
    KillPicture(EscortScreen.frame);
    EscortScreen.frame = nullptr;
}

void ReleaseEscort(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    TransferCargoShare(slot);
    ship.leader = -1;
    ship.captureKind = -1;
    ship.beingBoarded = 1;
    TakeDefaultAI(ship);
    ResetShipAI(slot);
    AIHyperOut(slot);
    StatusBarDirty = true;
}
