#include "toolbox/RowCopy.h"

#include <cstring>

#include "platform/Forbidden.h"

namespace {

// Rows longer than this go to the library copy, which is faster on long runs.
constexpr size_t kLongRow = 512;

// Each row in fixed moves of Piece bytes (Piece <= bytes) that the compiler
// keeps inline: whole pieces, then one last piece ending at the row's end,
// which may write some bytes again (the same values: the blocks do not meet).
template <size_t Piece>
void CopyInPieces(uint8_t* to, ptrdiff_t toStride, const uint8_t* from, ptrdiff_t fromStride, int32_t rows,
                  size_t bytes)
{
    for (int32_t n = 0; n < rows; ++n, to += toStride, from += fromStride) {
        for (size_t i = 0; i + Piece < bytes; i += Piece) std::memcpy(to + i, from + i, Piece);
        std::memcpy(to + bytes - Piece, from + bytes - Piece, Piece);
    }
}

}  // namespace

void CopyRowBlock(uint8_t* to, ptrdiff_t toStride, RowBlock from, int32_t rows, size_t bytes)
{
    const uint8_t* source = from.first;
    if (bytes > kLongRow) {
        for (int32_t n = 0; n < rows; ++n, to += toStride, source += from.stride) std::memcpy(to, source, bytes);
    } else if (bytes >= 32) {
        CopyInPieces<32>(to, toStride, source, from.stride, rows, bytes);
    } else if (bytes >= 16) {
        CopyInPieces<16>(to, toStride, source, from.stride, rows, bytes);
    } else if (bytes >= 8) {
        CopyInPieces<8>(to, toStride, source, from.stride, rows, bytes);
    } else if (bytes >= 4) {
        CopyInPieces<4>(to, toStride, source, from.stride, rows, bytes);
    } else if (bytes >= 2) {
        CopyInPieces<2>(to, toStride, source, from.stride, rows, bytes);
    } else if (bytes == 1) {
        CopyInPieces<1>(to, toStride, source, from.stride, rows, bytes);
    }
}
