#include "game/ships/ShipAttributes.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kArmourModifier = 6;
constexpr int16_t kFollowerAIType = 5;
constexpr float kFollowerBonus = 1.333f;

float OwnedOutfitArmour()
{
    float total = 0.0f;
    for (int index = 0; index < kOutfitCount; ++index) {
        const int16_t count = PlayerOutfitCounts[index];
        if (count == 0) continue;
        const OutfitType& outfit = Outfits[index];
        for (int m = 0; m < 4; ++m) {
            if (outfit.modifierType[m] == kArmourModifier) total += static_cast<float>(outfit.modifierValue[m]) * count;
        }
    }
    return total;
}

}  // namespace

float GetMaxArmor(int16_t slot)
{
    if (Ships == nullptr || ShipClasses == nullptr || slot < 0 || slot >= kShipSlots) return 0.0f;
    const ShipObject& ship = Ships[slot];
    if (ship.shipClass < 0 || ship.shipClass >= kShipClassCount) return 0.0f;
    const float classArmour = static_cast<float>(ShipClasses[ship.shipClass].maxArmour);
    if (slot == 0) {
        const float armour = classArmour + OwnedOutfitArmour();
        return armour > 0.0f ? armour : 0.0f;
    }
    float armour = classArmour;
    if (Persons != nullptr && ship.person >= 0 && ship.person < kPersonCount &&
        Persons[ship.person].multiplier > 0.0f) {
        armour *= Persons[ship.person].multiplier;
    }
    return ship.aiType == kFollowerAIType ? armour * kFollowerBonus : armour;
}
