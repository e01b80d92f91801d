/*
 * Grows a heap byte array that the object owns, with 32-bit sizes; a failed call returns false and
 * keeps the old contents.
 */
#include "platform/ByteBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Forbidden.h"

ByteBuffer::~ByteBuffer() { std::free(data); }

bool ByteBuffer::Reserve(uint64_t bytes)
{
    if (bytes <= capacity) return true;
    if (bytes > UINT32_MAX) return false;
    auto* grown = static_cast<uint8_t*>(std::realloc(data, size_t(bytes)));
    if (!grown) return false;
    data = grown;
    capacity = uint32_t(bytes);
    return true;
}

bool ByteBuffer::Grow(uint64_t limit)
{
    // Capacity 0 gives 4096 and 10000 gives 20000, unless limit is lower.
    uint64_t wanted = std::min<uint64_t>(std::max<uint64_t>(uint64_t(capacity) * 2, uint64_t(capacity) + 4096), limit);
    return wanted > capacity && Reserve(wanted);
}

bool ByteBuffer::Append(const void* p, uint32_t n)
{
    if (uint64_t(size) + n > capacity) {
        // With 4096 bytes full, appending 10 reserves 8202, leaving room for later appends.
        uint64_t wanted = std::max<uint64_t>(uint64_t(capacity) * 2, uint64_t(size) + n + 4096);
        if (!Reserve(std::min<uint64_t>(wanted, UINT32_MAX)) || uint64_t(size) + n > capacity) return false;
    }
    if (n) std::memcpy(data + size, p, n);
    size += n;
    return true;
}
