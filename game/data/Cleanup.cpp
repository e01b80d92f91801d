// DoCleanup: the one orderly way out after start-up. Every step is announced
// in the debug log, and every release skips what was never made, so a
// clean-up after a start-up that stopped half-way (or a second one) is safe.
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/TitleMusic.h"
#include "game/screens/ButtonArt.h"
#include "game/screens/PictureCache.h"
#include "game/screens/ScreenHooks.h"
#include "platform/Events.h"
#include "platform/PlatformCore.h"
#include "sound/SoundMixer.h"
#include "sprites/Blitters.h"
#include "sprites/Particles.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/EventServices.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

void ForgetFlightLayer(const SpriteLayer* layer)
{
    for (SpriteLayer*& flightLayer : FlightLayers) {
        if (flightLayer == layer) flightLayer = nullptr;
    }
}

// The world's own list first (it may hold layers beyond the flight view's),
// then any flight layer that never joined it.
void DisposeLayers()
{
    if (GameWorld != nullptr) {
        SpriteLayer* layer = GameWorld->firstLayer;
        while (layer != nullptr) {
            SpriteLayer* next = layer->nextLayer;
            ForgetFlightLayer(layer);
            DisposeSpriteLayer(&layer);
            layer = next;
        }
        GameWorld->firstLayer = nullptr;
        GameWorld->lastLayer = nullptr;
    }
    for (SpriteLayer*& layer : FlightLayers) DisposeSpriteLayer(&layer);
}

void DisposeGameWindow()
{
    if (MainWindow == nullptr) return;
    HideWindow(MainWindow);
    DisposeWindow(MainWindow);
    MainWindow = nullptr;
}

}  // namespace

void DoCleanup()
{
    DebugLogLine("doing cleanup");
    DisposeLoadingBar();
    FlushEvents(0, 0);

    DebugLogLine("disposing sounds");
    DisposeGameSounds();

    DebugLogLine("disposing buttons");
    if (MainWindow != nullptr) SetPort(MainWindow);
    DisposeButtonArt();
    ScreenRestoreHook();

    DebugLogLine("disposing sprites");
    DisposeGameSprites();

    DebugLogLine("disposing particles");
    DisposeParticlePool();
    DisposeSpriteFrame(&MapPanelFrame);
    DisposeSpriteFrame(&EscortPanelFrame);

    DebugLogLine("disposing patterns & picts");
    if (GameWorld != nullptr && GameWorld->depth == 8) DisposeTranslucencyTables();
    DisposeGamePictures();

    DebugLogLine("disposing sprite layers");
    DisposeLayers();

    // The world's frames, its spare layer and the record go together.
    DebugLogLine("disposing sprite world");
    DisposeSpriteWorld(&GameWorld);

    DebugLogLine("disposing offscreen buffers");
    DisposeOffscreen(&FlightBuffer);
    DisposeOffscreen(&PanelBuffer);

    DebugLogLine("disposing array pointers");
    DisposeArrays();

    DebugLogLine("disposing dialog buffer");
    DisposePictureCache();

    DebugLogLine("disposing window");
    DisposeGameWindow();

    DebugLogLine("closing QuickTime");
    ExitMovies();

    DebugLogLine("carbon cleanup");
    ShowMouseCursor();

    DebugLogLine("closing MT");
    DebugLogLine("closing other tools");
    Sound_Close();
    Platform_Close();

    DebugLogLine("showing control strip");
    DebugLogLine("clean exit");
    DebugLogString("\n\n- end of log -");
    CloseDebugLog();
}
