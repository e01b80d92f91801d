/*
 * Tests the ship goals of the running missions from counters held in their slots, such as ships
 * destroyed, boarded or arrived. For each slot the goal test comes first, then the time limit,
 * then the goal-met actions, which run only when the goal changes from not done to done. Results
 * go into the slot's ActiveMissionStates entry. The code also decides where a mission's later
 * group may appear, and restarts ship timers, which sets the appeared count back and so reopens
 * the goal test.
 */
#include "game/missions/MissionShipGoals.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Cloaking.h"
#include "game/player/FlightSounds.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipCloak.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

// The values are compared with the goal number stored in the slot, from -1 for none to 6 for
// kReach, so their order must not change.
enum Goal : int16_t { kNoGoal = -1, kDestroy, kDisable, kBoard, kEscort, kObserve, kBoardToo, kReach };

constexpr uint16_t kAbortWhenDone = 0x0001;
constexpr int16_t kTimeUpText = 285;
constexpr int16_t kTimeUpSound = 153;
constexpr uint16_t kTimeUpPriority = 1;
constexpr int16_t kTimeUpTicks = 240;
constexpr int16_t kNoLimit = -32000;
constexpr int16_t kEscortBehaviour = 1;
constexpr int16_t kEscortDelay = 30;
constexpr int16_t kDelayBase = 100;

bool AnyShipOfMission(int16_t slot)
{
    // Starts at 1 because slot 0 is the player's ship.
    for (int16_t k = 1; k < kShipSlots; ++k)
        if (Ships[k].active != 0 && Ships[k].missionSlot == slot) return true;
    return false;
}

// The ships' system in play, -1 for none or the player's own (-6).
int16_t ShipsSystemInPlay(const ActiveMission& m)
{
    const int16_t s = m.get(Mission::shipSystem);
    return SystemInTable(s) ? GetActiveEquivalentSystem(s) : int16_t{-1};
}

bool ShipsAreHere(const ActiveMission& m)
{
    // The player's-system code is no table index, so ShipsSystemInPlay gives -1 for it and it
    // needs a test of its own.
    return ShipsSystemInPlay(m) == GetCurrentSystem() || m.get(Mission::shipSystem) == kMissionSystemOfPlayer;
}

// Whether the player sees one of the mission's ships: a ship that can hide
// itself counts only well inside the flight view.
bool ShipObserved(int16_t slot, const ActiveMission& m)
{
    // Nothing counts as observed until the whole group has appeared.
    if (FlightEnded || !ShipsAreHere(m) || m.get(Mission::shipsAppeared) < m.get(Mission::shipCount)) return false;
    for (int16_t k = 1; k < kShipSlots; ++k) {
        const ShipObject& ship = Ships[k];
        if (ship.active == 0 || ship.missionSlot != slot || ship.baseSprite == nullptr || !IsShipVisibleTo(k, 0))
            continue;
        // A ship that cannot cloak counts as soon as it is visible to the player's ship, with no
        // test of where its sprite lies.
        if (!CanUseCloak(k)) return true;
        if (GameWorld == nullptr) continue;
        const Rect& r = ship.baseSprite->destRect;
        // A copy of the view is shrunk on each side by three quarters of the sprite's size. A
        // sprite 40 wide shrinks it by 30 a side, so more than 30 of its 40 pixels must be inside
        // the real view before the two rectangles meet.
        Rect view = GameWorld->originRect;
        InsetRect(&view, static_cast<int16_t>(0.75 * (r.right - r.left)),
                  static_cast<int16_t>(0.75 * (r.bottom - r.top)));
        Rect overlap;
        if (SectRect(&view, &r, &overlap)) return true;
    }
    return false;
}

