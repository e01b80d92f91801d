// A growable byte buffer for building a result before it replaces a handle's
// content, so that a failure halfway leaves the handle as it was. Allocation
// failures are results, never exceptions.
#pragma once
#include <cstdint>

struct ByteBuffer {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;

    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer();

    // False when memory runs out or the capacity would pass 4 GiB.
    bool Reserve(uint64_t bytes);
    // Grows the capacity by at least 4,096 bytes (geometrically, so that large
    // outputs are not copied over and over), never past limit.
    bool Grow(uint64_t limit);
    bool Append(const void* p, uint32_t n);
    bool AppendByte(uint8_t byte) { return Append(&byte, 1); }
};
