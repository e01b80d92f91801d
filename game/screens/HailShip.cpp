/*
 * Runs the dialog in which the player talks to another ship. DoHailShip sends escorts that serve
 * the player outside a mission to the escort dialog; for other ships it fills the shared HailState
 * and HailFlags through PrepareShipHail, opens the dialog and loops in RunHail until it is closed
 * or the game quits. The drawing routine and the answers read those two records, so they must be
 * filled before the first redraw. Giving up an escort is only noted during the loop and carried
 * out once the loop has ended.
 */
#include "game/screens/HailShip.h"

#include <cstring>

#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoop.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/ContactRules.h"
#include "game/player/GameCursor.h"
#include "game/flow/PilotFile.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/screens/DialogStep.h"
#include "game/screens/EscortDialog.h"
#include "game/player/Util.h"
#include "game/screens/HailState.h"
#include "game/screens/OpenDialogs.h"
#include "toolbox/EventServices.h"
#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

ShipHailFlags HailFlags{};
DialogRecord* HailShipDialog = nullptr;

namespace {

constexpr int16_t kFramePicture = 8511;
constexpr uint16_t kTradersBribable = 0x2000;
constexpr uint16_t kWarshipsBribable = 0x200;
constexpr uint16_t kNoAssistance = 0x1000;
constexpr uint16_t kQuietGovernment = 0x1;
constexpr uint16_t kDearerBribes = 0x8000;
constexpr uint16_t kTalksNever = 0x1;
constexpr uint16_t kRefusesRequests = 0x8;
constexpr uint16_t kFreeService = 0x10;
constexpr uint16_t kRankFreeDefence = 0x400;
constexpr uint16_t kRankFreeService = 0x800;
constexpr uint16_t kEventKinds1To5 = 0x3E;

// Names are length-prefixed, with the count in byte 0. The count is cut to field - 1, so an
// oversized length byte cannot make the copy read past the source field: with a field of 64, a
// length of 200 copies 63 characters. out needs room for field bytes.
void CopyName(uint8_t* out, const uint8_t* name, size_t field)
{
    const size_t n = std::min<size_t>(name[0], field - 1);
    out[0] = static_cast<uint8_t>(n);
    std::memcpy(out + 1, name + 1, n);
}

// Leader 0 is the player's ship. An escort tied to a mission slot fails this test and gets the
// ordinary hail dialog.
bool IsHiredEscort(const ShipObject& ship)
{
    return ship.aiType == kAIEscort && ship.leader == 0 && ShipMissionSlot(ship) == -1;
}

void SetFlags(const ShipObject& ship)
{
    const Government* g = HailGovernment(ship.government);
    const int16_t classGovernment =
        ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].commGovernment : int16_t{-1};
    const Government* cg = HailGovernment(classGovernment);
    // A ship without a government can be bribed. Otherwise the AI type picks the flag that counts:
    // with flags 0x200 a trader refuses and the other types accept.
    HailState.canBeBribed = g == nullptr || (IsTraderAIType(ship.aiType) && (g->flags & kTradersBribable) != 0) ||
                            (!IsTraderAIType(ship.aiType) && (g->flags & kWarshipsBribable) != 0);
    // Clears the rank privileges and missionKind1 too, so whatever sets them must run after
    // SetFlags.
    HailFlags = ShipHailFlags{};
    HailFlags.talksNever = g != nullptr && (g->flags2 & kTalksNever) != 0;
    HailFlags.refusesRequests = (g != nullptr && (g->flags2 & kRefusesRequests) != 0) ||
                                (cg != nullptr && (cg->flags2 & kRefusesRequests) != 0);
    HailFlags.noAssistance = !IsTraderAIType(ship.aiType) && g != nullptr && (g->flags & kNoAssistance) != 0;
    HailState.quietGovernment = g != nullptr && (g->flags & kQuietGovernment) != 0;
}

void LoadHailPicture(const ShipObject& ship)
{
    int16_t picture = ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].shipyardPicture : int16_t{-1};
    const Person* person = ShipPerson(ship);
    // A person's own picture replaces the class picture only from 128 up; a lower number keeps the
    // class picture.
    if (person != nullptr && person->commPicture >= 128) picture = person->commPicture;
    HailState.hailPicture = GetPicture(picture);
}

void SetNames(const ShipObject& ship)
{
    const Government* g = HailGovernment(ship.government);
    HailState.governmentName[0] = 0;
    if (g != nullptr) CopyName(HailState.governmentName, g->name, sizeof(g->name));
    HailState.className[0] = 0;
    if (ShipClassInTable(ship.shipClass))
        CopyName(HailState.className, ShipClasses[ship.shipClass].name, sizeof(ShipClasses[0].name));
}

bool MissionKind1(const ShipObject& ship)
{
    const int16_t m = ShipMissionSlot(ship);
    return m != -1 && MissionSlotInUse(ActiveMissionStates[m]) && ActiveMissions[m].get(Mission::shipCode) == 1;
}

void AppendPlayerShipName()
{
    AppendCommText(ShipName + 1, ShipName[0]);
    AppendCommText(reinterpret_cast<const uint8_t*>("."), 1);
}

