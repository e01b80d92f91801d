// zlib behind the compression wrappers: whole blocks ('zlib') and continuing
// streams with a synchronising flush per step.
//
// Streams are initialised with zlib's own macros (deflateInit, inflateInit), which
// pass the library version and stream record size this build was compiled with.
#include <zlib.h>

#include <algorithm>

#include "platform/Compression.h"
#include "platform/CompressionCodecs.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kOutputStep = 4096;

void SetInput(z_stream& s, const uint8_t* in, uint32_t size)
{
    s.next_in = const_cast<Bytef*>(in);
    s.avail_in = size;
}

// Feeds all input with the given flush. Z_FINISH ends at the stream end; a
// synchronising flush ends when everything fed is out and the output has room.
int32_t PumpDeflate(z_stream& s, const uint8_t* in, uint32_t size, int flush, ByteBuffer& out)
{
    SetInput(s, in, size);
    for (;;) {
        if (out.size == out.capacity && !out.Grow(UINT32_MAX)) return kPlatformErrNoMemory;
        s.next_out = out.data + out.size;
        s.avail_out = out.capacity - out.size;
        int r = deflate(&s, flush);
        out.size = out.capacity - s.avail_out;
        if (r == Z_STREAM_END) return 0;
        if (r != Z_OK && r != Z_BUF_ERROR) return kPlatformErrBadData;
        if (s.avail_out == 0) continue;
        return flush == Z_FINISH ? kPlatformErrBadData : 0;
    }
}

// Inflates all input into at most limit bytes (the buffer may reach limit + 1,
// which is how running past the limit is seen). Without a flush the input must
// hold a whole stream.
int32_t PumpInflate(z_stream& s, const uint8_t* in, uint32_t size, int flush, uint32_t limit, ByteBuffer& out)
{
    SetInput(s, in, size);
    const uint64_t ceiling = uint64_t(limit) + 1;
    if (!out.Reserve(std::min<uint64_t>(std::max<uint64_t>(uint64_t(size) * 2, kOutputStep), ceiling)))
        return kPlatformErrNoMemory;
    for (;;) {
        if (out.size == out.capacity) {
            if (out.capacity > limit) return kPlatformErrBadData;
            if (!out.Grow(ceiling)) return kPlatformErrNoMemory;
        }
        s.next_out = out.data + out.size;
        s.avail_out = out.capacity - out.size;
        int r = inflate(&s, flush);
        out.size = out.capacity - s.avail_out;
        if (r == Z_STREAM_END)
            return s.avail_in == 0 || flush == Z_NO_FLUSH ? (out.size <= limit ? 0 : kPlatformErrBadData)
                                                          : kPlatformErrBadData;
        if (r != Z_OK && r != Z_BUF_ERROR) return kPlatformErrBadData;
        if (s.avail_out == 0) continue;
        // Room left means the input is used up: a whole block must have ended.
        return flush == Z_NO_FLUSH ? kPlatformErrBadData : 0;
    }
}

int32_t InitResult(int r) { return r == Z_MEM_ERROR ? kPlatformErrNoMemory : kPlatformErrBadData; }

}  // namespace

int32_t ZlibCompress(const uint8_t* in, uint32_t size, ByteBuffer& out)
{
    z_stream s{};
    if (int r = deflateInit(&s, Z_DEFAULT_COMPRESSION); r != Z_OK) return InitResult(r);
    int32_t result =
        out.Reserve(deflateBound(&s, size)) ? PumpDeflate(s, in, size, Z_FINISH, out) : kPlatformErrNoMemory;
    deflateEnd(&s);
    return result;
}

int32_t ZlibUncompress(const uint8_t* in, uint32_t size, uint32_t limit, ByteBuffer& out)
{
    z_stream s{};
    if (int r = inflateInit(&s); r != Z_OK) return InitResult(r);
    int32_t result = PumpInflate(s, in, size, Z_NO_FLUSH, limit, out);
    inflateEnd(&s);
    return result;
}

namespace {

void EndZlib(CompressionStream* state)
{
    // Only a live stream owns its record; a foreign tag's pointer is not ours.
    if (state->tag != kStreamDeflate && state->tag != kStreamInflate) return;
    auto* z = static_cast<z_stream*>(state->zstream);
    if (state->tag == kStreamDeflate)
        deflateEnd(z);
    else
        inflateEnd(z);
    Platform_DisposePtr(z);
    state->zstream = nullptr;
}

int32_t StartStream(CompressionStream* state, uint32_t tag)
{
    *state = {};
    auto* z = static_cast<z_stream*>(Platform_NewPtrClear(sizeof(z_stream)));
    if (!z) {
        state->tag = kStreamFailed;
        return kPlatformErrNoMemory;
    }
    int r = tag == kStreamDeflate ? deflateInit(z, Z_DEFAULT_COMPRESSION) : inflateInit(z);
    if (r != Z_OK) {
        Platform_DisposePtr(z);
        state->tag = kStreamFailed;
        return InitResult(r);
    }
    state->tag = tag;
    state->zstream = z;
    return 0;
}

int32_t StreamStep(PlatformHandle h, CompressionStream* state, uint32_t tag, uint32_t limit)
{
    if (!h) return kPlatformErrBadData;
    if (h->locked) return kPlatformErrLocked;
    CompressionStream oneStep{};
    const bool once = !state;
    if (once) state = &oneStep;
    if (state->tag == kStreamNotStarted) {
        if (int32_t result = StartStream(state, tag)) return result;
    } else if (state->tag != tag) {
        return kPlatformErrBadStream;
    }

    auto& z = *static_cast<z_stream*>(state->zstream);
    z.total_in = 0;
    z.total_out = 0;
    ByteBuffer out;
    Platform_SetHandleLock(h, 1);
    int32_t result;
    if (tag == kStreamDeflate)
        result = out.Reserve(uint64_t(deflateBound(&z, h->size)) + 64)
                     ? PumpDeflate(z, h->data, h->size, Z_SYNC_FLUSH, out)
                     : kPlatformErrNoMemory;
    else
        result = PumpInflate(z, h->data, h->size, Z_SYNC_FLUSH, limit, out);
    Platform_SetHandleLock(h, 0);
    if (result == 0) result = Platform_SetHandleBytes(h, out.data, out.size);
    if (result) {
        EndZlib(state);
        state->tag = kStreamFailed;
    }
    if (once) Platform_EndStream(state);
    return result;
}

}  // namespace

int32_t Platform_DeflateStreamHandle(PlatformHandle h, CompressionStream* state)
{
    return StreamStep(h, state, kStreamDeflate, 0);
}

int32_t Platform_InflateStreamHandle(PlatformHandle h, CompressionStream* state, uint32_t outputLimit)
{
    return StreamStep(h, state, kStreamInflate, outputLimit ? outputLimit : kDefaultUncompressLimit);
}

void Platform_EndStream(CompressionStream* state)
{
    if (!state) return;
    EndZlib(state);
    *state = {};
}
