/*
 * Flattens a frame's stream into one block of run entries by walking it twice with the same
 * TableFill as context. The first walk counts pieces so that the block can be sized exactly; the
 * second writes the row indexes and entries. Both walks must cut runs the same way, or the second
 * would write past the block.
 */
#include "sprites/RunTable.h"

#include <algorithm>

#include "sprites/RunLength.h"

#include "platform/Forbidden.h"

namespace {

struct TableFill {
    const uint8_t* stream;
    uint32_t* rowStarts;  // null while counting
    RLERunEntry* entries;
    int32_t runCount;
    int32_t lastRow;  // rows whose first index is written: 0 .. lastRow
};

// Rounds up: a 150-byte run gives 3 pieces, of 64, 64 and 22 bytes.
int32_t Pieces(const RLERun& run) { return (run.count + kRunTablePieceBytes - 1) / kRunTablePieceBytes; }

void CountRun(const RLERun& run, void* context) { static_cast<TableFill*>(context)->runCount += Pieces(run); }

void AddRun(const RLERun& run, void* context)
{
    auto* fill = static_cast<TableFill*>(context);
    // Rows passed over since the last run get this row's start index too, so their ranges are
    // empty.
    for (; fill->lastRow < run.row; ++fill->lastRow) {
        fill->rowStarts[fill->lastRow + 1] = static_cast<uint32_t>(fill->runCount);
    }
    // Pieces start at multiples of 64 bytes from the run's start: a copy's
    // data moves along, a fill keeps its word (and its phase, as 64 is a
    // multiple of 4).
    const auto data = static_cast<uint32_t>(run.data - fill->stream);
    for (int32_t at = 0; at < run.count; at += kRunTablePieceBytes) {
        const int32_t count = std::min(run.count - at, kRunTablePieceBytes);
        const uint32_t pieceData = run.opcode == kRLECopy ? data + static_cast<uint32_t>(at) : data;
        fill->entries[fill->runCount++] =
            RLERunEntry{MakeRLEToken(run.opcode, static_cast<uint32_t>(count)), pieceData, run.row, run.x + at};
    }
}

}  // namespace

bool WideRunsAllowed = true;

Ptr BuildRLERunTable(const uint8_t* stream, size_t size, int32_t widthBytes, int32_t rows)
{
    // Entries hold 32-bit offsets into the stream, which limits its size.
    if (rows <= 0 || size > UINT32_MAX) return nullptr;
    TableFill fill{stream, nullptr, nullptr, 0, 0};
    if (WalkRLEFrame(stream, size, widthBytes, rows, CountRun, &fill) == 0) return nullptr;
    const size_t bytes = sizeof(RLERunTable) + (static_cast<size_t>(rows) + 1) * sizeof(uint32_t) +
                         static_cast<size_t>(fill.runCount) * sizeof(RLERunEntry);
    Ptr block = NewPtr(bytes);
    if (block == nullptr) return nullptr;
    auto* table = reinterpret_cast<RLERunTable*>(block);
    *table = RLERunTable{rows, fill.runCount};
    fill.rowStarts = reinterpret_cast<uint32_t*>(table + 1);
    fill.entries = reinterpret_cast<RLERunEntry*>(fill.rowStarts + rows + 1);
    fill.rowStarts[0] = 0;
    fill.runCount = 0;
    WalkRLEFrame(stream, size, widthBytes, rows, AddRun, &fill);
    // With 4 rows, 3 entries and the last run in row 1, indexes 2 to 4 become 3; the final one
    // closes the last row.
    for (; fill.lastRow < rows; ++fill.lastRow) fill.rowStarts[fill.lastRow + 1] = static_cast<uint32_t>(fill.runCount);
    return block;
}
