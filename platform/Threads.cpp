// The global recursive lock, atomic words, PlatformLock, thread suspension and
// the worker threads of the layers above.
#include "platform/Threads.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "host/HostThreads.h"
#include "platform/PlatformClock.h"
#include "platform/Forbidden.h"

namespace {

// The global lock: a plain mutex made recursive by its owner id and count. The
// owner is read by other threads to decide whether to wait, hence atomic.
std::mutex gGlobalMutex;
std::atomic<uint64_t> gGlobalOwner{0};
int32_t gGlobalNesting = 0;

// How many platform locks the calling thread holds.
thread_local int32_t tLockNesting = 0;

bool IsWordAligned(const void* word)
{
    return reinterpret_cast<uintptr_t>(word) % std::atomic_ref<uint32_t>::required_alignment == 0;
}

uint32_t BitMask(int32_t bit) { return 1u << (static_cast<uint32_t>(bit) & 31u); }

// Sets or clears a bit; an unaligned word has no lock-free form, so the test and
// the change are made together under the global lock.
bool ChangeBit(uint32_t* word, int32_t bit, bool set)
{
    uint32_t mask = BitMask(bit);
    if (IsWordAligned(word)) {
        std::atomic_ref<uint32_t> atomic(*word);
        uint32_t old = set ? atomic.fetch_or(mask) : atomic.fetch_and(~mask);
        return (old & mask) != 0;
    }
    Platform_EnterGlobalLock();
    uint32_t value;
    std::memcpy(&value, word, sizeof value);
    bool old = (value & mask) != 0;
    if (old != set) {
        value = set ? (value | mask) : (value & ~mask);
        std::memcpy(word, &value, sizeof value);
    }
    Platform_LeaveGlobalLock();
    return old;
}

std::recursive_mutex* SectionOf(PlatformLock* lock)
{
    if (lock == nullptr || lock->check != kPlatformLockCheck) return nullptr;
    return static_cast<std::recursive_mutex*>(lock->section);
}

}  // namespace

void Platform_EnterGlobalLock()
{
    uint64_t self = HostThread_CurrentId();
    if (gGlobalOwner.load(std::memory_order_relaxed) != self) {
        gGlobalMutex.lock();
        gGlobalOwner.store(self, std::memory_order_relaxed);
    }
    ++gGlobalNesting;
}

void Platform_LeaveGlobalLock()
{
    if (!Platform_OwnsGlobalLock()) return;
    if (--gGlobalNesting > 0) return;
    gGlobalOwner.store(0, std::memory_order_relaxed);
    gGlobalMutex.unlock();
}

bool Platform_OwnsGlobalLock() { return gGlobalOwner.load(std::memory_order_relaxed) == HostThread_CurrentId(); }

void Platform_DropGlobalLock()
{
    if (!Platform_OwnsGlobalLock()) return;
    gGlobalNesting = 0;
    gGlobalOwner.store(0, std::memory_order_relaxed);
    gGlobalMutex.unlock();
}

int32_t Platform_AtomicAdd(int32_t* word, int32_t n)
{
    if (IsWordAligned(word)) return std::atomic_ref<int32_t>(*word).fetch_add(n);
    Platform_EnterGlobalLock();
    int32_t old;
    std::memcpy(&old, word, sizeof old);
    // Wraps at 32 bits, as the interlocked add does.
    int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(old) + static_cast<uint32_t>(n));
    std::memcpy(word, &sum, sizeof sum);
    Platform_LeaveGlobalLock();
    return old;
}

bool Platform_AtomicSetBit(uint32_t* word, int32_t bit) { return ChangeBit(word, bit, true); }

bool Platform_AtomicClearBit(uint32_t* word, int32_t bit) { return ChangeBit(word, bit, false); }

bool Platform_TestBit(uint32_t word, int32_t bit) { return (word & BitMask(bit)) != 0; }

int32_t Platform_NewLock(PlatformLock* lock)
{
    *lock = PlatformLock{};
    lock->check = kPlatformLockCheck;
    lock->section = new (std::nothrow) std::recursive_mutex;
    if (lock->section == nullptr) {
        Platform_DisposeLock(lock);
        return -7004;
    }
    lock->initialised = true;
    return 0;
}

int32_t Platform_DisposeLock(PlatformLock* lock)
{
    delete SectionOf(lock);
    *lock = PlatformLock{};
    return 0;
}

void Platform_EnterLock(PlatformLock* lock)
{
    std::recursive_mutex* section = SectionOf(lock);
    if (section == nullptr) return;
    section->lock();
    ++tLockNesting;
}

void Platform_LeaveLock(PlatformLock* lock)
{
    std::recursive_mutex* section = SectionOf(lock);
    if (section == nullptr) return;
    if (tLockNesting > 0) --tLockNesting;
    section->unlock();
}

bool Platform_HoldsAnyLock() { return tLockNesting > 0; }

int32_t Platform_SuspendThread(HostThread* thread) { return HostThread_Suspend(thread); }

int32_t Platform_ResumeThread(HostThread* thread) { return HostThread_Resume(thread); }

HostThread* Platform_StartThread(PlatformThreadProc proc, void* argument, size_t stackSize, bool timeCritical)
{
    return HostThread_Create(proc, argument, stackSize, timeCritical, false);
}

void Platform_JoinThread(HostThread* thread) { HostThread_Join(thread); }

void Platform_ThreadSleep(uint32_t ms)
{
    if (!PlatformClock_SkipWait(ms)) HostThread_Sleep(ms);
}
