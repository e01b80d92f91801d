// The game window and its window procedure.
#include "platform/GameWindow.h"

#include "host/HostSignals.h"
#include "host/HostWindow.h"
#include "platform/Display.h"
#include "platform/Errors.h"
#include "platform/Events.h"
#include "platform/PlatformCore.h"

#include "platform/Forbidden.h"

bool AppActive = false;

namespace {

GameWindowHooks gHooks;
bool gSuppressSystemKeys = false;
bool gEndTaken = false;

constexpr uint8_t kVkMenu = 0x12;
constexpr uint8_t kVkLeftSystem = 0x5B;
constexpr uint8_t kVkRightSystem = 0x5C;

// What the system does with a message the game leaves alone; the title music
// is kept going from here.
int32_t DefaultProcessing()
{
    if (gHooks.idle != nullptr) gHooks.idle();
    return 0;
}

}  // namespace

void SetGameWindowHooks(const GameWindowHooks& hooks) { gHooks = hooks; }

void OfferEndRequest()
{
    if (gEndTaken || gHooks.end == nullptr || !HostSignals_EndRequested()) return;
    gEndTaken = gHooks.end();
}

void CreateGameWindow()
{
    HostWindow_SetScriptClock(Platform_Milliseconds);
    switch (HostWindow_Open("Halcyra", 640, 480)) {
        case 0: break;
        case 1: FatalError("Can't register my game class"); return;
        default: FatalError("Can't allocate my window"); return;
    }
    AppActive = HostWindow_HasFocus();
    // The task-switch keys reach the system on their own here: there is
    // nothing to suppress, so no screen-saver flag. The system keys are
    // dropped by the pump (SystemKeyHook).
}

bool GameWindowExists() { return HostWindow_Exists(); }

void StartSystemKeySuppression() { gSuppressSystemKeys = true; }

void StopSystemKeySuppression() { gSuppressSystemKeys = false; }

bool SystemKeyHook(const HostEvent& event)
{
    if (!gSuppressSystemKeys) return false;
    switch (event.message) {
        case HostMessage::KeyDown:
        case HostMessage::KeyUp:
        case HostMessage::SysKeyDown:
        case HostMessage::SysKeyUp: return event.virtualKey == kVkLeftSystem || event.virtualKey == kVkRightSystem;
        default: return false;
    }
}

int32_t GameWindowProc(const HostEvent& event)
{
    switch (event.message) {
        case HostMessage::Minimised: AppActive = false; return DefaultProcessing();
        case HostMessage::Paint:
            InvalidateScreen();
            if (gHooks.paint != nullptr) gHooks.paint();
            return 1;
        case HostMessage::Close:
            // Never closes the window by itself: the game decides.
            if (gHooks.close != nullptr) gHooks.close();
            return 1;
        case HostMessage::ActivateApp: {
            const bool active = event.value != 0;
            AppActive = active;
            FlushKeyQueue();
            if (gHooks.activate != nullptr) gHooks.activate(active);
            return DefaultProcessing();
        }
        // Characters come from the key events of the pump.
        case HostMessage::Char: return 1;
        // Alt never opens the system menu.
        case HostMessage::SysKeyDown:
        case HostMessage::SysKeyUp:
            if (event.virtualKey == kVkMenu) return 0;
            return DefaultProcessing();
        default: return DefaultProcessing();
    }
}
