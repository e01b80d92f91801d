// The title movie heard through the mixer: its volume, its stepping to the
// output rate, and its end.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/Media.h"
#include "sound/SoundHooks.h"
#include "sound/SoundMixer.h"
#include "tests/support/TestClock.h"
#include "tests/support/TitleMusicFile.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kBlock = 4096;

class MovieMix : public testing::Test {
protected:
    void SetUp() override { InstallSoundHooks(); }
    void TearDown() override
    {
        Platform_DisposeMovie(movie_);
        Sound_Close();
    }
    // The built music, started on a mixer at the given rate, with a whole
    // block and more decoded.
    void StartMusic(uint32_t outputHertz, int16_t volume)
    {
        ASSERT_EQ(Sound_OpenWithoutDevice(4, outputHertz << 16), 0);
        movie_ = OpenMovieAt(BuiltTitleMusic());
        ASSERT_NE(movie_, nullptr);
        Platform_SetMovieVolume(movie_, volume);
        AwaitFrames(movie_, 3 * kBlock);
        Platform_StartMovie(movie_);
    }
    // The first frames of the music as the decoder gives them.
    static std::vector<int16_t> Reference(uint32_t frames)
    {
        PlatformMovie* movie = OpenMovieAt(BuiltTitleMusic());
        AwaitFrames(movie, frames);
        std::vector<int16_t> reference(2 * frames);
        EXPECT_EQ(Platform_ReadMovie(movie, reference.data(), frames), frames);
        Platform_DisposeMovie(movie);
        return reference;
    }
    PlatformMovie* movie_ = nullptr;
};

TEST_F(MovieMix, AtTheMoviesRateEachFrameIsHeardAtVolumeOver256)
{
    for (const int16_t volume : {256, 160, 0}) {
        SCOPED_TRACE(volume);
        StartMusic(44100, volume);
        std::vector<int16_t> out(2 * kBlock, 1234);
        Sound_MixBlock(out.data(), kBlock);
        const std::vector<int16_t> reference = Reference(kBlock);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], (reference[i] * volume) >> 8) << i;
        TearDown();
        movie_ = nullptr;
    }
}

TEST_F(MovieMix, AtHalfTheRateEverySecondFrameIsHeard)
{
    StartMusic(22050, 256);
    std::vector<int16_t> out(2 * kBlock, 0);
    Sound_MixBlock(out.data(), kBlock);
    const std::vector<int16_t> reference = Reference(2 * kBlock);
    for (size_t k = 0; k < kBlock; ++k) {
        ASSERT_EQ(out[2 * k], reference[2 * (2 * k + 1)]) << k;
        ASSERT_EQ(out[2 * k + 1], reference[2 * (2 * k + 1) + 1]) << k;
    }
}

TEST_F(MovieMix, AStoppedMovieIsNoLongerHeardNorDone)
{
    StartMusic(44100, 256);
    Platform_StopMovie(movie_);
    std::vector<int16_t> out(2 * kBlock, 7);
    Sound_MixBlock(out.data(), kBlock);
    EXPECT_EQ(out, std::vector<int16_t>(2 * kBlock, 0));
    EXPECT_FALSE(Platform_IsMovieDone(movie_));
}

TEST_F(MovieMix, WithNoMixerOpenAStartedMovieHasEndedAtOnce)
{
    movie_ = OpenMovieAt(BuiltTitleMusic());
    ASSERT_NE(movie_, nullptr);
    EXPECT_FALSE(Platform_IsMovieDone(movie_));
    Platform_StartMovie(movie_);
    EXPECT_TRUE(Platform_IsMovieDone(movie_));
}

// A file cut short plays what decodes and then ends: the movie is done once
// the decoder has ended and the mixer has taken every frame.
TEST_F(MovieMix, ACutFileEndsWhenItsFramesHaveBeenHeard)
{
    const std::filesystem::path cut = std::filesystem::temp_directory_path() / ("cut-" + UniqueTag() + ".mp3");
    {
        std::ifstream whole(BuiltTitleMusic(), std::ios::binary);
        std::vector<char> bytes(40000);
        whole.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_EQ(Sound_OpenWithoutDevice(4, 44100u << 16), 0);
    movie_ = OpenMovieAt(cut);
    std::filesystem::remove(cut);
    ASSERT_NE(movie_, nullptr);
    Platform_SetMovieVolume(movie_, 256);
    Platform_StartMovie(movie_);
    std::vector<int16_t> out(2 * kBlock);
    EXPECT_TRUE(WaitUntil([&] {
        Sound_MixBlock(out.data(), kBlock);
        return Platform_IsMovieDone(movie_);
    }));
    EXPECT_EQ(Platform_MovieFramesReady(movie_), 0u);
}

}  // namespace
