// Decompression of any bytes, whole or as stream steps. The first byte picks
// the method and the form; in stream form the second byte splits the rest into
// two steps. Whatever decompresses must compress and decompress back to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Compression.h"

namespace {

// Small enough that expanding inputs stay quick to run.
constexpr uint32_t kLimit = 1u << 20;

constexpr uint32_t kMethods[] = {kCompressZlib, kCompressPack, kCompressPackWide, kCompressNone};

void CheckRoundTrip(PlatformHandle h, uint32_t method)
{
    const std::vector<uint8_t> plain(h->data, h->data + h->size);
    if (method == kCompressPackWide && plain.size() % 2) __builtin_trap();  // whole units only
    CompressionInfo info;
    if (Platform_CompressHandle(h, method, &info) != 0) __builtin_trap();
    if (Platform_UncompressHandle(h, info.method, nullptr, kLimit) != 0) __builtin_trap();
    if (h->size != plain.size() || (h->size && std::memcmp(h->data, plain.data(), h->size))) __builtin_trap();
}

void Whole(const uint8_t* data, size_t size, uint32_t method)
{
    PlatformHandle h = Platform_NewHandleFromBytes(data, uint32_t(size));
    if (!h) return;
    if (Platform_UncompressHandle(h, method, nullptr, kLimit) == 0) {
        if (h->size > kLimit) __builtin_trap();
        CheckRoundTrip(h, method);
    } else if (h->size != size || std::memcmp(h->data, data, size)) {
        __builtin_trap();  // a failure leaves the handle as it was
    }
    Platform_DisposeHandle(h);
}

void Steps(const uint8_t* data, size_t size)
{
    if (size == 0) return;
    const size_t split = data[0] % size;
    CompressionStream state{};
    const size_t starts[] = {1, split + 1};
    const size_t ends[] = {split + 1, size};
    for (int i = 0; i < 2; ++i) {
        PlatformHandle h = Platform_NewHandleFromBytes(data + starts[i], uint32_t(ends[i] - starts[i]));
        if (!h) break;
        int32_t result = Platform_InflateStreamHandle(h, &state, kLimit);
        Platform_DisposeHandle(h);
        if (result != 0) {
            if (state.tag != kStreamFailed && result != kPlatformErrBadStream) __builtin_trap();
            break;
        }
    }
    Platform_EndStream(&state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    if (selector & 0x80)
        Steps(data + 1, size - 1);
    else
        Whole(data + 1, size - 1, kMethods[selector % 4]);
    return 0;
}
