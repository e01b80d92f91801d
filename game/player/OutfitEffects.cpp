/*
 * Answers what a ship's outfits do for it by walking their effects of a given type with
 * ForEachEffect and reducing them to a flag, sum or single value. Several abilities can also come
 * from a class flag. Some of the player's answers are kept in PlayerAttributes until reset to
 * their not-computed values, so a change in what the player carries must be followed by that
 * reset.
 */
#include "game/player/OutfitEffects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/EffectWalk.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNotComputed = -1;
// Needs its own marker because -1 is a legitimate reduction within -100..100.
constexpr int16_t kInterferenceNotComputed = -32000;

// Reads Ships[slot] at once, so callers check the slot first.
const ShipClass* ClassOf(int16_t slot)
{
    const int16_t c = Ships[slot].shipClass;
    return c >= 0 && c < kShipClassCount ? &ShipClasses[c] : nullptr;
}

// The player's answer is cached; other ships have only the class flag.
bool ClassFlagOrPlayerEffect(int16_t slot, bool classFlag, int16_t type, int16_t& cache)
{
    // Returns before the cache is touched, so the cache records outfits alone and a class flag
    // never gets stored in it.
    if (classFlag) return true;
    if (slot != 0) return false;
    if (cache == kNotComputed) cache = ShipHasEffect(0, type) ? 1 : 0;
    return cache == 1;
}

}  // namespace

// Filled by position, so the values must follow the order of the struct's fields; the markers make
// each first query compute its answer.
PlayerAttributeState PlayerAttributes = {false, false,        false,        0,
                                         0.0f,  {0, 0, 0},    kNotComputed, kInterferenceNotComputed,
                                         -1.0f, kNotComputed, kNotComputed, kNotComputed};

bool ShipHasEffect(int16_t slot, int16_t type)
{
    if (!ShipSlotInTable(slot)) return false;
    bool found = false;
    ForEachEffect(slot, type, [&](int, int16_t, int16_t) { found = true; });
    return found;
}

int16_t GetInterferenceReduction()
{
    int16_t& cache = PlayerAttributes.interferenceReduction;
    if (cache != kInterferenceNotComputed) return cache;
    int32_t sum = 0;
    if (Ships != nullptr)
        ForEachEffect(0, 24, [&](int, int16_t value, int16_t count) { sum += int32_t{value} * count; });
    // Summed in 32 bits and clamped before narrowing: three outfits of 40 add up to 120 and give
    // 100.
    cache = static_cast<int16_t>(std::clamp<int32_t>(sum, -100, 100));
    return cache;
}

int16_t GetSystemFogLevel()
{
    const int16_t star = GetCurrentSystem();
    // A negative obscurity counts as 0 before the outfits are added. Haze 30 with two outfits of
    // -20 comes to -10 and ends at 0.
    int32_t level = star >= 0 && star < kSystemCount ? std::max<int16_t>(SystemAt(star).obscurity, 0) : 0;
    if (Ships != nullptr)
        ForEachEffect(0, 28, [&](int, int16_t value, int16_t count) { level += int32_t{value} * count; });
    return static_cast<int16_t>(std::clamp<int32_t>(level, 0, 100));
}

bool HasCargoScoop(int16_t slot) { return ShipHasEffect(slot, 31); }

bool JumpsOnTheMove(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipClass* c = ClassOf(slot);
    // Looks at outfits for any ship, unlike the motion and gravity tests below, where other ships
    // have only their class.
    return (c != nullptr && (c->flags2 & 0x20) != 0) || ShipHasEffect(slot, 37);
}

bool UsesSpecialMotion(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    // Comes before the class flag, so a ship flying in formation loses special motion even if its
    // class has it. The player is exempt.
    if (slot != 0 && Ships[slot].leader >= 0 && AIIsFlyingFormation(slot)) return false;
    const ShipClass* c = ClassOf(slot);
    return ClassFlagOrPlayerEffect(slot, c != nullptr && (c->flags2 & 0x40) != 0, 38, PlayerAttributes.specialMotion);
}

