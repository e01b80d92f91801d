/*
 * Converts between two records of the same holdings: the player's outfit counts and the launchers
 * and ammunition in ship 0's weapon entries. RebuildPlayerWeapons goes from outfits to weapons and
 * SyncOutfitsFromWeapons goes back. Once combat has changed the entries, the sync has to run
 * before the next rebuild, or spent ammunition and lost launchers return. OutfitAtMaximum reads
 * both records to decide whether one more outfit fits.
 */
#include "game/ships/PlayerWeapons.h"

#include <algorithm>
#include <array>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/player/EffectWalk.h"
#include "game/player/OutfitEffects.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWeaponEffect = 1;
constexpr int16_t kAmmoEffect = 3;
constexpr int16_t kRaisesMaximum = 27;
constexpr uint16_t kGun = 0x1;
constexpr uint16_t kTurret = 0x2;

// The weapon the outfit's first effect grants launchers of (kWeaponEffect) or
// ammunition for (kAmmoEffect); -1 when it grants neither or names no weapon.
int16_t GrantedWeapon(int o, int16_t effect)
{
    const OutfitType& outfit = Outfits[o];
    const int16_t w = outfit.modifierValue[0];
    return outfit.modifierType[0] == effect && w >= 0 && w < kShipWeaponEntries ? w : -1;
}

// Returns a reference, so the callers can read and write launchers and ammunition through the same
// code.
int16_t& EntryValue(ShipWeaponEntry& entry, int16_t effect)
{
    return effect == kWeaponEffect ? entry.count : entry.ammo;
}

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Shares out what is aboard among the granting outfits. With counts of 3 and 4 and 5 aboard, the
// first keeps 3 and the second drops to 2; with 10 aboard both keep theirs and the 3 left over
// raise the first to 6.
void SyncKind(int16_t effect)
{
    std::array<int32_t, kShipWeaponEntries> left{};
    for (int w = 0; w < kShipWeaponEntries; ++w) left[w] = EntryValue(Ships[0].weapons[w], effect);
    for (int o = 0; o < kOutfitCount; ++o) {
        const int16_t w = GrantedWeapon(o, effect);
        if (w < 0) continue;
        int16_t& count = PlayerOutfitCounts[o];
        if (count < 0) count = 0;
        if (count < left[w]) {
            left[w] -= count;
        } else {
            // This outfit claims all that is left, so later outfits granting the same weapon fall
            // to 0. A negative remainder also gives 0.
            count = Clamp16(left[w] > 0 ? left[w] : 0);
            left[w] = 0;
        }
    }
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        // Runs after the whole first pass, since only then is it known what no outfit claimed. If
        // no outfit grants the weapon, the remainder is dropped.
        if (left[w] <= 0) continue;
        for (int o = 0; o < kOutfitCount; ++o) {
            if (GrantedWeapon(o, effect) != w) continue;
            PlayerOutfitCounts[o] = Clamp16(PlayerOutfitCounts[o] + left[w]);
            break;
        }
    }
}

// The sum over the player's owned outfits of value x count for the effect.
int32_t OwnedEffectSum(int16_t type)
{
    int32_t sum = 0;
    ForEachEffect(0, type, [&](int, int16_t value, int16_t count) { sum += int32_t{value} * count; });
    return sum;
}

// Adds up units, not kinds: two of one gun outfit and one of another make 3.
int32_t OwnedWithFlag(uint16_t flag)
{
    int32_t sum = 0;
    for (int o = 0; o < kOutfitCount; ++o)
        if (PlayerOutfitCounts[o] > 0 && (Outfits[o].flags & flag) != 0) sum += PlayerOutfitCounts[o];
    return sum;
}

}  // namespace

void RebuildPlayerWeapons()
{
    if (Ships == nullptr) return;
    // The loop below adds to the entries, so they have to start from 0 or each call would pile
    // onto the last.
    for (ShipWeaponEntry& entry : Ships[0].weapons) entry.count = entry.ammo = 0;
    for (int o = 0; o < kOutfitCount; ++o) {
        const int16_t count = PlayerOutfitCounts[o];
        if (count <= 0 || !OutfitExists(static_cast<int16_t>(o))) continue;
        for (const int16_t effect : {kWeaponEffect, kAmmoEffect}) {
            const int16_t w = GrantedWeapon(o, effect);
            if (w < 0) continue;
            int16_t& value = EntryValue(Ships[0].weapons[w], effect);
            value = Clamp16(int32_t{value} + count);
        }
    }
    UpdatePlayerAttributes();
}

void SyncOutfitsFromWeapons()
{
    if (Ships == nullptr) return;
    SyncKind(kWeaponEffect);
    SyncKind(kAmmoEffect);
    UpdatePlayerAttributes();
}

bool OutfitAtMaximum(int16_t outfit, int16_t* held, int16_t* maximum)
{
    if (Ships == nullptr || outfit < 0 || outfit >= kOutfitCount) {
        *held = *maximum = 0;
        return true;
    }
    const OutfitType& o = Outfits[outfit];
    const int32_t owned = PlayerOutfitCounts[outfit];
    int32_t most = o.maximum;
    // Each check that applies may lower the maximum; the first one the player
    // has reached stops the purchase at its limit.
    auto stopsAt = [&](int32_t limit) {
        *held = Clamp16(limit);
        *maximum = Clamp16(most);
        return true;
    };
    // Ammunition: so many per launcher of its weapon aboard.
    if (const int16_t w = GrantedWeapon(outfit, kAmmoEffect); w >= 0 && Weapons[w].ammoPerLauncher > 0) {
        // With 20 per launcher and 2 launchers aboard the limit is 40; with no launcher it is 0,
        // which stops even the first purchase.
        const int32_t limit = int32_t{Weapons[w].ammoPerLauncher} * Ships[0].weapons[w].count;
        most = std::min(most, limit);
        if (owned >= limit) return stopsAt(limit);
    }
    int32_t raisers = 0;
    ForEachEffect(0, kRaisesMaximum, [&](int, int16_t value, int16_t count) {
        // The effect's value holds a record ID, while outfit is a table index, hence the offset.
        if (value == outfit + kFirstRecordID) raisers += count;
    });
    // No raiser counts the same as one: a maximum of 4 stays 4 with none or one and becomes 8 with
    // two.
    raisers = std::max(raisers, int32_t{1});
    const int32_t raised = raisers * o.maximum;
    if (raised < most || raisers > 1) most = raised;
    if (owned >= raised) return stopsAt(raised);
    const int16_t c = Ships[0].shipClass;
    const bool hasClass = c >= 0 && c < kShipClassCount;
    for (const auto& [flag, effect] : {std::pair{kGun, int16_t{45}}, std::pair{kTurret, int16_t{46}}}) {
        if ((o.flags & flag) == 0) continue;
        // The slots of the class plus those granted by owned outfits: 4 gun slots and effects
        // adding 2 give 6. A class outside the table brings no slots of its own.
        const int32_t base = hasClass ? (flag == kGun ? ShipClasses[c].slotLimit1 : ShipClasses[c].slotLimit2) : 0;
        const int32_t limit = base + OwnedEffectSum(effect);
        most = std::min(most, limit);
        if (limit < 1) return stopsAt(0);
        // The slots are shared by all outfits with the flag, so other guns can use up the room for
        // this one; held then receives the slot limit, not this outfit's count.
        if (OwnedWithFlag(flag) >= limit) return stopsAt(limit);
    }
    *held = Clamp16(owned);
    *maximum = Clamp16(most);
    return false;
}
