// A small universe in memory for the ship creators: class 0 unlike every
// class they make, a lead and an escort class, a dude, a system with a
// government and a fleet that may appear anywhere; the player in the system
// and a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"

namespace ships_test {

constexpr int16_t kSystem = 5;
constexpr int16_t kLeadClass = 3;
constexpr int16_t kEscortClass = 4;
constexpr int16_t kDude = 2;
constexpr int16_t kFleet = 7;

inline void LoadClass(int16_t index, int16_t deathExplosions, int16_t sets, int16_t delay, int16_t spread, int16_t fuel)
{
    ShipClass& c = ShipClasses[index];
    c.techLevel = 1;
    c.available = 1;
    c.maxShield = 200 + index;
    c.maxArmour = 100 + index;
    c.deathExplosions = deathExplosions;
    c.baseSetsInUse = sets;
    c.animationDelay = delay;
    c.scaleSpread = spread;
    c.fuel = fuel;
    c.aiType = 1;
    c.cargoSpace = 20;
    c.topSpeed = 300.0f;
    c.defaultWeaponCounts[9] = 2;
    c.defaultAmmo[9] = 30;
}

class ShipCreation : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        MakeTrigTables();
        // Class 0 is unlike every class the creators make, so a value taken
        // from it instead of the ship's own class shows.
        LoadClass(0, 9, 1, 0, 0, 50);
        LoadClass(kLeadClass, 2, 3, 7, 10, 400);
        LoadClass(kEscortClass, 1, 2, 5, 0, 300);
        DudeType& d = Dudes[kDude];
        d.exists = 1;
        d.government = 4;
        d.aiType = 2;
        d.shipClasses[0] = kLeadClass;
        d.classWeights[0] = 10;
        SystemAt(kSystem).dudes[0] = kDude;
        SystemAt(kSystem).dudeWeights[0] = 1;
        SystemAt(kSystem).government = 4;
        Fleet& f = Fleets[kFleet];
        f.exists = f.active = 1;
        f.leaderClass = kLeadClass;
        f.government = 4;
        f.linkSystem = -1;
        Ships[0].active = 1;
        Ships[0].systemIndex = kSystem;
        RandomSeed = 12345;
    }
    void TearDown() override { DisposeArrays(); }

    // Every slot but the player's free again; the records stay.
    static void ClearShips()
    {
        for (int i = 1; i < kShipSlots; ++i) Ships[i].active = 0;
    }
    static void FillSlots(int first, int last)
    {
        for (int i = first; i <= last; ++i) Ships[i].active = 1;
    }
    static int CountActive()
    {
        int n = 0;
        for (int i = 0; i < kShipSlots; ++i) n += Ships[i].active != 0;
        return n;
    }
    static void SetEscortGroup(int group, int16_t shipClass, int16_t low, int16_t high)
    {
        Fleets[kFleet].escortClasses[group] = shipClass;
        Fleets[kFleet].escortMin[group] = low;
        Fleets[kFleet].escortMax[group] = high;
    }
    static std::vector<int16_t> EscortsOf(int16_t lead)
    {
        std::vector<int16_t> escorts;
        for (int16_t i = 1; i < kShipSlots; ++i)
            if (i != lead && Ships[i].active != 0 && Ships[i].leader == lead) escorts.push_back(i);
        return escorts;
    }
};

}  // namespace ships_test
