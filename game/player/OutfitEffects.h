// What the outfits a ship carries do to it. The player's effects come from
// the owned outfits, another ship's from its class's default outfits with a
// count above 0. The player's sums are cached until UpdatePlayerAttributes
// drops them. Game thread only.
#pragma once

#include <cstdint>

struct OutfitType;

// Whether the ship carries an outfit with an effect of the type.
bool ShipHasEffect(int16_t slot, int16_t type);

// The player's interference reduction, -100..100.
int16_t GetInterferenceReduction();
// The current system's haze with the player's outfits' change, 0..100.
int16_t GetSystemFogLevel();

bool HasCargoScoop(int16_t slot);
// The ship's class or an outfit lets it jump without first stopping.
bool JumpsOnTheMove(int16_t slot);
bool UsesSpecialMotion(int16_t slot);
bool IgnoresGravity(int16_t slot);
bool IgnoresDeadlyStellars(int16_t slot);
// 1 plus the extra jumps of each outfit that gives some (once per outfit,
// whatever its count); at least 1.
int16_t GetJumpsPerHyperspace(int16_t slot);
// The player's afterburner fuel per frame; 0 for other ships.
float GetAfterburnerFuel(int16_t slot);
// One chance in 500 per frame step that a self-repair outfit acts on a ship
// still alive; outfit receives the outfit that carried it (-1 none).
bool RollSelfRepair(int16_t slot, int16_t* outfit);
// The ship's paint as 5-bit channels: the player's own colour, another
// ship's pilot's, else its government's; 32, 32, 32 when none is set.
void GetShipColor(int16_t slot, int16_t* red, int16_t* green, int16_t* blue);

// The caches and the flags drawn from what the player carries.
struct PlayerAttributeState {
    bool contrabandGoods;
    bool contrabandOutfit;
    bool reinforcementsBlocked;  // every government's reinforcements
    int16_t bombState;           // 0 none, 1 destroys the ship, 2 damages it
    float bombTimer;
    int16_t shipColor[3];  // 5-bit red, green, blue; all 0 the default colour
    int16_t cachedFogLevel;
    // Not yet computed: -32000, -1.0 and -1.
    int16_t interferenceReduction;
    float afterburnerFuel;
    int16_t specialMotion;
    int16_t ignoresGravity;
    int16_t ignoresDeadlyStellars;
};
extern PlayerAttributeState PlayerAttributes;

// The first of the outfit's four effects of the type, or -1.
int OutfitEffectSlot(const OutfitType& outfit, int16_t type);
// The first outfit, in table order, whose first effect is of the type with
// the value (a weapon's launcher or ammunition); -1 when none is.
int16_t FirstOutfitWithEffect(int16_t type, int16_t value);

// Drops every cache and works out again the flags that depend on what the
// player carries. Runs whenever outfits, cargo, ranks or control bits change.
void UpdatePlayerAttributes();
// The player has acquired the outfit: a map explores, a paint colours the
// ship and a pardon clears records, none of them kept; any other outfit is
// owned once more. Indexes outside the table do nothing.
void AddPlayerOutfit(int16_t outfit);
// Whether the last outfit acquired was a map or a clean record: the
// outfitter sells neither twice in a row. Each acquisition clears both first.
extern bool MapBought;
extern bool CleanRecordBought;
