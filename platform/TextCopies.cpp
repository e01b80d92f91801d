/*
 * Duplicates C strings, terminator included, into newly allocated pointer blocks or handles, which
 * the caller then owns.
 */
#include <cstring>

#include "platform/MMMemoryManager.h"
#include "platform/PlatformHandle.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

char* Platform_StrDup(const char* s)
{
    size_t size = std::strlen(s) + 1;
    // The allocator is given a 32-bit size, and a larger one would lose its high bits in the cast
    // below.
    if (size > UINT32_MAX) return nullptr;
    char* copy = static_cast<char*>(Platform_NewPtr(static_cast<uint32_t>(size)));
    if (copy != nullptr) std::memcpy(copy, s, size);
    return copy;
}

char* NewPtrFromCString(const char* s)
{
    if (s == nullptr) return nullptr;
    size_t size = std::strlen(s) + 1;
    char* copy = NewPtr(size);
    if (copy != nullptr) std::memcpy(copy, s, size);
    return copy;
}

Handle NewHandleFromCString(const char* s)
{
    if (s == nullptr) return nullptr;
    size_t size = std::strlen(s) + 1;
    Handle copy = NewHandle(size, 0);
    // A handle points to the block's pointer, so the bytes go to *copy.
    if (copy != nullptr) std::memcpy(*copy, s, size);
    return copy;
}
