// Copying a block of pixel rows between two buffers that share no byte: the
// world's erases and window copies are many small rectangles, whose rows are
// too short for a library call per row to pay.
#pragma once

#include <cstddef>
#include <cstdint>

// A block of rows of equal length, row n starting at first + n * stride.
struct RowBlock {
    const uint8_t* first;
    ptrdiff_t stride;
};

// True when two blocks of `rows` rows of `bytes` bytes may share a byte: their
// spans, first byte to last, meet. Such copies need an order of rows and memmove.
inline bool RowBlocksMeet(RowBlock a, RowBlock b, int32_t rows, size_t bytes)
{
    if (rows <= 0 || bytes == 0) return false;
    const auto span = [rows, bytes](RowBlock block, uintptr_t* low, uintptr_t* high) {
        const auto first = reinterpret_cast<uintptr_t>(block.first);
        const auto last = reinterpret_cast<uintptr_t>(block.first + (rows - 1) * block.stride);
        *low = first < last ? first : last;
        *high = (first < last ? last : first) + bytes;
    };
    uintptr_t aLow = 0, aHigh = 0, bLow = 0, bHigh = 0;
    span(a, &aLow, &aHigh);
    span(b, &bLow, &bHigh);
    return aLow < bHigh && bLow < aHigh;
}

// Copies `rows` rows of `bytes` bytes from `from` onto the rows at `to`,
// `toStride` apart; the two blocks must not meet.
void CopyRowBlock(uint8_t* to, ptrdiff_t toStride, RowBlock from, int32_t rows, size_t bytes);
