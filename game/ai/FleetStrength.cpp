// The strength of a ship's side: its own class strength and that of its
// escorts and allies, each weighed by how much shield it has left, doubled
// for those already fighting the ship's enemies.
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

}  // namespace

// Summed in 64 bits and held to 0..32767: a large fleet summed in 16 bits
// wrapped to a weak one.
int16_t AIFleetStrength(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return 0;
    int64_t total = static_cast<int64_t>(std::trunc(ClassStrength(slot) * ShieldFraction(slot)));
    for (int16_t j = 0; j < kShipSlots; ++j) {
        if (j == slot || Ships[j].active == 0 || IsShipDestroyed(j)) continue;
        int64_t v = Contribution(slot, j);
        if (v == 0) continue;
        if (v > 0 && AIIsAttackingEnemyOf(j, slot)) v *= 2;
        total =
            static_cast<int64_t>(std::trunc(static_cast<double>(total) + static_cast<double>(v) * ShieldFraction(j)));
    }
    return static_cast<int16_t>(std::clamp<int64_t>(total, 0, kStrongest));
}
