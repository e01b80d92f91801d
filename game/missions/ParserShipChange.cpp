// The set language's ship change: C keeps the player's outfits and weapons,
// E adds the new class's standard equipment, H first strips every outfit
// not flagged to stay through a ship exchange.
#include <cstdint>

#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ParserInternal.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBarInterface.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kKeptThroughExchange = 0x04 | 0x20;

void StripOutfits()
{
    for (int o = 0; o < kOutfitCount; ++o) {
        if ((Outfits[o].flags & kKeptThroughExchange) == 0) PlayerOutfitCounts[o] = 0;
    }
}

void AddStandardEquipment(const ShipClass& c)
{
    ShipWeaponEntry* weapons = Ships[0].weapons;
    for (int w = 0; w < kWeaponCount; ++w) {
        weapons[w].count = static_cast<int16_t>(weapons[w].count + c.defaultWeaponCounts[w]);
        const int16_t ammoType = Weapons[w].ammoType;
        ShipWeaponEntry& fed = ammoType >= 0 && ammoType < kWeaponCount ? weapons[ammoType] : weapons[w];
        fed.ammo = static_cast<int16_t>(fed.ammo + c.defaultAmmo[w]);
    }
    for (int k = 0; k < 8; ++k) {
        const int16_t outfit = c.defaultOutfits[k];
        if (c.defaultOutfitCounts[k] > 0 && outfit >= 0 && outfit < kOutfitCount) {
            PlayerOutfitCounts[outfit] = static_cast<int16_t>(PlayerOutfitCounts[outfit] + c.defaultOutfitCounts[k]);
        }
    }
    SyncOutfitsFromWeapons();
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        int16_t held = 0;
        int16_t maximum = 0;
        OutfitAtMaximum(o, &held, &maximum);
        if (maximum > 0 && PlayerOutfitCounts[o] > maximum) PlayerOutfitCounts[o] = maximum;
    }
}

// A disabled ship is mended just enough to fly again. A step that no longer
// changes the armour ends the mending, so no class can hold it here.
void MendDisabledShip()
{
    ShipObject& player = Ships[0];
    while (IsShipDisabled(0) && player.armour < GetMaxArmor(0)) {
        const float before = player.armour;
        player.armour += 1.0f;
        if (player.armour == before) break;
    }
}

}  // namespace

void ChangePlayerShip(char operation, int32_t operand)
{
    // A class no resource filled would leave the player in an empty hull.
    const auto shipClass = static_cast<int16_t>(operand - kFirstID);
    if (!IDInRange(operand, kLastShipClassID) || !ShipClassLoaded(shipClass)) return;
    ExpressionBufferGuard guard;
    SyncOutfitsFromWeapons();
    if (operation == 'H') StripOutfits();
    RebuildPlayerWeapons();
    Ships[0].shipClass = shipClass;
    if (operation != 'C') AddStandardEquipment(ShipClasses[shipClass]);
    RebuildPlayerWeapons();
    MendDisabledShip();
    LoadStatusBarInterface();
}
