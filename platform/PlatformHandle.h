// The platform tool's own memory, usable from any thread and separate from the
// game's handle memory manager:
//  - platform pointers: plain blocks from the C run time's allocator;
//  - platform handles: resizable byte blocks that dictionaries, text conversion,
//    the network layer and the compression wrappers pass around.
//
// A handle is the address of a pooled record that never moves; only its data
// moves when it is resized. Pool tables of 256 records are chained newest first
// and never freed. Records carry a check word so that a damaged pool is noticed
// before a block is handed out or freed.
//
// Locking a handle is its owner's promise that nothing resizes it while a pointer
// into its data is in use: every call that would change the size or content of a
// locked handle refuses with kPlatformErrLocked and changes nothing.
#pragma once
#include <cstdint>

// Result codes of the platform memory calls.
constexpr int32_t kPlatformErrPoolDamaged = -7000;
constexpr int32_t kPlatformErrLocked = -7002;
constexpr int32_t kPlatformErrBadData = -7002;  // the same code: bad argument or damaged data
constexpr int32_t kPlatformErrNoMemory = -7004;

constexpr uint32_t kPlatformHandleCheck = 0xDEADBEEF;
constexpr uint32_t kPlatformHandlesPerTable = 256;

struct PlatformHandleTable;

struct PlatformHandleRecord {
    uint8_t* data;   // never null while in use: at least 1 byte, even for size 0
    uint32_t check;  // kPlatformHandleCheck; anything else means a damaged pool
    uint32_t size;
    uint8_t locked;
    uint8_t inUse;
    uint8_t unused[2];
    PlatformHandleTable* table;  // the pool table holding this record
};
using PlatformHandle = PlatformHandleRecord*;

// --- Platform pointers -----------------------------------------------------------

// A block of n bytes (at least 1 is allocated), or null.
void* Platform_NewPtr(uint32_t n);
// The same, zero-filled.
void* Platform_NewPtrClear(uint32_t n);
// Null is ignored.
void Platform_DisposePtr(void* p);

int32_t Platform_ZeroBytes(void* p, uint32_t n);
void Platform_FillBytes(void* p, uint8_t byte, uint32_t n);
// Both allow overlapping areas; nothing happens for n = 0.
void Platform_CopyBytes(void* dst, const void* src, uint32_t n);
void Platform_MoveBytes(void* dst, const void* src, uint32_t n);

// --- Platform handles ------------------------------------------------------------

// A handle of size bytes (content undefined), unlocked and in use, or null when
// memory runs out or the pool is damaged.
PlatformHandle Platform_NewHandle(uint32_t size);
PlatformHandle Platform_NewHandleFromBytes(const void* p, uint32_t n);
PlatformHandle Platform_DuplicateHandle(PlatformHandle h);

// 0, kPlatformErrPoolDamaged, or kPlatformErrBadData for a null handle or an
// address that is not a record of the pool.
int32_t Platform_DisposeHandle(PlatformHandle h);

uint32_t Platform_GetHandleSize(PlatformHandle h);
uint8_t Platform_IsHandleLocked(PlatformHandle h);
// Returns the previous lock byte.
uint8_t Platform_SetHandleLock(PlatformHandle h, uint8_t lock);

// The calls below return 0, kPlatformErrLocked, kPlatformErrBadData (null handle,
// range outside the data) or kPlatformErrNoMemory, and change nothing on failure.

// Contents are kept up to the smaller size.
int32_t Platform_SetHandleSize(PlatformHandle h, uint32_t size);
// The content becomes a copy of n bytes at p, or of src's content.
int32_t Platform_SetHandleBytes(PlatformHandle h, const void* p, uint32_t n);
int32_t Platform_CopyHandle(PlatformHandle h, PlatformHandle src);
int32_t Platform_AppendBytes(PlatformHandle h, const void* p, uint32_t n);
int32_t Platform_AppendHandle(PlatformHandle h, PlatformHandle src);
int32_t Platform_PrependBytes(PlatformHandle h, const void* p, uint32_t n);
// Replaces the count bytes at offset by n bytes from p; the tail moves.
int32_t Platform_ReplaceBytes(PlatformHandle h, uint32_t offset, uint32_t count, const void* p, uint32_t n);
