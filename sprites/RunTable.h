// A frame's run-length stream as a table of its copy and fill runs, built
// while the sprite's frames are locked. Walking a stream is a chain: each
// token's place follows from the one before, and the row ends are branches no
// predictor gets right. The table's entries stand at fixed places, so the
// blitters draw them in one flat loop. The pixels stay in the stream; the
// table holds 16 bytes per run and 4 per row. Runs longer than
// kRunTablePieceBytes are cut into pieces of at most that many bytes, so that
// a piece is one move of the widest kernels (WideRuns.h) and no loop on the
// length (one branch that long runs miss) is left in the draw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/MMMemoryManager.h"

constexpr int32_t kRunTablePieceBytes = 64;

struct RLERunEntry {
    uint32_t token;  // kRLECopy or kRLEFill and the piece's byte count
    uint32_t data;   // offset from the stream start of the pixels, or of the fill word
    int32_t row;     // frame row
    int32_t x;       // byte offset from the frame's left edge
};

// The pointer block: the header, rows + 1 indexes (row r's pieces are entries
// rowStart[r] .. rowStart[r + 1] - 1), then the entries.
struct RLERunTable {
    int32_t rows;
    int32_t runCount;
};

// Whether table draws may use the widest kernels where the processor has
// them; off, they take the portable copies (which tests check on any machine).
extern bool WideRunsAllowed;

// Null when the stream does not walk cleanly within size bytes (widthBytes
// per row, rows rows) or memory runs out: the blitters then walk the stream.
Ptr BuildRLERunTable(const uint8_t* stream, size_t size, int32_t widthBytes, int32_t rows);

inline const uint32_t* RunTableRowStarts(const RLERunTable* table)
{
    return reinterpret_cast<const uint32_t*>(table + 1);
}

inline const RLERunEntry* RunTableEntries(const RLERunTable* table)
{
    return reinterpret_cast<const RLERunEntry*>(RunTableRowStarts(table) + table->rows + 1);
}
