// The answers of a hailed ship: the request's decision tree and the
// greeting.
#include <cstring>

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/CombatOdds.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/ContactRules.h"
#include "game/player/ShipState.h"
#include "game/screens/HailShip.h"
#include "game/screens/HailState.h"
#include "game/screens/Payment.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kLowFuel = 100.0f;

bool SpecialShipOfKind0(const ShipObject& ship)
{
    const int16_t m = ShipMissionSlot(ship);
    return m != -1 && MissionSlotInUse(ActiveMissionStates[m]) && ActiveMissions[m].get(Mission::shipCode) == 0;
}

// Target 0 is the player, so a ship refuelling or repairing another one does not count.
bool ServingPlayer(const ShipObject& ship)
{
    return (ship.aiGoal == kGoalRefuel || ship.aiGoal == kGoalRepair) && ship.target == 0;
}

// Message -1 keeps the text already shown; AnswerShipRequest sets only messages from 0 up.
RequestPlan Say(int16_t message) { return RequestPlan{RequestKind::Say, message}; }

// Only a ship that is bound to no kind 0 mission, defends no stellar and takes bribes gets as far
// as an offer. canBeBribed dates from the opening of the hail.
RequestPlan PlanHostile(const ShipObject& ship)
{
    if (SpecialShipOfKind0(ship) || ship.defendedStellar != -1 || ship.person == kDominationPersonSlot ||
        HailState.canBeBribed == 0)
        return Say(19);
    return RequestPlan{RequestKind::OfferBribe, 18};
}

RequestPlan PlanDefence(const ShipObject& ship)
{
    if (!AIHasHostileNeighbour(ship.slot)) return Say(19);
    // Tested before the AI type, so free defence also covers types that would refuse or ask for
    // money.
    if (HailFlags.freeDefence) return RequestPlan{RequestKind::FreeDefence, 29};
    switch (ship.aiType) {
        case 1: return Say(17);
        case 2:
            // The slot number decides, so asking again gives the same answer: without a
            // government, slot 6 offers defence and slot 7 refuses.
            if (ship.slot % 3 == 0 && ship.government == -1) return RequestPlan{RequestKind::OfferDefence, 18};
            return Say(17);
        case 3:
        case 4: return RequestPlan{RequestKind::OfferDefence, 18};
        // The remaining types help without payment. The plan's message is not read for this kind;
        // AnswerShipRequest sets 29 itself.
        default: return RequestPlan{RequestKind::DefendAtRandom, 29};
    }
}

RequestPlan PlanService(const ShipObject& ship)
{
    const ShipObject& player = Ships[0];
    // A ship that can hold no fuel does not count as low. With room for 300, a level of 99 is low
    // and exactly 100 is not.
    const bool lowFuel = player.fuel < kLowFuel && GetMaxFuel(0) >= 1;
    if (!lowFuel && !IsShipDisabled(0)) return Say(14);
    if (ship.aiType >= kAIFighter) return Say(25);
    return RequestPlan{HailFlags.freeService ? RequestKind::FreeService : RequestKind::OfferService, 28};
}

// The offer's message by the price mood, then the payment.
int16_t OfferAndAsk(int16_t middle)
{
    const float factor = HailState.priceFactor;
    // Unshifted moods run from 0.80 to 1.20 and give the middle message; 0.5 less gives 23 and 0.5
    // more gives 24. The text is set before the payment is asked for, and SettleOffer replaces it
    // afterwards.
    SetCommText(factor < 0.8f ? int16_t{23} : factor > 1.2f ? int16_t{24} : middle);
    return OfferBribe();
}

void Serve(int16_t slot)
{
    SetCommText(29);
    // Repair comes first: a disabled player who is also low on fuel gets only the repair from this
    // request.
    if (IsShipDisabled(0))
        AIRepairPlayer(slot);
    else
        AIRefuelPlayer(slot);
}

