// The target and navigation keys of the player's handler. Each acts once per
// press; the navigation keys only while the ship is not jumping (an aborted
// jump leaves the timer at -1, which is not jumping).
#include <cstdint>

#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/Approach.h"
#include "game/player/FlightSounds.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/KeyTests.h"
#include "game/player/FlightKeys.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/TargetSelection.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StarMap.h"
#include "platform/Events.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kRouteHopKey = 6;  // H
constexpr int kNextLinkKey = 7;  // backslash
constexpr int kClearKey = 9;     // N
constexpr int kCycleTargetKey = 16;
constexpr int kNearestKey = 17;
constexpr int16_t kDigitOne = 2;
constexpr int16_t kDigitFive = 6;
constexpr int16_t kFunctionOne = 59;
constexpr int16_t kFunctionFive = 63;
constexpr int kStellarKeyCount = 4;
constexpr int kNearestLandableChoice = kStellarKeyCount;
constexpr int kNoChoice = -1;
constexpr int kLinkCount = 16;

bool Jumping(const ShipObject& ship) { return ship.jumpTimer > 0.0f; }

// A slot counts when it holds a system index that resolves to an active system. NextLink uses this
// one test both for its check beforehand and for its loop, which is what guarantees that the loop
// ends.
bool IsLinkCandidate(int16_t link) { return link >= 0 && GetActiveEquivalentSystem(link) != -1; }

// Without a target the press stays silent and the panel is not repainted.
void ClearShipTarget(ShipObject& ship)
{
    if (ship.target == -1) return;
    PlayFlightSound(kClickSound, 1);
    ship.target = -1;
    TargetPanelDirty = true;
}

// N forgets the navigation target; H (after N when both are down) takes the
// route's next hop.
void ClearNavigation(ShipObject& ship, bool clear, bool routeHop)
{
    // The click and the cancelled approach come with either key, even when H then changes nothing
    // because the mode is already the link mode.
    PlayFlightSound(kClickSound, 1);
    NavPanelDirty = true;
    ApproachStellar = -1;
    ApproachCount = -1;
    if (clear) {
        ship.navMode = kNavModeNone;
        ship.navTarget = -1;
    }
    // Clearing has to come first: with N and H both down the mode has just become none, so this
    // test passes even if a link was selected before. H alone leaves an existing link selection as
    // it is.
    if (routeHop && ship.navMode != kNavModeLink) {
        ship.navMode = kNavModeLink;
        // In link mode navTarget is a slot of the system's links, so a stellar index left over
        // from the other mode must not survive the switch.
        ship.navTarget = -1;
        TargetNextRouteHop();
    }
}

// Steps navTarget to the next usable link slot, wrapping at 16. With slots 3 and 15 usable and
// navTarget 14, the first press gives 15 and the second passes 0, 1 and 2 to reach 3.
void NextLink(ShipObject& ship)
{
    NavPanelDirty = true;
    const StarSystem* here = PlayerSystemRecord();
    if (here == nullptr) return;
    const int16_t* links = here->links;
    bool any = false;
    // At least one candidate has to exist before the search below starts, since that search has no
    // other way to stop.
    for (int i = 0; i < kLinkCount && !any; ++i) any = IsLinkCandidate(links[i]);
    if (!any) {
        ship.navTarget = -1;
        return;
    }
    PlayFlightSound(kSelectSound, 1);
    if (ship.navMode != kNavModeLink) ship.navTarget = -1;
    ship.navMode = kNavModeLink;
    // A missing or out-of-range target becomes -1, so the first step lands on slot 0. As the loop
    // steps before it tests, a sole candidate is found again after a full turn.
    int i = ship.navTarget >= 0 && ship.navTarget < kLinkCount ? ship.navTarget : -1;
    do {
        i = (i + 1) % kLinkCount;
    } while (!IsLinkCandidate(links[i]));
    ship.navTarget = static_cast<int16_t>(i);
}

// The stellar key held: the highest digit, then F1..F4 over it, then F5 or
// Alt with 5 over those; kNoChoice when none is down.
int StellarKeyChoice()
{
    int choice = kNoChoice;
    for (int k = 0; k < kStellarKeyCount; ++k)
        if (IsGameKeyDown(static_cast<int16_t>(kDigitOne + k))) choice = k;
    for (int k = 0; k < kStellarKeyCount; ++k)
        if (IsGameKeyDown(static_cast<int16_t>(kFunctionOne + k))) choice = k;
    // The digit loop covers codes 2 to 5, so the 5 key, code 6, counts only together with Alt.
    if (IsGameKeyDown(kFunctionFive) || (AltHeld() && IsGameKeyDown(kDigitFive))) choice = kNearestLandableChoice;
    return choice;
}

