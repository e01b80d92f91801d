// Hailing from flight: the navigation stellar or the target ship answers,
// or a person's ship offers its mission.
#include "game/ai/AIGoals.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionOfferDialog.h"
#include "game/missions/MissionRecords.h"
#include "game/player/Cloaking.h"
#include "game/player/Contact.h"
#include "game/player/ContactRules.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightSounds.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/TargetBrackets.h"
#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kLandingMode = 2;
constexpr uint32_t kStellarSilent = 0x20;

constexpr uint16_t kGovtIgnoresHails = 0x400;
constexpr int16_t kPodClass = 767;
constexpr uint16_t kPersonReplacedByMissionShip = 0x40;
constexpr uint16_t kPersonGoneAfterOffer = 0x100;
constexpr uint16_t kPersonOffersOnBoarding = 0x200;
constexpr uint16_t kPersonLeavesAfterOffer = 0x800;
constexpr int16_t kGoalEscortPlayer = 3;
constexpr int16_t kNoAnswerText = 53;
constexpr int16_t kJumpingText = 54;
constexpr int16_t kRefusalFrames = 240;
constexpr uint16_t kPlainPriority = 1;
constexpr uint16_t kNoAnswerPriority = 5;

// An index outside the table, such as -1, counts as not ignoring hails.
bool GovernmentIgnoresHails(int16_t g)
{
    return GovernmentInTable(g) && (Governments[g].flags & kGovtIgnoresHails) != 0;
}

void HailNavStellar(const ShipObject& player)
{
    // Without a stellar selected for landing only the refusal sound plays; an unsuitable one goes
    // through RefuseContact with a text.
    if (player.navMode != kLandingMode || player.navTarget == -1) {
        PlayFlightSound(kRefusalSound, kNoAnswerPriority);
        return;
    }
    const int16_t s = player.navTarget;
    // StellarInTable must come first, since the other tests read the record. Gates and wormholes
    // refuse just as inactive, unseen or silent stellars do.
    if (!StellarInTable(s) || StellarAt(s).active == 0 || IsGateOrWormhole(StellarAt(s)) || !StellarIsVisible(s) ||
        (StellarAt(s).flags & kStellarSilent) != 0) {
        RefuseContact(kNoAnswerPriority, kNoAnswerText, kRefusalFrames);
        return;
    }
    // The stellar is captured by value, so the contact keeps it even if navTarget changes
    // meanwhile.
    RunContactScreen(true, [s] { HailPlanet(s); });
}

// The ship's own government and that of its class can each silence it. An escort led by the player
// (leader 0) and not belonging to a mission is exempt from that, but no ship answers when disabled
// or of kPodClass.
bool Answers(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    const bool ownEscort = ship.leader == 0 && ShipMissionSlot(ship) == -1;
    const bool classKnown = ship.shipClass >= 0 && ship.shipClass < kShipClassCount;
    // The fallback of -1 for an unknown class also keeps the index from reading outside
    // ShipClasses.
    const int16_t commGovernment = classKnown ? ShipClasses[ship.shipClass].commGovernment : int16_t{-1};
    if (!ownEscort && (GovernmentIgnoresHails(ship.government) || GovernmentIgnoresHails(commGovernment))) return false;
    return ship.shipClass != kPodClass && !IsShipDisabled(slot);
}

// Turns a mission's definition number into its slot among the running missions, -1 when it is not
// running; the first match wins.
int16_t FindRunningMission(int16_t definition)
{
    for (int16_t m = 0; m < kActiveMissionCount; ++m) {
        if (MissionSlotInUse(ActiveMissionStates[m]) && ActiveMissions[m].get(Mission::definition) == definition)
            return m;
    }
    return -1;
}

// The mission's special ship takes the person ship's place, in the target too.
void ReplaceWithMissionShip(ShipObject& ship, int16_t m)
{
    const ActiveMission& mission = ActiveMissions[m];
    const int16_t n = CreateShipForMission(mission.get(Mission::shipDude), ship.shipClass, Ships[0].systemIndex, m);
    // When no ship could be created, the person's ship stays as it was and remains the target.
    if (!ShipSlotInTable(n)) return;
    ShipObject& special = Ships[n];
    special.x = ship.x;
    special.y = ship.y;
    special.vx = ship.vx;
    special.vy = ship.vy;
    special.heading = ship.heading;
    if (mission.get(Mission::shipGoal) == kGoalEscortPlayer) AIFollowLeader(n);
    // Retired only after its position, motion and heading have been copied to the new ship.
    ship.active = 0;
    Ships[0].target = n;
    TargetBracketSize = 0.0f;
    TargetPanelDirty = true;
}

void AcceptHailOffer(int16_t slot, Person& person)
{
    if ((person.flags & kPersonGoneAfterOffer) != 0) person.available = 0;
    if ((person.flags & kPersonLeavesAfterOffer) != 0) AIHyperOut(slot);
    // The person names the mission by definition, but ActiveMissions goes by slot, hence the
    // search; -1 skips the replacement.
    const int16_t m = FindRunningMission(person.linkedMission);
    // One ship can stand in for only one, so a mission with several special ships leaves the
    // person's ship in place.
    if (m != -1 && (person.flags & kPersonReplacedByMissionShip) != 0 && ActiveMissions[m].get(Mission::shipCount) == 1)
        ReplaceWithMissionShip(Ships[slot], m);
}

// A person with a linked mission offers it, unless the offer waits for boarding or the mission is
// unavailable; otherwise the ordinary hail opens. The offering ship is set before the availability
// check.
void HailShip(int16_t slot)
{
    Person* person = ShipPerson(Ships[slot]);
    if (person == nullptr || person->linkedMission == -1 || (person->flags & kPersonOffersOnBoarding) != 0) {
        RunContactScreen(true, [slot] { DoHailShip(slot); });
        return;
    }
    SetOfferingShip(slot);
    if (!IsMissionAvailable(person->linkedMission, true)) {
        RunContactScreen(true, [slot] { DoHailShip(slot); });
    } else {
        PlayFlightSound(kNoticeSound, kPlainPriority);
        const int16_t mission = person->linkedMission;
        const int16_t answer = RunContactScreen(true, [mission] { return OfferMission(mission); });
        RedrawGameScreen();
        if (answer == 1) AcceptHailOffer(slot, *person);
    }
    MissionOfferInFlight = false;
    // Read from the target rather than from slot, because ReplaceWithMissionShip may have put the
    // new ship there.
    OfferingShipSlot = Ships[0].target;
}

}  // namespace

void HailTarget()
{
    ShipObject& player = Ships[0];
    if (IsShipCloaked(0) || IsShipDestroyed(0) || player.jumpTimer > 0.0f) {
        PlayFlightSound(kRefusalSound, kPlainPriority);
        return;
    }
    const int16_t target = player.target;
    // Alt hails the navigation stellar even when a ship is targeted.
    if (!ShipSlotInTable(target) || AltHeld()) {
        HailNavStellar(player);
        return;
    }
    const ShipObject& ship = Ships[target];
    if (ship.jumpTimer > 0.0f) {
        if (IsShipDisabled(target))
            RefuseContact(kNoAnswerPriority, kNoAnswerText, kRefusalFrames);
        else
            RefuseContact(kPlainPriority, kJumpingText, kRefusalFrames);
        return;
    }
    if (!Answers(target)) {
        RefuseContact(kNoAnswerPriority, kNoAnswerText, kRefusalFrames);
        return;
    }
    HailShip(target);
    DrawStatusBar(true);
    RedrawStatusMessage(false);
}
