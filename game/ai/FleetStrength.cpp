// The strength of a ship's side: its own class strength and that of its
// escorts and allies, each weighed by how much shield it has left, doubled
// for those already fighting the ship's enemies.
#include "game/ai/FleetStrength.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/ai/AIRelations.h"
#include "game/ai/PlayerAsTarget.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

constexpr double kLeastShieldFraction = 0.25;
constexpr int64_t kStrongest = 32767;

int32_t ClassStrength(int16_t slot)
{
    const int16_t c = Ships[slot].shipClass;
    return ShipClassInTable(c) ? ShipClasses[c].strength : 0;
}

// A ship without shields counts its shield value as the fraction, held to
// the same range.
double ShieldFraction(int16_t slot)
{
    const double shield = Ships[slot].shield;
    const double most = GetMaxShield(slot);
    const double fraction = most > 0.0 ? shield / most : shield;
    return std::clamp(fraction, kLeastShieldFraction, 1.0);
}

constexpr int16_t kUnknown = -1;

uint64_t Bit(int16_t slot) { return uint64_t{1} << slot; }

}  // namespace

SideStrengths::SideStrengths() { Forget(); }

void SideStrengths::Forget()
{
    strength_.fill(kUnknown);
    victimsKnown_ = enemiesKnown_ = hostile_ = hostileKnown_ = 0;
    shipsRead_ = false;
    allies_.clear();
}

// Summed in 64 bits and held to 0..32767: a large fleet summed in 16 bits
// wrapped to a weak one.
int16_t SideStrengths::Of(int16_t slot)
{
    int16_t& known = strength_[static_cast<size_t>(slot)];
    if (known != kUnknown) return known;
    ReadShips();
    const int16_t sideGovernment = slot == 0 ? PlayerClassGovernment() : Ships[slot].government;
    int64_t total = static_cast<int64_t>(std::trunc(weight_[static_cast<size_t>(slot)]));
    SlotSet ledBySlot = 0;
    for (int16_t j = 0; j < kShipSlots; ++j)
        if (Ships[j].leader == slot) ledBySlot |= Bit(j);
    // In slot order: the truncation after each addition makes the order count.
    for (SlotSet side = (AlliesOf(sideGovernment) | ledBySlot) & alive_ & ~Bit(slot); side != 0; side &= side - 1) {
        const auto j = static_cast<int16_t>(std::countr_zero(side));
        const int32_t v = ClassStrength(j);
        if (v == 0) continue;
        // Doubling is exact in floating point: twice the weight is the
        // doubled strength times the fraction.
        const double weight = weight_[static_cast<size_t>(j)];
        const double added = v > 0 && IsAttackingEnemyOf(j, slot) ? 2.0 * weight : weight;
        total = static_cast<int64_t>(std::trunc(static_cast<double>(total) + added));
    }
    known = static_cast<int16_t>(std::clamp<int64_t>(total, 0, kStrongest));
    return known;
}

// Which ships count and what each weighs, read once per table.
void SideStrengths::ReadShips()
{
    if (shipsRead_) return;
    alive_ = 0;
    for (int16_t j = 0; j < kShipSlots; ++j) {
        weight_[static_cast<size_t>(j)] = static_cast<double>(ClassStrength(j)) * ShieldFraction(j);
        if (Ships[j].active != 0 && !IsShipDestroyed(j)) alive_ |= Bit(j);
    }
    shipsRead_ = true;
}

// As AIIsAttackingEnemyOf: the player, when one of the ships hostile to it
// is an enemy of the other; any other ship hostile to the player, or
// attacking the side of an enemy of the other.
bool SideStrengths::IsAttackingEnemyOf(int16_t slot, int16_t other)
{
    if (slot == 0) return (HostileToPlayer() & EnemiesOf(other) & ~Bit(other)) != 0;
    if (IsHostileToPlayer(slot)) return true;
    return (VictimsOf(slot) & EnemiesOf(other) & ~Bit(slot) & ~Bit(other)) != 0;
}

// The ships of slots 1..63 whose side the attacker attacks. An AI ship
// attacks only the side of its target, which is the target or the target's
// leader: those two are the only ones to ask about.
SideStrengths::SlotSet SideStrengths::VictimsOf(int16_t attacker)
{
    SlotSet& victims = victims_[static_cast<size_t>(attacker)];
    if ((victimsKnown_ & Bit(attacker)) != 0) return victims;
    victims = 0;
    const int16_t target = Ships[attacker].target;
    if (ShipSlotInUse(target)) {
        for (const int16_t j : {target, Ships[target].leader})
            if (j >= 1 && j < kShipSlots && j != attacker && ShipSlotInUse(j) && AIIsAttackingShipSide(j, attacker))
                victims |= Bit(j);
    }
    victimsKnown_ |= Bit(attacker);
    return victims;
}

// Two ships in play are enemies by their governments alone: a ship shares
// the enemies of any other ship of its government in play, but for itself.
SideStrengths::SlotSet SideStrengths::EnemiesOf(int16_t slot)
{
    SlotSet& enemies = enemies_[static_cast<size_t>(slot)];
    if ((enemiesKnown_ & Bit(slot)) != 0) return enemies;
    enemies = 0;
    const int16_t g = Ships[slot].government;
    int16_t fellow = -1;
    if (ShipSlotInUse(slot)) {
        for (SlotSet known = enemiesKnown_; known != 0 && fellow < 0; known &= known - 1) {
            const auto j = static_cast<int16_t>(std::countr_zero(known));
            if (ShipSlotInUse(j) && Ships[j].government == g) fellow = j;
        }
    }
    if (fellow >= 0) {
        enemies = enemies_[static_cast<size_t>(fellow)] & ~Bit(slot);
    } else {
        for (int16_t j = 1; j < kShipSlots; ++j)
            if (AIAreEnemies(slot, j)) enemies |= Bit(j);
    }
    enemiesKnown_ |= Bit(slot);
    return enemies;
}

SideStrengths::SlotSet SideStrengths::AlliesOf(int16_t government)
{
    for (const auto& [g, allies] : allies_)
        if (g == government) return allies;
    SlotSet allies = 0;
    for (int16_t j = 0; j < kShipSlots; ++j)
        if (GovtsAllied(Ships[j].government, government)) allies |= Bit(j);
    allies_.emplace_back(government, allies);
    return allies;
}

bool SideStrengths::IsHostileToPlayer(int16_t slot)
{
    if ((hostileKnown_ & Bit(slot)) == 0) {
        if (AIIsHostileToPlayer(slot)) hostile_ |= Bit(slot);
        hostileKnown_ |= Bit(slot);
    }
    return (hostile_ & Bit(slot)) != 0;
}

SideStrengths::SlotSet SideStrengths::HostileToPlayer()
{
    SlotSet hostile = 0;
    for (int16_t j = 1; j < kShipSlots; ++j)
        if (ShipSlotInUse(j) && IsHostileToPlayer(j)) hostile |= Bit(j);
    return hostile;
}

int16_t AIFleetStrength(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return 0;
    SideStrengths strengths;
    return strengths.Of(slot);
}
