// The title music's decoder over arbitrary bytes: a file either does not open
// or decodes to an end that a reader sees, with a rate and no more frames than
// the bytes could carry.
//
// The fuzzing thread decodes as it reads: a decoder thread started and joined
// for every input would cost more than the decoding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/HostMedia.h"
#include "tests/support/UniqueTag.h"

namespace {

// Written again for every input, in memory where there is a memory folder.
const std::filesystem::path& ScratchPath()
{
    static const std::filesystem::path path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("mp3-fuzz-" + UniqueTag() + ".mp3");
    return path;
}

// The most frames any MPEG audio frame gives (1,152 at layer 3) per byte
// of the smallest frame that can carry them, with room to spare.
constexpr uint64_t kMostFramesPerByte = 1152;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    {
        std::ofstream file(ScratchPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    HostMovie* movie = HostMedia_OpenMovieDecodedByReader(ScratchPath().c_str());
    if (movie == nullptr) return 0;
    if (HostMedia_MovieRate(movie) == 0) __builtin_trap();
    int16_t frames[2 * 4096];
    uint64_t total = 0;
    while (!HostMedia_MovieDrained(movie)) {
        const uint32_t n = HostMedia_ReadMovie(movie, frames, 4096);
        total += n;
        if (total > kMostFramesPerByte * (size + 1)) __builtin_trap();
    }
    HostMedia_DisposeMovie(movie);
    return 0;
}
