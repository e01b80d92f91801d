// The movie reader: frames and their times, scaling into 5:5:5, rewinding,
// the sound ring, and files it must refuse or end early without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/HostVideo.h"
#include "tests/support/SmallMovies.h"
#include "tests/support/TitleMusicFile.h"
#include "tests/support/UniqueTag.h"

namespace {

// One colour per picture. The pictures are 100 time units apart, so picture 2 is expected at 200.
const std::vector<uint32_t> kColours{0xE02020, 0x20E020, 0x2020E0, 0xE0E020};

// Gives each test a folder of its own holding one good movie. Tests open that movie directly or
// write cut and altered copies of its bytes beside it, and the whole folder goes at the end.
class VideoReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("video-reader-" + UniqueTag());
        std::filesystem::create_directories(dir_);
        movie_ = dir_ / "movie.avi";
        SmallMovie small;
        small.colours = kColours;
        ASSERT_TRUE(WriteSmallMovie(movie_, small));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The file with bytes, or the first count bytes of the good movie.
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string MovieBytes()
    {
        std::ifstream in(movie_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_;
    std::filesystem::path movie_;
};

TEST_F(VideoReaderTest, GivesEachPictureWithItsTimeThenTheEnd)
{
    HostVideo* video = HostVideo_Open(movie_.c_str());
    ASSERT_NE(video, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    HostVideo_Size(video, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(HostVideo_SoundRate(video), 8000u);
    // Scaled on the way out: a 30 x 20 frame with spare bytes at each row's end.
    constexpr int32_t kRowBytes = 64;
    for (size_t k = 0; k < kColours.size(); ++k) {
        EXPECT_EQ(HostVideo_NextFrame(video), static_cast<int64_t>(k * 100));
        // A row of 64 bytes holds 32 pixels but the frame uses 30, so two at the end of each row
        // must keep the 0xFFFF filler.
        std::vector<uint16_t> pixels(20 * kRowBytes / 2, 0xFFFF);
        ASSERT_TRUE(HostVideo_CopyFrame(video, pixels.data(), 30, 20, kRowBytes));
        // Row 10, column 15 is the middle of the 30 x 20 frame. The comparison allows for small
        // differences, as the colour has been through scaling and conversion.
        EXPECT_TRUE(NearPixel(pixels[10 * 32 + 15], Pixel555(kColours[k]))) << "picture " << k;
        EXPECT_EQ(pixels[31], 0xFFFF) << "wrote past the row";
    }
    // Asked twice, because the end has to hold once it is reached.
    EXPECT_EQ(HostVideo_NextFrame(video), -1);
    EXPECT_EQ(HostVideo_NextFrame(video), -1);
    // Sound gathers in the ring as pictures are read, even though nothing has taken any yet.
    EXPECT_GT(HostVideo_SoundReady(video), 0u);

    // Looping: back to the first picture, the sound ring emptied.
    ASSERT_TRUE(HostVideo_Rewind(video));
    // Sound left over from the first pass would otherwise be heard over the restarted pictures.
    EXPECT_EQ(HostVideo_SoundReady(video), 0u);
    EXPECT_EQ(HostVideo_NextFrame(video), 0);
    std::vector<uint16_t> pixel(1);
    ASSERT_TRUE(HostVideo_CopyFrame(video, pixel.data(), 1, 1, 2));
    EXPECT_TRUE(NearPixel(pixel[0], Pixel555(kColours[0])));
    HostVideo_Close(video);
}

TEST_F(VideoReaderTest, SoundComesOutAsStereoFramesInOrder)
{
    HostVideo* video = HostVideo_Open(movie_.c_str());
    ASSERT_NE(video, nullptr);
    // Reading the pictures through to the end is what fills the sound ring.
    while (HostVideo_NextFrame(video) >= 0) {}
    std::vector<int16_t> frames(2 * 100);
    ASSERT_EQ(HostVideo_ReadSound(video, frames.data(), 100), 100u);
    for (uint32_t i = 0; i < 100; ++i) {
        // The left channel climbs by 400 a frame from -8000 to 7600 and starts over every 40
        // frames, while the right stays at 1000. A lost frame or swapped channels would break the
        // match.
        EXPECT_EQ(frames[i * 2], static_cast<int16_t>((i % 40) * 400 - 8000)) << i;
        EXPECT_EQ(frames[i * 2 + 1], 1000) << i;
    }
    HostVideo_Close(video);
}

TEST_F(VideoReaderTest, RefusesWhatIsNotAPlayableMovie)
{
    const std::string good = MovieBytes();
    struct Case {
        const char* what;
        std::filesystem::path path;
    };
    const Case cases[] = {
        {"missing", dir_ / "missing.avi"},
        {"a folder", dir_},
        {"empty", Write("empty.avi", "")},
        {"garbage", Write("garbage.avi", std::string(4000, '\x5A'))},
        {"only the header's start", Write("short.avi", good.substr(0, 64))},
        {"sound without pictures", BuiltTitleMusic()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostVideo* video = HostVideo_Open(c.path.c_str());
        EXPECT_EQ(video, nullptr);
        // Also reached with a null video, which Close has to accept.
        HostVideo_Close(video);
    }
}

// Cut or damaged in the middle, a movie plays up to its first undecodable
// point and ends there: never a crash, never an endless run.
TEST_F(VideoReaderTest, DamagedMoviesEndEarly)
{
    const std::string good = MovieBytes();
    std::string scrambled = good;
    // The first third stays intact so that the reader can get past the start. After that every
    // seventh byte is changed.
    for (size_t i = good.size() / 3; i < good.size(); i += 7) scrambled[i] = static_cast<char>(scrambled[i] ^ 0xA5);
    const std::string cases[] = {good.substr(0, good.size() / 2), scrambled};
    for (const std::string& bytes : cases) {
        HostVideo* video = HostVideo_Open(Write("damaged.avi", bytes).c_str());
        // Refusing a damaged file outright is as good a result as ending it early.
        if (video == nullptr) continue;
        int pictures = 0;
        std::vector<uint16_t> pixels(64 * 48);
        while (HostVideo_NextFrame(video) >= 0) {
            // The result is ignored, since a damaged picture may fail to copy. The buffer fits the
            // full 64 x 48 frame at 128 bytes a row.
            HostVideo_CopyFrame(video, pixels.data(), 64, 48, 128);
            // Also bounds the loop: a fifth picture fails the test and leaves it, so a reader that
            // never ends cannot hang the run.
            ASSERT_LE(++pictures, static_cast<int>(kColours.size()));
        }
        HostVideo_Close(video);
    }
}

}  // namespace