// The goal's state after this frame's test; failed set where the goal is lost for good.
void TestGoal(int16_t slot, ActiveMission& m, ActiveMissionState& state)
{
    const int16_t required = m.get(Mission::shipsRequired);
    const int16_t goal = m.get(Mission::shipGoal);
    const auto set = [&](bool done) { state.set(MissionState::shipGoalDone, done ? 1 : 0); };
    const int16_t destroyed = m.get(Mission::shipsDestroyed);
    // A mission that requires no ships has its goal met at once, whatever the goal is.
    if (required < 1) return set(true);
    if (goal == kNoGoal) {
        // A mission that aborts when done must wait for its ships when they start with mode 1;
        // otherwise it would end before they came.
        if (!((m.get(Mission::flags) & kAbortWhenDone) != 0 && m.get(Mission::shipsAppeared) < 1 &&
              m.get(Mission::shipStart) == 1))
            set(true);
        return;
    }
    // Until enough ships have appeared the goal is held at not done, which also undoes an earlier
    // success after the timers restart.
    if (m.get(Mission::shipsAppeared) < required && m.get(Mission::shipCount) != 0) return set(false);
    switch (goal) {
        case kDestroy:
            if (destroyed >= required) set(true);
            break;
        case kDisable:
            // Tested before the disabled count, since one destroyed ship loses this goal even if
            // enough others are disabled.
            if (destroyed > 0)
                state.set(MissionState::failed, 1);
            else if (m.get(Mission::shipsDisabled) >= required)
                set(true);
            break;
        case kBoard:
        case kBoardToo:
            if (m.get(Mission::shipsBoarded) >= required) set(true);
            break;
        case kEscort:
            if (destroyed < 1 && m.get(Mission::shipsDisabled) < 1)
                set(AnyShipOfMission(slot));
            else
                state.set(MissionState::failed, 1);
            break;
        case kObserve:
            // Once observed, the goal stays done and the scan of ships is skipped.
            if (state.get(MissionState::shipGoalDone) == 0 && ShipObserved(slot, m)) set(true);
            break;
        // Destroyed ships count as arrived: with 3 required, 2 arrived and 1 destroyed meet the
        // goal.
        case kReach: set(m.get(Mission::shipsArrived) + destroyed >= required); break;
        default: break;
    }
}

void ApplyTimeLimit(int16_t slot, ActiveMission& m, ActiveMissionState& state)
{
    const int16_t days = m.get(Mission::daysLeft);
    // A daysLeft of -32000 or less means no limit, and 0 down to -31999 means time is up. The
    // failure waits while the spaceport dialog is open, and the failed flag keeps it from
    // happening twice.
    if (state.get(MissionState::failed) != 0 || days <= kNoLimit || days > 0 || SpaceportDialog != nullptr) return;
    state.set(MissionState::failed, 1);
    // Hidden missions fail without sound or message, so the player does not learn of them.
    if ((state.get(MissionState::flags) & kHiddenMission) == 0) {
        PlayFlightSound(kTimeUpSound, kTimeUpPriority);
        ShowGameText(kTimeUpText, kTimeUpTicks);
    }
    QuickFailMission(slot);
}

void GoalMet(int16_t slot, ActiveMission& m)
{
    if (m.get(Mission::shipGoalText) != -1) ShowMissionText(m.get(Mission::shipGoalText), slot);
    if (m.get(Mission::shipGoal) != kNoGoal) {
        RunMissionExpression(slot, "mission ship goal complete", Mission::onShipGoal);
    }
    // The abort comes last because the text and the expression above still work on this slot.
    if ((m.get(Mission::flags) & kAbortWhenDone) != 0) AutoAbortMission(slot);
}

bool InCode(int16_t c, int16_t first, int16_t last) { return c >= first && c <= last; }

}  // namespace

void UpdateMissionShipGoal(int16_t slot)
{
    if (!ActiveMissionInUse(slot)) return;
    ActiveMission& m = ActiveMissions[slot];
    ActiveMissionState& state = ActiveMissionStates[slot];
    // Clears a done flag set before the ships came. When they appear, TestGoal sets it again, and
    // UpdateMissionShipGoal sees the change it needs to run the goal-met actions and the abort.
    if (m.get(Mission::shipGoal) == kNoGoal && m.get(Mission::shipCount) > 0 && m.get(Mission::shipsAppeared) < 1 &&
        (m.get(Mission::flags) & kAbortWhenDone) != 0)
        state.set(MissionState::shipGoalDone, 0);
    const bool was = state.get(MissionState::shipGoalDone) != 0;
    TestGoal(slot, m, state);
    ApplyTimeLimit(slot, m, state);
    // The time limit may have ended the mission and emptied the slot.
    if (!ActiveMissionInUse(slot)) return;
    if (state.get(MissionState::failed) == 0 && state.get(MissionState::shipGoalDone) != 0 && !was) GoalMet(slot, m);
}

