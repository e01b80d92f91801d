#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"
#include "tests/sound/SoundTestSamples.h"
#include "tests/support/TestClock.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

using std::chrono::milliseconds;

std::vector<uint8_t> Codes(size_t n)
{
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < n; ++i) codes.push_back(static_cast<uint8_t>((i * 5 + 7) % 16));
    return codes;
}

// Waits as the game would for a sound to end, but never for much longer than
// the given seconds.
bool WaitUntilSilent(int seconds)
{
    return WaitUntil([] { return Sound_CountPlaying(kSoundAllVoices) == 0; }, seconds);
}

// The samples the disk driver has written so far.
std::vector<int16_t> WrittenFrames(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> written(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);
    return written;
}

// The frames one voice gives, block by block from the start of a pass, until
// it ends.
std::vector<int16_t> VoiceFrames(const SoundSample* sample, uint32_t step, uint16_t volume)
{
    SoundDecoderState state{};
    state.length = sample->header.sampleCount;
    std::vector<int16_t> frames;
    for (;;) {
        std::vector<int16_t> block(2 * kSoundBlockFrames, 0);
        const uint32_t done = Sound_MixVoiceIMA(SoundSampleData(sample), block.data(), kSoundBlockFrames, step >> 4,
                                                &state, volume, volume);
        frames.insert(frames.end(), block.begin(), block.end());
        if (done != 0) return frames;
    }
}

TEST(SoundDevice, WithoutAnyDeviceTheMixerStaysClosedAndNothingWaits)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(Sound_Open(8, 0), kSoundErrNoDevice);
    EXPECT_FALSE(Sound_IsOpen());
    SoundSample* sample = MakeTestSample(Codes(64), 22050);
    EXPECT_EQ(Sound_Play(sample, 1, 128), 0);
    EXPECT_TRUE(WaitUntilSilent(0));
    uint16_t left = 1, right = 1, maximum = 1;
    EXPECT_EQ(SoundOut_GetVolume(&left, &right, &maximum), 0);
    EXPECT_EQ(left + right + maximum, 0) << "no device, no volume";
    Sound_Dispose(sample);
}

TEST(SoundDevice, DummyDevicePlaysVoicesToTheirEnd)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Sound_Open(8, 0), 0);
    EXPECT_EQ(Sound_OutputRate(), 44100u << 16);
    EXPECT_EQ(Sound_PeriodMs(), 92u);
    EXPECT_EQ(Sound_GetDeviceVolume(), 255);
    SoundSample* sample = MakeTestSample(Codes(4400), 22050);  // 0.2 s
    EXPECT_EQ(Sound_Play(sample, 1, 128), 1);
    EXPECT_TRUE(WaitUntilSilent(10));
    Sound_Dispose(sample);

    // Freed while the output thread is mixing it: its voice goes first.
    SoundSample* longer = MakeTestSample(Codes(88200), 22050);
    ASSERT_NE(Sound_Play(longer, 1, 128), 0);
    std::this_thread::sleep_for(milliseconds(150));
    Sound_Dispose(longer);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_EQ(Sound_Close(), 0);
    EXPECT_FALSE(Sound_IsOpen());
}

TEST(SoundDevice, APlayedSoundAppearsInTheDiskDriversOutput)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("sound-disk-" + UniqueTag() + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_EQ(Sound_Open(8, 0), 0);
    SoundSample* sample = MakeTestSample(Codes(6000), 22050);
    ASSERT_NE(Sound_Play(sample, 1, 100), 0);
    EXPECT_TRUE(WaitUntilSilent(10));
    const std::vector<int16_t> expected = VoiceFrames(sample, 0x20000, 100);

    // The voice starts with a block; find that block and compare from there.
    // The last block reaches the file a little after the voice has ended.
    std::vector<int16_t> written;
    size_t first = 0;
    WaitUntil([&] {
        written = WrittenFrames(file);
        first = 0;
        while (first < written.size() && written[first] == 0) ++first;
        return first < written.size() &&
               written.size() >= first / (2 * kSoundBlockFrames) * (2 * kSoundBlockFrames) + expected.size();
    });
    Sound_Close();
    Sound_Dispose(sample);
    std::filesystem::remove(file);
    ASSERT_LT(first, written.size()) << "the output is silent";
    const size_t start = first / (2 * kSoundBlockFrames) * (2 * kSoundBlockFrames);
    ASSERT_GE(written.size(), start + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + static_cast<std::ptrdiff_t>(start)));
}

// On the test clock the game's time sets the pace: the device's blocks are
// mixed as the time of each passes, the first at the open.
class PacedDevice : public testing::Test {
protected:
    void SetUp() override { PlatformClock_UseTestClock(1151150400); }
    void TearDown() override
    {
        Sound_Close();
        PlatformClock_UseReal();
    }
};

TEST_F(PacedDevice, AVoiceLastsItsLengthOfTheGamesTimeWhateverTheRealTime)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Sound_Open(8, 0), 0);
    SoundSample* sample = MakeTestSample(Codes(4400), 22050);  // 0.2 s
    ASSERT_NE(Sound_Play(sample, 1, 128), 0);
    LetThreadsRun();
    Platform_Sleep(150);
    EXPECT_EQ(Sound_CountPlaying(sample), 1) << "ended before its time";
    // Its end comes with the block after its second, due at 279 ms.
    Platform_Sleep(150);
    EXPECT_EQ(Sound_CountPlaying(sample), 0);

    // A wait for its end spins on the clock, and ends.
    ASSERT_NE(Sound_Play(sample, 1, 128), 0);
    const uint64_t start = Platform_Milliseconds();
    while (Sound_CountPlaying(sample) > 0) {}
    EXPECT_GE(Platform_Milliseconds() - start, 200u);
    Sound_Dispose(sample);
}

TEST_F(PacedDevice, TheDiskDriverWritesTheMixersBlocksInOrder)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("sound-paced-" + UniqueTag() + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ASSERT_EQ(Sound_Open(8, 0), 0);
    SoundSample* sample = MakeTestSample(Codes(6000), 22050);
    ASSERT_NE(Sound_Play(sample, 1, 100), 0);
    Platform_Sleep(1000);
    Sound_Close();
    unsetenv("SDL_DISKAUDIODELAY");
    const std::vector<int16_t> written = WrittenFrames(file);
    std::filesystem::remove(file);

    // The silent first block, the voice from the second, silence to the
    // eleventh, due at 929 ms; the closing device may add silence.
    std::vector<int16_t> expected(2 * kSoundBlockFrames, 0);
    const std::vector<int16_t> voice = VoiceFrames(sample, 0x20000, 100);
    Sound_Dispose(sample);
    expected.insert(expected.end(), voice.begin(), voice.end());
    expected.resize(11 * 2 * kSoundBlockFrames, 0);
    ASSERT_GE(written.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin()));
    EXPECT_TRUE(std::all_of(written.begin() + static_cast<std::ptrdiff_t>(expected.size()), written.end(),
                            [](int16_t sample) { return sample == 0; }));
}

}  // namespace
