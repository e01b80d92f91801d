// Threads of the host system. A thread here is never stopped or suspended from
// outside: a thread suspends itself by waiting on its own condition until another
// thread resumes it, and it ends by returning from its routine.
#pragma once
#include <cstddef>
#include <cstdint>

struct HostThread;
using HostThreadProc = void (*)(void* argument);

// Starts proc(argument) on a new thread with at least stackSize bytes of stack
// (0: the system's default). timeCritical asks for real-time priority; being
// refused is not an error. A thread created suspended waits, before its routine
// runs, until HostThread_Resume. Null when no thread could be made.
HostThread* HostThread_Create(HostThreadProc proc, void* argument, size_t stackSize, bool timeCritical, bool suspended);
// Waits until the thread's routine has returned, then frees the handle. Must not
// be called on the thread itself.
void HostThread_Join(HostThread* thread);
// Whether the calling thread is the given one.
bool HostThread_IsCurrent(const HostThread* thread);
// A nonzero number that identifies the calling thread while it lives.
uint64_t HostThread_CurrentId();

// Suspends the calling thread until another thread resumes it. Only a thread's
// own handle may be given; any other gives -1. Result: the previous suspend count.
int32_t HostThread_Suspend(HostThread* thread);
// Wakes a suspended thread; a thread that is not suspended is not affected.
// Result: the previous suspend count (0 when it was running).
int32_t HostThread_Resume(HostThread* thread);

// Sleeps the calling thread for ms milliseconds (0 only yields).
void HostThread_Sleep(uint32_t ms);
// Sleeps the calling thread for us microseconds.
void HostThread_SleepMicroseconds(uint32_t us);
