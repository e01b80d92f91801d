// The title music's decoder over arbitrary bytes: a file either does not open
// or decodes on its thread to an end that a reader sees, with a rate and no
// more frames than the bytes could carry.
//
// The run is on the test clock, where the reads and the end test wait for the
// decoder instead of finding it behind: the reader sleeps until its frames
// come, rather than spinning beside the thread that makes them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Media.h"
#include "platform/PlatformClock.h"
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
    static const bool onTestClock = [] {
        PlatformClock_UseTestClock(0);
        return true;
    }();
    (void)onTestClock;
    {
        std::ofstream file(ScratchPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PlatformMovieFile* file = Platform_OpenMovieFile(ScratchPath().c_str());
    PlatformMovie* movie = Platform_NewMovieFromFile(file);
    Platform_CloseMovieFile(file);
    if (movie == nullptr) return 0;
    if (Platform_MovieRate(movie) == 0) __builtin_trap();
    int16_t frames[2 * 4096];
    uint64_t total = 0;
    while (!Platform_IsMovieDone(movie)) {
        const uint32_t n = Platform_ReadMovie(movie, frames, 4096);
        total += n;
        if (total > kMostFramesPerByte * (size + 1)) __builtin_trap();
    }
    Platform_DisposeMovie(movie);
    return 0;
}
