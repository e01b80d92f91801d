/*
 * Moves a file through a ring from a reader thread to one consumer. ReadAhead_Open starts the
 * thread paused, ReadAhead_Reset sets it going at a file offset, ReadRound then fills one block at
 * a time, and each ReadAhead_GetSpan call gives back the previous span before handing out the
 * next. The reader advances the write side and the consumer the read side; only Reset rewrites
 * both, so it belongs on the consumer's thread, whose offsets no lock guards.
 */
#include "sound/ReadAhead.h"

#include <algorithm>
#include <new>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/Threads.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kIdleSleepMs = 16;
constexpr uint32_t kLargeFile = 0xFFFFFFFF;

// Expects a power of two: 4096 gives 12. Above 0x80000000 no 32-bit shift would reach it.
uint32_t Log2(uint32_t power)
{
    uint32_t shift = 0;
    while ((1u << shift) < power) ++shift;
    return shift;
}

// The file's size, kLargeFile for 4 GB or more; false when it cannot be found.
bool FileSize(std::FILE* file, uint32_t* size)
{
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(file);
    // Back to the start, to agree with filePosition, which begins at 0.
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
    *size = static_cast<uint64_t>(end) >= kLargeFile ? kLargeFile : static_cast<uint32_t>(end);
    return true;
}

// One round under the lock; true when it read anything.
bool ReadRound(ReadAheadStream* s)
{
    bool didRead = false;
    Platform_EnterLock(&s->lock);
    // Relaxed loads are enough here: besides this thread only Reset stores these two, and it holds
    // the lock.
    const uint32_t fill = s->fillPosition.load(std::memory_order_relaxed);
    const uint32_t write = s->writeBlock.load(std::memory_order_relaxed);
    // One block stays empty so that a full ring differs from an empty one. With 4 blocks, read 0
    // and write 3, (3 + 1) & 3 is 0, so the reader waits with 3 blocks filled.
    if (fill < s->fileSize && !s->paused.load(std::memory_order_relaxed) &&
        ((write + 1) & s->countMask) != s->readBlock.load(std::memory_order_acquire)) {
        uint32_t n = std::min(s->blockSize, s->fileSize - fill);
        // Sequential rounds skip the seek; it is needed after a Reset or a short read.
        if (fill != s->filePosition && std::fseek(s->file, static_cast<long>(fill), SEEK_SET) == 0)
            s->filePosition = fill;
        if (s->filePosition == fill) {
            const size_t got = std::fread(s->ring + (write << s->blockShift), 1, n, s->file);
            // Counts even bytes that are dropped below, so that the next round sees the mismatch
            // with the fill position and seeks back.
            s->filePosition += static_cast<uint32_t>(got);
            // A round asks for at most one block, so a short read yields nothing: with 4096-byte
            // blocks, 3000 & ~4095 is 0.
            if (got < n) {
                // Only whole blocks count; the rest is read again next round.
                n = static_cast<uint32_t>(got) & ~s->blockMask;
                // A read that got 0 bytes causes no seek next round, so the stream's end or error
                // mark has to be cleared here for the retry.
                std::clearerr(s->file);
            }
        } else {
            n = 0;  // could not get to the fill position: a read error
        }
        if (n > 0) {
            // Rounds up for the file's last, shorter block: 100 bytes still take one block of
            // 4096, while the fill position moves by only 100.
            const uint32_t blocks = (n + s->blockMask) >> s->blockShift;
            s->writeBlock.store((write + blocks) & s->countMask, std::memory_order_release);
            s->fillPosition.store(fill + n, std::memory_order_release);
            didRead = true;
        }
    }
    Platform_LeaveLock(&s->lock);
    return didRead;
}

void ReadAhead_Thread(void* argument)
{
    auto* s = static_cast<ReadAheadStream*>(argument);
    // The reader sleeps outside the lock when paused, full, at the file's end or after a failed
    // read. A stop request is noticed only between rounds.
    while (!s->stopRequest.load(std::memory_order_acquire))
        if (!ReadRound(s)) Platform_ThreadSleep(kIdleSleepMs);
    s->stopped.store(1, std::memory_order_release);
}

// The record was built by placement new in NewPtrClear memory, so its destructor is called by
// hand. Thread, file and ring must be gone before this.
void FreeRecord(ReadAheadStream* s)
{
    Platform_DisposeLock(&s->lock);
    s->~ReadAheadStream();
    DisposePtr(reinterpret_cast<Ptr>(s));
}

}  // namespace

// For example 5 gives 8 and 4096 stays 4096. The cap keeps the doubling from overflowing to 0.
uint32_t RoundUpPow2(uint32_t n)
{
    if (n <= 2) return n;
    if (n > 0x40000000) return 0x80000000;
    uint32_t power = 4;
    while (power < n) power <<= 1;
    return power;
}