void UpdateMissionShipGoals()
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) UpdateMissionShipGoal(slot);
}

bool IsMissionSystem(int16_t s, int16_t slot)
{
    if (!MissionSlotInTable(slot)) return false;
    const ActiveMission& m = ActiveMissions[slot];
    const int16_t c = m.get(Mission::laterSystem);
    if (c == -1 || c == kMissionSystemOfPlayer) return s == GetCurrentSystem();
    // A destination without a system gives -1, which must not match a system argument of -1.
    if (c == -2) return StellarSystemIndex(m.get(Mission::destStellar)) == s && s != -1;
    if (c == -3) return StellarSystemIndex(m.get(Mission::returnStellar)) == s && s != -1;
    // Either the named system or the active one standing in for it is accepted.
    if (InCode(c, 128, 2175)) return s == c - 128 || s == GetActiveEquivalentSystem(static_cast<int16_t>(c - 128));
    // A system and its direct links: 5012 accepts system 12 and each system linked from it.
    if (InCode(c, 5000, 9998)) {
        const auto hub = static_cast<int16_t>(c - 5000);
        if (s == hub) return true;
        if (!SystemInTable(hub)) return false;
        for (int16_t link : SystemAt(hub).links)
            if (link == s) return true;
        return false;
    }
    if (!SystemInTable(s)) return false;
    const int16_t h = SystemAt(s).government;
    const auto g = [c](int16_t base) { return static_cast<int16_t>(c - base); };
    // Code 9999 gives government -1 and so accepts systems without a government.
    if (InCode(c, 9999, 14999)) return h == g(10000);
    // The government's own systems count here, whereas the random picks for the same codes leave
    // them out.
    if (InCode(c, 15000, 19999)) return h != -1 && (h == g(15000) || GovtsAllied(h, g(15000)));
    if (InCode(c, 20000, 24999)) return h != g(20000);
    if (InCode(c, 25000, 29999)) {
        const int16_t other = g(25000);
        // Only a government of the table can be hostile to all.
        const bool hostileToAll = GovernmentInTable(other) && (Governments[other].flags & 1) != 0;
        // A government hostile to all has every other governed system as enemy except those of its
        // allies; for the rest GovtsEnemies decides.
        return h != -1 && ((hostileToAll && h != other && !GovtsAllied(h, other)) || GovtsEnemies(h, other));
    }
    if (InCode(c, 30000, 30999)) return h != -1 && GovtsSameClass(h, g(30000));
    if (InCode(c, 31000, 31999)) return h != -1 && !GovtsSameClass(h, g(31000));
    return false;
}

void ResetMissionShipTimers()
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!ActiveMissionInUse(slot)) continue;
        ActiveMission& m = ActiveMissions[slot];
        // Only a first group that starts with mode 1 and belongs in this system is sent for again.
        // The later group below restarts for each running mission.
        if (m.get(Mission::shipCount) > 0 && ShipsAreHere(m) && m.get(Mission::shipStart) == 1) {
            m.set(Mission::shipDelay, FirstShipDelay(m));
            m.set(Mission::shipsAppeared, 0);
        }
        RestartLaterGroup(m);
    }
}

int16_t FirstShipDelay(const ActiveMission& m)
{
    // Escorts return before the random draw, so they use up no random number.
    if (m.get(Mission::shipCode) == kEscortBehaviour && m.get(Mission::shipGoal) == kEscort) return kEscortDelay;
    return static_cast<int16_t>(kDelayBase + RandomInt(kDelayBase));
}
