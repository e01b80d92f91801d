// Allocation and release of the record tables. All of them are taken up front
// so that play never allocates: creating a ship, shot or effect only claims a
// free slot.
#include "game/data/RecordTables.h"

#include <algorithm>
#include <iterator>

#include "platform/MMMemoryManager.h"
#include "sprites/Assertions.h"
#include "platform/Forbidden.h"

// Holds the program-wide pointers to the record tables, takes and releases their memory, and maps
// resource IDs to table indexes. InitArrays must run before an allocated table is used;
// DisposeArrays sets the pointers back to null. Both also forget which stellar, system and person
// slots were reached, so that the accessors write the defaults again into a new table. The ID
// lookup depends on the capacities alone and works without allocated tables.
ShipObject* Ships;
Stellar* Stellars;
StarSystem* Systems;
ShipClass* ShipClasses;
WeaponType* Weapons;
EffectEntry* Explosions;
ExplosionType* ExplosionTypes;
EffectEntry* SmokeEntries;
BeamObject* Beams;
OutfitType* Outfits;
DudeType* Dudes;
Government* Governments;
Person* Persons;
AsteroidObject* Asteroids;
Disaster* Disasters;
Nebula* Nebulae;
Fleet* Fleets;
CargoBox* CargoBoxes;
EffectEntry* Pods;
ShotObject* Shots;
JunkType* JunkTypes;
Cron* Crons;
Rank* Ranks;
StarfieldTable* Starfield;
uint8_t* ControlBits;
ActiveMission* ActiveMissions;
ActiveMissionState* ActiveMissionStates;

// Also the index of the next slot to receive its defaults: at 3, slots 0 to 2 are filled.
int32_t StellarsReached;
int32_t SystemsReached;
bool PersonReached[kPersonCount];

// These three arrays are static storage, zero at program start; InitArrays and DisposeArrays do
// not touch them.
AsteroidType AsteroidTypes[kAsteroidTypeCount];
int16_t PlayerLegalRecord[kSystemCount];
int16_t PlayerOutfitCounts[kOutfitCount];

namespace {

// The line of the call names the table in the assertion alert. The tables
// start cleared, so that a clean-up after a start-up that stopped before
// InitObjects finds no stray sprite to dispose.
template <typename T>
void Allocate(T*& table, int count, int32_t line)
{
    // The old pointer is overwritten without being released, so a table must be disposed of before
    // it is allocated again.
    table = reinterpret_cast<T*>(NewPtrClear(sizeof(T) * static_cast<size_t>(count)));
    if (table == nullptr) FailAssertion("Setup", line);
}

template <typename T>
void Dispose(T*& table)
{
    if (table == nullptr) return;
    DisposePtr(reinterpret_cast<Ptr>(table));
    // Null marks the table as gone: a second call returns early, and checks such as
    // ShipSlotInTable fail.
    table = nullptr;
}

struct TableOfType {
    ResType type;
    int32_t capacity;
};

// Only tables filled from resources stand here, so pools such as shots and beams have no capacity
// to look up.
constexpr TableOfType kResourceTables[] = {
    {kResTypeSpob, kStellarCount},
    {kResTypeSyst, kSystemCount},
    {kResTypeOutf, kOutfitCount},
    {kResTypeWeap, kWeaponCount},
    {kResTypeShip, kShipClassCount},
    {kResTypeDude, kDudeCount},
    {kResTypeGovt, kGovernmentCount},
    {kResTypePers, kPersonCount},
    {kResTypeOops, kDisasterCount},
    {kResTypeNebu, kNebulaCount},
    {MakeResType('b', 0x9A, 0x9A, 'm'), kExplosionTypeCount},  // bööm
    {kResTypeFlet, kFleetCount},
    {kResTypeJunk, kJunkCount},
    {kResTypeCron, kCronCount},
    {kResTypeRank, kRankCount},
    {kResTypeRoid, kAsteroidTypeCount},
    {kResTypeColr, 1},
};

// A new or released table holds no record yet.
void ForgetReachedSlots()
{
    // If an old count survived, the accessors would take the new, zeroed slots as filled, and a
    // link would read 0, a valid index, instead of -1.
    StellarsReached = SystemsReached = 0;
    std::fill(std::begin(PersonReached), std::end(PersonReached), false);
}

}  // namespace

