/*
 * Settles one boarding between two ships given by slot, within a single call. The odds are drawn
 * once, from 10 to 100, and passed along, since they fix both the share of the player's money that
 * is lost and the chance of capture. Cargo and money change hands in the Ships table first, then
 * the loss is reported. Capture comes last, because it overwrites the leader and captureKind that
 * decide whether a loss is reported. Slot 0 is the player, who is never captured here but may have
 * missions fail.
 */
#include "game/ai/Plunder.h"

#include <algorithm>
#include <string>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Cargo.h"
#include "game/player/Credits.h"
#include "game/player/EffectWalk.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Truncate.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kBoardingModifier = 25;
constexpr int16_t kCommodities = 6;
constexpr int16_t kOddsSpread = 21;  // the odds move by -10..+10
constexpr int32_t kOddsFloor = 10;
constexpr int32_t kOddsCeiling = 100;
constexpr int32_t kCaptureOdds = 40;  // odds above this may capture
constexpr int16_t kCaptureDraw = 101;
constexpr float kCapturedCountdown = 150.0f;
constexpr float kCapturedArmour = 0.66f;
constexpr uint16_t kMissionFailsWhenPlundered = 0x8000;
constexpr int16_t kMessageFrames = 400;

constexpr int16_t kCargoText = 373;
constexpr int16_t kLostText = 374;
constexpr int16_t kTonsOfText = 391;
constexpr int16_t kAndText = 392;
constexpr int16_t kEscortCapturedText = 168;
constexpr int16_t kShipCapturedText = 169;

// Boarding strength from outfits: the positive values of the boarding effect
// add to the ship's strength, the negative ones count apart against it.
struct BoardingEffects {
    int64_t positive = 0;
    int64_t negative = 0;  // as a magnitude
};

// The player's owned outfits; another ship's class's default outfits.
BoardingEffects OutfitBoardingEffects(int16_t slot)
{
    BoardingEffects sum;
    ForEachEffect(slot, kBoardingModifier, [&sum](int, int16_t value, int16_t count) {
        if (value > 0) sum.positive += static_cast<int64_t>(value) * count;
        if (value < 0) sum.negative -= static_cast<int64_t>(value) * count;
    });
    return sum;
}

// The odds in percent that the boarding party wins, 10..100; one draw.
int32_t BoardingOdds(int16_t pirate, int16_t victim)
{
    const BoardingEffects attack = OutfitBoardingEffects(pirate);
    const BoardingEffects defence = OutfitBoardingEffects(victim);
    const double sa = ShipClasses[Ships[pirate].shipClass].strength + static_cast<double>(attack.positive);
    // The floor of 1.0 keeps the division below from meeting zero.
    const double sv =
        std::max(ShipClasses[Ships[victim].shipClass].strength + static_cast<double>(defence.positive), 1.0);
    // Equal strengths give 50: 100 * 100 / (100 * 2). A pirate twice as strong gets 100, one half
    // as strong 25.
    int32_t odds = TruncToInt32(sa * 100.0 / (sv * 2.0));
    odds = SatAdd32(SatAdd32(odds, attack.negative), -defence.negative);
    // The draw takes off 0 to 20 and the floor adds 10 back, so 50 ends between 40 and 60. A
    // result below zero gives 10, and nothing passes 100.
    const int64_t less = static_cast<int64_t>(odds) - RandomInt(kOddsSpread);
    return less < 0 ? kOddsFloor : std::min(SatAdd32(less, kOddsFloor), kOddsCeiling);
}

// Negative entries count as nothing, so they neither create room in the raider's hold nor hide
// tons in the victim's.
int32_t PositiveCargo(const ShipObject& ship)
{
    int32_t sum = 0;
    for (const int16_t amount : ship.cargo) sum += std::max<int32_t>(amount, 0);
    return sum;
}

// Tons moved from the victim's hold to the pirate's, commodity by drawn
// commodity, until the pirate is full or the victim empty.
int32_t TakeCargo(int16_t pirate, int16_t victim)
{
    ShipObject& raider = Ships[pirate];
    ShipObject& prey = Ships[victim];
    int32_t room = ShipClasses[raider.shipClass].cargoSpace - PositiveCargo(raider);
    const int32_t capacity = victim == 0 ? GetPlayerCargoSpace() : ShipClasses[prey.shipClass].cargoSpace;
    // held never exceeds the positive cargo left, so while it is above zero some commodity still
    // has tons to move.
    int32_t held = std::min(PositiveCargo(prey), capacity);
    int32_t taken = 0;
    while (room > 0 && held > 0) {
        const int16_t k = RandomInt(kCommodities);
        if (prey.cargo[k] <= 0) continue;
        // With room for 12 and a victim of capacity 30 holding 5 and 20 tons, drawing the 5 first
        // moves 5, then min(7, 20, 25) moves 7 and the raider is full.
        const int32_t moved = std::min({room, static_cast<int32_t>(prey.cargo[k]), capacity - taken});
        prey.cargo[k] = static_cast<int16_t>(prey.cargo[k] - moved);
        raider.cargo[k] = static_cast<int16_t>(std::min<int32_t>(raider.cargo[k] + moved, INT16_MAX));
        room -= moved;
        held -= moved;
        taken += moved;
    }
    return taken;
}