// Choices 0 to 3 index the system's stellars directly and 4 asks for the nearest landable one.
// kNoChoice must not get here, as it would index before the array. A slot without a valid stellar
// is dropped by ChooseNavStellar.
void ChooseStellarByKey(ShipObject& ship, int choice)
{
    if (choice == kNearestLandableChoice) {
        ChooseNavStellar(ship, FindNearestLandable(ship.slot));
        return;
    }
    const StarSystem* here = PlayerSystemRecord();
    if (here != nullptr) ChooseNavStellar(ship, here->stellars[choice]);
}

void CycleTarget(ShipObject& ship)
{
    // Set ahead of the mode test, so the panel is repainted even when the mode refuses the cycle.
    TargetPanelDirty = true;
    if (ship.targetMode != 1) return;
    PlayFlightSound(kSelectSound, 1);
    const int16_t here = GetCurrentSystem();
    // A search that finds nothing hands back the slot it started from, so an unchanged result
    // means the end of the cycle. A lone candidate is therefore selected by one press and dropped
    // by the next.
    const int16_t c = ShiftHeld() ? PrevTargetCandidate(ship.target, here) : NextTargetCandidate(ship.target, here);
    // Past the last candidate the cycle ends; the next press starts over.
    if (c == ship.target || c == 0) {
        ship.target = -1;
        return;
    }
    ship.target = c;
    SetTargetBracket(c);
}

}  // namespace

void HandleTargetKeys(ShipObject& ship)
{
    // Read once, so the whole pass works with the same answer.
    const bool jumping = Jumping(ship);
    const bool clearDown = IsGameKeyDown(GameKeys[kClearKey]);
    const bool hopDown = IsGameKeyDown(GameKeys[kRouteHopKey]);
    // N and H feed one latch, so pressing one while the other is still held does not count as a
    // new press.
    if (LatchedPress(FlightLatch::ClearTarget, clearDown || hopDown)) {
        // Alt with N drops the ship target and works during a jump too; an H held along with them
        // is then ignored.
        if (clearDown && AltHeld()) {
            FlightKeyUsed = true;
            ClearShipTarget(ship);
        } else if (!jumping) {
            FlightKeyUsed = true;
            ClearNavigation(ship, clearDown, hopDown);
        }
    }
    // Outside the latch, so this runs on every pass while H stays down, not just on the press.
    if (hopDown && !jumping) ResetNavMapPanel();

    const bool linkDown = IsGameKeyDown(GameKeys[kNextLinkKey]);
    // The latch is asked before the jump test so that it follows the key during a jump as well. In
    // the other order, a key held since the jump could act as a fresh press when the jump ends.
    if (LatchedPress(FlightLatch::NextLink, linkDown) && !jumping) {
        FlightKeyUsed = true;
        NextLink(ship);
    }
    // Placed after NextLink so that it sees the link mode which this same press may have set.
    if (linkDown && !jumping && ship.navMode == kNavModeLink) ResetNavMapPanel();

    const int choice = StellarKeyChoice();
    if (LatchedPress(FlightLatch::StellarKeys, choice != kNoChoice) && !jumping) {
        FlightKeyUsed = true;
        ChooseStellarByKey(ship, choice);
    }

    const bool cycleDown = IsGameKeyDown(GameKeys[kCycleTargetKey]);
    // The press bit catches a click let go of before this frame looked.
    const bool buttonDown = ((GetMouseButtons() | MouseClickBits) & kMouseLeft) != 0;
    // Cleared whether or not the latch accepts the press, so one click is not seen again in a
    // later frame. The bits of the other buttons are kept.
    MouseClickBits = static_cast<uint8_t>(MouseClickBits & ~kMouseLeft);
    // Key and button share a latch, and the key wins when both are down. A click does not set
    // FlightKeyUsed.
    if (LatchedPress(FlightLatch::TargetCycle, cycleDown || buttonDown)) {
        if (cycleDown) {
            FlightKeyUsed = true;
            CycleTarget(ship);
        } else {
            HandleTargetClick(ship);
        }
    }
}

void HandleNearestTargetKey(ShipObject& ship)
{
    if (!LatchedPress(FlightLatch::NearestTarget, IsGameKeyDown(GameKeys[kNearestKey]))) return;
    FlightKeyUsed = true;
    const int16_t c = AltHeld() ? NearestTarget() : NearestHostileTarget();
    if (c == -1) {
        PlayFlightSound(kRefusalSound, 1);
        return;
    }
    // The refusal sound is kept for finding no ship; a result that is already the target, or
    // another target mode, ends silently.
    if (ship.targetMode != 1 || c == ship.target) return;
    PlayFlightSound(kSelectSound, 1);
    TargetPanelDirty = true;
    ship.targetMode = 1;
    ship.target = c;
    SetTargetBracket(c);
}
