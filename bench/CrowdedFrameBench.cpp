// The flight view in a crowded frame, on the sample universe at 800 x 600,
// 16 bits: 64 ships each showing all six sprites (hull, alternate hull,
// engine glow, running lights, weapon glow and shield flash; some partly
// cloaked, some charged), full explosion, smoke and pod pools, a full
// particle pool, the message line and both panels, 16 stellars, 20 stars,
// 16 asteroids, 64 cargo boxes and both target brackets.
//
// BM_DisplayPasses: the display passes the frame update runs (every slot's
// HandleShipDisplay, the stellars, effects, starfield, boxes, asteroids,
// brackets and trails). BM_WholeFrame: those passes, then ProcessSpriteWorld,
// AnimateSpriteWorld and PostAnimate. BM_ScreenCopy: one copy of an
// 800 x 600 16-bit screen, the yardstick. Each frame benchmark also reports
// its time against the copy ("x_copy"). Goals: the display passes under
// 1 x the copy, the whole frame under 15 x.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "bench/BenchFlightWorld.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameLoop.h"
#include "game/flow/ScreenBounds.h"
#include "game/player/EscortPanel.h"
#include "game/player/Starfield.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Effects.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipDisplay.h"
#include "game/ships/StellarAnimation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/TargetBrackets.h"
#include "platform/Ticks.h"
#include "sprites/Particles.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 800;
constexpr int16_t kHeight = 600;
constexpr int16_t kSystem = 0;
constexpr int32_t kParticles = 1024;
constexpr int16_t kLandingApproach = 2;  // the player's navigation mode that brackets a stellar

// The sample classes draw a hull and some a glow and a shield; the missing
// roles borrow the glow's frames (the hull's when there is no glow) so that
// every ship shows six sprites.
void LendMissingRoles()
{
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        Sprite* donor = ShipMasterSprites[kShipGlowSprite][c];
        if (donor == nullptr) donor = ShipMasterSprites[kShipBaseSprite][c];
        if (donor == nullptr) continue;
        for (int kind :
             {kShipGlowSprite, kShipLightSprite, kShipWeaponGlowSprite, kShipAlternateSprite, kShipShieldSprite})
            if (ShipMasterSprites[kind][c] == nullptr) ShipMasterSprites[kind][c] = donor;
        ShipClass& shipClass = ShipClasses[c];
        shipClass.alternateSetsInUse = 1;
        shipClass.blinkMode = 2;
        shipClass.blinkValues[0] = 4;
        shipClass.blinkValues[1] = 300;
        shipClass.blinkValues[2] = 30;
        shipClass.blinkValues[3] = 300;
        shipClass.chargeCapacity = 100;
    }
}

// A spread over the flight view around the player at (0, 0): index i of a
// grid of the given columns and cell size.
float GridX(int i, int columns, int cell) { return static_cast<float>((i % columns) * cell - columns * cell / 2); }
float GridY(int i, int columns, int cell, int rows)
{
    return static_cast<float>((i / columns) * cell - rows * cell / 2);
}

struct CrowdedFrame {
    std::vector<int16_t> classes;
    int32_t pass = 0;

    CrowdedFrame()
    {
        OpenBenchFlightWorld(kWidth, kHeight, LendMissingRoles);
        FrameStep = 1.0;
        for (int16_t c = 0; c < kShipClassCount; ++c)
            if (ShipMasterSprites[kShipBaseSprite][c] != nullptr) classes.push_back(c);
        for (int16_t slot = 0; slot < kShipSlots; ++slot) Crew(slot);
        PlaceStellars();
        InitStarfield();
        Ships[0].target = 1;
        Ships[0].navTarget = 0;
        Ships[0].navMode = kLandingApproach;
    }