// Credits taken from the player; another ship's money is simply gone.
int32_t TakeMoney(int16_t pirate, int16_t victim, int32_t odds)
{
    ShipObject& prey = Ships[victim];
    if (victim != 0) {
        prey.credits = 0;
        return 0;
    }
    // The share is 30 percent of the odds: at odds 50, 10000 credits lose 1500. Truncation spares
    // small sums, such as 33 credits at odds 10, which come to 0.99.
    const int32_t amount = TruncToInt32(odds * 30 * 0.01 * prey.credits * 0.01);
    if (amount <= 0) return 0;
    ChangePlayerCredits(-amount);
    Ships[pirate].credits = SatAdd32(Ships[pirate].credits, amount);
    return amount;
}

bool ReportsLoss(int16_t victim)
{
    const ShipObject& ship = Ships[victim];
    return victim == 0 || (ship.leader < 0 && ship.missionSlot < 0 && ship.captureKind >= 1);
}

void ReportLoss(int32_t tons, int32_t credits)
{
    CargoPanelDirty = true;
    std::string text;
    if (tons > 0) {
        text = NumberText(tons) + " " + PascalText(tons < 2 ? TonLabel : TonsLabel) + " " +
               GameTextString(kTonsOfText) + " " + GameTextString(kCargoText) + " ";
        if (credits > 0) text += GameTextString(kAndText) + " ";
    }
    if (credits > 0) text += NumberText(credits) + " " + (credits < 2 ? CreditLabelText : CreditsLabelText) + " ";
    PlayFlightSound(kCancelSound, 1);
    ShowFlightText(text + GameTextString(kLostText), kMessageFrames);
}

// Ships that were fighting over the captured ship have nothing left to fight.
void StandDownAttackers(int16_t victim)
{
    // Starts at 1 so that the player's own target is left alone. With target and damageTally both
    // cleared, the goal choosers no longer see these ships as provoked.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        if (ship.active == 0 || ship.target != victim) continue;
        ship.target = ship.navTarget = -1;
        ship.aiGoal = kGoalHiJack;
        ship.aiBehaviour = kBehaviourLoJack;
        ship.damageTally = 0;
    }
}

void Capture(int16_t pirate, int16_t victim)
{
    ShipObject& ship = Ships[victim];
    // Must run before the assignments below, which erase the leader and captureKind it tests. A
    // captureKind of 0 picks the ship text, any other value the escort text.
    if (ship.leader == 0 || ship.captureKind >= 0) {
        const std::string what = GameTextString(ship.captureKind == 0 ? kShipCapturedText : kEscortCapturedText);
        PlayFlightSound(kCancelSound, 1);
        ShowFlightText(what + " " + GameTextString(kLostText), kMessageFrames);
        StandDownAttackers(victim);
    }
    ship.leader = pirate;
    ship.government = Ships[pirate].government;
    ship.person = -1;
    ship.aiType = kAIEscort;
    ship.captureKind = -1;
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.beingBoarded = 0;
    ship.waitTimer = kCapturedCountdown;
    // Read after the person is gone: a pilot's bonus stays with the pilot.
    ship.armour = kCapturedArmour * GetMaxArmor(victim);
    ship.shield = 0.0f;
}

void FailPlunderedMissions()
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        const ActiveMissionState& state = ActiveMissionStates[slot];
        // Failed missions are passed over so that FailMission isn't run on them again.
        if (!MissionSlotInUse(state) || state.get(MissionState::failed) != 0) continue;
        const auto flags = ActiveMissions[slot].get(Mission::flags);
        if ((flags & kMissionFailsWhenPlundered) != 0) FailMission(slot);
    }
}

}  // namespace

void AIPlunderShip(int16_t pirate, int16_t victim)
{
    // The two slots must differ, or the cargo loop would move tons from a hold into itself.
    if (!ShipSlotInUse(pirate) || !ShipSlotInUse(victim) || pirate == victim || IsShipDestroyed(victim)) return;
    if (!ShipClassInTable(Ships[pirate].shipClass) || !ShipClassInTable(Ships[victim].shipClass)) return;
    const int32_t odds = BoardingOdds(pirate, victim);
    const int32_t tons = TakeCargo(pirate, victim);
    const int32_t credits = TakeMoney(pirate, victim, odds);
    if (ReportsLoss(victim) && (tons > 0 || credits > 0)) ReportLoss(tons, credits);
    const bool missionShip = Ships[victim].missionSlot >= 0;
    // The player and mission ships are ruled out before the draw. It runs from 0 to 100, so odds
    // of 60 capture on 0 to 30, about 31 percent, and odds of 100 on 0 to 50.
    if (victim != 0 && !missionShip && odds > kCaptureOdds && RandomInt(kCaptureDraw) <= odds * 0.5) {
        Capture(pirate, victim);
    }
    // Missions fail from the boarding itself, even when no cargo or credits were taken.
    if (victim == 0) FailPlunderedMissions();
}
