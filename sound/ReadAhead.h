// A read-ahead stream: a reader thread pulls a file into a ring of equal
// blocks ahead of one consumer, who takes the bytes as contiguous spans.
//
// The ring holds blockCount blocks of blockSize bytes (both powers of two).
// The reader fills the write block and moves on; it never fills the block
// just before the read block, so write block == read block means "nothing
// read ahead". A span never runs past the ring's end: the consumer gets the
// rest of the last block first, then continues at block 0.
//
// The reader publishes the write block, then the fill position, each with
// release order once the bytes are in the ring; the consumer (GetSpan,
// HasMore) reads them with acquire order and takes no lock. Pause and Reset
// change the positions under the stream's lock, which the reader holds for
// a whole round.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/Threads.h"

struct HostThread;

struct ReadAheadStream {
    uint8_t* ring;
    uint32_t ringSize;
    uint32_t blockSize;
    uint32_t blockCount;
    uint32_t blockMask;   // blockSize - 1
    uint32_t countMask;   // blockCount - 1
    uint32_t blockShift;  // log2(blockSize)
    // The consumer's block: released once the consumer is done with the
    // blocks before it, so that the reader may fill them again.
    std::atomic<uint32_t> readBlock;
    std::atomic<uint32_t> writeBlock;    // the next block the reader fills
    std::atomic<uint32_t> fillPosition;  // file offset of the reader's next read
    uint32_t fileSize;                   // 0xFFFFFFFF for 4 GB or more
    uint32_t readOffset;                 // the consumer's offset in the read block
    uint32_t lastSpan;                   // length of the span handed out last
    uint32_t consumerPosition;           // file offset of the consumer's next byte
    uint32_t filePosition;               // where the file stands (reader only)
    std::FILE* file;
    HostThread* thread;
    PlatformLock lock;
    std::atomic<uint8_t> paused;
    std::atomic<uint8_t> stopRequest;
    std::atomic<uint8_t> stopped;
};

// Opens the file named by the colon path and starts its reader, paused
// (nothing is read before ReadAhead_Reset). Null when a count rounds to 0,
// the file cannot be opened, or memory or the thread cannot be had.
ReadAheadStream* ReadAhead_Open(const char* path, uint32_t blockCount, uint32_t blockSize);
// Stops the reader (waiting for it to end) and frees everything. Null is ignored.
void ReadAhead_Close(ReadAheadStream* stream);
// 1 while the stream is not paused and the reader has not reached the file's end.
int32_t ReadAhead_HasMore(ReadAheadStream* stream);
// Halts the reader after its current round.
void ReadAhead_Pause(ReadAheadStream* stream);
// Forgets everything read ahead and resumes reading at the file offset.
void ReadAhead_Reset(ReadAheadStream* stream, uint32_t position);
// Consumes the span handed out last and hands out the next contiguous run of
// read bytes, at most max; its length goes to lengthOut (when given). Null
// and length 0 when nothing is read ahead.
uint8_t* ReadAhead_GetSpan(ReadAheadStream* stream, uint32_t* lengthOut, uint32_t max);
// n for n up to 2; 0x80000000 above 0x40000000; else the next power of two.
uint32_t RoundUpPow2(uint32_t n);