// After a paid, declined or unaffordable offer.
void SettleOffer(int16_t slot, RequestKind kind, int16_t paid)
{
    // Handled before the kinds are told apart, so a negative result does not set a hostile ship on
    // the player, as a 0 does.
    if (paid < 0) {
        SetCommText(12);
        return;
    }
    if (kind == RequestKind::OfferBribe) {
        if (paid == 1) {
            SetCommText(20);
            AIHyperOut(slot);
            // Later requests in the same hail see the new type, while canBeBribed and HailFlags
            // stay as they were at the opening.
            Ships[slot].aiType = kAITrader;
        } else {
            SetCommText(30);
            AIAttackPlayer(slot);
        }
        return;
    }
    if (paid == 0) {
        SetCommText(31);
    } else if (kind == RequestKind::OfferDefence) {
        SetCommText(29);
        AIAttackPlayersAttacker(slot);
    } else {
        Serve(slot);
    }
}

}  // namespace

// The order decides. A disabled ship cannot even be dismissed, but a working escort can, although
// its government refuses requests. While the player is under attack a friendly ship considers
// defence and not service, however low the fuel.
RequestPlan PlanShipRequest(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot)) return Say(HailFlags.talksNever ? int16_t{-1} : int16_t{1});
    if (ship.leader == 0 && ship.aiType == kAIEscort && !HailFlags.missionKind1)
        return RequestPlan{RequestKind::Dismiss, 38};
    if (HailFlags.refusesRequests) return Say(-1);
    if (AIIsHostileToPlayer(slot)) return PlanHostile(ship);
    if (AIIsFriendlyToPlayer(slot) && HailState.quietGovernment == 0 && !HailFlags.noAssistance) {
        // A busy ship takes on nothing new; it says 29 when its present job already serves the
        // player.
        if (AIIsUnderAttack(slot) || AIIsOnDuty(slot))
            return Say(ServingPlayer(ship) ? int16_t{29} : ship.aiType >= kAIFighter ? int16_t{22} : int16_t{16});
        if (AnyShipAttacksPlayer()) return PlanDefence(ship);
        return PlanService(ship);
    }
    return Say(19);
}

void AnswerShipRequest(int16_t slot)
{
    PlayHailSound(kHailButtonSound);
    const RequestPlan plan = PlanShipRequest(slot);
    switch (plan.kind) {
        case RequestKind::Say:
            if (plan.message >= 0) SetCommText(plan.message);
            return;
        case RequestKind::Dismiss:
            // Only noted here; DoHailShip releases the escort after the dialog loop.
            HailState.dismissed = 1;
            SetCommText(plan.message);
            return;
        case RequestKind::FreeDefence:
            SetCommText(29);
            AIAttackPlayersAttacker(slot);
            // Reinforcements come with free defence only; paid defence in SettleOffer gives just
            // the attack order.
            CallReinforcements(slot, true);
            return;
        case RequestKind::DefendAtRandom:
            SetCommText(29);
            AIAttackRandomAggressor(slot);
            return;
        case RequestKind::FreeService: Serve(slot); return;
        case RequestKind::OfferBribe:
        case RequestKind::OfferDefence:
        case RequestKind::OfferService: SettleOffer(slot, plan.kind, OfferAndAsk(plan.message)); return;
    }
}

void AnswerGreeting(int16_t slot)
{
    PlayHailSound(kHailButtonSound);
    if (IsShipDisabled(slot) || HailFlags.talksNever) {
        SetCommText(1);
    } else if (AIIsHostileToPlayer(slot)) {
        SetCommText(13);
    } else if (AIIsFriendlyToPlayer(slot)) {
        // Copies the length byte along with the text. The chatter was chosen when the hail opened,
        // so greeting again repeats it.
        std::memcpy(HailState.commText, HailState.chatterText, sizeof(HailState.commText));
    } else {
        SetCommText(13);
    }
}
