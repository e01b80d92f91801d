// The sheet's words and figures worked out from the class's record.
#include <algorithm>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/UniverseLoading.h"
#include "game/player/FlightText.h"
#include "game/player/OutfitEffects.h"
#include "game/player/OutfitRules.h"
#include "game/screens/ShipInfo.h"

#include "platform/Forbidden.h"

namespace {

enum : int16_t {
    kJumpWord = 239,
    kJumpsWord = 240,
    kAmmunitionWord = 243,
    kNoneWord = 335,
    kNotAtAllWord = 396,
};

constexpr int16_t kWeaponEffect = 1;
constexpr int16_t kAmmoEffect = 3;
// An outfit of this tech level is never sold, so it adds no mass here.
constexpr int16_t kUnsoldTechLevel = 32767;

// The thresholds are doubles; the class keeps single precision values.
struct WordStep {
    double above;
    int16_t word;
};
// The first threshold exceeded decides, so they must stay in falling order: 0.06 fails 0.073,
// passes 0.055 and gives 246.
constexpr WordStep kAccelerationWords[] = {
    {0.073, 245}, {0.055, 246}, {0.038, 247}, {0.025, 248}, {0.013, 249},
};
// A value equal to a threshold falls to the next step: 5.0 is not above 5.0 and gives 246.
constexpr WordStep kTurnWords[] = {
    {5.0, 245}, {4.0, 246}, {3.0, 247}, {2.0, 248}, {1.0, 249}, {0.0, 250},
};

// The outfit's name; the weapon's own where no outfit names it.
std::string ArmamentName(int16_t kind, int16_t weapon)
{
    const int16_t o = FirstOutfitWithEffect(kind, weapon);
    // A negative index means that no outfit was found.
    return o >= 0 ? PascalText(Outfits[o].name) : PascalText(WeaponNames[weapon]);
}

bool Sold(int16_t outfit) { return Outfits[outfit].techLevel < kUnsoldTechLevel; }

// The weapon's launcher or ammunition as the sheet weighs it: an unsold
// outfit listed first does not hide a sold one further down.
int16_t FirstSoldOutfitWithEffect(int16_t kind, int16_t weapon)
{
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        // Only an outfit's first modifier is compared, so one with this effect in a later place is
        // not found.
        if (Outfits[o].modifierType[0] == kind && Outfits[o].modifierValue[0] == weapon && Sold(o)) return o;
    }
    return -1;
}

void SubtractMass(int32_t* free, int16_t outfit, int32_t count, int16_t shipClass)
{
    // An index outside the table, such as the -1 of a search that found nothing, takes no mass
    // away.
    if (outfit < 0 || outfit >= kOutfitCount || !Sold(outfit)) return;
    // Worked out in 64 bits so that mass times count cannot overflow. With 10 free, three outfits
    // of 4 leave -2, which is stored as 0; a negative mass adds space instead, up to INT32_MAX.
    const int64_t left = int64_t{*free} - int64_t{GetOutfitMass(outfit, shipClass)} * count;
    *free = left < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
}

}  // namespace

int16_t AccelerationWord(float acceleration)
{
    const double a = acceleration;
    for (const WordStep& step : kAccelerationWords) {
        if (a > step.above) return step.word;
    }
    // What is left is 0.013 or less: 0.01 still gets word 250, while zero and below get the word
    // for none at all.
    return a <= 0.0 ? int16_t{kNotAtAllWord} : int16_t{250};
}

int16_t TurnWord(float turnRate)
{
    const double t = turnRate;
    for (const WordStep& step : kTurnWords) {
        if (t > step.above) return step.word;
    }
    // The last step takes everything above 0, so only zero and negative rates come here.
    return kNotAtAllWord;
}

int32_t ShipInfoFreeMass(int16_t shipClass)
{
    const ShipClass& c = ShipClasses[shipClass];
    int32_t free = c.outfitSpace;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        // A weapon without a default count is passed over whole, its ammunition included.
        if (c.defaultWeaponCounts[w] == 0) continue;
        // Launcher and ammunition are separate outfits and are weighed apart: two launchers of 5
        // and ten rounds of 1 take 20 from the space.
        SubtractMass(&free, FirstSoldOutfitWithEffect(kWeaponEffect, w), c.defaultWeaponCounts[w], shipClass);
        SubtractMass(&free, FirstSoldOutfitWithEffect(kAmmoEffect, w), c.defaultAmmo[w], shipClass);
    }
    for (int i = 0; i < 8; ++i) SubtractMass(&free, c.defaultOutfits[i], c.defaultOutfitCounts[i], shipClass);
    return free;
}

std::string ShipInfoFuelText(int16_t shipClass)
{
    const int16_t fuel = ShipClasses[shipClass].fuel;
    if (fuel == 0) return GameTextString(kNoneWord);
    // A jump takes 100 units and the rest is dropped, so 250 gives 2. Fuel from 1 to 99 reads as 0
    // with the plural word, not as the none word.
    const int32_t jumps = fuel / 100;
    return std::to_string(jumps) + " " + GameTextString(jumps == 1 ? kJumpWord : kJumpsWord);
}

std::vector<std::string> ShipInfoArmament(int16_t shipClass)
{
    const ShipClass& c = ShipClasses[shipClass];
    std::vector<std::string> entries;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        const int16_t count = c.defaultWeaponCounts[w];
        const int16_t ammo = c.defaultAmmo[w];
        if (count == 0) continue;
        // A bay is listed by what it carries: the number and name come from its ammunition, and
        // the count of bays is not shown.
        if (Weapons[w].guidance == kFighterBay) {
            entries.push_back(std::to_string(ammo) + " " + ArmamentName(kAmmoEffect, w) + (ammo > 1 ? "s" : ""));
            continue;
        }
        std::string entry = std::to_string(count) + " " + ArmamentName(kWeaponEffect, w) + (count > 1 ? "s" : "");
        // Two launchers with 30 rounds read as 2, the plural name, "+ 30" and the ammunition word;
        // without rounds the entry ends after the name.
        if (ammo > 0) entry += " + " + std::to_string(ammo) + " " + GameTextString(kAmmunitionWord);
        entries.push_back(entry);
    }
    return entries;
}