bool IgnoresGravity(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipClass* c = ClassOf(slot);
    // Special motion brings freedom from gravity with it, for the player through an outfit too. It
    // is passed as the class flag and so stays out of the gravity cache.
    const bool classFlag = (c != nullptr && (c->flags3 & 0x20) != 0) || UsesSpecialMotion(slot);
    return ClassFlagOrPlayerEffect(slot, classFlag, 41, PlayerAttributes.ignoresGravity);
}

bool IgnoresDeadlyStellars(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipClass* c = ClassOf(slot);
    // Shares the class bit with IgnoresGravity, but special motion gives no protection here.
    return ClassFlagOrPlayerEffect(slot, c != nullptr && (c->flags3 & 0x20) != 0, 42,
                                   PlayerAttributes.ignoresDeadlyStellars);
}

int16_t GetJumpsPerHyperspace(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return 1;
    int32_t jumps = 1;
    // Values of 2 and 1 give 4 jumps; negative values cannot bring the result below 1.
    ForEachEffect(slot, 32, [&](int, int16_t value, int16_t) { jumps += value; });
    return static_cast<int16_t>(std::clamp<int32_t>(jumps, 1, INT16_MAX));
}

float GetAfterburnerFuel(int16_t slot)
{
    if (slot != 0 || Ships == nullptr) return 0.0f;
    float& cache = PlayerAttributes.afterburnerFuel;
    if (cache != -1.0f) return cache;
    int16_t last = 0;
    // Values are not added: the last matching effect in the walk wins, and none leaves 0. A value
    // of 30 gives 0.999.
    ForEachEffect(0, 15, [&](int, int16_t value, int16_t) { last = value; });
    cache = 0.0333f * last;
    return cache;
}

bool RollSelfRepair(int16_t slot, int16_t* outfit)
{
    if (outfit != nullptr) *outfit = -1;
    // RandomInt reseeds on 0 and takes at most 32767: a tiny or huge step must not reach either.
    const double s = FrameStep;
    // Scales the odds to the length of the step: a step of 2 rolls against 250, a step of 0.5
    // against 1000. A step that is not positive uses 500.
    const int16_t odds = s > 0.0 ? static_cast<int16_t>(std::clamp(std::trunc(500.0 / s), 1.0, 32767.0)) : int16_t{500};
    // Rolled before the ship is looked at, so most calls end without walking its outfits, and each
    // call draws a random number.
    if (RandomInt(odds) != 0) return false;
    if (!ShipSlotInTable(slot) || IsShipDestroyed(slot)) return false;
    int found = -1;
    ForEachEffect(slot, 49, [&](int o, int16_t, int16_t) {
        // Keeps the first outfit found; the walk itself goes on to its end.
        if (found < 0) found = o;
    });
    if (outfit != nullptr) *outfit = static_cast<int16_t>(found);
    return found >= 0;
}

void GetShipColor(int16_t slot, int16_t* red, int16_t* green, int16_t* blue)
{
    int16_t c[3] = {0, 0, 0};
    if (slot == 0) {
        std::copy(std::begin(PlayerAttributes.shipColor), std::end(PlayerAttributes.shipColor), c);
    } else if (ShipSlotInTable(slot)) {
        const int16_t person = Ships[slot].person;
        const int16_t government = Ships[slot].government;
        // A valid person decides alone: with all channels 0 the result is the default, not the
        // government's colour.
        if (person >= 0 && person < kPersonCount) {
            std::copy(std::begin(PersonAt(person).shipColor), std::end(PersonAt(person).shipColor), c);
        } else if (GovernmentInTable(government)) {
            // The government's colour has 16-bit channels; the top five bits of each.
            const RecordColor& g = Governments[government].shipColor;
            c[0] = static_cast<int16_t>(g.red >> 11);
            c[1] = static_cast<int16_t>(g.green >> 11);
            c[2] = static_cast<int16_t>(g.blue >> 11);
        }
    }
    // 32 lies outside the 5-bit range 0..31, so callers can tell the default from a real colour.
    // Pure black therefore cannot be expressed.
    const bool unset = c[0] == 0 && c[1] == 0 && c[2] == 0;
    *red = unset ? int16_t{32} : c[0];
    *green = unset ? int16_t{32} : c[1];
    *blue = unset ? int16_t{32} : c[2];
}
