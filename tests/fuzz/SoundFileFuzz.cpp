// Sound file headers over arbitrary bytes, as a whole file and as the first
// block of a longer one. A description that comes out must stay inside what
// it describes, and its decoder stream must run to its end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/SoundFiles.h"
#include "sound/StreamDecoders.h"

namespace {

struct Source {
    const uint8_t* at;
    size_t left;
};

int32_t ReadSource(void* userData, uint8_t* buffer, int32_t count)
{
    auto* source = static_cast<Source*>(userData);
    if (source->left == 0) return -1;
    size_t n = source->left < static_cast<size_t>(count) ? source->left : static_cast<size_t>(count);
    if (n > 777) n = 777;  // odd pieces, as a file read ahead in blocks may give
    std::memcpy(buffer, source->at, n);
    source->at += n;
    source->left -= n;
    return static_cast<int32_t>(n);
}

void Check(const uint8_t* data, uint32_t imageSize, uint32_t fileSize)
{
    SoundFileInfo info;
    if (ParseSoundFile(&info, data, imageSize, fileSize) != 0) return;
    if (info.rate == 0 || info.data < data || info.data > data + imageSize) __builtin_trap();
    const uint32_t offset = static_cast<uint32_t>(info.data - data);
    Source source{info.data, fileSize - offset};
    DecoderStream stream;
    if (OpenDecoderStream(&stream, &info, data, 0, ReadSource, &source) < 0) return;
    std::vector<uint8_t> out(4096);
    uint64_t produced = 0;
    for (int32_t got; (got = ReadDecoderStream(&stream, out.data(), 4095)) >= 0;) {
        produced += static_cast<uint32_t>(got);
        if (got == 0 && source.left == 0) break;  // nothing more will come
        if (produced > 64u << 20) break;          // bounded: a fuzz run must end
    }
    if (info.length != kSoundFileUnknownLength && produced > info.length) __builtin_trap();
    CloseDecoderStream(&stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const uint32_t whole = static_cast<uint32_t>(size);
    Check(data, whole, whole);
    if (whole > 64) Check(data, 64, whole);
    return 0;
}
