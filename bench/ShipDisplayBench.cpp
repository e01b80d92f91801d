// The ship display in a crowded frame: the sample universe loaded as start-up
// loads it, 800 x 600 at 16 bits on SDL's display-less driver, 64 ships in
// the player's system spread over the flight view, each with all six sprites
// shown (hull, alternate hull, engine glow, running lights, weapon glow and
// shield flash), some partly cloaked and some charged. One pass is the
// display of every slot, then ProcessSpriteWorld, AnimateSpriteWorld and
// PostAnimate, measured against one memcpy of an 800 x 600 16-bit frame.
// Goals: the display passes under 1 x the copy ("display_x_memcpy"), the
// whole frame under 15 x ("frame_x_memcpy").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteSetup.h"
#include "game/data/SpriteTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/flow/ScreenBounds.h"
#include "game/ships/Pending.h"
#include "game/ships/ShipDisplay.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/MMMemoryManager.h"
#include "platform/PlatformCore.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 800;
constexpr int16_t kHeight = 600;
constexpr size_t kFrameBytes = static_cast<size_t>(kWidth) * kHeight * 2;

// The sample classes draw a hull, a glow and a shield; the three other roles
// borrow the glow's frames so that every ship shows six sprites.
void LendMissingRoles()
{
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        Sprite* glow = ShipMasterSprites[kShipGlowSprite][c];
        if (glow == nullptr) continue;
        for (int kind : {kShipLightSprite, kShipWeaponGlowSprite, kShipAlternateSprite, kShipShieldSprite})
            if (ShipMasterSprites[kind][c] == nullptr) ShipMasterSprites[kind][c] = glow;
        ShipClasses[c].alternateSetsInUse = 1;
        ShipClasses[c].blinkMode = 2;
        ShipClasses[c].blinkValues[0] = 4;
        ShipClasses[c].blinkValues[1] = 300;
        ShipClasses[c].blinkValues[2] = 30;
        ShipClasses[c].blinkValues[3] = 300;
        ShipClasses[c].chargeCapacity = 100;
    }
}

struct CrowdedView {
    std::vector<int16_t> classes;

    CrowdedView()
    {
        MM_SetBudget(1u << 30);
        MM_Start();
        InitPathPrefixes();
        std::filesystem::current_path(HALCYRA_BINARY_DIR);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        CreateGameWindow();
        SetDisplayMode(kWidth, kHeight, 16, kDisplayNotStored);
        MainWindowRect = Rect{0, 0, kHeight, kWidth};
        char* mac = WindowsPathToMac(HALCYRA_BINARY_DIR);
        SetPathPrefix(9, mac);
        DisposePtr(mac);
        OpenResFile("9:Halcyra.rez");
        OpenFolderResFiles(kBaseDataFolder, "rez", nullptr);
        SetDefaultPrefs();  // every ship detail drawn
        InitArrays();
        CreateMainWindow();
        InitSpriteWorld();
        CreateOffscreenBuffers();
        InitColorConstants();
        InitObjects();
        LoadObjectData();
        LoadSprites();
        LoadShipSprites();
        LendMissingRoles();
        ConfigureSprites();
        FrameStep = 1.0;
        for (int16_t c = 0; c < kShipClassCount; ++c)
            if (ShipMasterSprites[kShipBaseSprite][c] != nullptr) classes.push_back(c);
        for (int16_t slot = 0; slot < kShipSlots; ++slot) Crew(slot);
    }

    // Ships in a grid over the view, turning, firing and flashing.
    void Crew(int16_t slot)
    {
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.systemIndex = 0;
        ship.shipClass = classes[static_cast<size_t>(slot) % classes.size()];
        ship.x = slot == 0 ? 0.0f : static_cast<float>((slot % 8) * 90 - 360);
        ship.y = slot == 0 ? 0.0f : static_cast<float>((slot / 8) * 70 - 270);
        ship.leader = slot % 4 == 0 ? 0 : -1;
        ship.armour = static_cast<float>(ShipClasses[ship.shipClass].maxArmour);
        ship.shield = static_cast<float>(ShipClasses[ship.shipClass].maxShield);
        ship.engineGlow = 32;
        ship.cloakLevel = slot % 7 == 0 ? 12.0f : 0.0f;
        ship.charge = slot % 5 == 0 ? 60.0f : 0.0f;
    }

    void Stir(int32_t pass)
    {
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            ShipObject& ship = Ships[slot];
            ship.heading = static_cast<float>((pass * 7 + slot * 13) % 360);
            ship.fireFlash = 20.0f;
            ship.shieldFlash = 10.0f;
            if (slot % 7 == 0) ship.cloakLevel = 12.0f;
        }
    }
};

double CopyMicroseconds()
{
    std::vector<uint8_t> source(kFrameBytes, 0x21);
    std::vector<uint8_t> destination(kFrameBytes);
    constexpr int32_t kRounds = 1000;
    const uint64_t start = Platform_Microseconds();
    for (int32_t i = 0; i < kRounds; ++i) {
        std::memcpy(destination.data(), source.data(), kFrameBytes);
        benchmark::ClobberMemory();
    }
    return static_cast<double>(Platform_Microseconds() - start) / kRounds;
}

void BM_ShipDisplayFrame(benchmark::State& state)
{
    static CrowdedView* view = new CrowdedView;  // lives for the program
    const double yardstick = CopyMicroseconds();
    double display = 0.0, frame = 0.0;
    int32_t pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->Stir(pass++);
        state.ResumeTiming();
        const uint64_t t0 = Platform_Microseconds();
        for (int16_t slot = 0; slot < kShipSlots; ++slot) HandleShipDisplay(slot);
        const uint64_t t1 = Platform_Microseconds();
        ProcessSpriteWorld(GameWorld);
        AnimateSpriteWorld(GameWorld);
        PostAnimate();
        const uint64_t t2 = Platform_Microseconds();
        benchmark::ClobberMemory();
        display += static_cast<double>(t1 - t0);
        frame += static_cast<double>(t2 - t0);
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["display_x_memcpy"] = display / passes / yardstick;
    state.counters["frame_x_memcpy"] = frame / passes / yardstick;
    // How many of the 384 sprites the last pass showed: the crowd is real.
    int32_t shown = 0;
    for (int16_t slot = 0; slot < kShipSlots; ++slot)
        for (const Sprite* sprite : {Ships[slot].baseSprite, Ships[slot].alternateSprite, Ships[slot].glowSprite,
                                     Ships[slot].lightSprite, Ships[slot].weaponGlowSprite, Ships[slot].shieldSprite})
            if (sprite != nullptr && sprite->visible != 0) ++shown;
    state.counters["shown_sprites"] = shown;
}
BENCHMARK(BM_ShipDisplayFrame);

}  // namespace

BENCHMARK_MAIN();