void InitArrays()
{
    // Keep one call to a line: two sharing a line would report the same number.
    Allocate(Ships, kShipSlots, __LINE__);
    Allocate(Stellars, kStellarCount, __LINE__);
    Allocate(Systems, kSystemCount, __LINE__);
    Allocate(ShipClasses, kShipClassCount, __LINE__);
    Allocate(Weapons, kWeaponCount, __LINE__);
    Allocate(Explosions, kExplosionEntries, __LINE__);
    Allocate(ExplosionTypes, kExplosionTypeCount, __LINE__);
    Allocate(SmokeEntries, kSmokeEntries, __LINE__);
    Allocate(Beams, kBeamCount, __LINE__);
    Allocate(Outfits, kOutfitCount, __LINE__);
    Allocate(Dudes, kDudeCount, __LINE__);
    Allocate(Governments, kGovernmentCount, __LINE__);
    Allocate(Persons, kPersonCount, __LINE__);
    Allocate(Asteroids, kAsteroidCount, __LINE__);
    Allocate(Disasters, kDisasterCount, __LINE__);
    Allocate(Nebulae, kNebulaCount, __LINE__);
    Allocate(Fleets, kFleetCount, __LINE__);
    Allocate(CargoBoxes, kCargoBoxCount, __LINE__);
    Allocate(Pods, kPodEntries, __LINE__);
    Allocate(Shots, kShotCount, __LINE__);
    Allocate(JunkTypes, kJunkCount, __LINE__);
    Allocate(Crons, kCronCount, __LINE__);
    Allocate(Ranks, kRankCount, __LINE__);
    Allocate(Starfield, kStarfieldCount, __LINE__);
    Allocate(ControlBits, kControlBitCount, __LINE__);
    Allocate(ActiveMissions, kActiveMissionCount, __LINE__);
    Allocate(ActiveMissionStates, kActiveMissionCount, __LINE__);
    ForgetReachedSlots();
}

void DisposeArrays()
{
    Dispose(Ships);
    Dispose(Shots);
    Dispose(Governments);
    Dispose(Dudes);
    Dispose(Beams);
    Dispose(Stellars);
    Dispose(Systems);
    Dispose(ShipClasses);
    Dispose(Weapons);
    Dispose(Explosions);
    Dispose(ExplosionTypes);
    Dispose(SmokeEntries);
    Dispose(Outfits);
    Dispose(Persons);
    Dispose(Asteroids);
    Dispose(Disasters);
    Dispose(Nebulae);
    Dispose(Fleets);
    Dispose(CargoBoxes);
    Dispose(Pods);
    Dispose(JunkTypes);
    Dispose(Crons);
    Dispose(Ranks);
    Dispose(Starfield);
    Dispose(ControlBits);
    Dispose(ActiveMissions);
    Dispose(ActiveMissionStates);
    ForgetReachedSlots();
}

int32_t RecordCapacity(ResType type)
{
    for (const TableOfType& t : kResourceTables) {
        if (t.type == type) return t.capacity;
    }
    return 0;
}

int16_t RecordIndexFromID(ResType type, int16_t id)
{
    // Widened so that a very low ID cannot wrap: -32768 gives -32896, which 16 bits could not
    // hold.
    const int32_t index = static_cast<int32_t>(id) - kFirstRecordID;
    // For ship classes, with 768 records, ID 128 gives 0 and 895 gives 767, while 127 and 896 give
    // -1; a type without a table has capacity 0, so each of its IDs gives -1.
    if (index < 0 || index >= RecordCapacity(type)) return -1;
    return static_cast<int16_t>(index);
}
