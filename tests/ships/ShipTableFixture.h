// A player's ship in a system of the fixture universe, ships placed straight
// into the table, and a check whether the ship creators are present in this
// build (rules that need a created ship are skipped without them).
#pragma once

#include <gtest/gtest.h>

#include "game/data/RecordTables.h"
#include "game/player/Util.h"
#include "game/ships/ShipSlots.h"
#include "tests/game/UniverseFixture.h"

constexpr int16_t kHomeSystem = 7;

class ShipTableTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        SystemAt(kHomeSystem).defined = SystemAt(kHomeSystem).active = 1;
        SystemAt(kHomeSystem).baseSystem = -1;
        ShipObject& player = Ships[0];
        player.active = 1;
        player.systemIndex = kHomeSystem;
        player.shipClass = 1;
        player.heading = 90.0f;
        player.armour = 100.0f;
        // Classes 1..15 are loaded.
        for (int16_t c = 1; c < 16; ++c) ShipClasses[c].techLevel = 1;
        ShipClasses[1].maxArmour = 100;
        ShipClasses[1].cargoSpace = 20;
        ShipClasses[1].aiType = 2;
        ShipClasses[2].maxArmour = 100;
        ShipClasses[2].cargoSpace = 30;
        ShipClasses[2].aiType = 2;
        ShipClasses[2].topSpeed = 4.0f;
        RandomSeed = 12345;
    }

    // A ship in use in the player's system, flying for nobody.
    static ShipObject& Place(int16_t slot, int16_t shipClass = 2)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.slot = slot;
        ship.systemIndex = kHomeSystem;
        ship.shipClass = shipClass;
        ship.aiType = 1;
        ship.leader = -1;
        ship.armour = 100.0f;
        ship.missionSlot = ship.defendedStellar = ship.missionExtraLink = ship.person = -1;
        return ship;
    }
    static ShipObject& Escort(int16_t slot, int16_t shipClass = 2)
    {
        ShipObject& ship = Place(slot, shipClass);
        ship.leader = 0;
        ship.aiType = 6;
        return ship;
    }
    static int ShipsInUse()
    {
        int count = 0;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) count += Ships[slot].active != 0;
        return count;
    }
    // The seed after the given draws, from the present seed.
    static uint32_t SeedAfter(std::initializer_list<int16_t> draws)
    {
        const uint32_t saved = RandomSeed;
        for (const int16_t n : draws) RandomInt(n);
        const uint32_t after = RandomSeed;
        RandomSeed = saved;
        return after;
    }
};

