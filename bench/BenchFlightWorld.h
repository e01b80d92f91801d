// The flight world of the flight benchmarks: the game's hooks installed and
// the sample universe loaded as start-up loads them, a window of the given size at 16 bits on SDL's
// display-less driver, the default preferences, the sprite world and every
// pooled sprite configured.
// The world lives for the program. Beside it, the yardstick every flight
// benchmark is measured against: one copy of a whole 16-bit screen.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/Setup.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteSetup.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/GameHooks.h"
#include "game/flow/Preferences.h"
#include "game/flow/ScreenBounds.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/MMMemoryManager.h"
#include "platform/PlatformCore.h"
#include "toolbox/Resources.h"

// beforeConfigure, when given, runs once the ship sprites are loaded and
// before the pooled sprites take their frames from them.
inline void OpenBenchFlightWorld(int16_t width, int16_t height, void (*beforeConfigure)() = nullptr)
{
    MM_SetBudget(1u << 30);
    MM_Start();
    // The current folder's prefix is taken from the folder the run is in: the
    // data folders resolve against it, so it is the build folder before
    // anything is resolved, wherever the benchmark was started.
    std::filesystem::current_path(HALCYRA_BINARY_DIR);
    InitPathPrefixes();
    // The set-up reaches the window's rectangle and the game's rules through
    // the hooks the program's start-up installs.
    InstallGameHooks();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    CreateGameWindow();
    SetDisplayMode(width, height, 16, kDisplayNotStored);
    MainWindowRect = Rect{0, 0, height, width};
    char* mac = WindowsPathToMac(HALCYRA_BINARY_DIR);
    SetPathPrefix(9, mac);
    DisposePtr(mac);
    OpenResFile("9:Halcyra.rez");
    OpenFolderResFiles(kBaseDataFolder, "rez", nullptr);
    SetDefaultPrefs();  // a fresh install's: every ship detail is loaded and drawn
    InitArrays();
    CreateMainWindow();
    InitSpriteWorld();
    CreateOffscreenBuffers();
    InitColorConstants();
    InitObjects();
    LoadObjectData();
    LoadSprites();
    LoadShipSprites();
    if (beforeConfigure != nullptr) beforeConfigure();
    ConfigureSprites();
}

// A 16-bit screen of the given size copied whole onto another.
class ScreenCopy {
public:
    ScreenCopy(int16_t width, int16_t height)
        : source_(static_cast<size_t>(width) * static_cast<size_t>(height) * 2, 0x21), destination_(source_.size())
    {}
    size_t Bytes() const { return source_.size(); }
    void Run()
    {
        std::memcpy(destination_.data(), source_.data(), source_.size());
        benchmark::ClobberMemory();
    }
    // Microseconds of one copy, averaged over enough to steady the figure.
    double Microseconds()
    {
        constexpr int32_t kRounds = 1000;
        const uint64_t start = Platform_Microseconds();
        for (int32_t i = 0; i < kRounds; ++i) Run();
        return static_cast<double>(Platform_Microseconds() - start) / kRounds;
    }

private:
    std::vector<uint8_t> source_;
    std::vector<uint8_t> destination_;
};

// The yardstick benchmark itself: one screen copy an iteration.
inline void RunScreenCopy(benchmark::State& state, int16_t width, int16_t height)
{
    ScreenCopy copy(width, height);
    for (auto _ : state) copy.Run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.Bytes()));
}