// Expects message 0 to be set already: a path that returns early or matches nothing leaves it
// standing.
void SetOpeningText(const ShipObject& ship)
{
    const bool speaks = !IsShipDisabled(ship.slot) && !HailFlags.talksNever;
    if (!speaks) return;
    const int16_t m = ShipMissionSlot(ship);
    if (ship.missionSlot != -1) {
        if (m == -1 || !MissionSlotInUse(ActiveMissionStates[m])) return;
        const int16_t goal = ActiveMissions[m].get(Mission::shipGoal);
        // Later lines overwrite earlier ones, since SetCommText replaces the whole text. Goal 0
        // with kind 1 ends on message 4, and goal 3 with kind 0 ends on message 2 without the
        // ship's name.
        if (goal == 0) SetCommText(2);
        if (goal == 3) {
            SetCommText(8);
            AppendPlayerShipName();
        }
        const int16_t kind = ActiveMissions[m].get(Mission::shipCode);
        if (kind == 0) SetCommText(2);
        if (kind == 1) SetCommText(4);
        return;
    }
    if (AIIsHostileToPlayer(ship.slot)) {
        SetCommText(2);
    } else if (ship.leader != 0) {
        SetCommText(AIIsFriendlyToPlayer(ship.slot) ? 0 : 2);
    } else if (ship.aiType == kAIFighter) {
        SetCommText(5);
    } else if (ship.aiType == kAIEscort) {
        SetCommText(4);
    }
}

void RunHail(int16_t slot)
{
    int16_t item = 0;
    while (item != kHailCloseItem && !QuitConfirmed) {
        ModalDialogStep(HailShipDialog, HailShipFilter, &item, nullptr);
        if (item == kHailRequestItem && !HailState.quietGovernment) {
            AnswerShipRequest(slot);
        } else if (item == kHailGreetItem) {
            AnswerGreeting(slot);
        } else {
            // Closing, or a request to a quiet government, gives no answer, so the redraw is
            // skipped.
            continue;
        }
        InvalDialogItem(HailShipDialog, kHailTextItem);
        // The header goes with the text because an answer can change the status line, as a
        // dismissal does.
        InvalDialogItem(HailShipDialog, kHailHeaderItem);
        RedrawDialogs(false);
    }
}

}  // namespace

// Only turns privileges on, so it relies on SetFlags having cleared those of an earlier hail. An
// active rank counts when its government is allied with the ship's. Free service can also come
// from the ship's government itself, free defence only from a rank.
void ApplyRankPrivileges(int16_t government)
{
    if (Ranks != nullptr) {
        for (int r = 0; r < kRankCount; ++r) {
            const Rank& rank = Ranks[r];
            if (rank.defined == 0 || rank.active == 0 || !GovtsAllied(rank.government, government)) continue;
            if ((rank.flags & kRankFreeDefence) != 0) HailFlags.freeDefence = true;
            if ((rank.flags & kRankFreeService) != 0) HailFlags.freeService = true;
        }
    }
    const Government* g = HailGovernment(government);
    if (g != nullptr && (g->flags2 & kFreeService) != 0) HailFlags.freeService = true;
}

// The order matters: SetFlags clears HailFlags before missionKind1 is set, priceFactor is drawn
// before the bribe is priced with it, and commVariant before the first SetCommText, which picks
// the wording by it.
void PrepareShipHail(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    HailState.hailedShip = slot;
    HailState.dismissed = 0;
    HailState.paymentKind = 2;
    SetFlags(ship);
    HailState.commVariant = RandomInt(5);
    HailState.priceFactor = DrawPriceFactor();
    const Government* g = HailGovernment(ship.government);
    HailState.bribePrice =
        ShipBribePrice(Ships[0].credits, HailState.priceFactor, g != nullptr && (g->flags & kDearerBribes) != 0);
    SetNames(ship);
    HailFlags.missionKind1 = MissionKind1(ship);
    ChooseHailChatter(slot);
    SetCommText(0);
    SetOpeningText(ship);
}

void DoHailShip(int16_t slot)
{
    if (ScreenFaded || !ShipSlotInUse(slot)) return;
    if (IsHiredEscort(Ships[slot])) {
        DoEscortDialog(slot);
        return;
    }
    PrepareShipHail(slot);
    LoadHailPicture(Ships[slot]);
    PlayHailSound(kHailOpenSound);
    ShowGameCursor();
    HailShipDialog = GetNewDialog(kHailShipDialog, DrawHailShip, HailShipFilter);
    // The ship's picture is already loaded here, so it is released, and hailedShip goes back to -1
    // as after a normal close.
    if (HailShipDialog == nullptr) {
        KillPicture(HailState.hailPicture);
        HailState.hailPicture = nullptr;
        HailState.hailedShip = -1;
        return;
    }
    OpenDialogs.hail = HailShipDialog;
    ApplyRankPrivileges(Ships[slot].government);
    HailState.framePicture = GetPicture(kFramePicture);
    // 0x3E has bits 1 to 5 set, the mouse and key events of the Mac toolbox. Clicks and keys
    // queued before the dialog opened would otherwise act on it.
    FlushEvents(kEventKinds1To5, 0);
    InvalDialog(HailShipDialog);
    RedrawDialogs(false);
    RunHail(slot);
    KillPicture(HailState.hailPicture);
    KillPicture(HailState.framePicture);
    HailState.hailPicture = nullptr;
    HailState.framePicture = nullptr;
    PlayHailSound(kHailDoneSound);
    // The release waits for the end of the loop; until then the flag alone makes the header drop
    // the escort status.
    if (HailState.dismissed != 0) {
        HailState.dismissed = 0;
        ReleaseEscort(slot);
    }
    DisposeDialog(HailShipDialog);
    HailShipDialog = nullptr;
    OpenDialogs.hail = nullptr;
    FrameStep = 0.0;
    HailState.hailedShip = -1;
}
