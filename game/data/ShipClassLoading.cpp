// Ship classes (shïp): the record rules, the default equipment against the
// outfits and weapons loaded before, the derived values and the checks.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/data/AITypes.h"
#include "game/data/OutfitCosts.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTexts.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsShip.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

// The texts of a class that stand beside ShipClasses, one row per class index. The rows are Pascal
// strings: byte 0 is the length, so a row holds at most its size minus one characters.
uint8_t ShipyardLabels[kShipClassCount][kLabelSize];
uint8_t ShipHailNames[kShipClassCount][kShortLabelSize];
uint8_t ShipLongNames[kShipClassCount][kLongLabelSize];
uint8_t ShipMovieNames[kShipClassCount][kShortLabelSize];

namespace {

// Bits of an outfit's flags. They are tested separately, so an outfit that has both counts as a
// gun and as a turret.
constexpr uint16_t kGunMount = 0x1;
constexpr uint16_t kTurretMount = 0x2;

// Byte offsets into the record, looked up by field name in kShipClassFields at compile time. A
// change to that table moves the reads in LoadShipClass along with it.
constexpr uint16_t kCargoSpace = FieldOffset(kShipClassFields, "cargoSpace");
constexpr uint16_t kMaxShield = FieldOffset(kShipClassFields, "maxShield");
constexpr uint16_t kAcceleration = FieldOffset(kShipClassFields, "acceleration");
constexpr uint16_t kTopSpeed = FieldOffset(kShipClassFields, "topSpeed");
constexpr uint16_t kTurnRate = FieldOffset(kShipClassFields, "turnRate");
constexpr uint16_t kFuel = FieldOffset(kShipClassFields, "fuel");
constexpr uint16_t kOutfitSpace = FieldOffset(kShipClassFields, "outfitSpace");
constexpr uint16_t kMaxArmour = FieldOffset(kShipClassFields, "maxArmour");
constexpr uint16_t kShieldRecharge = FieldOffset(kShipClassFields, "shieldRecharge");
constexpr uint16_t kSlotLimit1 = FieldOffset(kShipClassFields, "slotLimit1");
constexpr uint16_t kSlotLimit2 = FieldOffset(kShipClassFields, "slotLimit2");
constexpr uint16_t kTechLevel = FieldOffset(kShipClassFields, "techLevel");
constexpr uint16_t kPrice = FieldOffset(kShipClassFields, "price");
constexpr uint16_t kDeathDelay = FieldOffset(kShipClassFields, "deathDelay");
constexpr uint16_t kArmourRecharge = FieldOffset(kShipClassFields, "armourRecharge");
constexpr uint16_t kSmallExplosion = FieldOffset(kShipClassFields, "smallExplosion");
constexpr uint16_t kFinalExplosion = FieldOffset(kShipClassFields, "finalExplosion");
constexpr uint16_t kSortKey = FieldOffset(kShipClassFields, "sortKey");
constexpr uint16_t kMass = FieldOffset(kShipClassFields, "mass");
constexpr uint16_t kDisplayedSize = FieldOffset(kShipClassFields, "displayedSize");
constexpr uint16_t kAiType = FieldOffset(kShipClassFields, "aiType");
constexpr uint16_t kCrew = FieldOffset(kShipClassFields, "crew");
constexpr uint16_t kStrength = FieldOffset(kShipClassFields, "strength");
constexpr uint16_t kGovernment = FieldOffset(kShipClassFields, "government");
constexpr uint16_t kFlags = FieldOffset(kShipClassFields, "flags");
constexpr uint16_t kDeathExplosions = FieldOffset(kShipClassFields, "deathExplosions");
constexpr uint16_t kFuelRegeneration = FieldOffset(kShipClassFields, "fuelRegeneration");
constexpr uint16_t kScaleSpread = FieldOffset(kShipClassFields, "scaleSpread");
constexpr uint16_t kFlags2 = FieldOffset(kShipClassFields, "flags2");
constexpr uint16_t kContributeBits = FieldOffset(kShipClassFields, "contributeBits");
constexpr uint16_t kAvailabilityTest = FieldOffset(kShipClassFields, "availabilityTest");
constexpr uint16_t kAppearanceTest = FieldOffset(kShipClassFields, "appearanceTest");
constexpr uint16_t kOnPurchase = FieldOffset(kShipClassFields, "onPurchase");
constexpr uint16_t kChargeDecay = FieldOffset(kShipClassFields, "chargeDecay");
constexpr uint16_t kChargeCapacity = FieldOffset(kShipClassFields, "chargeCapacity");
constexpr uint16_t kBayShipClass = FieldOffset(kShipClassFields, "bayShipClass");
constexpr uint16_t kRequireBits = FieldOffset(kShipClassFields, "requireBits");
constexpr uint16_t kShipyardAvailability = FieldOffset(kShipClassFields, "shipyardAvailability");
constexpr uint16_t kHireAvailability = FieldOffset(kShipClassFields, "hireAvailability");
constexpr uint16_t kOnCapture = FieldOffset(kShipClassFields, "onCapture");
constexpr uint16_t kOnRetire = FieldOffset(kShipClassFields, "onRetire");
// The Pascal texts keep the whole field and not just its offset, because CopyFieldPString also
// needs the field's size.
constexpr RecordField kShipyardLabel = FindField(kShipClassFields, "shipyardLabel");
constexpr RecordField kHailName = FindField(kShipClassFields, "hailName");
constexpr RecordField kLongName = FindField(kShipClassFields, "longName");
constexpr RecordField kShipyardMovie = FindField(kShipClassFields, "shipyardMovie");
constexpr RecordField kSubtitle = FindField(kShipClassFields, "subtitle");
constexpr uint16_t kFlags3 = FieldOffset(kShipClassFields, "flags3");
constexpr uint16_t kUpgradeTo = FieldOffset(kShipClassFields, "upgradeTo");
constexpr uint16_t kUpgradePrice = FieldOffset(kShipClassFields, "upgradePrice");
constexpr uint16_t kEscortSaleValue = FieldOffset(kShipClassFields, "escortSaleValue");
constexpr uint16_t kEscortGroup = FieldOffset(kShipClassFields, "escortGroup");

// The eight default weapon entries stand in two blocks of four, as do the outfits.
constexpr uint16_t kWeaponIDs[2] = {FieldOffset(kShipClassFields, "defaultWeapons"),
                                    FieldOffset(kShipClassFields, "defaultWeapons5To8")};
// Counts and ammunition run parallel to the weapon IDs: one entry number picks the same position
// in each of these tables.
constexpr uint16_t kWeaponCounts[2] = {FieldOffset(kShipClassFields, "defaultWeaponCounts"),
                                       FieldOffset(kShipClassFields, "defaultWeaponCounts5To8")};
constexpr uint16_t kWeaponAmmo[2] = {FieldOffset(kShipClassFields, "defaultAmmo"),
                                     FieldOffset(kShipClassFields, "defaultAmmo5To8")};
constexpr uint16_t kOutfitIDs[2] = {FieldOffset(kShipClassFields, "defaultOutfits"),
                                    FieldOffset(kShipClassFields, "defaultOutfits5To8")};
constexpr uint16_t kOutfitCounts[2] = {FieldOffset(kShipClassFields, "defaultOutfitCounts"),
                                       FieldOffset(kShipClassFields, "defaultOutfitCounts5To8")};
// Each entry is a 16-bit value, so the step within a block is two bytes. Entry 5 has 5 / 4 = 1 and
// 5 % 4 = 1, which gives the second block's offset plus 2. The entry must lie in 0..7.
constexpr uint16_t EntryOffset(const uint16_t (&blocks)[2], int entry)
{
    return static_cast<uint16_t>(blocks[entry / 4] + 2 * (entry % 4));
}

// Saturates instead of wrapping when a sum leaves the 16-bit range: 40000 becomes 32767 and -40000
// becomes -32768.
int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// What the default equipment adds up to while a class is loaded.
struct Equipment {
    // Starts as the outfit space of the record and takes in the mass of the default equipment, so
    // it ends as the space of the class with nothing fitted. It has no default value, nor has
    // tradeIn: LoadShipClass supplies both.
    int64_t freeSpace;
    // Raised only for weapons whose mounting outfit was found and carries the gun or turret bit.
    // CheckClass holds the two sums against slotLimit1 and slotLimit2.
    int32_t guns = 0;
    int32_t turrets = 0;
    int64_t tradeIn;
    // The weapons the eight entries name, in entry order: the only ones with
    // default counts, so the checks need not pass over the whole table.
    int16_t weapons[8] = {};
    // Rises at most once per entry, so it cannot pass 8. A weapon named by two entries stands in
    // the list twice until CheckClass drops the repeat.
    int weaponCount = 0;
};

// Per weapon, worked out once before the classes: the first loaded outfit
// whose first modifier mounts it (kind 1) or holds its ammunition (kind 3),
// and whether any modifier of a loaded outfit grants it.
struct WeaponOutfits {
    // An outfit index, or -1 when no outfit qualifies; the same holds for magazine. Test for -1
    // before indexing Outfits with it.
    int16_t mount[kWeaponCount];
    int16_t magazine[kWeaponCount];
    bool granted[kWeaponCount];
};
// Filled by FindWeaponOutfits, then read by FitDefaultWeapons and CheckClass for each class.
// Outfits changed afterwards do not show here until LoadShipClasses runs again.
WeaponOutfits gWeaponOutfits;

// One pass over the outfits takes the place of a search through them for each weapon entry of each
// class.
void FindWeaponOutfits()
{
    WeaponOutfits& found = gWeaponOutfits;
    std::fill(found.mount, found.mount + kWeaponCount, int16_t{-1});
    std::fill(found.magazine, found.magazine + kWeaponCount, int16_t{-1});
    std::fill(found.granted, found.granted + kWeaponCount, false);
    // Runs from the last outfit to the first, so a lower index overwrites a higher one. If outfits
    // 12 and 40 both mount weapon 5, mount[5] is first 40 and ends as 12. The index must be
    // signed, because the loop stops at -1.
    for (int16_t i = kOutfitCount - 1; i >= 0; --i) {
        if (!OutfitExists(i)) continue;
        const OutfitType& o = Outfits[i];
        const int16_t first = o.modifierValue[0];
        // The modifier value becomes an array index, so its range is tested before either table is
        // written.
        if (first >= 0 && first < kWeaponCount) {
            if (o.modifierType[0] == 1) found.mount[first] = i;
            if (o.modifierType[0] == 3) found.magazine[first] = i;
        }
        for (int m = 0; m < 4; ++m) {
            // All four modifiers count here, unlike for mount. An outfit that grants a weapon by
            // its third modifier satisfies the check in CheckClass but adds no mass or price for
            // that weapon.
            if (o.modifierType[m] == 1 && o.modifierValue[m] >= 0 && o.modifierValue[m] < kWeaponCount) {
                found.granted[o.modifierValue[m]] = true;
            }
        }
    }
}

// count of the outfit fitted to the class: its mass, and half its price
// towards the trade-in when it does not stay with the pilot.
void AddOutfit(Equipment& e, int16_t outfit, int32_t count, int16_t shipClass)
{
    // Widened before the multiplication, so a large count times a large mass does not overflow 32
    // bits.
    e.freeSpace += static_cast<int64_t>(count) * GetOutfitMass(outfit, shipClass);
    if ((Outfits[outfit].flags & kKeptFlag) == 0) {
        // Dividing as double keeps the half of an odd price until the whole product has been
        // added; the cast then drops the fraction. Three outfits at 25 add 37.5, which takes a
        // trade-in of 1000 to 1037.
        e.tradeIn = static_cast<int64_t>(static_cast<double>(e.tradeIn) +
                                         static_cast<double>(count) * (GetOutfitPrice(outfit, shipClass) / 2.0));
    }
}

// The record lists up to eight weapons, while the class keeps a count and an ammunition figure for
// each weapon index. This turns one into the other and books the outfits behind the weapons and
// their ammunition in e.
void FitDefaultWeapons(ShipClass& c, int16_t index, const uint8_t* data, Equipment& e)
{
    // The entries below add to these tables rather than overwrite them, so whatever an earlier
    // load left has to go first.
    std::fill(c.defaultWeaponCounts, c.defaultWeaponCounts + kWeaponCount, int16_t{0});
    std::fill(c.defaultAmmo, c.defaultAmmo + kWeaponCount, int16_t{0});
    for (int entry = 0; entry < 8; ++entry) {
        const int16_t weaponId = RecordS16(data, EntryOffset(kWeaponIDs, entry));
        // An ID outside the weapon range marks the entry as unused; its count and ammunition are
        // then ignored too.
        if (weaponId < kFirstRecordID || weaponId >= kFirstRecordID + kWeaponCount) continue;
        const int16_t w = static_cast<int16_t>(weaponId - kFirstRecordID);
        e.weapons[e.weaponCount++] = w;
        const int16_t count = RecordS16(data, EntryOffset(kWeaponCounts, entry));
        const int16_t ammo = RecordS16(data, EntryOffset(kWeaponAmmo, entry));
        // Two entries naming one weapon add up.
        c.defaultWeaponCounts[w] = Clamp16(c.defaultWeaponCounts[w] + count);
        // The sum is formed as int and clamped afterwards, so entries of 30000 and 10000 rounds
        // store 32767.
        c.defaultAmmo[w] = Clamp16(c.defaultAmmo[w] + ammo);
        if (count > 0) {
            // Mass, price and mounts go by the count of this entry, not by the running total, so
            // two entries for one weapon each book their own share once.
            const int16_t mount = gWeaponOutfits.mount[w];
            if (mount >= 0) {
                AddOutfit(e, mount, count, index);
                if ((Outfits[mount].flags & kGunMount) != 0) e.guns += count;
                if ((Outfits[mount].flags & kTurretMount) != 0) e.turrets += count;
            }
        }
        if (ammo > 0) {
            // The ammunition outfit of a fighter bay is found under the bay weapon itself. Other
            // weapons go through ammoType, so weapons with the same type lead to the same outfit.
            const int16_t from = Weapons[w].guidance == kFighterBay ? w : Weapons[w].ammoType;
            // An ammoType outside the table means there is no outfit to book, and the test has to
            // precede the lookup in magazine. It leaves the whole entry, so a step added after
            // this block would be skipped as well.
            if (from < 0 || from >= kWeaponCount) continue;
            const int16_t magazine = gWeaponOutfits.magazine[from];
            if (magazine >= 0) AddOutfit(e, magazine, ammo, index);
        }
    }
}

// Has to run after the slot limits were read from the record, because it changes them, and before
// outfitSpace is stored and CheckClass runs, because both use its results.
void FitDefaultOutfits(ShipClass& c, int16_t index, const uint8_t* data, Equipment& e)
{
    for (int entry = 0; entry < 8; ++entry) {
        const int16_t outfitId = RecordS16(data, EntryOffset(kOutfitIDs, entry));
        const int16_t count = RecordS16(data, EntryOffset(kOutfitCounts, entry));
        const bool valid = outfitId >= kFirstRecordID && outfitId < kFirstRecordID + kOutfitCount;
        // Entries keep their position: an unusable one becomes outfit -1 with count 0 instead of
        // closing the gap.
        c.defaultOutfits[entry] = valid ? static_cast<int16_t>(outfitId - kFirstRecordID) : int16_t{-1};
        c.defaultOutfitCounts[entry] = valid ? std::max<int16_t>(count, 0) : int16_t{0};
        const int16_t o = c.defaultOutfits[entry];
        // The count is tested first, so OutfitExists is not asked about -1. An entry whose outfit
        // is not loaded keeps its index and count in the class but adds nothing to the totals.
        if (c.defaultOutfitCounts[entry] == 0 || !OutfitExists(o)) continue;
        AddOutfit(e, o, c.defaultOutfitCounts[entry], index);
        for (int m = 0; m < 4; ++m) {
            // Modifier kind 45 moves the gun limit and kind 46 the turret limit; a negative value
            // lowers it.
            if (Outfits[o].modifierType[m] == 45) c.slotLimit1 = Clamp16(c.slotLimit1 + Outfits[o].modifierValue[m]);
            if (Outfits[o].modifierType[m] == 46) c.slotLimit2 = Clamp16(c.slotLimit2 + Outfits[o].modifierValue[m]);
        }
    }
}

// Government code: 128..383 both governments, 1128..1383 the second only,
// 2128..2383 the first only.
void SetGovernments(ShipClass& c, int16_t code)
{
    auto inRange = [code](int32_t base) { return code >= base && code < base + kGovernmentCount; };
    // Both start at none, so a code outside the three ranges leaves them there. Code 1130 gives
    // commGovernment 1130 - 1000 - 128 = 2, while government stays -1.
    c.government = c.commGovernment = -1;
    if (inRange(kFirstRecordID)) {
        c.government = c.commGovernment = static_cast<int16_t>(code - kFirstRecordID);
    } else if (inRange(1000 + kFirstRecordID)) {
        c.commGovernment = static_cast<int16_t>(code - 1000 - kFirstRecordID);
    } else if (inRange(2000 + kFirstRecordID)) {
        c.government = static_cast<int16_t>(code - 2000 - kFirstRecordID);
    }
}

// When several of the three bits are set, the lowest wins. The products are about 0.91 for 0x1,
// 1.69 for 0x2, 2.08 for 0x4 and 1.3 for none of them.
float HyperspaceFactor(uint16_t flags)
{
    const float factor = (flags & 0x1) != 0 ? 0.7f : (flags & 0x2) != 0 ? 1.3f : (flags & 0x4) != 0 ? 1.6f : 1.0f;
    return factor * 1.3f;
}

// Reads aiType and mass, so both must be set before the call. A stored group of 0 to 3 is taken as
// it is; for other values the AI type decides first and the mass second.
void DeriveEscortType(ShipClass& c, int16_t stored)
{
    if (stored >= 0 && stored <= 3) {
        c.escortGroup = stored;
    } else if (IsTraderAIType(c.aiType)) {
        c.escortGroup = 3;
    } else {
        // Below 50 gives group 0, 50 to 199 gives 1, and 200 or more gives 2. A mass of 120 thus
        // ends with group 1 and an intercept value of 90.
        c.escortGroup = c.mass < 50 ? int16_t{0} : c.mass > 199 ? int16_t{2} : int16_t{1};
    }
    constexpr int16_t kIntercept[4] = {80, 90, 100, 100};
    c.interceptValue = kIntercept[c.escortGroup];
}

// An explosion kind of the table, or none.
int16_t ExplosionKind(int16_t kind, const uint8_t* name, int16_t id)
{
    // Negative kinds pass through unchanged and unreported; a kind at or past the end of the table
    // is reported and becomes -1.
    if (kind < kExplosionTypeCount) return kind;
    RecordWarning(name, id, "has explosion type %d outside 0..%d\n", kind, kExplosionTypeCount - 1);
    return -1;
}

// Only reports: the class stays loaded whatever is found. It comes last, when the slot limits
// include the default outfits and the totals in e are complete.
void CheckClass(const ShipClass& c, int16_t index, Equipment& e)
{
    const int16_t id = RecordID(index);
    if (c.slotLimit1 < 0) RecordWarning(c.name, id, "has a maximum gun count of %d\n", c.slotLimit1);
    if (c.slotLimit2 < 0) RecordWarning(c.name, id, "has a maximum turret count of %d\n", c.slotLimit2);
    // A class without such weapons has none too many; a negative maximum is reported above.
    if (e.guns > 0 && e.guns > c.slotLimit1) {
        RecordWarning(c.name, id, "has %d gun-type weapon%s but its maximum is %d\n", e.guns, e.guns > 1 ? "s" : "",
                      c.slotLimit1);
    }
    if (e.turrets > 0 && e.turrets > c.slotLimit2) {
        RecordWarning(c.name, id, "has %d turreted weapon%s but its maximum is %d\n", e.turrets,
                      e.turrets > 1 ? "s" : "", c.slotLimit2);
    }
    // Trade-in, purchase description and weapon outfits are checked only for a class the shipyard
    // can offer; availability 0 skips all three.
    if (c.shipyardAvailability != 0) {
        if (e.tradeIn > c.price) {
            RecordWarning(c.name, id, "has a trade-in value of %lld but costs only %d\n",
                          static_cast<long long>(e.tradeIn), c.price);
        }
        // The description ID is built from the class index, not from the record ID: class 5 needs
        // 13005 here and 14005 for hiring.
        if (!HasResource(kResTypeDesc, static_cast<int16_t>(13000 + index))) {
            RecordWarning(c.name, id, "lacks purchase description\n");
        }
        // In weapon order, each once.
        int16_t* named = e.weapons;
        // std::unique drops only equal neighbours, so the list must be sorted first: 9, 4, 9
        // becomes 4, 9, 9 and then 4, 9. This happens in place, which is why e is not const and
        // its entry order is lost.
        std::sort(named, named + e.weaponCount);
        int16_t* const end = std::unique(named, named + e.weaponCount);
        for (const int16_t* w = named; w != end; ++w) {
            // An entry can name a weapon with a count of zero or less; such a weapon needs no
            // outfit.
            if (c.defaultWeaponCounts[*w] > 0 && !gWeaponOutfits.granted[*w]) {
                LoadWarning("weapon ID %d on ship type %d lacks corresponding o\237tf resource\n", RecordID(*w), id);
            }
        }
    }
    if (c.hireAvailability != 0 && !HasResource(kResTypeDesc, static_cast<int16_t>(14000 + index))) {
        RecordWarning(c.name, id, "lacks hiring description\n");
    }
}

// The order of the steps matters: the name comes before the warnings that print it, price before
// the sale value and trade-in, aiType and mass before DeriveEscortType, and flags before
// HyperspaceFactor.
void LoadShipClass(int16_t index, const uint8_t* data, const uint8_t* name)
{
    ShipClass& c = ShipClasses[index];
    const int16_t id = RecordID(index);
    CopyName(c.name, name, kNameLength);
    const int32_t cargo = RecordS16(data, kCargoSpace);
    // The sign of the stored value is a switch and its size the space: -50 gives 50 with
    // cargoToOutfits 0, and 50 gives 50 with cargoToOutfits 1. Zero counts as positive.
    c.cargoToOutfits = cargo >= 0 ? 1 : 0;
    // The value is negated in 32 bits, so -32768 becomes 32768 and is then clamped to 32767.
    c.cargoSpace = Clamp16(cargo < 0 ? -cargo : cargo);
    const int32_t shield = RecordS16(data, kMaxShield);
    // A negative value counts fivefold, which reaches strengths the 16-bit field could not hold:
    // -8000 gives 40000.
    c.maxShield = shield < 0 ? shield * -5 : shield;
    // The record holds whole numbers, each with its own scale: 300 is an acceleration of 0.03 or a
    // top speed of 3.0, and 30 is a turn rate of 3.0.
    c.acceleration = static_cast<float>(RecordS16(data, kAcceleration)) / 10000.0f;
    c.topSpeed = static_cast<float>(RecordS16(data, kTopSpeed)) / 100.0f;
    c.turnRate = static_cast<float>(RecordS16(data, kTurnRate)) * 0.1f;
    c.fuel = RecordS16(data, kFuel);
    c.maxArmour = RecordS16(data, kMaxArmour);
    const int16_t shieldRecharge = RecordS16(data, kShieldRecharge);
    // Zero and negative values mean no recharge; 250 gives 0.25.
    c.shieldRecharge = shieldRecharge > 0 ? static_cast<float>(shieldRecharge) * 0.001f : 0.0f;
    c.slotLimit1 = RecordS16(data, kSlotLimit1);
    c.slotLimit2 = RecordS16(data, kSlotLimit2);
    c.techLevel = RecordS16(data, kTechLevel);
    c.price = RecordS32(data, kPrice);
    c.deathDelay = RecordS16(data, kDeathDelay);
    const int16_t armourRecharge = RecordS16(data, kArmourRecharge);
    c.armourRecharge = armourRecharge > 0 ? static_cast<float>(armourRecharge) * 0.001f : 0.0f;
    c.smallExplosion = ExplosionKind(RecordS16(data, kSmallExplosion), c.name, id);
    c.finalExplosion = ExplosionKind(RecordS16(data, kFinalExplosion), c.name, id);
    c.sortKey = RecordS16(data, kSortKey);
    c.mass = RecordS16(data, kMass);
    c.displayedSize = RecordS16(data, kDisplayedSize);
    c.aiType = RecordS16(data, kAiType);
    // Crew may be zero, but strength is raised to at least 1.
    c.crew = std::max<int16_t>(RecordS16(data, kCrew), 0);
    c.strength = std::max<int16_t>(RecordS16(data, kStrength), 1);
    SetGovernments(c, RecordS16(data, kGovernment));
    c.flags = RecordU16(data, kFlags);
    c.deathExplosions = RecordS16(data, kDeathExplosions);
    c.fuelRegeneration = RecordS16(data, kFuelRegeneration);
    c.scaleSpread = std::clamp<int16_t>(RecordS16(data, kScaleSpread), 1, 50);
    c.flags2 = RecordU16(data, kFlags2);
    // Both bit sets are two 32-bit words, four bytes apart in the record.
    for (int w = 0; w < 2; ++w) {
        c.contributeBits[w] = RecordU32(data, kContributeBits + 4 * w);
        c.requireBits[w] = RecordU32(data, kRequireBits + 4 * w);
    }
    CopyFieldText(c.availabilityTest, data, kAvailabilityTest, kExpressionField);
    CopyFieldText(c.appearanceTest, data, kAppearanceTest, kExpressionField);
    CopyFieldText(c.onPurchase, data, kOnPurchase, kExpressionField);
    CopyFieldText(c.onCapture, data, kOnCapture, kExpressionField);
    CopyFieldText(c.onRetire, data, kOnRetire, kExpressionField);
    const int16_t decay = RecordS16(data, kChargeDecay);
    // A stored 250 gives 2.5. Zero or less falls back to 1.0, not to no decay.
    c.chargeDecay = decay > 0 ? static_cast<float>(decay) / 100.0f : 1.0f;
    c.chargeCapacity = std::max<int16_t>(RecordS16(data, kChargeCapacity), 0);
    c.bayShipClass = ReferenceIndex(RecordS16(data, kBayShipClass), kShipClassCount, c.name, id, "bay sh\x95p");
    // Read as unsigned, so a stored -1 counts as 65535 and is cut to 100. The result lies in
    // 0..100 for both availabilities.
    c.shipyardAvailability = static_cast<int16_t>(std::min<uint16_t>(RecordU16(data, kShipyardAvailability), 100));
    c.hireAvailability = static_cast<int16_t>(std::min<uint16_t>(RecordU16(data, kHireAvailability), 100));
    // The limit is one less than the row, which leaves room for the length byte.
    CopyFieldPString(ShipyardLabels[index], data, kShipyardLabel.offset, kShipyardLabel.size, kLabelSize - 1);
    CopyFieldPString(ShipHailNames[index], data, kHailName.offset, kHailName.size, kShortLabelSize - 1);
    CopyFieldPString(ShipLongNames[index], data, kLongName.offset, kLongName.size, kLongLabelSize - 1);
    CopyFieldPString(ShipMovieNames[index], data, kShipyardMovie.offset, kShipyardMovie.size, kShortLabelSize - 1);
    CopyFieldPString(c.subtitle, data, kSubtitle.offset, kSubtitle.size, kSubtitle.size - 1);
    c.flags3 = RecordU16(data, kFlags3);
    c.upgradeTo = ReferenceIndex(RecordS16(data, kUpgradeTo), kShipClassCount, c.name, id, "upgrade sh\x95p");
    c.upgradePrice = std::max(RecordS32(data, kUpgradePrice), 0);
    const int32_t sale = RecordS32(data, kEscortSaleValue);
    // A stored value below 1 stands for a tenth of the price with the fraction dropped: a price of
    // 12345 gives 1234.
    c.escortSaleValue = sale >= 1 ? sale : static_cast<int32_t>(std::trunc(c.price * 0.1));
    DeriveEscortType(c, RecordS16(data, kEscortGroup));
    c.hyperSpeed = HyperspaceFactor(c.flags);
    c.available = 1;
    // The trade-in starts at a quarter of the price, 25000 for a class that costs 100000, before
    // any outfit is added.
    Equipment e{RecordS16(data, kOutfitSpace), 0, 0, static_cast<int64_t>(std::trunc(c.price * 0.25))};
    FitDefaultWeapons(c, index, data, e);
    FitDefaultOutfits(c, index, data, e);
    // Valid only once both fitting steps have added their masses: a record space of 20 with 35 of
    // default equipment is stored as 55.
    c.outfitSpace = Clamp16(e.freeSpace);
    CheckClass(c, index, e);
}

// Sets only the fields named here; the others keep what they held, so test available before
// relying on them.
void MissingShipClass(int16_t index)
{
    ShipClass& c = ShipClasses[index];
    c.techLevel = kMissingClassTechLevel;
    c.maxShield = 1;
    c.available = 0;
    // A zero first byte empties a text whether it is read as a Pascal length or as a C terminator.
    c.name[0] = c.subtitle[0] = 0;
    c.availabilityTest[0] = c.appearanceTest[0] = c.onPurchase[0] = c.onCapture[0] = c.onRetire[0] = 0;
    ShipyardLabels[index][0] = ShipHailNames[index][0] = ShipLongNames[index][0] = ShipMovieNames[index][0] = 0;
}

}  // namespace

// Outfits and weapons must be loaded before this call. FindWeaponOutfits comes first inside it,
// because LoadShipClass looks up gWeaponOutfits from the first record on.
void LoadShipClasses()
{
    FindWeaponOutfits();
    LoadRecordsOfType({kResTypeShip, kShipClassCount, kShipClassLayout.size, false,
                       "warning: no sh\x95p resources found\n", LoadShipClass, MissingShipClass});
}
