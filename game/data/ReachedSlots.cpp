// The default records of stellars, systems and persons, written
// into a slot when it is first reached and again at every InitObjects.
#include <algorithm>
#include <cstring>

#include "game/data/FillNone.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "platform/Forbidden.h"

namespace {

// Writes the default records of stellars, systems and persons, in which links are -1 because 0 is
// a valid index. Stellars and systems are filled in order up to the slot asked for and counted;
// persons are filled singly and marked. A reset rewrites just the slots already reached and leaves
// the counts and marks alone.
void InitStellar(Stellar& s, int16_t index)
{
    std::memset(&s, 0, sizeof s);
    s.index = index;
    s.government = s.defenceDude = s.weapon = s.systemIndex = s.explosionType = -1;
    FillNone(s.defences);
    FillNone(s.gateLinks);
    s.strength = s.maxStrength = 1000;
    s.nextFrame = 1;  // an animation starts by leaving frame 0
}

void InitSystem(StarSystem& s, int16_t)
{
    std::memset(&s, 0, sizeof s);
    s.government = s.baseSystem = s.nextEquivalent = s.reinforcementFleet = -1;
    FillNone(s.links);
    FillNone(s.stellars);
    FillNone(s.dudes);
    FillNone(s.persons);
    FillNone(s.fleets);
}

void InitPerson(Person& p, int16_t index)
{
    std::memset(static_cast<void*>(&p), 0, sizeof p);
    p.shipClass = -1;
    p.government = -1;
    p.hailText = -1;
    p.commPicture = -1;
    p.bootyGroup = -1;
    p.linkedMission = -1;
    // A person starts as the head of its own name group.
    p.nameGroup = index;
}

template <typename T>
void Reach(T* table, int32_t& reached, int32_t capacity, void (*init)(T&, int16_t), int32_t index)
{
    // With 3 slots reached, index 5 fills slots 3, 4 and 5 and leaves the count at 6; an index
    // below the count does nothing, and one beyond the table stops at its last slot.
    for (const int32_t last = std::min(index, capacity - 1); reached <= last; ++reached)
        init(table[reached], static_cast<int16_t>(reached));
}

template <typename T>
void Reset(T* table, int32_t reached, void (*init)(T&, int16_t))
{
    for (int32_t i = 0; i < reached; ++i) init(table[i], static_cast<int16_t>(i));
}

}  // namespace

void ReachStellar(int32_t index) { Reach(Stellars, StellarsReached, kStellarCount, InitStellar, index); }
void ReachSystem(int32_t index) { Reach(Systems, SystemsReached, kSystemCount, InitSystem, index); }
void ReachPerson(int32_t index)
{
    // A slot already reached is left alone, since it may hold a loaded person.
    if (index < 0 || index >= kPersonCount || PersonReached[index]) return;
    InitPerson(Persons[index], static_cast<int16_t>(index));
    PersonReached[index] = true;
}

void ReachAllSlots()
{
    ReachStellar(kStellarCount - 1);
    ReachSystem(kSystemCount - 1);
    // Persons have no running count, so each slot must be asked for singly.
    for (int32_t i = 0; i < kPersonCount; ++i) ReachPerson(i);
}

void ResetReachedSlots()
{
    Reset(Stellars, StellarsReached, InitStellar);
    Reset(Systems, SystemsReached, InitSystem);
    ForEachReachedPerson([](Person& p, int32_t i) { InitPerson(p, static_cast<int16_t>(i)); });
}