ReadAheadStream* ReadAhead_Open(const char* path, uint32_t blockCount, uint32_t blockSize)
{
    const uint32_t count = RoundUpPow2(blockCount);
    const uint32_t size = RoundUpPow2(blockSize);
    // Multiplied in 64 bits because 0x10000 x 0x10000 would wrap to 0 in 32 bits and pass the
    // test.
    if (count == 0 || size == 0 || static_cast<uint64_t>(count) * size > 0x80000000u) return nullptr;

    void* record = NewPtrClear(sizeof(ReadAheadStream));
    if (record == nullptr) return nullptr;
    auto* s = new (record) ReadAheadStream{};
    s->blockSize = size;
    s->blockCount = count;
    s->blockMask = size - 1;
    s->countMask = count - 1;
    s->blockShift = Log2(size);
    s->ringSize = count * size;
    if (Platform_NewLock(&s->lock) != 0) {
        FreeRecord(s);
        return nullptr;
    }
    s->file = OpenPrefixedFile(path, "rb");
    if (s->file == nullptr) {
        FreeRecord(s);
        return nullptr;
    }
    s->ring = reinterpret_cast<uint8_t*>(NewPtr(s->ringSize));
    if (s->ring == nullptr || !FileSize(s->file, &s->fileSize)) {
        DisposePtr(reinterpret_cast<Ptr>(s->ring));
        std::fclose(s->file);
        FreeRecord(s);
        return nullptr;
    }
    // Set before the thread starts, so its first round reads nothing. The plain fields the reader
    // uses are also complete by now.
    s->paused.store(1);
    // The host's default stack: the reader calls into the C library's stream
    // code, which needs more than a bare loop would.
    s->thread = Platform_StartThread(ReadAhead_Thread, s, 0, true);
    if (s->thread == nullptr) {
        DisposePtr(reinterpret_cast<Ptr>(s->ring));
        std::fclose(s->file);
        FreeRecord(s);
        return nullptr;
    }
    return s;
}

void ReadAhead_Close(ReadAheadStream* stream)
{
    if (stream == nullptr) return;
    if (stream->thread != nullptr) {
        stream->stopRequest.store(1, std::memory_order_release);
        // The join must come before the frees below, since a round in progress still uses the
        // file, the ring and the lock.
        Platform_JoinThread(stream->thread);  // returns once the reader has set stopped
    }
    std::fclose(stream->file);
    DisposePtr(reinterpret_cast<Ptr>(stream->ring));
    FreeRecord(stream);
}

// A result of 0 does not mean the consumer is done: the last blocks may still be waiting in the
// ring.
int32_t ReadAhead_HasMore(ReadAheadStream* stream)
{
    if (stream == nullptr || stream->paused.load(std::memory_order_acquire)) return 0;
    return stream->fillPosition.load(std::memory_order_acquire) < stream->fileSize ? 1 : 0;
}

void ReadAhead_Pause(ReadAheadStream* stream)
{
    if (stream == nullptr || stream->paused.load(std::memory_order_relaxed)) return;
    // Taking the lock waits out a round in progress, so no block is being written once this
    // returns.
    Platform_EnterLock(&stream->lock);
    stream->paused.store(1, std::memory_order_release);
    Platform_LeaveLock(&stream->lock);
}

// Invalidates the span handed out last, as the ring is filled again from block 0. The position
// need not be a multiple of the block size.
void ReadAhead_Reset(ReadAheadStream* stream, uint32_t position)
{
    if (stream == nullptr) return;
    ReadAhead_Pause(stream);
    Platform_EnterLock(&stream->lock);
    stream->readBlock.store(0, std::memory_order_relaxed);
    stream->writeBlock.store(0, std::memory_order_relaxed);
    stream->readOffset = 0;
    stream->lastSpan = 0;
    stream->fillPosition.store(position, std::memory_order_relaxed);
    stream->consumerPosition = position;
    // Stored last with release order, so that HasMore, which takes no lock, sees the new fill
    // position once it sees the stream running.
    stream->paused.store(0, std::memory_order_release);
    Platform_LeaveLock(&stream->lock);
}

// The returned bytes stay valid until the next GetSpan, Reset or Close; the reader may overwrite
// them after that.
uint8_t* ReadAhead_GetSpan(ReadAheadStream* stream, uint32_t* lengthOut, uint32_t max)
{
    if (lengthOut != nullptr) *lengthOut = 0;
    if (stream == nullptr) return nullptr;
    // Consume the span handed out last.
    stream->consumerPosition += stream->lastSpan;
    // A span can cross blocks: with 4096-byte blocks, offset 4000 plus a span of 5000 is 9000,
    // which moves on 2 blocks and leaves offset 808.
    const uint32_t offset = stream->readOffset + stream->lastSpan;
    const uint32_t read =
        (stream->readBlock.load(std::memory_order_relaxed) + (offset >> stream->blockShift)) & stream->countMask;
    stream->readBlock.store(read, std::memory_order_release);
    stream->readOffset = offset & stream->blockMask;
    stream->lastSpan = 0;

    // Up to the write block, or to the ring's end when the reader has wrapped.
    const uint32_t write = stream->writeBlock.load(std::memory_order_acquire);
    // With 8 blocks, read 6 and write 2, this span covers blocks 6 and 7, and a later call
    // continues at block 0.
    const uint32_t endBlock = write < read ? stream->blockCount : write;
    int64_t available =
        (static_cast<int64_t>(endBlock - std::min(endBlock, read)) << stream->blockShift) - stream->readOffset;
    // The last block may be only partly filled, so the file's size cuts off the stale bytes behind
    // its data.
    available = std::min<int64_t>(available, static_cast<int64_t>(stream->fileSize) - stream->consumerPosition);
    // The difference is negative after a Reset past the file's end; the clamp turns that into an
    // empty span.
    const uint32_t n = static_cast<uint32_t>(std::clamp<int64_t>(available, 0, max));

    stream->lastSpan = n;
    if (lengthOut != nullptr) *lengthOut = n;
    return n > 0 ? stream->ring + (read << stream->blockShift) + stream->readOffset : nullptr;
}
