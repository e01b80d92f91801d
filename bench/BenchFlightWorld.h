// The flight world of the flight benchmarks: the sample universe loaded as
// start-up loads it, a window of the given size at 16 bits on SDL's
// display-less driver, the sprite world and every pooled sprite configured.
// The world lives for the program.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/Setup.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteSetup.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/ScreenBounds.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Resources.h"

inline void OpenBenchFlightWorld(int16_t width, int16_t height)
{
    MM_SetBudget(1u << 30);
    MM_Start();
    InitPathPrefixes();
    std::filesystem::current_path(HALCYRA_BINARY_DIR);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    CreateGameWindow();
    SetDisplayMode(width, height, 16, kDisplayNotStored);
    MainWindowRect = Rect{0, 0, height, width};
    char* mac = WindowsPathToMac(HALCYRA_BINARY_DIR);
    SetPathPrefix(9, mac);
    DisposePtr(mac);
    OpenResFile("9:Halcyra.rez");
    OpenFolderResFiles(kBaseDataFolder, "rez", nullptr);
    InitArrays();
    CreateMainWindow();
    InitSpriteWorld();
    CreateOffscreenBuffers();
    InitColorConstants();
    InitObjects();
    LoadObjectData();
    LoadSprites();
    LoadShipSprites();
    ConfigureSprites();
}
