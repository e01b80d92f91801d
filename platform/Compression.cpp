/*
 * Compresses or expands a handle's bytes in place and can report sizes and checksums of both
 * forms. Both public calls go through Transform, which checks the request, runs one codec into a
 * separate buffer and then copies the result back. Aliases are resolved on the compressing side
 * only, before Transform sees the method.
 */
#include "platform/Compression.h"

#include <zlib.h>

#include "platform/CompressionCodecs.h"
#include "platform/Forbidden.h"

uint32_t Platform_Checksum(const void* p, uint32_t n)
{
    // The first call only fetches zlib's start value, so p is not read when n is 0.
    uLong adler = adler32(0L, Z_NULL, 0);
    if (n) adler = adler32(adler, static_cast<const Bytef*>(p), n);
    return uint32_t(adler);
}

namespace {

uint32_t CompressMethod(uint32_t method)
{
    if (method == kCompressBest || method == kCompressAny) return kCompressZlib;
    if (method == kCompressFast) return kCompressPack;
    // Other codes pass through unchanged and are left for Transform to reject.
    return method;
}

bool KnownMethod(uint32_t method)
{
    return method == kCompressZlib || method == kCompressPack || method == kCompressPackWide || method == kCompressNone;
}

int32_t RunCodec(uint32_t method, bool compress, const uint8_t* in, uint32_t size, uint32_t limit, ByteBuffer& out)
{
    // 'none' must not reach this point, as it would run as 1-byte run-length coding.
    uint32_t unit = method == kCompressPackWide ? 2 : 1;
    if (method == kCompressZlib) return compress ? ZlibCompress(in, size, out) : ZlibUncompress(in, size, limit, out);
    return compress ? RunLengthEncode(in, size, unit, out) : RunLengthDecode(in, size, unit, limit, out);
}

// The handle is locked while the codec reads it; its content is replaced only
// when everything succeeded.
int32_t Transform(PlatformHandle h, uint32_t method, bool compress, CompressionInfo* info, uint32_t limit)
{
    if (info) *info = {};
    if (!h) return kPlatformErrBadData;
    if (h->locked) return kPlatformErrLocked;
    if (!KnownMethod(method)) return kPlatformErrUnknownMethod;
    const uint32_t inSize = h->size;
    if (inSize == 0) method = kCompressNone;
    if (compress && method == kCompressPackWide && inSize % 2) return kPlatformErrBadData;

    // Taken now because a successful run overwrites these bytes.
    const uint32_t inChecksum = info ? Platform_Checksum(h->data, inSize) : 0;
    ByteBuffer out;
    if (method != kCompressNone) {
        Platform_SetHandleLock(h, 1);
        int32_t result = RunCodec(method, compress, h->data, inSize, limit, out);
        // Unlocked before the result is examined, so a failed codec leaves no lock behind.
        Platform_SetHandleLock(h, 0);
        if (result == 0) result = Platform_SetHandleBytes(h, out.data, out.size);
        if (result) return result;
    }
    if (info) {
        const uint32_t outChecksum = method == kCompressNone ? inChecksum : Platform_Checksum(out.data, out.size);
        const uint32_t outSize = method == kCompressNone ? inSize : out.size;
        info->tag = kCompressionInfoTag;
        info->method = method;
        // Packing 100 bytes into 40 reports 100 uncompressed and 40 compressed; unpacking them
        // reports the same pair with input and output swapped.
        info->uncompressedSize = compress ? inSize : outSize;
        info->uncompressedChecksum = compress ? inChecksum : outChecksum;
        info->compressedSize = compress ? outSize : inSize;
        info->compressedChecksum = compress ? outChecksum : inChecksum;
    }
    return 0;
}

}  // namespace

int32_t Platform_CompressHandle(PlatformHandle h, uint32_t method, CompressionInfo* info)
{
    return Transform(h, CompressMethod(method), true, info, 0);
}

int32_t Platform_UncompressHandle(PlatformHandle h, uint32_t method, CompressionInfo* info, uint32_t outputLimit)
{
    return Transform(h, method, false, info, outputLimit ? outputLimit : kDefaultUncompressLimit);
}
