/*
 * Settles the running missions when the player lands. CheckMissionsOnLanding walks the slots,
 * brings each ship goal up to date and lets MissionCargoAtStellar load or unload. Then, at the
 * return stellar, it ends the mission as failed or completed by the flags in ActiveMissionStates.
 * The cargo step must come before that decision, because it sets destinationDone and clears
 * cargoAboard.
 */
#include "game/missions/LandingChecks.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionShipGoals.h"
#include "game/missions/StoryState.h"
#include "game/player/OutfitEffects.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"

#include "platform/Forbidden.h"

namespace {

// The loaded value belongs to pickupMode and the delivered ones to dropoffMode, so 1 means the
// destination in the first and the return stellar in the second.
constexpr int16_t kLoadedAtDestination = 1;
constexpr int16_t kDeliveredAtDestination = 0;
constexpr int16_t kDeliveredAtReturn = 1;
constexpr int16_t kNoGoal = -1;
constexpr int16_t kEscortGoal = 3;

// A place of the mission counts when it is the stellar or shares its name.
bool IsPlace(int16_t place, int16_t stellar)
{
    // Both indexes are checked before the names are compared, so a place outside the table matches
    // nowhere.
    return StellarInTable(place) && StellarInTable(stellar) && StellarsShareName(place, stellar);
}

void Dropoff(int16_t slot, bool updateAttributes)
{
    ActiveMission& m = ActiveMissions[slot];
    m.set(Mission::cargoAboard, 0);
    LogMissionTransition(slot, "doing mission cargo dropoff", "");
    if (m.get(Mission::dropoffText) != -1) {
        ShowMissionText(m.get(Mission::dropoffText), slot);
        if (updateAttributes) UpdatePlayerAttributes();
    }
    CargoPanelDirty = true;
}

// Holds the cargo back while a ship goal is open. An escort goal with no ship destroyed does not
// block, although shipGoalDone may still be 0: CheckMissionsOnLanding sets it only after the cargo
// step. With goal 3 and shipsDestroyed 0 the cargo is delivered; with shipsDestroyed 1 it stays
// aboard.
bool GoalBlocksDelivery(const ActiveMission& m, const ActiveMissionState& state)
{
    const int16_t goal = m.get(Mission::shipGoal);
    return state.get(MissionState::shipGoalDone) == 0 && goal != kNoGoal &&
           !(goal == kEscortGoal && m.get(Mission::shipsDestroyed) < 1);
}

}  // namespace

void MissionCargoAtStellar(int16_t slot, int16_t here)
{
    if (!ActiveMissionInUse(slot)) return;
    ActiveMission& m = ActiveMissions[slot];
    ActiveMissionState& state = ActiveMissionStates[slot];
    // The destination is handled before the return stellar, so when both are the same place one
    // landing can load the cargo here and deliver it below.
    if (IsPlace(m.get(Mission::destStellar), here)) {
        if (m.get(Mission::pickupMode) != kLoadedAtDestination || m.get(Mission::cargoAboard) != 0) {
            // Nothing to load here, or it is aboard already, so arriving is enough. When the cargo
            // is missing and there is no room, neither branch runs: destinationDone stays as it
            // was and a later landing tries again.
            state.set(MissionState::destinationDone, 1);
        } else if (CheckMissionCargoSpace(m.get(Mission::cargoType), m.get(Mission::cargoQuantity))) {
            m.set(Mission::cargoAboard, 1);
            state.set(MissionState::destinationDone, 1);
            LogMissionTransition(slot, "doing mission cargo pickup", "");
            if (m.get(Mission::pickupText) != -1) ShowMissionText(m.get(Mission::pickupText), slot);
        }
        if (m.get(Mission::dropoffMode) == kDeliveredAtDestination && m.get(Mission::cargoAboard) != 0)
            Dropoff(slot, true);
    }
    if (IsPlace(m.get(Mission::returnStellar), here) && m.get(Mission::dropoffMode) == kDeliveredAtReturn &&
        m.get(Mission::cargoAboard) != 0 && !GoalBlocksDelivery(m, state))
        Dropoff(slot, false);
}

void CheckMissionsOnLanding()
{
    LastOfferPlace = -1;
    const int16_t here = Ships[0].navTarget;
    bool completed = false;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!ActiveMissionInUse(slot)) continue;
        UpdateMissionShipGoal(slot);
        MissionCargoAtStellar(slot, here);
        const ActiveMission& m = ActiveMissions[slot];
        ActiveMissionState& state = ActiveMissionStates[slot];
        // The slot is tested again because the calls above may have ended the mission.
        if (ActiveMissionInUse(slot) && IsPlace(m.get(Mission::returnStellar), here)) {
            const int16_t dest = m.get(Mission::destStellar);
            // A pickup still waiting for room keeps the errand open.
            const bool pickupWaits = m.get(Mission::pickupMode) == kLoadedAtDestination &&
                                     m.get(Mission::cargoAboard) == 0 && state.get(MissionState::destinationDone) == 0;
            // A mission without a destination has nothing to reach, and the cargo step cannot set
            // the flag for it, so it is set here.
            if ((m.get(Mission::returnStellar) == dest && !pickupWaits) || dest == -1)
                state.set(MissionState::destinationDone, 1);
            // Failure is decided first: a failed mission ends as failed even when both of its
            // goals are done.
            if (state.get(MissionState::failed) != 0) {
                FailMission(slot);
            } else {
                // An escort goal is met by arriving at the return stellar with shipsDestroyed
                // still below 1.
                if (m.get(Mission::shipGoal) == kEscortGoal && m.get(Mission::shipsDestroyed) < 1)
                    state.set(MissionState::shipGoalDone, 1);
                if (state.get(MissionState::destinationDone) != 0 && state.get(MissionState::shipGoalDone) != 0) {
                    CompleteMission(slot);
                    completed = true;
                }
            }
        }
        UpdateMissionShipGoal(slot);
    }
    EnsureActiveSystem();
    // Prepared once, after the loop, so that the new offers see the final state of all the slots.
    if (completed) PrepareMissionOffers();
}
