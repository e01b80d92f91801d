// The record tables of the universe: plain arrays of fixed capacity,
// allocated once at start-up by InitArrays and released once at clean-up.
// Nothing is ever inserted or removed; a slot is only set used or free.
//
// Identifier rule for every table filled from resources: the record at index
// i comes from the resource of its type with ID 128 + i; IDs below 128 name no
// record. Ship slot 0 is the player's ship.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "toolbox/ResType.h"

constexpr int16_t kFirstRecordID = 128;

constexpr int kShipSlots = 64;
constexpr int kStellarCount = 2048;
constexpr int kSystemCount = 2048;
constexpr int kShipClassCount = 768;
constexpr int kWeaponCount = 256;
constexpr int kExplosionEntries = 32;
constexpr int kExplosionTypeCount = 64;
constexpr int kSmokeEntries = 64;
constexpr int kBeamCount = 64;
constexpr int kOutfitCount = 512;
constexpr int kDudeCount = 512;
constexpr int kGovernmentCount = 256;
constexpr int kPersonCount = 1024;
constexpr int kAsteroidCount = 16;
constexpr int kDisasterCount = 256;
constexpr int kNebulaCount = 32;
constexpr int kFleetCount = 256;
constexpr int kCargoBoxCount = 64;
constexpr int kPodEntries = 32;
constexpr int kShotCount = 128;
constexpr int kJunkCount = 128;
constexpr int kCronCount = 512;
constexpr int kRankCount = 128;
constexpr int kStarfieldCount = 20;
constexpr int kControlBitCount = 10000;
constexpr int kActiveMissionCount = 16;
constexpr int kAsteroidTypeCount = 16;

// Allocated tables, program-wide; null until InitArrays and after DisposeArrays.
extern ShipObject* Ships;
extern Stellar* Stellars;
extern StarSystem* Systems;
extern ShipClass* ShipClasses;
extern WeaponType* Weapons;
extern EffectEntry* Explosions;
extern ExplosionType* ExplosionTypes;
extern EffectEntry* SmokeEntries;
extern BeamObject* Beams;
extern OutfitType* Outfits;
extern DudeType* Dudes;
extern Government* Governments;
extern Person* Persons;
extern AsteroidObject* Asteroids;
extern Disaster* Disasters;
extern Nebula* Nebulae;
extern Fleet* Fleets;
extern CargoBox* CargoBoxes;
extern EffectEntry* Pods;
extern ShotObject* Shots;
extern JunkType* JunkTypes;
extern Cron* Crons;
extern Rank* Ranks;
extern StarfieldTable* Starfield;
extern uint8_t* ControlBits;  // one byte per story control bit
extern ActiveMission* ActiveMissions;
extern ActiveMissionState* ActiveMissionStates;

// Whether the ship table exists and holds the slot: slots come from data,
// pilot files and other ships' links, any of which may be out of range.
inline bool ShipSlotInTable(int16_t slot) { return Ships != nullptr && slot >= 0 && slot < kShipSlots; }
// The slot is in the table and holds a ship.
inline bool ShipSlotInUse(int16_t slot) { return ShipSlotInTable(slot) && Ships[slot].active != 0; }
// Whether the index names an entry of the government table (-1 is none).
inline bool GovernmentInTable(int16_t g) { return g >= 0 && g < kGovernmentCount; }
// Whether the index names an entry of the system or stellar table; references
// to both come from data and reach 2047 at most.
inline bool SystemInTable(int16_t s) { return Systems != nullptr && s >= 0 && s < kSystemCount; }
inline bool StellarInTable(int16_t s) { return Stellars != nullptr && s >= 0 && s < kStellarCount; }
// Whether the index names a ship class, a person or a fleet; all come from
// data, pilot files and other records' links.
inline bool ShipClassInTable(int16_t c) { return ShipClasses != nullptr && c >= 0 && c < kShipClassCount; }
inline bool PersonInTable(int16_t p) { return Persons != nullptr && p >= 0 && p < kPersonCount; }
inline bool FleetInTable(int16_t f) { return Fleets != nullptr && f >= 0 && f < kFleetCount; }
// Whether the index names one of the running-mission slots (-1 is none).
inline bool MissionSlotInTable(int16_t m)
{
    return ActiveMissions != nullptr && ActiveMissionStates != nullptr && m >= 0 && m < kActiveMissionCount;
}

// The stellar, system and person tables give a slot its default record only
// when the slot is first reached: a universe fills few of their thousands of
// slots, and the pages of the rest then stay untouched. Every access goes
// through the accessors below. A stellar or system access first writes the
// defaults of each slot up to the one asked for, and the count of slots
// reached so far only grows until the tables are released. A universe's
// persons sit apart (a fixed slot near the end is one the game itself uses),
// so a person slot is reached alone and a small table marks which are. A pass
// over a table may skip the slots not reached only where it would leave a
// default record as it found it.
extern int32_t StellarsReached;
extern int32_t SystemsReached;
extern bool PersonReached[kPersonCount];
// Write the defaults of the slots from the count reached up to index (at most
// the table's last slot).
void ReachStellar(int32_t index);
void ReachSystem(int32_t index);
// Write the defaults of that one person slot if it is not reached yet.
void ReachPerson(int32_t index);
// Every slot of the three tables reached: for whole-table copies and tests.
void ReachAllSlots();

inline Stellar& StellarAt(int32_t i)
{
    if (i >= StellarsReached) ReachStellar(i);
    return Stellars[i];
}
inline StarSystem& SystemAt(int32_t i)
{
    if (i >= SystemsReached) ReachSystem(i);
    return Systems[i];
}
inline Person& PersonAt(int32_t i)
{
    if (!PersonReached[i]) ReachPerson(i);
    return Persons[i];
}
// Calls visit(person, index) for each person slot reached, in slot order.
template <typename Visit>
void ForEachReachedPerson(Visit&& visit)
{
    for (int32_t i = 0; i < kPersonCount; ++i) {
        if (PersonReached[i]) visit(Persons[i], i);
    }
}

// Tables that exist for the life of the program.
extern AsteroidType AsteroidTypes[kAsteroidTypeCount];
extern int16_t PlayerLegalRecord[kSystemCount];
extern int16_t PlayerOutfitCounts[kOutfitCount];

// Allocates the 27 tables in their fixed order. A failed allocation stops the
// program through FailAssertion ("Setup" and the line of that allocation);
// nothing is freed then.
void InitArrays();

// The clean-up step "disposing array pointers": releases the 27 tables in the
// clean-up order, skipping any that was never allocated, and forgets them.
void DisposeArrays();

// The number of records of the table a resource type fills (the first cölr
// record only), or 0 for a type that fills no table.
int32_t RecordCapacity(ResType type);

// The table index of the record that the resource of type and ID fills, or -1
// when the ID lies outside the table (below 128 or beyond its capacity).
int16_t RecordIndexFromID(ResType type, int16_t id);
