// Opening and closing the platform tool, its hook lists, the owner window, the
// sleep that keeps idle work running and the alert box.
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "host/HostAlert.h"
#include "host/HostSignals.h"
#include "host/HostThreads.h"
#include "platform/Encodings.h"
#include "platform/PlatformClockTimer.h"
#include "platform/PlatformCore.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kSleepSliceMs = 50;

// Hooks are added under the global lock and read from any thread; a slot is
// filled before the count that makes it visible.
struct HookList {
    std::atomic<PlatformHookProc> hooks[kPlatformMaxHooks];
    std::atomic<bool> running[kPlatformMaxHooks];
    std::atomic<int32_t> count{0};
};
HookList gIdleHooks;
HookList gShutdownHooks;

std::atomic<bool> gOpen{false};
std::atomic<bool> gClosing{false};
bool gExitStepsRegistered = false;
std::atomic<void*> gWindow{nullptr};
// The tool never stores per-thread state; the slot exists for the callers that
// ask whether a thread has any.
thread_local void* tThreadState = nullptr;

int32_t AddHook(HookList& list, PlatformHookProc hook)
{
    Platform_EnterGlobalLock();
    int32_t count = list.count.load(std::memory_order_relaxed);
    int32_t slot = 0;
    while (slot < count && list.hooks[slot].load(std::memory_order_relaxed) != hook) ++slot;
    if (slot == count) {
        if (count == kPlatformMaxHooks) {
            slot = -7001;
        } else {
            list.hooks[slot].store(hook, std::memory_order_relaxed);
            list.running[slot].store(false, std::memory_order_relaxed);
            list.count.store(count + 1, std::memory_order_release);
        }
    }
    Platform_LeaveGlobalLock();
    return slot;
}

void RunShutdownHooks()
{
    for (;;) {
        Platform_EnterGlobalLock();
        int32_t count = gShutdownHooks.count.load(std::memory_order_relaxed);
        PlatformHookProc hook = nullptr;
        if (count > 0) {
            hook = gShutdownHooks.hooks[count - 1].load(std::memory_order_relaxed);
            gShutdownHooks.count.store(count - 1, std::memory_order_release);
        }
        Platform_LeaveGlobalLock();
        if (hook == nullptr) return;
        hook();
    }
}

void CloseSteps()
{
    if (gClosing.exchange(true)) return;
    Platform_DropGlobalLock();
    RunShutdownHooks();
    // No thread of the tool outlives its close: the platform timer, timers that
    // ended themselves and the signal watcher are all waited for here.
    PlatformClock_Close();
    PlatformTimer_JoinDisposed();
    HostSignals_StopConsoleControl();
    gOpen.store(false);
    gClosing.store(false);
}

void ExitSteps()
{
    if (gOpen.load()) CloseSteps();
}

}  // namespace

int32_t Platform_Open()
{
    if (gOpen.load()) return 0;
    // The thread-local slot, the heap, the global lock and the atomics need no
    // set-up here; the owner window stays whatever the game window set.
    if (!gExitStepsRegistered) {
        if (std::atexit(ExitSteps) != 0) return -7004;
        gExitStepsRegistered = true;
    }
    if (!HostSignals_StartConsoleControl()) return -7004;
    HostSignals_InstallCrashHandlers();

    gOpen.store(true);
    int32_t result = PlatformClock_Open();
    if (result == 0) result = ThreadTable_Start(0, 0);
    if (result == 0) result = Encodings_Init();
    if (result != 0) Platform_Close();
    return result;
}

void Platform_Close()
{
    if (gOpen.load()) CloseSteps();
}

bool Platform_IsOpen() { return gOpen.load(); }

bool Platform_HasThreadState() { return tThreadState != nullptr; }

void Platform_SetWindow(void* window) { gWindow.store(window); }

void* Platform_GetWindow() { return gWindow.load(); }

int32_t Platform_AddIdleHook(PlatformHookProc hook) { return AddHook(gIdleHooks, hook); }

int32_t Platform_AddShutdownHook(PlatformHookProc hook) { return AddHook(gShutdownHooks, hook); }

void Platform_RunIdleHooks()
{
    int32_t count = gIdleHooks.count.load(std::memory_order_acquire);
    for (int32_t slot = 0; slot < count; ++slot) {
        if (gIdleHooks.running[slot].exchange(true)) continue;
        gIdleHooks.hooks[slot].load(std::memory_order_relaxed)();
        gIdleHooks.running[slot].store(false);
    }
}

void Platform_Sleep(uint32_t ms)
{
    if (ms == 0) return;
    if (PlatformClock_SkipWait(ms)) {
        Platform_RunIdleHooks();
        return;
    }
    uint64_t start = Platform_Milliseconds();
    int64_t remaining = ms;
    do {
        Platform_RunIdleHooks();
        HostThread_Sleep(static_cast<uint32_t>(remaining < kSleepSliceMs ? remaining : kSleepSliceMs));
        remaining = static_cast<int64_t>(start + ms - Platform_Milliseconds());
    } while (remaining > 0);
}

int32_t ShowAlert(const char* caption, const char* text) { return HostAlert_Show(Platform_GetWindow(), caption, text); }
