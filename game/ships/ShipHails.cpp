// A person's ship: kept at full strength when the person is beyond harm, and
// its hail to the player, which the person's flags allow or forbid.

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionOffers.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Persons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/ShipFrame.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

// The person's flags that decide a hail.
constexpr uint16_t kHailNeedsSecondEnable = 0x0004;
constexpr uint16_t kHailNeedsFriend = 0x0008;
constexpr uint16_t kHailWhenAttacking = 0x0010;
constexpr uint16_t kHailWhenDisabled = 0x0020;
constexpr uint16_t kHailOnce = 0x0080;
constexpr uint16_t kHailNeedsMission = 0x0400;
constexpr uint16_t kHailNotLeaving = 0x0800;
constexpr uint16_t kHailNotToTrader = 0x1000;
constexpr uint16_t kHailNotToCarrier = 0x2000;
constexpr uint16_t kHailNotToWarship = 0x4000;

constexpr int16_t kHailChance = 140;
constexpr uint32_t kHailPauseTicks = 2700;

// A forced hail skips the random draw and the pause, but it still has to be allowed.
struct HailDecision {
    bool allowed;
    bool forced;
};

// The conditions that no flag can lift, tested before any flag is read.
bool HailConsidered(const ShipFrame& f, const Person& person)
{
    return person.hailText >= 0 && person.available != 0 && Ships[0].jumpTimer <= 0.0f && IsShipVisibleTo(0, f.slot) &&
           !IsShipDestroyed(f.slot) && !AIIsJumpingOut(f.slot);
}

bool MissionOnOffer(int16_t slot, int16_t mission)
{
    // The mission check is made with this ship as the offering one. It must be set back to -1
    // before returning, or later checks would still see this ship.
    SetOfferingShip(slot);
    const bool available = IsMissionAvailable(mission, false);
    SetOfferingShip(-1);
    return available;
}

// Sets a first answer from the ship's state, then lets each remaining flag only take permission
// away. The order matters: the attack rule replaces the first answer, so it has to come before the
// refusals.
HailDecision DecideHail(const ShipFrame& f, const Person& person)
{
    const uint16_t flags = person.flags;
    // By default a ship hails while it is not disabled; kHailWhenDisabled turns this round, so
    // that only a disabled one does.
    HailDecision d{(flags & kHailWhenDisabled) != 0 ? f.disabled : !f.disabled, false};
    // With both flags set, a disabled ship keeps the answer above, and any other must be attacking
    // the player's side and not have hailed before.
    if ((flags & kHailWhenAttacking) != 0 && !f.disabled) {
        d.forced = f.ship.hailedOnce == 0 && AIIsAttackingPlayerSide(f.slot);
        d.allowed = d.forced;
    }
    if ((flags & kHailNeedsSecondEnable) != 0 && person.enabled == 0) d.allowed = false;
    if ((flags & kHailNeedsFriend) != 0 && !AIIsFriendlyToPlayer(f.slot)) d.allowed = false;
    if ((flags & kHailNeedsMission) != 0 && person.linkedMission >= 0 && !MissionOnOffer(f.slot, person.linkedMission))
        d.allowed = false;
    if ((flags & kHailNotLeaving) != 0 && AIIsLeaving(f.slot)) d.allowed = false;
    const int16_t playerClass = Ships[0].shipClass;
    // A class number out of range gives 0, which none of the three refusals below matches.
    const int16_t playerAI = playerClass >= 0 && playerClass < kShipClassCount ? ShipClasses[playerClass].aiType : 0;
    if ((flags & kHailNotToTrader) != 0 && playerAI == 1) d.allowed = false;
    if ((flags & kHailNotToCarrier) != 0 && playerAI == 2) d.allowed = false;
    if ((flags & kHailNotToWarship) != 0 && playerAI >= 3) d.allowed = false;
    if ((flags & kHailOnce) != 0 && f.ship.hailedOnce != 0) d.allowed = false;
    return d;
}

void ConsiderHail(ShipFrame& f, const Person& person)
{
    if (!HailConsidered(f, person)) return;
    const HailDecision d = DecideHail(f, person);
    if (!d.allowed) return;
    if (!d.forced) {
        // An unforced hail needs a draw of 0 from 140, a message line that is free, and more than
        // 2700 ticks since this ship's last hail.
        if (RandomInt(kHailChance) != 0) return;
        if (StatusMessageLine.remainingFrames >= 1 || TickCount() - f.ship.lastHailTick <= kHailPauseTicks) return;
    }
    SetOfferingShip(f.slot);
    ShowPersonHail(person.hailText);
    SetOfferingShip(-1);
    // Set for every person, not only those with kHailOnce, because the attack rule reads it too
    // and would otherwise force the hail again on each frame.
    f.ship.hailedOnce = 1;
    f.ship.lastHailTick = TickCount();
}

}  // namespace

void RunPersonShip(ShipFrame& f)
{
    if (f.ship.person < 0 || Persons == nullptr) return;
    const Person& person = PersonAt(f.ship.person);
    // A negative multiplier marks a person beyond harm: shield and armour are filled up again on
    // every call, so damage lasts no longer than until the next one.
    if (person.multiplier < 0.0f) {
        f.ship.shield = GetMaxShield(f.slot);
        f.ship.armour = GetMaxArmor(f.slot);
    }
    ConsiderHail(f, person);
}
