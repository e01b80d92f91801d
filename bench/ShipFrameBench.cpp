// One frame's worth of ship queries in a full system: every attribute getter
// and the four jamming kinds for 64 ships, a lead angle from each ship to
// every other, and the mission ships' per-frame update; beside one 800 x 600
// 16-bit screen copy between two off-screen ports. Goal: the queries within
// 1 x the screen copy.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/OutfitEffects.h"
#include "game/ships/FuelRegeneration.h"
#include "game/ships/Geometry.h"
#include "game/ships/Population.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipJamming.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWeapon = 3;

// 64 ships of four classes, each with default outfits that jam and
// regenerate, spread over the system and moving; the player owns a dozen
// outfits that change its figures.
void FullSystem()
{
    InitArrays();
    InitObjects();
    for (int o = 0; o < 16; ++o) {
        Outfits[o].modifierType[0] = static_cast<int16_t>(4 + o % 6);
        Outfits[o].modifierValue[0] = static_cast<int16_t>(10 + o);
        Outfits[o].modifierType[1] = static_cast<int16_t>(33 + o % 4);
        Outfits[o].modifierValue[1] = 15;
        Outfits[o].modifierType[2] = 18;
        Outfits[o].modifierValue[2] = 200;
        if (o < 12) PlayerOutfitCounts[o] = 2;
    }
    for (int c = 0; c < 4; ++c) {
        ShipClass& k = ShipClasses[c];
        k.maxShield = 300 + 50 * c;
        k.maxArmour = 200 + 40 * c;
        k.shieldRecharge = k.armourRecharge = 0.2f;
        k.fuel = 400;
        k.fuelRegeneration = static_cast<int16_t>(c * 50);
        k.turnRate = 2.0f + c;
        k.acceleration = 0.3f;
        k.topSpeed = 4.0f + c;
        k.mass = static_cast<int16_t>(60 * c);
        k.commGovernment = static_cast<int16_t>(c);
        for (int d = 0; d < 8; ++d) {
            k.defaultOutfits[d] = static_cast<int16_t>((c * 4 + d) % 16);
            k.defaultOutfitCounts[d] = 1;
        }
    }
    for (int g = 0; g < 4; ++g) {
        Governments[g].speedFactor = 1.0f;
        for (int j = 0; j < 4; ++j) Governments[g].jamming[j] = static_cast<int16_t>(5 * j);
    }
    Weapons[kWeapon].guidance = 4;
    Weapons[kWeapon].speed = 25.0f;
    for (int16_t s = 0; s < kShipSlots; ++s) {
        ShipObject& ship = Ships[s];
        ship.active = 1;
        ship.shipClass = static_cast<int16_t>(s % 4);
        ship.government = static_cast<int16_t>(s % 4);
        ship.x = static_cast<float>((s * 397) % 3000 - 1500);
        ship.y = static_cast<float>((s * 631) % 3000 - 1500);
        ship.vx = static_cast<float>(s % 7) - 3.0f;
        ship.vy = static_cast<float>(s % 5) - 2.0f;
        ship.armour = 1000.0f;
        ship.aiType = static_cast<int16_t>(1 + s % 6);
        ship.leader = s % 3 == 0 ? 0 : -1;
    }
    Ships[0].systemIndex = 0;
    UpdatePlayerAttributes();
}

float AllGetters()
{
    // The worst frame: the player's outfits have changed and every slot
    // holds a new ship, so every cache starts cold.
    ResetPlayerShipCaches();
    float sum = 0.0f;
    for (int16_t s = 0; s < kShipSlots; ++s) {
        ResetShipAttributeCaches(s);
        sum += GetMaxShield(s) + GetShieldRecharge(s) + GetMaxArmor(s) + GetArmorRecharge(s) +
               static_cast<float>(GetMaxFuel(s)) + GetTurnRate(s) + GetAcceleration(s) + GetTopSpeed(s);
        float rate = 0.0f;
        if (GetFuelRegen(s, &rate)) sum += rate;
        for (int16_t kind = 0; kind < 4; ++kind) sum += GetShipJamming(s, kind);
    }
    return sum;
}

int32_t AllLeadAngles()
{
    int32_t angles = 0;
    for (int16_t s = 0; s < kShipSlots; ++s)
        for (int16_t t = 0; t < kShipSlots; ++t)
            if (s != t) angles += LeadAngleToShip(Ships[s], Ships[t], kWeapon);
    return angles;
}

void BM_ShipFrame(benchmark::State& state)
{
    FullSystem();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AllGetters());
        benchmark::DoNotOptimize(AllLeadAngles());
        UpdateMissionShips(0);
    }
    DisposeArrays();
}
BENCHMARK(BM_ShipFrame);

// The two halves of the frame, to show where its time goes.
void BM_ShipGettersOnly(benchmark::State& state)
{
    FullSystem();
    for (auto _ : state) benchmark::DoNotOptimize(AllGetters());
    DisposeArrays();
}
BENCHMARK(BM_ShipGettersOnly);

void BM_LeadAnglesOnly(benchmark::State& state)
{
    FullSystem();
    for (auto _ : state) benchmark::DoNotOptimize(AllLeadAngles());
    DisposeArrays();
}
BENCHMARK(BM_LeadAnglesOnly);

void BM_ScreenCopy16(benchmark::State& state)
{
    const Rect screen{0, 0, 600, 800};
    GrafPort* source = nullptr;
    GrafPort* destination = nullptr;
    if (NewGWorld(&source, 16, &screen) != kNoErr || NewGWorld(&destination, 16, &screen) != kNoErr) {
        state.SkipWithError("no off-screen port");
        return;
    }
    for (auto _ : state) {
        CopyBits(GetGWorldPixMap(source), GetGWorldPixMap(destination), &screen, &screen, kModeCopy);
        benchmark::ClobberMemory();
    }
    DisposeGWorld(source);
    DisposeGWorld(destination);
}
BENCHMARK(BM_ScreenCopy16);

}  // namespace
BENCHMARK_MAIN();
