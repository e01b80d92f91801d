// A title movie its reader decodes gives what the decoder thread gives: the
// same frames in the same order to the same end, whatever the reads ask for,
// including reads larger than the ring.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/HostMedia.h"
#include "tests/support/TitleMusicFile.h"
#include "tests/support/UniqueTag.h"

namespace {

namespace fs = std::filesystem;

std::vector<int16_t> ReadAll(HostMovie* movie, uint32_t chunk, bool awaitDecoder)
{
    std::vector<int16_t> all;
    std::vector<int16_t> frames(2 * chunk);
    while (!HostMedia_MovieDrained(movie)) {
        if (awaitDecoder) HostMedia_AwaitMovieFrames(movie, chunk);
        const uint32_t n = HostMedia_ReadMovie(movie, frames.data(), chunk);
        all.insert(all.end(), frames.begin(), frames.begin() + 2 * n);
    }
    return all;
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MovieDecodedByReader, GivesWhatTheDecoderThreadGives)
{
    const std::string music = Bytes(BuiltTitleMusic());
    ASSERT_GT(music.size(), 100000u);
    std::string noise(5000, 0);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 >> 3);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the title music", music},
        {"music cut inside a frame", music.substr(0, 100417)},
        {"music with noise after it", music.substr(0, 60000) + noise},
        {"noise", noise},
    };
    const fs::path path = fs::temp_directory_path() / ("decoded-by-reader-" + UniqueTag() + ".mp3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary) << c.bytes;
        HostMovie* threaded = HostMedia_OpenMovie(path.c_str());
        const uint32_t rate = threaded != nullptr ? HostMedia_MovieRate(threaded) : 0;
        const std::vector<int16_t> expected =
            threaded != nullptr ? ReadAll(threaded, 4096, true) : std::vector<int16_t>{};
        HostMedia_DisposeMovie(threaded);
        // 100,000 frames are more than the ring's two seconds and spare.
        for (const uint32_t chunk : {1000u, 4096u, 100000u}) {
            SCOPED_TRACE(chunk);
            HostMovie* movie = HostMedia_OpenMovieDecodedByReader(path.c_str());
            ASSERT_EQ(movie != nullptr, threaded != nullptr);
            if (movie == nullptr) continue;
            EXPECT_EQ(HostMedia_MovieRate(movie), rate);
            EXPECT_EQ(ReadAll(movie, chunk, false), expected);
            HostMedia_DisposeMovie(movie);
        }
    }
    fs::remove(path);
}

// What a wait asks for is decoded by the wait, so a wait never hangs on a
// thread that is not there, even when it asks for more than the ring holds.
TEST(MovieDecodedByReader, AWaitDecodesWhatItAsksFor)
{
    HostMovie* movie = HostMedia_OpenMovieDecodedByReader(BuiltTitleMusic().c_str());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(HostMedia_MovieFramesReady(movie), 0u);
    HostMedia_AwaitMovieFrames(movie, 5000);
    EXPECT_GE(HostMedia_MovieFramesReady(movie), 5000u);
    HostMedia_AwaitMovieFrames(movie, 10000000);
    EXPECT_GE(HostMedia_MovieFramesReady(movie), 2 * 44100u);
    EXPECT_FALSE(HostMedia_MovieDrained(movie));
    HostMedia_DisposeMovie(movie);
}

}  // namespace