    void Crew(int16_t slot)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.systemIndex = kSystem;
        ship.shipClass = classes[static_cast<size_t>(slot) % classes.size()];
        ship.x = slot == 0 ? 0.0f : GridX(slot, 8, 90);
        ship.y = slot == 0 ? 0.0f : GridY(slot, 8, 70, 8);
        ship.leader = slot % 4 == 0 ? 0 : -1;
        ship.armour = static_cast<float>(ShipClasses[ship.shipClass].maxArmour);
        ship.shield = static_cast<float>(ShipClasses[ship.shipClass].maxShield);
        ship.engineGlow = 32;
        ship.charge = slot % 5 == 0 ? 60.0f : 0.0f;
    }

    // The first stellar's graphic, shown by 16 stellars over the view.
    static void PlaceStellars()
    {
        int16_t graphic = 0;
        for (int16_t i : SystemAt(kSystem).stellars)
            if (i >= 0) graphic = StellarAt(i).graphic;
        for (int16_t i = 0; i < kStellarCount; ++i)
            if (StellarAt(i).systemIndex == kSystem) StellarAt(i).exists = 0;
        for (int16_t i = 0; i < kStellarSpriteCount; ++i) {
            Stellar& s = StellarAt(i);
            s.exists = 1;
            s.systemIndex = kSystem;
            s.graphic = graphic;
            s.x = static_cast<int16_t>(GridX(i, 4, 180));
            s.y = static_cast<int16_t>(GridY(i, 4, 140, 4));
        }
        UpdateStellarStates();
    }

    // Every ship turns, fires and flashes; every pool, box and asteroid is
    // taken again where the last frame freed it.
    void Stir()
    {
        ++pass;
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            ShipObject& ship = Ships[slot];
            ship.heading = static_cast<float>((pass * 7 + slot * 13) % 360);
            ship.fireFlash = 20.0f;
            ship.shieldFlash = 10.0f;
            if (slot % 7 == 0) ship.cloakLevel = 12.0f;
        }
        FillEffects();
        for (int i = 0; i < kCargoBoxCount; ++i) {
            CargoBox& box = CargoBoxes[i];
            box.x = GridX(i, 8, 95) + 20.0f;
            box.y = GridY(i, 8, 70, 8) + 15.0f;
            box.dx = box.dy = 0.0f;
            box.life = 100.0f;
            box.spin = 1;
        }
        for (int i = 0; i < kAsteroidCount; ++i) {
            AsteroidObject& a = Asteroids[i];
            a.inUse = 1;
            a.x = GridX(i, 4, 170) + 40.0f;
            a.y = GridY(i, 4, 130, 4) + 30.0f;
            a.dx = a.dy = 0.0f;
            a.spin = 0.5f;
            a.hitPoints = 100;
        }
    }

    void FillEffects() const
    {
        for (int i = 0; i < kExplosionEntries; ++i) {
            const float x = static_cast<float>((i * 37 + pass) % 500 - 250);
            const float y = static_cast<float>((i * 53) % 400 - 200);
            if (Explosions[i].framePosition < 0.0f) AddExplosionEffect(x, y, -1, static_cast<int16_t>(i % 2), 0);
        }
        for (int i = 0; i < kSmokeEntries; ++i) {
            if (SmokeEntries[i].framePosition < 0.0f)
                AddSmokeEffect(static_cast<float>(i * 7 - 220), static_cast<float>(i * 5 - 160), 2, 0);
        }
        for (int i = 0; i < kPodEntries; ++i) {
            if (Pods[i].life < 0.0f) AddPodEffect(Ships[0]);
        }
        for (int32_t n = LiveParticleCount(); n < kParticles; n += 32)
            SpawnDebris(0, 0, 1.5f, 40, 60, 120, 0x7FE0, 32, 32, 40);
        StatusMessageLine.remainingFrames = 100;
        NavMapPanelCounter = 10;
        NavMapShownTick = TickCount();
        EscortPanelTime = 20;
    }

    // How many sprites and effects of each kind the last frame showed: the
    // crowd is real.
    static void CountShown(benchmark::State& state)
    {
        auto shown = [](std::initializer_list<const Sprite*> sprites) {
            double n = 0;
            for (const Sprite* sprite : sprites) n += sprite != nullptr && sprite->visible != 0 ? 1 : 0;
            return n;
        };
        double ships = 0, boxes = 0, asteroids = 0, stars = 0, stellars = 0;
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            const ShipObject& ship = Ships[slot];
            ships += shown({ship.baseSprite, ship.alternateSprite, ship.glowSprite, ship.lightSprite,
                            ship.weaponGlowSprite, ship.shieldSprite});
        }
        for (const Sprite* sprite : StellarSprites) stellars += shown({sprite});
        for (int i = 0; i < kCargoBoxCount; ++i) boxes += shown({CargoBoxes[i].sprite});
        for (int i = 0; i < kAsteroidCount; ++i) asteroids += shown({Asteroids[i].sprite});
        for (int i = 0; i < kStarfieldCount; ++i) stars += shown({Starfield[i].sprite});
        state.counters["ship_sprites"] = ships;
        state.counters["stellars"] = stellars;
        state.counters["boxes"] = boxes;
        state.counters["asteroids"] = asteroids;
        state.counters["stars"] = stars;
        double explosions = 0, smoke = 0, pods = 0;
        for (int i = 0; i < kExplosionEntries; ++i) explosions += Explosions[i].framePosition >= 0.0f ? 1 : 0;
        for (int i = 0; i < kSmokeEntries; ++i) smoke += SmokeEntries[i].framePosition >= 0.0f ? 1 : 0;
        for (int i = 0; i < kPodEntries; ++i) pods += Pods[i].life >= 0.0f ? 1 : 0;
        state.counters["explosions"] = explosions;
        state.counters["smoke"] = smoke;
        state.counters["pods"] = pods;
        state.counters["particles"] = LiveParticleCount();
    }
};

CrowdedFrame& Crowd()
{
    static CrowdedFrame* crowd = new CrowdedFrame;  // lives for the program
    return *crowd;
}

void RunDisplayPasses()
{
    for (int16_t slot = 0; slot < kShipSlots; ++slot) HandleShipDisplay(slot);
    DrawStellars();
    DrawExplosions();
    DrawStarfield();
    DrawSparks();
    DrawCargoBoxes();
    DrawAsteroids();
    DrawStellarTargetBracket();
    DrawShipTargetBracket();
    DrawTrails();
}

// Times the frame from the display passes on; with whole, through the
// sprite world's passes too.
void MeasureFrame(benchmark::State& state, bool whole)
{
    CrowdedFrame& crowd = Crowd();
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    double spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        crowd.Stir();
        state.ResumeTiming();
        const uint64_t start = Platform_Microseconds();
        RunDisplayPasses();
        if (whole) {
            ProcessSpriteWorld(GameWorld);
            AnimateSpriteWorld(GameWorld);
            PostAnimate();
        }
        benchmark::ClobberMemory();
        spent += static_cast<double>(Platform_Microseconds() - start);
    }
    state.counters["x_copy"] = spent / static_cast<double>(state.iterations()) / yardstick;
    CrowdedFrame::CountShown(state);
}

void BM_DisplayPasses(benchmark::State& state) { MeasureFrame(state, false); }
BENCHMARK(BM_DisplayPasses)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) { MeasureFrame(state, true); }
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

void BM_ScreenCopy(benchmark::State& state) { RunScreenCopy(state, kWidth, kHeight); }
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
