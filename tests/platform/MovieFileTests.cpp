// What the media layer makes of files that are not good MPEG audio: nothing
// opens, or what decodes plays and ends; never a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Media.h"
#include "platform/PlatformClock.h"
#include "tests/support/TitleMusicFile.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

class MovieFiles : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("movie-files-" + UniqueTag());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }
    fs::path folder_;
};

// A few bytes that vary without a pattern.
std::string Noise(size_t size)
{
    std::string bytes(size, 0);
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 23);
    }
    return bytes;
}

TEST_F(MovieFiles, WhatIsNoMpegAudioFileDoesNotOpen)
{
    fs::create_directories(folder_ / "Halcyra Music.mp3");
    const std::string container = std::string(
                                      "\0\0\0\x14"
                                      "ftypqt  ",
                                      12) +
                                  std::string(4000, '\0');
    const struct {
        const char* what;
        fs::path path;
    } cases[] = {
        {"missing", folder_ / "none.mp3"},
        {"empty", Write("empty.mp3", "")},
        {"a folder", folder_ / "Halcyra Music.mp3"},
        {"a device", "/dev/zero"},
        {"a movie container", Write("title.mov", container)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformMovieFile* file = Platform_OpenMovieFile(c.path.c_str());
        EXPECT_EQ(file, nullptr);
        Platform_CloseMovieFile(file);
    }
}

TEST_F(MovieFiles, NoiseOpensNotOrPlaysToItsEnd)
{
    for (const size_t size : {1u, 417u, 4096u, 100000u}) {
        SCOPED_TRACE(size);
        PlatformMovie* movie = OpenMovieAt(Write("noise.mp3", Noise(size)));
        if (movie == nullptr) continue;
        const std::vector<int16_t> frames = DecodeAll(movie);
        EXPECT_TRUE(Platform_IsMovieDone(movie));
        Platform_DisposeMovie(movie);
    }
}

TEST_F(MovieFiles, AMovieDisposedWhileItsDecoderWaitsForRoomEnds)
{
    PlatformMovie* movie = OpenMovieAt(BuiltTitleMusic());
    ASSERT_NE(movie, nullptr);
    // The ring holds two seconds and more, not the whole music: the decoder
    // is left waiting for room.
    AwaitFrames(movie, 2 * 44100);
    EXPECT_FALSE(Platform_IsMovieDone(movie));
    Platform_DisposeMovie(movie);
}

// On the test clock what a read takes cannot hang on the decoder's pace: each
// read waits for the frames it asks for, and a short one is the end.
TEST_F(MovieFiles, OnTheTestClockEveryReadButTheLastIsWhole)
{
    PlatformMovie* reference = OpenMovieAt(BuiltTitleMusic());
    ASSERT_NE(reference, nullptr);
    const size_t frames = DecodeAll(reference).size() / 2;
    Platform_DisposeMovie(reference);

    PlatformClock_UseTestClock(1151150400);
    PlatformMovie* movie = OpenMovieAt(BuiltTitleMusic());
    ASSERT_NE(movie, nullptr);
    constexpr uint32_t kPiece = 4096;
    int16_t piece[2 * kPiece];
    size_t read = 0;
    uint32_t n = 0;
    do {
        n = Platform_ReadMovie(movie, piece, kPiece);
        read += n;
    } while (n == kPiece);
    EXPECT_EQ(read, frames);
    EXPECT_TRUE(Platform_IsMovieDone(movie));
    Platform_DisposeMovie(movie);
    PlatformClock_UseReal();
}

}  // namespace
