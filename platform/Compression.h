// Compression of platform handles in place: zlib, and a run-length code of our own
// on 1-byte ('pack') or 2-byte ('PACK') units.
//
// Run-length stream: a sequence of chunks, each opening with a header byte h:
//   h 0-127    h + 1 literal units follow;
//   h 129-255  one unit follows, repeated 257 - h times (2 to 128);
//   h 128      no data; skipped.
//
// Decompression reads data that may come from outside (network peers, files), so
// its output is bounded: by the caller's limit, else kDefaultUncompressLimit.
// Output past the limit fails with kPlatformErrBadData like any damaged data.
#pragma once
#include <cstdint>

#include "platform/ByteOrder.h"
#include "platform/PlatformHandle.h"

constexpr int32_t kPlatformErrBadStream = -7001;  // a stream state with a foreign tag
constexpr int32_t kPlatformErrUnknownMethod = -7003;

constexpr uint32_t CompressionCode(char a, char b, char c, char d)
{
    return BigCode(uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d));
}

// Method codes.
constexpr uint32_t kCompressZlib = CompressionCode('z', 'l', 'i', 'b');
constexpr uint32_t kCompressPack = CompressionCode('p', 'a', 'c', 'k');      // 1-byte units
constexpr uint32_t kCompressPackWide = CompressionCode('P', 'A', 'C', 'K');  // 2-byte units
constexpr uint32_t kCompressNone = CompressionCode('n', 'o', 'n', 'e');
// Accepted by Platform_CompressHandle only: 'best' and '****' mean 'zlib', 'fast' 'pack'.
constexpr uint32_t kCompressBest = CompressionCode('b', 'e', 's', 't');
constexpr uint32_t kCompressAny = CompressionCode('*', '*', '*', '*');
constexpr uint32_t kCompressFast = CompressionCode('f', 'a', 's', 't');

constexpr uint32_t kCompressionInfoTag = CompressionCode('s', 'q', 's', 'h');
constexpr uint32_t kDefaultUncompressLimit = 16u << 20;

// Optional output of the compression calls. For 'none' both sizes and checksums
// describe the same bytes.
struct CompressionInfo {
    uint32_t tag;  // kCompressionInfoTag
    uint32_t method;
    uint32_t uncompressedSize;
    uint32_t uncompressedChecksum;  // Adler-32
    uint32_t compressedSize;
    uint32_t compressedChecksum;  // Adler-32
    uint32_t reserved[2];         // zero
};

// Tags of a streaming state.
constexpr uint32_t kStreamNotStarted = 0;
constexpr uint32_t kStreamDeflate = 0x87654321;
constexpr uint32_t kStreamInflate = 0x23456789;
constexpr uint32_t kStreamFailed = 0x1BE50BAD;  // may not be used again

// Owned by the caller; all zero before first use.
struct CompressionStream {
    uint32_t tag;
    void* zstream;  // zlib's stream record, on the platform heap
    uint32_t unused[2];
};

// Adler-32 of n bytes (1 for n = 0).
uint32_t Platform_Checksum(const void* p, uint32_t n);

// The handle must not be locked; it is locked while the work runs. On success its
// content is replaced and info (optional; zeroed first) describes the result.
// Empty data always counts as 'none'. Results: 0, kPlatformErrLocked,
// kPlatformErrBadData (odd size for 'PACK', damaged data, output past the limit),
// kPlatformErrUnknownMethod, kPlatformErrNoMemory.
int32_t Platform_CompressHandle(PlatformHandle h, uint32_t method, CompressionInfo* info);
// method is 'zlib', 'pack', 'PACK' or 'none' (no aliases). outputLimit 0 means
// kDefaultUncompressLimit.
int32_t Platform_UncompressHandle(PlatformHandle h, uint32_t method, CompressionInfo* info, uint32_t outputLimit = 0);

// One step of a continuing zlib stream: the handle's whole content is fed with a
// synchronising flush (the peer can decode everything sent so far) and replaced by
// the output. A null or not-started state starts a new stream (a null state makes
// a one-step stream that ends with the call). A state of the other kind or with
// a foreign tag gives kPlatformErrBadStream. Any other failure ends the stream
// and tags it kStreamFailed.
int32_t Platform_DeflateStreamHandle(PlatformHandle h, CompressionStream* state);
int32_t Platform_InflateStreamHandle(PlatformHandle h, CompressionStream* state, uint32_t outputLimit = 0);
// Ends a stream and frees its zlib state; the state is zeroed and may start a new
// stream. A state that never started or already failed is only zeroed.
void Platform_EndStream(CompressionStream* state);
