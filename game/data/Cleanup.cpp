// DoCleanup: the one orderly way out after start-up. Every step is announced
// in the debug log, and every release skips what was never made, so a
// clean-up after a start-up that stopped half-way (or a second one) is safe.
#include "game/data/DebugLogHooks.h"
#include "game/data/DisplayHooks.h"
#include "game/data/GameSounds.h"
#include "game/data/LoadingHooks.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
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
    DebugLog().line("doing cleanup");
    GetLoadingHooks().disposeLoadingBar();
    FlushEvents(0, 0);

    DebugLog().line("disposing sounds");
    DisposeGameSounds();

    DebugLog().line("disposing buttons");
    if (MainWindow != nullptr) SetPort(MainWindow);
    GetDisplayHooks().disposeButtons();
    GetDisplayHooks().screenRestore();

    DebugLog().line("disposing sprites");
    DisposeGameSprites();

    DebugLog().line("disposing particles");
    DisposeParticlePool();
    DisposeSpriteFrame(&MapPanelFrame);
    DisposeSpriteFrame(&EscortPanelFrame);

    DebugLog().line("disposing patterns & picts");
    if (GameWorld != nullptr && GameWorld->depth == 8) DisposeTranslucencyTables();
    DisposeGamePictures();

    DebugLog().line("disposing sprite layers");
    DisposeLayers();

    // The world's frames, its spare layer and the record go together.
    DebugLog().line("disposing sprite world");
    DisposeSpriteWorld(&GameWorld);

    DebugLog().line("disposing offscreen buffers");
    DisposeOffscreen(&FlightBuffer);
    DisposeOffscreen(&PanelBuffer);

    DebugLog().line("disposing array pointers");
    DisposeArrays();

    DebugLog().line("disposing dialog buffer");
    GetDisplayHooks().disposeDialogBuffer();

    DebugLog().line("disposing window");
    DisposeGameWindow();

    DebugLog().line("closing QuickTime");
    GetDisplayHooks().exitMovies();

    DebugLog().line("carbon cleanup");
    ShowMouseCursor();

    DebugLog().line("closing MT");
    DebugLog().line("closing other tools");
    Sound_Close();
    Platform_Close();

    DebugLog().line("showing control strip");
    DebugLog().line("clean exit");
    DebugLog().string("\n\n- end of log -");
    DebugLog().close();
}
