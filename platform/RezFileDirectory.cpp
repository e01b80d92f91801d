// The on-disk directory of a container turned into the in-memory table. The
// directory comes from files anyone can write, so every count, name offset and
// position is checked against the directory's own size before anything is
// allocated or copied.
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/RezFileInternal.h"
#include "platform/Forbidden.h"

uint32_t Rez_SwapWord(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

uint32_t Rez_ReadWord(const uint8_t* p, bool bigEndian)
{
    const uint32_t big = Big32(p);
    return bigEndian ? big : Rez_SwapWord(big);
}

void Rez_WriteWord(uint8_t* p, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        p[i] = static_cast<uint8_t>(value >> shift);
    }
}

namespace {

struct DirectoryShape {
    uint32_t runHead;
    uint32_t entrySize;
    uint32_t countAt;  // position of the count in a run head
};

DirectoryShape ShapeOf(RezLayout layout)
{
    if (layout == RezLayout::Newer) return {kRezRunHeadSize, kRezEntrySize, 8};
    return {kRezOldRunHeadSize, kRezOldEntrySize, 4};
}

// Walks the run heads: the byte count of the runs with their entries, or 0
// when a run or its entries would overrun the directory.
uint64_t MeasureRuns(const uint8_t* raw, uint32_t size, uint32_t runCount, RezLayout layout, bool bigEndian,
                     uint64_t* entryCount)
{
    const DirectoryShape shape = ShapeOf(layout);
    uint64_t at = 0;
    *entryCount = 0;
    for (uint32_t r = 0; r < runCount; ++r) {
        if (size - at < shape.runHead) return 0;
        const uint32_t count = Rez_ReadWord(raw + at + shape.countAt, bigEndian);
        at += shape.runHead;
        if (count > (size - at) / shape.entrySize) return 0;
        at += uint64_t{count} * shape.entrySize;
        *entryCount += count;
    }
    return at;
}

// Position of the last zero byte of the names area plus one, 0 when it holds none:
// a name that starts below it is terminated inside the directory.
uint32_t TerminatedEnd(const uint8_t* raw, uint32_t tableBytes, uint32_t size)
{
    for (uint32_t at = size; at > tableBytes; --at) {
        if (raw[at - 1] == 0) return at;
    }
    return 0;
}

}  // namespace

Handle Rez_ParseDirectory(const uint8_t* raw, uint32_t size, uint32_t runCount, RezLayout layout, bool bigEndian,
                          uint32_t base, uint32_t* entryCount)
{
    *entryCount = 0;
    if (runCount == 0) return nullptr;
    uint64_t entries = 0;
    const uint64_t tableBytes = MeasureRuns(raw, size, runCount, layout, bigEndian, &entries);
    if (tableBytes == 0) return nullptr;

    // Widening of the table as the format counts it, and as our records need it.
    const bool newer = layout == RezLayout::Newer;
    const int64_t formatWidening = newer ? int64_t{8} * static_cast<int64_t>(entries) - int64_t{4} * runCount
                                         : int64_t{4} * static_cast<int64_t>(entries);
    const uint64_t nativeTable = uint64_t{runCount} * sizeof(RezRun) + entries * sizeof(RezEntry);
    const uint64_t nativeSize = nativeTable + (size - tableBytes);
    if (nativeSize > UINT32_MAX) return nullptr;
    const uint32_t namesEnd = TerminatedEnd(raw, static_cast<uint32_t>(tableBytes), size);

    Handle directory = NewHandle(nativeSize, 0xFFF10000);
    if (directory == nullptr) return nullptr;
    const DirectoryShape shape = ShapeOf(layout);
    uint8_t* out = reinterpret_cast<uint8_t*>(*directory);
    const uint8_t* in = raw;
    for (uint32_t r = 0; r < runCount; ++r) {
        RezRun* run = reinterpret_cast<RezRun*>(out);
        if (newer) {
            const uint32_t kind = Rez_ReadWord(in, bigEndian);
            run->firstIndex = Rez_ReadWord(in + 4, bigEndian);
            if (kind == kRezRunKindRaised) run->firstIndex += kRezRaisedIndexStep;
        } else {
            run->firstIndex = Rez_ReadWord(in, bigEndian);
        }
        run->count = Rez_ReadWord(in + shape.countAt, bigEndian);
        in += shape.runHead;
        RezEntry* entry = Rez_RunEntries(run);
        for (uint32_t e = 0; e < run->count; ++e, ++entry, in += shape.entrySize) {
            uint32_t offset = Rez_ReadWord(in, bigEndian);
            const uint32_t stored = Rez_ReadWord(in + 4, bigEndian);
            const uint32_t nameOffset = Rez_ReadWord(in + 8, bigEndian);
            entry->data = nullptr;
            entry->size = stored;
            entry->flags = 0;
            entry->codedSize = newer ? stored : Rez_ReadWord(in + 12, bigEndian);
            if (nameOffset != 0 || !newer) {
                // Every name lies in the names area and ends inside the directory.
                const int64_t position = int64_t{nameOffset} + formatWidening;
                if (nameOffset < tableBytes || nameOffset >= namesEnd ||
                    position >= static_cast<int64_t>(kRezNamePositionLimit)) {
                    DisposeHandle(directory);
                    return nullptr;
                }
                entry->flags = static_cast<uint32_t>(position);
            }
            if (newer) {
                if (offset & kRezOffsetHighEnd) entry->flags |= kRezHighEnd;
                if (offset & kRezOffsetCodecMask) {
                    entry->flags |= (offset & kRezOffsetCodecMask) >> kRezOffsetCodecToFlags;
                    entry->size = 0;
                }
                offset &= kRezOffsetPositionMask;
            }
            // Offset 0 stays "no data in the container" whatever the base.
            const uint64_t position = offset == 0 ? 0 : uint64_t{offset} + base;
            if (position > UINT32_MAX) {
                DisposeHandle(directory);
                return nullptr;
            }
            entry->position = static_cast<uint32_t>(position);
        }
        out = reinterpret_cast<uint8_t*>(entry);
    }
    std::memcpy(out, raw + tableBytes, size - tableBytes);
    *entryCount = static_cast<uint32_t>(entries);
    return directory;
}
