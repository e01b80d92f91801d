// How a network worker thread sleeps until it is given work: a flag set under a
// mutex, so a wake-up given just before the worker goes to sleep is not lost.
// No thread is ever suspended from outside.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct NetWake {
    std::mutex mutex;
    std::condition_variable condition;
    bool pending = false;
};

// Any thread: wakes the worker, or makes its next sleep return at once.
void NetWake_Signal(NetWake* wake);
// The worker: sleeps until signalled and takes the signal.
void NetWake_Sleep(NetWake* wake);
// Sleeps at most ms of the one clock: true when signalled (the signal is taken).
bool NetWake_SleepFor(NetWake* wake, uint32_t ms);
// Drops a signal not taken yet.
void NetWake_Reset(NetWake* wake);
