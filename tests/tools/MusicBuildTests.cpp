// The build-time title music: the score renders and encodes to the same bytes
// every time, and the built file decodes to the score's exact length.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "host/mp3/HostMp3.h"
#include "tests/support/TitleMusicFile.h"
#include "tools/musicbuild/Score.h"

#include "platform/Forbidden.h"

namespace {

// Binary mode keeps the bytes as they are on disk, which the comparison with the encoder's output
// needs. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}

// A parse failure is recorded here but does not stop the caller, which still gets the score as far
// as it was filled.
Score TitleScore()
{
    Score score;
    std::string error;
    EXPECT_TRUE(
        ParseScore(ReadFile(std::filesystem::path(HALCYRA_SOURCE_DIR) / "data/music/TitleTheme.score"), &score, &error))
        << error;
    return score;
}

TEST(MusicBuild, TheBuiltMusicDecodesToTheScoresLength)
{
    const Score score = TitleScore();
    PlatformMovie* movie = OpenMovieAt(BuiltTitleMusic());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(Platform_MovieRate(movie), score.rate);
    const std::vector<int16_t> frames = DecodeAll(movie);
    Platform_DisposeMovie(movie);
    // The samples are interleaved in pairs, left and right, so half their number is the number of
    // frames.
    EXPECT_EQ(frames.size() / 2, ScoreFrames(score));
    // About forty seconds.
    EXPECT_NEAR(static_cast<double>(ScoreFrames(score)) / score.rate, 40.0, 2.0);
}

TEST(MusicBuild, EveryEncodingGivesTheBuiltBytes)
{
    const Score score = TitleScore();
    const std::vector<int16_t> frames = RenderScore(score);
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    // Encoding twice in one process would show state left over from the first run; the built file
    // then stands for a run in another process.
    ASSERT_TRUE(HostMp3_Encode(frames.data(), ScoreFrames(score), score.rate, &first));
    ASSERT_TRUE(HostMp3_Encode(frames.data(), ScoreFrames(score), score.rate, &second));
    // Compared as a plain truth value, so a mismatch does not print whole files.
    EXPECT_TRUE(first == second);
    const std::string built = ReadFile(BuiltTitleMusic());
    EXPECT_TRUE(std::string(first.begin(), first.end()) == built);
}

TEST(MusicBuild, ScoresThatCannotBePlayedAreRefusedWithTheirLine)
{
    // The lines before the reported one are acceptable, so each number shows where parsing
    // stopped. A note length of 0 is refused just as an unknown note letter is.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"tempo 96\n", "line 1: rate and tempo are needed"},
        {"rate 44100\ntempo 96\nlead: C4/1\n", "line 3: notes for an unknown voice"},
        {"rate 44100\ntempo 96\nvoice a sine 0.5 0 0 0\na: H4/1\n", "line 4: not a note: H4/1"},
        {"rate 44100\ntempo 96\nvoice a sine 0.5 0 0 0\na: C4/0\n", "line 4: not a note: C4/0"},
        {"rate 44100\ntempo 96\nvoice a buzz 0.5 0 0 0\n",
         "line 3: voice <name> <wave> <volume> <attack> <release> <pan>"},
        {"rate 44100\ntempo 96\nvoice a sine 0.5 0 0 0\nvoice a sine 0.5 0 0 0\n", "line 4: voice named twice"},
        {"rate 100\n", "line 1: rate must be 8000..48000"},
    };
    for (const auto& c : cases) {
        Score score;
        std::string error;
        EXPECT_FALSE(ParseScore(c.text, &score, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
