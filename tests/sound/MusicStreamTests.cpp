/*
 * Drives the music player and the effect channels against fake buffers and devices built from
 * function tables, so the results depend on neither hardware nor real playback. The first group of
 * tests fills the channel table by hand and compares the logged order of stop, release and
 * completion calls. The second writes wave files to a track folder, starts them with
 * MusicPlayTrack and pumps the player while the test itself moves the play position, then compares
 * the bytes heard with the PCM written. Both groups work on the program's globals and on fakes
 * shared by all tests, so the fixtures must reset these before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "sound/MusicStream.h"
#include "tests/sound/SoundFileImages.h"
#include "tests/sound/TrackFolder.h"

#include "platform/Forbidden.h"

namespace {

// A buffer of the path that records what was done to it.
struct FakeBuffer {
    // Must stay the first member: the callbacks get a pointer to this and cast it back to the
    // whole FakeBuffer.
    SoundPathBuffer buffer;
    uint32_t status;
    std::vector<std::string>* log;
};

// Calls in the order they happened. Tests compare the whole list, so an extra, missing or swapped
// call fails.
std::vector<std::string> Log;

int32_t FakeStatus(SoundPathBuffer* b, uint32_t* status)
{
    *status = reinterpret_cast<FakeBuffer*>(b)->status;
    return 0;
}
void FakeStop(SoundPathBuffer*) { Log.push_back("stop"); }
void FakeRelease(SoundPathBuffer*) { Log.push_back("release"); }
// The data must be a C string. Giving each channel its own letter shows which one was completed.
void Completion(void* data) { Log.push_back(std::string("done ") + static_cast<const char*>(data)); }

// The result must outlive any channel that points at its buffer member, since the channel keeps
// just the address.
FakeBuffer MakeBuffer(uint32_t status)
{
    // Zeroed first, so the table entries not set below stay null; this fake can be queried,
    // stopped and released, but not locked or played.
    FakeBuffer fake{};
    fake.buffer.getStatus = FakeStatus;
    fake.buffer.stop = FakeStop;
    fake.buffer.release = FakeRelease;
    fake.status = status;
    fake.log = &Log;
    return fake;
}

void ReleaseDevice(SoundPathDevice*) { Log.push_back("device released"); }
// It has no create function, so it serves tests that make no output buffer.
SoundPathDevice FakeDevice{ReleaseDevice, nullptr};

class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log.clear();
        // An entry index of -1 keeps a free channel from matching a search for a real entry.
        for (EffectChannel& channel : EffectChannels)
            channel = EffectChannel{0, nullptr, nullptr, nullptr, -1, nullptr, nullptr};
        SoundPathFlags = 0;
        SoundPathObject = nullptr;
        CurrentMusicTrack = 0;
    }
    void TearDown() override { SoundPathObject = nullptr; }
};

// Each path clears its own flag bit and leaves the other's; turning music off also zeroes the
// track and its state. With no output object there is nothing to release, hence the empty log.
TEST_F(MusicStreamTest, ShutDownWithNothingStartedOnlyClearsFlags)
{
    SoundPathFlags = kSoundPathMusic | kSoundPathEffects;
    MusicTrackState = 7;
    ResetMusicTrackName();
    SoundEffectsOff();
    EXPECT_EQ(SoundPathFlags, kSoundPathMusic);
    MusicOff();
    EXPECT_EQ(SoundPathFlags, 0u);
    EXPECT_EQ(MusicTrackState, 0u);
    EXPECT_EQ(CurrentMusicTrack, 0);
    EXPECT_TRUE(Log.empty());
}

// Both paths share one device. Turning off the first must leave it in place for the other; the
// last one off releases it and clears the pointer.
TEST_F(MusicStreamTest, TheOutputObjectIsReleasedOnlyWhenBothPathsAreOff)
{
    SoundPathObject = &FakeDevice;
    SoundPathFlags = kSoundPathMusic | kSoundPathEffects;
    SoundEffectsOff();
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(SoundPathObject, &FakeDevice);
    MusicOff();
    EXPECT_EQ(Log, std::vector<std::string>{"device released"});
    EXPECT_EQ(SoundPathObject, nullptr);
}

TEST_F(MusicStreamTest, StoppingAChannelUndoesEverythingItHeld)
{
    FakeBuffer playing = MakeBuffer(kSoundPathPlaying);
    FakeBuffer looping = MakeBuffer(kSoundPathLooping);
    FakeBuffer ended = MakeBuffer(0);
    int32_t ownerA = 5, ownerB = 9;
    char a[] = "a", b[] = "b", c[] = "c";
    // Channels 3 and 7 share entry 40 so that a search by entry has two matches, while channel 4
    // has a buffer whose status says it ended.
    EffectChannels[3] = {1, Completion, a, nullptr, 40, &ownerA, &playing.buffer};
    EffectChannels[4] = {1, Completion, b, nullptr, 41, &ownerB, &ended.buffer};
    // No owner variable here: stopping a channel has to cope with a null owner.
    EffectChannels[7] = {1, Completion, c, nullptr, 40, nullptr, &looping.buffer};

    EXPECT_EQ(ChannelIsPlaying(&EffectChannels[3]), 1);
    EXPECT_EQ(ChannelIsPlaying(&EffectChannels[7]), 1);
    EXPECT_EQ(ChannelIsPlaying(&EffectChannels[4]), 0);

    // The pump stops only the channel that has finished.
    ChannelPump(nullptr);
    // The buffer is stopped before it is released, and the completion runs last. The owner's
    // variable becomes -1, which tells it that it no longer has a channel.
    EXPECT_EQ(Log, (std::vector<std::string>{"stop", "release", "done b"}));
    EXPECT_EQ(ownerB, -1);
    EXPECT_EQ(EffectChannels[4].inUse, 0u);
    EXPECT_EQ(EffectChannels[4].buffer, nullptr);

    // Found by entry index: both channels of entry 40, in table order.
    Log.clear();
    // Returns the running count, which is never zero here, so the result of ForEachChannel shows
    // how far the walk went: 2 after both channels of entry 40, 1 when the last argument is true
    // and the walk ends at the first.
    auto countCalls = [](EffectChannel*, void* data) { return ++*static_cast<int32_t*>(data); };
    int32_t calls = 0;
    EXPECT_EQ(ForEachChannel(countCalls, &calls, 40, false), 2);
    calls = 0;
    EXPECT_EQ(ForEachChannel(countCalls, &calls, 40, true), 1);
    // The count still stands at 1, so a single call would give 2; a result of 0 means no channel
    // was visited.
    EXPECT_EQ(ForEachChannel(countCalls, &calls, 99, false), 0);
    EXPECT_EQ(ForEachChannel(countCalls, &calls, 32 | kChannelByIndex, false), 0);

    SoundEffectsOff();
    // Channel 4 was freed by the pump and adds nothing here, so its completion does not run twice.
    EXPECT_EQ(Log, (std::vector<std::string>{"stop", "release", "done a", "stop", "release", "done c"}));
    EXPECT_EQ(ownerA, -1);
    for (const EffectChannel& channel : EffectChannels) EXPECT_EQ(channel.inUse, 0u);
}

TEST_F(MusicStreamTest, TracksNeedTheOutputObject)
{
    // The request is used up even when the track is refused, so it cannot make a later track loop.
    MusicLoopRequest = 1;
    MusicPlayTrack(5);
    EXPECT_EQ(CurrentMusicTrack, 0);
    EXPECT_EQ(MusicLoopRequest, 0);
    // With an object but no track file the track becomes current all the same;
    // asking again for the same track does nothing.
    SoundPathObject = &FakeDevice;
    // Track names come through a replaceable function pointer; this one leads to a folder that
    // does not exist, so the open fails and no stream is kept.
    MusicTrackName = [](int32_t) { return "20:no such folder:Song05.Wav"; };
    MusicPlayTrack(5);
    EXPECT_EQ(CurrentMusicTrack, 5);
    EXPECT_EQ(TheMusicPlayer.state, kMusicIdle);
    EXPECT_EQ(TheMusicPlayer.stream, nullptr);
    MusicPlayTrack(0);
    EXPECT_EQ(CurrentMusicTrack, 0);
    // The pointer is global and the fixture does not reset it, so later tests would otherwise look
    // in the missing folder.
    MusicTrackName = MusicTrackPath;
}

TEST(MusicStreamTables, TrackPathsAndVolumes)
{
    // Just the last two digits of the number reach the name: 123 gives Song23.
    const struct {
        int32_t track;
        const char* path;
    } paths[] = {{7, "9:Music:Song07.Wav"}, {123, "9:Music:Song23.Wav"}, {0, "9:Music:Song00.Wav"}};
    for (const auto& p : paths) EXPECT_STREQ(MusicTrackPath(p.track), p.path) << p.track;

    // The inner samples follow 1000 * log2(index / 256): 128 gives -1000 and 3 gives -6415. The
    // two ends are set apart, 0 at -10000 and 255 at exactly 0.
    const int16_t volumes[][2] = {{0, -10000}, {1, -8000}, {3, -6415}, {128, -1000}, {254, -11}, {255, 0}};
    for (const auto& v : volumes) EXPECT_EQ(MusicVolumeTable[static_cast<size_t>(v[0])], v[1]) << v[0];
    EXPECT_EQ(MusicVolumeIndex, 255);
}

// --- Streaming a track through a fake output ---------------------------------------

// The path's output buffer as a device would hold it. Playing is driven by
// the test: a block is heard only once the player has written it since it
// was last heard, so a block copied to the wrong place or too late shows up
// in what is heard instead of depending on timing.
struct FakeOutput {
    SoundPathBuffer buffer;  // first: the player sees only this
    std::vector<uint8_t> bytes;
    // Times each ring block has been written, against the value of that count when it was last
    // heard. A block holds new sound while writes is the greater.
    uint32_t writes[kMusicRingBlocks];
    uint32_t heardWrites[kMusicRingBlocks];
    uint32_t play;
    bool playing;
    uint32_t playFlags;
    int32_t volume;
    uint32_t frequency;
    int released;
    SoundPathFormat format;
    SoundPathBufferDescription description;
};
// The one output there is: CreateBuffer overwrites it, and release frees nothing, so a test can
// still inspect it after the player has let go.
FakeOutput Output;
int BuffersMade = 0;
bool RefuseBuffers = false;

FakeOutput* Of(SoundPathBuffer* b) { return reinterpret_cast<FakeOutput*>(b); }

// A span that runs over the ring's end comes back in two parts. With 131072 bytes, locking 20000
// at 120000 gives 11072 bytes there and 8928 at the start; a span that fits has a null second
// part.
int32_t OutputLock(SoundPathBuffer* b, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* bytes1,
                   uint8_t** part2, uint32_t* bytes2)
{
    std::vector<uint8_t>& all = Of(b)->bytes;
    if (offset >= all.size() || bytes > all.size()) return -1;
    *part1 = all.data() + offset;
    *bytes1 = std::min<uint32_t>(bytes, static_cast<uint32_t>(all.size()) - offset);
    *part2 = *bytes1 < bytes ? all.data() : nullptr;
    *bytes2 = bytes - *bytes1;
    return 0;
}
void OutputUnlock(SoundPathBuffer* b, uint8_t* part1, uint32_t bytes1, uint8_t*, uint32_t bytes2)
{
    FakeOutput* o = Of(b);
    const uint32_t offset = static_cast<uint32_t>(part1 - o->bytes.data());
    // Writes count at unlock, once per block step from the start offset. The modulo carries the
    // count round to the first blocks, so the second part's pointer is not needed.
    for (uint32_t at = offset; at < offset + bytes1 + bytes2; at += kMusicBlockBytes)
        ++o->writes[at / kMusicBlockBytes % kMusicRingBlocks];
}
int32_t OutputPlay(SoundPathBuffer* b, uint32_t flags)
{
    Of(b)->playing = true;
    Of(b)->playFlags = flags;
    return 0;
}
int32_t OutputVolume(SoundPathBuffer* b, int32_t volume)
{
    Of(b)->volume = volume;
    return 0;
}
int32_t OutputFrequency(SoundPathBuffer* b, uint32_t hertz)
{
    Of(b)->frequency = hertz;
    return 0;
}
// Both positions are the same, and they move only when Listen moves them.
int32_t OutputPosition(SoundPathBuffer* b, uint32_t* play, uint32_t* write)
{
    *play = Of(b)->play;
    *write = Of(b)->play;
    return 0;
}
int32_t OutputStatus(SoundPathBuffer* b, uint32_t* status)
{
    *status = Of(b)->playing ? kSoundPathPlaying | kSoundPathLooping : 0;
    return 0;
}
void OutputStop(SoundPathBuffer* b) { Of(b)->playing = false; }
void OutputRelease(SoundPathBuffer* b) { ++Of(b)->released; }

int32_t CreateBuffer(SoundPathDevice*, const SoundPathBufferDescription* description, SoundPathBuffer** buffer)
{
    if (RefuseBuffers) return -1;
    // A fresh value clears the write counts, play position and release count of the buffer before.
    Output = FakeOutput{};
    Output.buffer = {OutputStatus, OutputStop,   OutputRelease,   OutputLock,    OutputUnlock,
                     OutputPlay,   OutputVolume, OutputFrequency, OutputPosition};
    // The filler differs from both silence values, 0 and 128, so bytes the player never wrote
    // cannot pass for silence.
    Output.bytes.assign(description->bufferBytes, 0xEE);
    // Copied, because the description and its format are reached through the caller's pointers and
    // are checked long after this call.
    Output.description = *description;
    Output.format = *description->format;
    ++BuffersMade;
    *buffer = &Output.buffer;
    return 0;
}
SoundPathDevice StreamingDevice{[](SoundPathDevice*) {}, CreateBuffer};

class MusicTrackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MM_Start(); }
    void SetUp() override
    {
        SoundPathObject = &StreamingDevice;
        CurrentMusicTrack = 0;
        MusicLoopRequest = 0;
        BuffersMade = 0;
        RefuseBuffers = false;
    }
    void TearDown() override
    {
        // Track 0 ends playback while the device is still set. The folder is destroyed after this,
        // along with the fixture.
        MusicPlayTrack(0);
        SoundPathObject = nullptr;
    }

    // Pumps the player and lets the device play until `bytes` have been heard
    // (or time runs out).
    std::vector<uint8_t> Listen(size_t bytes)
    {
        std::vector<uint8_t> heard;
        // Only waits count towards the limit, not blocks heard. The result may therefore be short,
        // and callers must check its size before comparing.
        for (int idle = 0; heard.size() < bytes && idle < 5000;) {
            MusicPump(&TheMusicPlayer);
            const uint32_t block = Output.play / kMusicBlockBytes;
            const uint32_t next = (block + 1) % kMusicRingBlocks;
            // The next block must be fresh too, since the play position is about to enter it.
            // BuffersMade keeps an Output left by an earlier track from being heard.
            if (BuffersMade > 0 && Output.playing && Output.writes[block] > Output.heardWrites[block] &&
                Output.writes[next] > Output.heardWrites[next]) {
                const auto at = Output.bytes.begin() + block * kMusicBlockBytes;
                heard.insert(heard.end(), at, at + kMusicBlockBytes);
                Output.heardWrites[block] = Output.writes[block];
                // Moving on frees the block just heard for the player to refill at a later pump.
                Output.play = next * kMusicBlockBytes;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++idle;
            }
        }
        return heard;
    }

    // The number matches the 9 that MusicTrackPath puts in front, so "Music/Song07.Wav" written
    // here is what the player opens as "9:Music:Song07.Wav".
    TrackFolder folder{"music", 9};
};

struct TrackCase {
    const char* name;
    uint16_t channels;
    uint16_t bits;
    uint32_t dataBytes;
    uint32_t junkBefore;  // bytes ahead of the header
    // 8-bit samples are unsigned and rest at 128, 16-bit ones are signed and rest at 0.
    uint8_t silence;
};

// The track file and the PCM it holds.
Bytes TrackFile(const TrackCase& c, Bytes* pcm)
{
    WaveLayout layout;
    layout.channels = c.channels;
    layout.bits = c.bits;
    layout.blockAlign = static_cast<uint16_t>(c.channels * c.bits / 8);
    layout.rate = 11025;
    layout.dataBytes = c.dataBytes;
    Bytes wave = WaveImage(layout);
    *pcm = Noise(c.dataBytes, c.dataBytes);
    // Relies on the image ending with its sample data: the last dataBytes bytes are replaced, and
    // the header stays as built.
    std::copy(pcm->begin(), pcm->end(), wave.end() - c.dataBytes);
    Bytes file = Noise(c.junkBefore, 99);
    file.insert(file.end(), wave.begin(), wave.end());
    return file;
}

TEST_F(MusicTrackTest, ATrackPlaysWholeThenSilence)
{
    // The first track is longer than the 131072-byte ring and must wrap; the last is under half of
    // it, so its end arrives while the ring is first being filled.
    const TrackCase cases[] = {
        {"16-bit stereo", 2, 16, 150000, 0, 0},
        {"8-bit mono behind a block of other bytes", 1, 8, 100002, 4096, 128},
        {"too short to fill half the ring", 1, 16, 20000, 0, 0},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes pcm;
        folder.Write("Music/Song07.Wav", TrackFile(c, &pcm));
        MusicPlayTrack(7);
        ASSERT_EQ(CurrentMusicTrack, 7);
        ASSERT_EQ(TheMusicPlayer.state, kMusicOpening);

        // Two blocks beyond the track, so that there is a tail to check for silence.
        const std::vector<uint8_t> heard = Listen(pcm.size() + 2 * kMusicBlockBytes);
        ASSERT_GE(heard.size(), pcm.size() + 2 * kMusicBlockBytes);
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), heard.begin())) << "the track as decoded";
        EXPECT_TRUE(std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(pcm.size()), heard.end(), [&](uint8_t b) {
            return b == c.silence;
        })) << "silence after the end";

        EXPECT_EQ(BuffersMade, 1);
        EXPECT_EQ(Output.description.size, 36u);
        EXPECT_EQ(Output.description.flags, 0x100EAu);
        EXPECT_EQ(Output.description.bufferBytes, 131072u);
        EXPECT_EQ(Output.format.formatTag, 1);
        EXPECT_EQ(Output.format.channels, c.channels);
        EXPECT_EQ(Output.format.bitsPerSample, c.bits);
        EXPECT_EQ(Output.format.samplesPerSecond, 11025u);
        EXPECT_EQ(Output.format.blockAlign, c.channels * c.bits / 8);
        // For 16-bit stereo this is 11025 * 2 * 16 / 8 = 44100.
        EXPECT_EQ(Output.format.bytesPerSecond, 11025u * c.channels * c.bits / 8);
        EXPECT_EQ(Output.frequency, 11025u);
        EXPECT_EQ(Output.playFlags, kSoundPathPlayLooping);
        EXPECT_EQ(Output.volume, 0);

        // Ended without looping: the same number starts the track anew.
        EXPECT_EQ(CurrentMusicTrack, -1);
        EXPECT_EQ(TheMusicPlayer.state, kMusicIdle);
        MusicPlayTrack(7);
        // No pump has run since, so Output is still the first buffer and its release count has not
        // been cleared by a new one.
        EXPECT_EQ(Output.released, 1);
        EXPECT_EQ(TheMusicPlayer.state, kMusicOpening);
        MusicPlayTrack(0);
        // The next case expects exactly one buffer, and Listen must not take this one for its own.
        BuffersMade = 0;
    }
}

TEST_F(MusicTrackTest, ALoopingTrackRunsOnWithoutAGap)
{
    const TrackCase c{"loop", 2, 16, 30000, 0, 0};
    Bytes pcm;
    folder.Write("Music/Song03.Wav", TrackFile(c, &pcm));
    // Set before the call: MusicPlayTrack takes the request over into MusicLoopFlag and clears it.
    MusicLoopRequest = 1;
    MusicPlayTrack(3);
    EXPECT_EQ(MusicLoopRequest, 0);
    EXPECT_EQ(MusicLoopFlag, 1);

    // Three rounds of 30000 bytes put the joins at 30000 and 60000; a gap or repeat at either
    // shifts all that follows and fails the comparison.
    const std::vector<uint8_t> heard = Listen(3 * pcm.size());
    ASSERT_GE(heard.size(), 3 * pcm.size());
    for (size_t round = 0; round < 3; ++round)
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), heard.begin() + static_cast<std::ptrdiff_t>(round * pcm.size())))
            << "round " << round;
    EXPECT_EQ(CurrentMusicTrack, 3);
    EXPECT_EQ(TheMusicPlayer.state, kMusicPlaying);
}

TEST_F(MusicTrackTest, WithoutAPlayableHeaderThePlayerKeepsTrying)
{
    WaveLayout noRate;
    noRate.rate = 0;
    noRate.dataBytes = 20000;
    WaveLayout tiny;
    tiny.dataBytes = 2000;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {{"shorter than a block", WaveImage(tiny)}, {"rate 0", WaveImage(noRate)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("Music/Song01.Wav", c.file);
        MusicPlayTrack(1);
        // The file is read in the background, so the pumps are spread over time to let its bytes
        // arrive before the state is judged.
        for (int i = 0; i < 100; ++i) {
            MusicPump(&TheMusicPlayer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(TheMusicPlayer.state, kMusicOpening);
        EXPECT_EQ(TheMusicPlayer.output, nullptr);
        EXPECT_EQ(BuffersMade, 0);
        MusicPlayTrack(0);
    }
}

TEST_F(MusicTrackTest, AnOutputThatCannotBeMadeFailsTheTrack)
{
    Bytes pcm;
    folder.Write("Music/Song02.Wav", TrackFile({"t", 1, 16, 50000, 0, 0}, &pcm));
    RefuseBuffers = true;
    MusicPlayTrack(2);
    // Ends as soon as the player leaves the opening state; the limit keeps a stuck player from
    // hanging the test.
    for (int i = 0; i < 1000 && TheMusicPlayer.state == kMusicOpening; ++i) {
        MusicPump(&TheMusicPlayer);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(TheMusicPlayer.state, kMusicFailed);
    EXPECT_EQ(TheMusicPlayer.output, nullptr);
    // A failed track stays current, unlike one that played to its end, which leaves -1.
    EXPECT_EQ(CurrentMusicTrack, 2);
}

}  // namespace
