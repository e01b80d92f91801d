// PlatformTimer: a re-armable one-shot timer, each with its own thread.
//
// The thread sleeps until the armed deadline on the one clock or a wake-up.
// Arming from another thread moves the deadline directly and wakes the thread
// only when the deadline comes earlier, so frequent re-arming does not wake it
// every time. While the callback runs, requests are kept as pending and taken
// up when it returns.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "host/HostThreads.h"
#include "platform/PlatformCore.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

struct PlatformTimerState {
    std::mutex mutex;
    std::condition_variable event;
    HostThread* thread = nullptr;
    PlatformTimer* timer = nullptr;
    PlatformTimerProc callback = nullptr;
    void* userData = nullptr;
    int32_t delay = 0;
    uint32_t armedAt = 0;  // the one clock's millisecond count
    int32_t pending = 0;   // 0: none
    bool armed = false;
    bool inCallback = false;
    bool quit = false;
};

namespace {

constexpr size_t kTimerStackSize = 64 * 1024;

// The state of the timer whose thread is the calling one.
thread_local PlatformTimerState* tOwnTimer = nullptr;

// Timers disposed from their own callback: their threads are joined later.
// Guarded by the global lock.
std::vector<PlatformTimerState*> gDisposedTimers;

// Milliseconds until the armed deadline; 0 or less once it has come. The
// millisecond count wraps, so the time since arming is taken modulo 2^32.
int64_t TimeLeft(const PlatformTimerState* state)
{
    const uint32_t elapsed = Platform_GetTickCount() - state->armedAt;
    return static_cast<int64_t>(state->delay) - static_cast<int64_t>(elapsed);
}

void Arm(PlatformTimerState* state, int32_t ms)
{
    state->delay = ms;
    state->armedAt = Platform_GetTickCount();
    state->armed = true;
}

// What PlatformTimer_Set reports: the pending request, else the armed delay's
// time left (at least 1), else 0.
int32_t Outstanding(const PlatformTimerState* state)
{
    if (state->pending != 0) return state->pending;
    if (!state->armed) return 0;
    const int64_t left = TimeLeft(state);
    return left < 1 ? 1 : static_cast<int32_t>(left);
}

void TimerThread(void* argument)
{
    auto* state = static_cast<PlatformTimerState*>(argument);
    tOwnTimer = state;
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->quit) {
        if (!state->armed) {
            state->event.wait(lock);
            continue;
        }
        const int64_t left = TimeLeft(state);
        if (left > 0) {
            state->event.wait_for(lock,
                                  std::chrono::milliseconds(PlatformClock_WaitSliceMs(static_cast<uint64_t>(left))));
            continue;
        }
        state->armed = false;
        state->inCallback = true;
        lock.unlock();
        state->callback(state->timer, state->userData);
        lock.lock();
        state->inCallback = false;
        if (state->pending != 0 && !state->quit) Arm(state, state->pending);
        state->pending = 0;
    }
}

void FreeTimer(PlatformTimerState* state)
{
    HostThread_Join(state->thread);
    delete state;
}

}  // namespace

int32_t PlatformTimer_New(PlatformTimer* timer, void* userData, PlatformTimerProc callback)
{
    *timer = PlatformTimer{};
    PlatformTimer_JoinDisposed();
    auto* state = new (std::nothrow) PlatformTimerState;
    if (state == nullptr) return -7004;
    state->timer = timer;
    state->callback = callback;
    state->userData = userData;
    state->thread = HostThread_Create(TimerThread, state, kTimerStackSize, true, false);
    if (state->thread == nullptr) {
        delete state;
        return -7004;
    }
    timer->state = state;
    timer->callback = callback;
    timer->userData = userData;
    return 0;
}

int32_t PlatformTimer_Set(PlatformTimer* timer, int32_t ms)
{
    if (timer == nullptr || timer->state == nullptr) return 0;
    PlatformTimerState* state = timer->state;
    std::lock_guard<std::mutex> lock(state->mutex);
    int32_t result = Outstanding(state);
    if (ms == -1) return result;
    if (state->inCallback) {
        state->pending = ms;
        return result;
    }
    bool wake = !state->armed;
    const int64_t previousLeft = TimeLeft(state);
    if (ms == 0) {
        state->armed = false;
    } else {
        Arm(state, ms);
        wake = wake || ms < previousLeft;
    }
    if (wake) state->event.notify_one();
    return result;
}

int32_t PlatformTimer_Dispose(PlatformTimer* timer)
{
    if (timer == nullptr || timer->state == nullptr) return 0;
    PlatformTimerState* state = timer->state;
    int32_t result;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        result = Outstanding(state);
        state->quit = true;
        state->armed = false;
        state->pending = 0;
        state->event.notify_one();
    }
    *timer = PlatformTimer{};
    if (tOwnTimer == state) {
        // Inside its own callback: the thread ends once the callback returns.
        Platform_EnterGlobalLock();
        gDisposedTimers.push_back(state);
        Platform_LeaveGlobalLock();
        return result;
    }
    // Waiting for the thread to end, outside every lock, before its state goes.
    FreeTimer(state);
    PlatformTimer_JoinDisposed();
    return result;
}

void PlatformTimer_JoinDisposed()
{
    std::vector<PlatformTimerState*> ready;
    Platform_EnterGlobalLock();
    for (auto it = gDisposedTimers.begin(); it != gDisposedTimers.end();) {
        if (*it == tOwnTimer) {
            ++it;
            continue;
        }
        ready.push_back(*it);
        it = gDisposedTimers.erase(it);
    }
    Platform_LeaveGlobalLock();
    for (PlatformTimerState* state : ready) FreeTimer(state);
}
