// Fingerprints of the blocks of a row of pixels: equal for equal bytes and,
// for different bytes not built to that end, different but about once in
// 2^64 or less. Taken several bytes a cycle, so that finding what a frame
// changed reads it once and keeps no copy of the last one.
#pragma once
#include <cstdint>

// The widest block, in bytes.
inline constexpr int32_t kHostPrintBlockBytes = 256;

// Two sums over a block's words (the even and the odd lane).
struct HostPrint {
    uint64_t even = 0;
    uint64_t odd = 0;
    bool operator==(const HostPrint&) const = default;
};

// Writes the fingerprint of each block of blockBytes (a multiple of 64, at
// most kHostPrintBlockBytes) of the row's bytes to prints, one after another;
// a last block of fewer bytes gets its own. A block's fingerprint is to be
// compared only with one of the block at the same place of a row.
void HostPrints_Row(const uint8_t* row, int32_t bytes, int32_t blockBytes, HostPrint* prints);
