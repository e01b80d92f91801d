// A small universe for the mission engine: two chains of system variants
// (1 and 2 in one, 5 and 6 in the other, 2 and 6 in play), systems 0, 3 and 4
// apart, a stellar in each active system, governments 0..3 (1 allied with
// 0, 2 its enemy, 3 with flag 0x800), the player landed on stellar 0 of
// system 0 with 10,000 credits. Missions are given as records and loaded
// with ValidateMissionData.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionLoading.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/player/Util.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/RecordFieldsOther.h"

// A mission that is offered at the mission computer anywhere, pays
// nothing, has no places, cargo or ships.
inline RecordBytes PlainMission()
{
    RecordBytes r(kMissionLayout);
    r.Set("availabilityPlaceCode", -1).Set("offerChance", 100).Set("destinationStellarCode", -1);
    r.Set("returnStellarCode", -1).Set("cargoTypeCode", -1).Set("cargoQuantityCode", -1);
    r.Set("specialShipSystemCode", -1).Set("specialShipDudeId", -1).Set("specialShipGoal", -1);
    r.Set("specialShipNamesList", -1).Set("specialShipSubtitlesList", -1).Set("missionGovernmentId", -1);
    r.Set("laterShipDudeId", -1).Set("pickupMode", 0).Set("specialShipStartMode", 0);
    return r;
}

class MissionEngineTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        std::memset(ControlBits, 0, kControlBitCount);
        for (int s = 0; s < kActiveMissionCount; ++s) ClearMissionSlot(static_cast<int16_t>(s));
        std::fill(PlayerLegalRecord, PlayerLegalRecord + kSystemCount, int16_t{0});
        for (int16_t s : {0, 1, 2, 3, 4, 5, 6}) AddSystem(s, s != 1 && s != 5);
        Chain(1, 2);
        Chain(5, 6);
        const int16_t systemOf[] = {0, 2, 3, 4, 6};
        for (int16_t k = 0; k < 5; ++k) AddStellar(k, systemOf[k], static_cast<int16_t>(100 * k));
        SystemAt(1).stellars[0] = 1;  // each variant lists the stellars of its chain
        SystemAt(5).stellars[0] = 4;
        SystemAt(0).links[0] = 3;
        for (int16_t g = 0; g < 4; ++g) {
            Governments[g].exists = 1;
            Governments[g].classes[0] = static_cast<int16_t>(10 + g);
        }
        Governments[1].allyClasses[0] = 10;   // 1 allied with 0
        Governments[2].enemyClasses[0] = 10;  // 2 an enemy of 0
        Governments[3].flags = 0x800;
        Ships[0].active = 1;
        Ships[0].systemIndex = 0;
        Ships[0].navTarget = 0;
        Ships[0].credits = 10000;
        Ships[0].fuel = 300.0f;
        LandedAtStellar = true;
        MissionContextSlot = -1;
        LastLandedStellar = 0;
        RandomSeed = 1234;
    }

    // A row of a table starts from the fixture afresh.
    void Restart()
    {
        TearDown();
        SetUp();
    }

    static void AddSystem(int16_t s, bool active)
    {
        SystemAt(s).defined = 1;
        SystemAt(s).active = active ? 1 : 0;
        const std::string name = "S" + std::to_string(s);
        SystemAt(s).name[0] = static_cast<uint8_t>(name.size());
        std::memcpy(SystemAt(s).name + 1, name.data(), name.size());
    }
    static void Chain(int16_t first, int16_t second)
    {
        SystemAt(first).baseSystem = SystemAt(second).baseSystem = first;
        SystemAt(first).nextEquivalent = second;
    }
    static void AddStellar(int16_t k, int16_t systemIndex, int16_t x)
    {
        Stellar& st = StellarAt(k);
        st.exists = st.active = 1;
        st.flags = 0x1;  // landable
        st.systemIndex = systemIndex;
        st.x = x;
        const std::string name = "P" + std::to_string(k);
        st.name[0] = static_cast<uint8_t>(name.size());
        std::memcpy(st.name + 1, name.data(), name.size());
        for (int16_t& slot : SystemAt(systemIndex).stellars)
            if (slot == -1 || slot == k) {
                slot = k;
                break;
            }
    }

    static RecordBytes Mission() { return PlainMission(); }

    // Opens a file of the missions (definition index, record) and loads them.
    void LoadMissions(const std::vector<std::pair<int16_t, RecordBytes>>& missions)
    {
        ResourceWriter writer;
        for (const auto& [d, record] : missions) {
            const std::string name = "M" + std::to_string(d);
            AddRecord(&writer, static_cast<int16_t>(d + 128), record, name.c_str());
        }
        OpenResources(writer);
        ValidateMissionData();
        LastLandedStellar = 0;
    }

    // Prepares and begins definition d.
    static bool Begin(int16_t d)
    {
        PrepareMissionOffer(d);
        return BeginMission(d);
    }
    static int16_t SlotOf(int16_t d)
    {
        for (int16_t s = 0; s < kActiveMissionCount; ++s)
            if (ActiveMissionInUse(s) && ActiveMissions[s].get(Mission::definition) == d) return s;
        return -1;
    }
};
