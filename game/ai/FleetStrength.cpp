// The strength of a ship's side: its own class strength and that of its
// escorts and allies, each weighed by how much shield it has left, doubled
// for those already fighting the ship's enemies.
#include "game/ai/FleetStrength.h"

#include <algorithm>
#include <cmath>

#include "game/ai/AIRelations.h"
#include "game/ai/PlayerAsTarget.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/RecordTables.h"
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

// The class strength j brings to the ship's side, before shields.
int32_t Contribution(int16_t slot, int16_t j)
{
    const ShipObject& other = Ships[j];
    if (other.leader == slot) return ClassStrength(j);
    const int16_t side = slot == 0 ? PlayerClassGovernment() : Ships[slot].government;
    return GovtsAllied(other.government, side) ? ClassStrength(j) : 0;
}

constexpr int16_t kUnknown = -1;

uint64_t Bit(int16_t slot) { return uint64_t{1} << slot; }

}  // namespace

SideStrengths::SideStrengths() { Forget(); }

void SideStrengths::Forget()
{
    strength_.fill(kUnknown);
    victimsKnown_ = enemiesKnown_ = hostile_ = hostileKnown_ = 0;
}

// Summed in 64 bits and held to 0..32767: a large fleet summed in 16 bits
// wrapped to a weak one.
int16_t SideStrengths::Of(int16_t slot)
{
    int16_t& known = strength_[static_cast<size_t>(slot)];
    if (known != kUnknown) return known;
    int64_t total = static_cast<int64_t>(std::trunc(ClassStrength(slot) * ShieldFraction(slot)));
    for (int16_t j = 0; j < kShipSlots; ++j) {
        if (j == slot || Ships[j].active == 0 || IsShipDestroyed(j)) continue;
        int64_t v = Contribution(slot, j);
        if (v == 0) continue;
        if (v > 0 && IsAttackingEnemyOf(j, slot)) v *= 2;
        total =
            static_cast<int64_t>(std::trunc(static_cast<double>(total) + static_cast<double>(v) * ShieldFraction(j)));
    }
    known = static_cast<int16_t>(std::clamp<int64_t>(total, 0, kStrongest));
    return known;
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

// The ships of slots 1..63 whose side the attacker attacks.
SideStrengths::SlotSet SideStrengths::VictimsOf(int16_t attacker)
{
    SlotSet& victims = victims_[static_cast<size_t>(attacker)];
    if ((victimsKnown_ & Bit(attacker)) != 0) return victims;
    victims = 0;
    for (int16_t j = 1; j < kShipSlots; ++j)
        if (j != attacker && ShipSlotInUse(j) && AIIsAttackingShipSide(j, attacker)) victims |= Bit(j);
    victimsKnown_ |= Bit(attacker);
    return victims;
}

SideStrengths::SlotSet SideStrengths::EnemiesOf(int16_t slot)
{
    SlotSet& enemies = enemies_[static_cast<size_t>(slot)];
    if ((enemiesKnown_ & Bit(slot)) != 0) return enemies;
    enemies = 0;
    for (int16_t j = 1; j < kShipSlots; ++j)
        if (AIAreEnemies(slot, j)) enemies |= Bit(j);
    enemiesKnown_ |= Bit(slot);
    return enemies;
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
