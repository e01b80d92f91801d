/*
 * Parks a worker thread on a condition variable guarded by one pending flag; signals given before
 * the flag is taken merge into one, so a woken worker must look for all its work.
 */
#include "net/NetWake.h"

#include <chrono>

#include "platform/PlatformCore.h"
#include "platform/Forbidden.h"

void NetWake_Signal(NetWake* wake)
{
    {
        std::lock_guard<std::mutex> lock(wake->mutex);
        wake->pending = true;
    }
    wake->condition.notify_one();
}

void NetWake_Sleep(NetWake* wake)
{
    std::unique_lock<std::mutex> lock(wake->mutex);
    wake->condition.wait(lock, [wake] { return wake->pending; });
    wake->pending = false;
}

bool NetWake_SleepFor(NetWake* wake, uint32_t ms)
{
    const uint32_t start = Platform_GetTickCount();
    std::unique_lock<std::mutex> lock(wake->mutex);
    while (!wake->pending) {
        // The millisecond count wraps: the time spent is taken modulo 2^32.
        const uint32_t spent = Platform_GetTickCount() - start;
        if (spent >= ms) return false;
        // An early or spurious wake-up goes round the loop and measures again: the loop, not this
        // wait, decides when time is up.
        wake->condition.wait_for(lock, std::chrono::milliseconds(PlatformClock_WaitSliceMs(ms - spent)));
    }
    wake->pending = false;
    return true;
}

void NetWake_Reset(NetWake* wake)
{
    std::lock_guard<std::mutex> lock(wake->mutex);
    wake->pending = false;
}
