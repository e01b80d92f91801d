/*
 * Runs routines on pthreads and lets a thread park itself on a condition variable until another
 * thread resumes it. Creation fills a heap record and hands it to the entry function, which
 * publishes it in a thread-local pointer; suspending, joining and the identity test compare
 * handles against that pointer. Once the thread is started, its suspend count is shared and
 * changes under the record's mutex. Joining frees the record, so the handle must not be used
 * afterwards.
 */
#include "host/HostThreads.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits.h>
#include <mutex>
#include <thread>

struct HostThread {
    pthread_t handle{};
    HostThreadProc proc = nullptr;
    void* argument = nullptr;
    // Suspension is a wait on the thread's own condition: no thread is ever
    // stopped from outside, so it cannot be caught holding a lock.
    std::mutex mutex;
    std::condition_variable wake;
    int32_t suspendCount = 0;
};

namespace {

thread_local HostThread* tCurrentThread = nullptr;
std::atomic<uint64_t> gNextThreadId{1};
// Zero means that this thread has no number yet, which is why the counter starts at 1.
thread_local uint64_t tThreadId = 0;

// Sanitizer builds make frames much larger, and pthreads has its own floor.
constexpr size_t kMinimumStack = 256 * 1024;

void WaitWhileSuspended(HostThread* thread)
{
    std::unique_lock<std::mutex> lock(thread->mutex);
    // The count is tested under the mutex before blocking, so a resume that came first is not lost
    // and a spurious wakeup waits again.
    thread->wake.wait(lock, [thread] { return thread->suspendCount == 0; });
}

void* ThreadMain(void* raw)
{
    auto* thread = static_cast<HostThread*>(raw);
    // Set first, so that the routine can already suspend itself through its own handle.
    tCurrentThread = thread;
    WaitWhileSuspended(thread);
    thread->proc(thread->argument);
    return nullptr;
}

void AskForRealTimePriority(pthread_t handle)
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // Ordinary users are refused real-time scheduling; the thread then simply
    // runs at normal priority.
    (void)pthread_setschedparam(handle, SCHED_FIFO, &param);
}

}  // namespace

HostThread* HostThread_Create(HostThreadProc proc, void* argument, size_t stackSize, bool timeCritical, bool suspended)
{
    auto* thread = new (std::nothrow) HostThread;
    if (thread == nullptr) return nullptr;
    thread->proc = proc;
    thread->argument = argument;
    // No lock is needed before the thread exists. With 1 here, a single HostThread_Resume lets the
    // routine start.
    thread->suspendCount = suspended ? 1 : 0;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        delete thread;
        return nullptr;
    }
    // A request for 64 KB becomes 256 KB, or the pthreads floor if that is larger.
    size_t stack = std::max({stackSize, kMinimumStack, static_cast<size_t>(PTHREAD_STACK_MIN)});
    int failed = pthread_attr_setstacksize(&attributes, stack);
    if (failed == 0) failed = pthread_create(&thread->handle, &attributes, ThreadMain, thread);
    pthread_attr_destroy(&attributes);
    if (failed != 0) {
        delete thread;
        return nullptr;
    }
    if (timeCritical) AskForRealTimePriority(thread->handle);
    return thread;
}

void HostThread_Join(HostThread* thread)
{
    if (thread == nullptr || thread == tCurrentThread) return;
    pthread_join(thread->handle, nullptr);
    delete thread;
}

bool HostThread_IsCurrent(const HostThread* thread) { return thread != nullptr && thread == tCurrentThread; }

uint64_t HostThread_CurrentId()
{
    // Relaxed order is enough: the numbers must only differ, and no other data is published
    // through them.
    if (tThreadId == 0) tThreadId = gNextThreadId.fetch_add(1, std::memory_order_relaxed);
    return tThreadId;
}

int32_t HostThread_Suspend(HostThread* thread)
{
    if (thread == nullptr || thread != tCurrentThread) return -1;
    int32_t previous;
    {
        // The lock must be released before WaitWhileSuspended, which takes the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> lock(thread->mutex);
        previous = thread->suspendCount++;
    }
    WaitWhileSuspended(thread);
    return previous;
}

int32_t HostThread_Resume(HostThread* thread)
{
    if (thread == nullptr) return -1;
    std::lock_guard<std::mutex> lock(thread->mutex);
    int32_t previous = thread->suspendCount;
    // A count of zero stays zero, so surplus resumes are not saved up for a later suspend.
    if (thread->suspendCount > 0 && --thread->suspendCount == 0) thread->wake.notify_all();
    return previous;
}

void HostThread_Sleep(uint32_t ms)
{
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void HostThread_SleepMicroseconds(uint32_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }
