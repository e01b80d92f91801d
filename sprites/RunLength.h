// Run-length sprite streams: how a sprite frame is drawn without touching its
// transparent pixels.
//
// A run-length block (a handle; the rlë8 / rlëD resources have the same
// layout, big-endian) is a 16-byte header of eight 16-bit words - width in
// pixels, height in rows (the widest and tallest frame), depth 8/16/32, 0,
// frame count, 0, 0, 0 - followed by the frames' streams back to back.
//
// A stream is a run of 32-bit tokens in native order: opcode in bits 31..24,
// byte count in bits 23..0.
//   0  end of the frame's stream
//   1  start of a row; count = bytes of the row's tokens that follow
//   2  copy count bytes of pixels: the pixels follow, padded to 4 bytes
//   3  skip count bytes (transparent)
//   4  fill count bytes with the 32-bit word that follows (the pixel repeated:
//      8-bit four times, 16-bit twice)
// Opcodes from 5 on are invalid. A frame is one row token per row, top to
// bottom, each followed by its row's tokens, then the end token. Positions in
// a row are byte offsets from the frame's left edge; a row's tokens never pass
// its right edge. The encoder never writes opcode 4; resource streams may.
//
// The walkers below never trust a stream: every token and every data run is
// checked against the end of the buffer, the row's declared length, the
// frame's width in bytes and its row count, and the walk stops at the first
// fault. Blitters and collision tests may therefore run on data from files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/MMMemoryManager.h"

enum RLEOpcode : uint8_t {
    kRLEEnd = 0,
    kRLERow = 1,
    kRLECopy = 2,
    kRLESkip = 3,
    kRLEFill = 4,
};

constexpr uint32_t kRLECountMask = 0x00FFFFFF;

inline uint32_t MakeRLEToken(RLEOpcode opcode, uint32_t count)
{
    return (static_cast<uint32_t>(opcode) << 24) | (count & kRLECountMask);
}

// Encodes one rectangle of pixels with its mask (non-zero mask pixel =
// transparent) into a new handle holding one frame's stream (no header).
// pixels and mask advance by rowBytes per row; rowWidth is the row's width in
// bytes. -50 for a depth other than 8, 16 or 32 or a zero width or row count,
// -108 when memory runs out; on success *out is the new handle.
int16_t EncodeRLE(const uint8_t* pixels, const uint8_t* mask, int32_t rowBytes, int32_t rowWidth, int32_t rowCount,
                  int16_t depth, Handle* out);

// What a walk meets, in frame coordinates: row is 0 for the frame's first
// row, x a byte offset from its left edge.
struct RLERun {
    int32_t row;
    int32_t x;
    int32_t count;        // bytes
    const uint8_t* data;  // copy: the run's first pixel byte; fill: the fill word
    RLEOpcode opcode;     // kRLECopy or kRLEFill (skips are never reported)
};

// A visitor receives each copy and fill run. It is a plain function pointer so
// that the fuzz target, the blitters and the collision tests share one walk.
using RLEVisitor = void (*)(const RLERun& run, void* context);

// Walks one frame's stream of size bytes (at most), for a frame widthBytes
// wide and rows tall. Returns the stream's length up to and including its end
// token, or 0 when the stream is malformed (the runs before the fault have
// been reported).
size_t WalkRLEFrame(const uint8_t* stream, size_t size, int32_t widthBytes, int32_t rows, RLEVisitor visit,
                    void* context);

// As WalkRLEFrame, but reports only the parts of runs inside the clip: rows
// clipTop..clipBottom-1 and bytes clipLeft..clipRight-1, in frame coordinates.
// A run cut on the left starts at clipLeft with its data advanced to match;
// fill runs keep their word, which the caller indexes by (x & 3).
size_t WalkRLEFrameClipped(const uint8_t* stream, size_t size, int32_t widthBytes, int32_t rows, int32_t clipTop,
                           int32_t clipLeft, int32_t clipBottom, int32_t clipRight, RLEVisitor visit, void* context);
