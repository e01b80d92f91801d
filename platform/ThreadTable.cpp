// The thread table: generation-checked thread ids over records kept in locked
// queues. Only the opening (main) thread has a record in this program; the
// table still hands out ids and refuses stale ones as its callers expect.
#include <cstdint>

#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

struct IdEntry {
    ThreadRecord* record;
    uint16_t generation;
};

enum : uint32_t { kStatusReady = 2, kStatusShuttingDown = 4 };
enum { kIdleQueue, kRunningQueue, kRunningQueue2, kOtherQueue, kQueueCount };

// All guarded by the global lock.
uint32_t gStatus = 0;
ThreadRecord gMainRecord;
LockedQueue gQueues[kQueueCount];
IdEntry* gIds = nullptr;
uint32_t gIdCount = 0;

// The calling thread's record (only the opening thread has one).
thread_local ThreadRecord* tRecord = nullptr;

uint16_t NextGeneration(uint16_t generation) { return static_cast<uint16_t>((generation + 1u) & 0xFFFFu); }

void DisposeQueues()
{
    for (LockedQueue& queue : gQueues) Queue_Dispose(&queue);
}

// Grows the id table by one entry for the record; the new entry starts at
// generation 0.
int32_t AppendId(ThreadRecord* record)
{
    if (gIdCount > 0xFFFF) return -7001;
    auto* grown = static_cast<IdEntry*>(Platform_NewPtrClear((gIdCount + 1) * sizeof(IdEntry)));
    if (grown == nullptr) return -7004;
    for (uint32_t i = 0; i < gIdCount; ++i) grown[i] = gIds[i];
    Platform_DisposePtr(gIds);
    gIds = grown;
    record->index = static_cast<uint16_t>(gIdCount);
    gIds[gIdCount].record = record;
    record->id = static_cast<uint32_t>(record->index) << 16 | gIds[gIdCount].generation;
    ++gIdCount;
    return 0;
}

int32_t AddIdleRecord()
{
    auto* record = static_cast<ThreadRecord*>(Platform_NewPtrClear(sizeof(ThreadRecord)));
    if (record == nullptr) return -7004;
    int32_t result = AppendId(record);
    if (result != 0) {
        Platform_DisposePtr(record);
        return result;
    }
    Queue_Push(&gQueues[kIdleQueue], &record->link);
    return 0;
}

int32_t FirstStart()
{
    gMainRecord = ThreadRecord{};
    for (LockedQueue& queue : gQueues) {
        int32_t result = Queue_Create(&queue);
        if (result != 0) {
            DisposeQueues();
            return result;
        }
    }
    gIds = static_cast<IdEntry*>(Platform_NewPtrClear(sizeof(IdEntry)));
    if (gIds == nullptr) {
        DisposeQueues();
        return -7004;
    }
    gIds[0] = IdEntry{&gMainRecord, 1};
    gIdCount = 1;
    gMainRecord.id = 1;
    tRecord = &gMainRecord;
    int32_t hooked = Platform_AddShutdownHook(ThreadTable_Shutdown);
    if (hooked < 0) {
        Platform_DisposePtr(gIds);
        gIds = nullptr;
        gIdCount = 0;
        tRecord = nullptr;
        DisposeQueues();
        return hooked;
    }
    gStatus |= kStatusReady;
    return 0;
}

// The record behind a live id, or null for a stale or unknown one.
ThreadRecord* RecordOf(uint32_t id)
{
    uint32_t index = id >> 16;
    if ((gStatus & kStatusReady) == 0 || index >= gIdCount) return nullptr;
    const IdEntry& entry = gIds[index];
    if (entry.record == nullptr || entry.generation != (id & 0xFFFFu)) return nullptr;
    return entry.record;
}

void Kill(ThreadRecord* record)
{
    IdEntry& entry = gIds[record->index];
    entry.generation = NextGeneration(entry.generation);
    record->id = 0;
    for (int queue = kRunningQueue; queue <= kOtherQueue; ++queue) {
        if (Queue_Remove(&gQueues[queue], &record->link) != nullptr) {
            Queue_Push(&gQueues[kIdleQueue], &record->link);
            break;
        }
    }
}

}  // namespace

// No record here runs a thread of its own, so the stack size is not needed.
int32_t ThreadTable_Start(int32_t count, uint32_t /*stackSize*/)
{
    Platform_EnterGlobalLock();
    int32_t result = 0;
    if ((gStatus & kStatusReady) == 0) result = FirstStart();
    for (int32_t i = 0; i < count && result == 0; ++i) result = AddIdleRecord();
    Platform_LeaveGlobalLock();
    return result;
}

int32_t ThreadTable_Kill(uint32_t id)
{
    Platform_EnterGlobalLock();
    ThreadRecord* record = RecordOf(id);
    if (record != nullptr) Kill(record);
    Platform_LeaveGlobalLock();
    return record != nullptr ? 0 : -7005;
}

void ThreadTable_Shutdown()
{
    Platform_EnterGlobalLock();
    if ((gStatus & kStatusReady) != 0 && (gStatus & kStatusShuttingDown) == 0) {
        gStatus = (gStatus & ~kStatusReady) | kStatusShuttingDown;
        for (int queue : {kRunningQueue, kRunningQueue2}) {
            while (QueueLink* link = Queue_Pop(&gQueues[queue])) {
                auto* record = reinterpret_cast<ThreadRecord*>(link);
                Kill(record);
                Queue_Push(&gQueues[kIdleQueue], link);
            }
        }
        while (QueueLink* link = Queue_Pop(&gQueues[kIdleQueue])) {
            auto* record = reinterpret_cast<ThreadRecord*>(link);
            gIds[record->index] = IdEntry{};
            Platform_DisposePtr(record);
        }
        DisposeQueues();
        Platform_DisposePtr(gIds);
        gIds = nullptr;
        gIdCount = 0;
        gMainRecord = ThreadRecord{};
        tRecord = nullptr;
        gStatus &= ~kStatusShuttingDown;
    }
    Platform_LeaveGlobalLock();
}

uint32_t ThreadTable_CurrentId()
{
    Platform_EnterGlobalLock();
    uint32_t id = tRecord != nullptr ? tRecord->id : 0;
    Platform_LeaveGlobalLock();
    return id;
}
