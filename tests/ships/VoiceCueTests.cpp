// Ships' voices through the real mixer (opened without a device) over small
// `snd ` fixtures, and the two percentage pairs.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/player/SoundPlay.h"
#include "game/player/Util.h"
#include "game/ships/VoiceCues.h"
#include "sound/SoundResources.h"
#include "tests/sound/SoundTestSamples.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/SoundResource.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kVoicedGovernment = 2;
constexpr int16_t kTableVoice = 3;
constexpr int16_t kTableKind = 1;
// A recording's ID is 1000, plus 100 for each voice, plus 10 for each kind, plus its own offset.
// Voice 3 and kind 1 start at 1310; voice 0 of that kind starts at 1010.
constexpr int16_t kTableBase = 1000 + 100 * kTableVoice + 10 * kTableKind;
constexpr int16_t kVoiceZeroBase = 1000 + 10 * kTableKind;

// Writes the highest byte first, as the resource format wants: 0x8051 in two bytes becomes 0x80,
// 0x51. Bits above the given byte count are dropped.
void Put(std::string* out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<char>(value >> (8 * i)));
}

// A short silent `snd ` resource whose sample rate in hertz is its own ID, so
// that a loaded sample tells which recording it came from.
std::string TaggedSound(int16_t id)
{
    std::string out;
    Put(&out, 1, 2);       // format 1
    Put(&out, 1, 2);       // one data format
    Put(&out, 5, 2);       // sampled
    Put(&out, 0x80, 4);    // mono
    Put(&out, 1, 2);       // one command
    Put(&out, 0x8051, 2);  // buffer command with the header's offset
    Put(&out, 0, 2);
    // The sound header's offset from the start: 12 bytes up to and including the command count,
    // then 8 for the command itself.
    Put(&out, 20, 4);
    Put(&out, 0, 4);  // standard sound header
    // The sample count, which must agree with the 64 bytes appended at the end.
    Put(&out, 64, 4);
    // The rate is 16.16 fixed point, so the ID goes in the upper half; LoadAndNote shifts it back
    // down.
    Put(&out, static_cast<uint32_t>(id) << 16, 4);
    Put(&out, 0, 4);
    Put(&out, 0, 4);
    out.push_back(0);   // standard encoding
    out.push_back(60);  // base note
    // Samples are unsigned bytes, so silence is the middle value 0x80, not 0.
    out.append(64, '\x80');
    return out;
}

// Global because the loader is installed as a plain function and has no fixture to write to.
std::vector<int16_t> loadedIds;

// Wraps the real loader and notes the ID hidden in the sample rate. A load that fails is passed on
// as null and not noted.
SoundSample* LoadAndNote(PlatformHandle copy, uint8_t raw)
{
    SoundSample* sample = LoadSndResource(copy, raw);
    if (sample != nullptr) loadedIds.push_back(static_cast<int16_t>(sample->header.sampleRate >> 16));
    return sample;
}

// Each test sets cues and calls Frame, which tells what was loaded, while Speaking tells what the
// mixer is playing. The two can differ, so tests often check both.
class VoiceCueTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        ResourceWriter writer;
        for (int16_t j = 0; j < kMaxVoiceVariants; ++j) {
            Add(&writer, kResTypeSnd, static_cast<int16_t>(kTableBase + j), TaggedSound(kTableBase + j));
            Add(&writer, kResTypeSnd, static_cast<int16_t>(kVoiceZeroBase + j), TaggedSound(kVoiceZeroBase + j));
        }
        // The recordings must be open, and the noting loader installed, before the first cue is
        // played.
        OpenResources(writer);
        SetSoundResourceLoader(LoadAndNote);
        ASSERT_EQ(Sound_OpenWithoutDevice(8, 22050u << 16), 0);
        // Governments is a pointer, so the fixture swaps in a table of its own and leaves the
        // shared records untouched. TearDown must point it back before this fixture's array is
        // gone.
        savedGovernments_ = Governments;
        Governments = governments_.data();
        for (Government& g : governments_) g.voice = -1;
        governments_[kVoicedGovernment].voice = kTableVoice;
        // With all counts cleared, just two pairs have a recording: voice 3 and voice 0, both of
        // kind 1. The other combinations must stay silent, although the resource file holds more
        // variants.
        for (auto& counts : VoiceCueCounts)
            for (int16_t& n : counts) n = 0;
        VoiceCueCounts[kTableVoice][kTableKind] = 1;
        VoiceCueCounts[0][kTableKind] = 1;
        EffectsVolume = 256;
        // A fixed seed makes the random choice of recordings the same on every run.
        RandomSeed = 4242;
        loadedIds.clear();
    }
    void TearDown() override
    {
        // The voice is stopped while the mixer is still open, and the mixer is closed before the
        // resources go.
        StopVoiceCue();
        Sound_Close();
        Governments = savedGovernments_;
        SetSoundResourceLoader(nullptr);
        ResourceTest::TearDown();
    }

    // What the frame update does once per frame.
    static std::vector<int16_t> Frame()
    {
        // Cleared first, so the result holds what this one frame loaded; an empty list means
        // nothing new was started.
        loadedIds.clear();
        PlayVoiceCue();
        return loadedIds;
    }
    static int32_t Speaking() { return Sound_CountPlaying(kSoundAllVoices); }
    // Mixes until every voice has played to its end.
    static void PlayOut()
    {
        std::vector<int16_t> block(kSoundBlockFrames * kSoundChannels);
        // The limit of eight blocks keeps a voice that never ends from hanging the test; the check
        // after the loop reports it instead.
        for (int pass = 0; pass < 8 && Speaking() > 0; ++pass) Sound_MixBlock(block.data(), kSoundBlockFrames);
        ASSERT_EQ(Speaking(), 0);
    }

    std::array<Government, kGovernmentCount> governments_{};
    Government* savedGovernments_ = nullptr;
};

TEST_F(VoiceCueTest, RecordingsAndVariantChooseTheRecording)
{
    struct Case {
        int16_t recordings, variant;
        std::set<int16_t> offsets;
    };
    // With one recording the variant does not matter. With two, variants 0 and 1 pick one each.
    // With four they pick a pair: 0 gives offsets 0 and 2, 1 gives 1 and 3. Another variant, or a
    // count of three, draws from all.
    const Case cases[] = {
        {0, 0, {}},     {1, 0, {0}},    {1, 1, {0}},          {1, 5, {0}},       {2, 0, {0}},
        {2, 1, {1}},    {2, 5, {0, 1}}, {3, 0, {0, 1, 2}},    {3, 1, {0, 1, 2}}, {3, 5, {0, 1, 2}},
        {4, 0, {0, 2}}, {4, 1, {1, 3}}, {4, 5, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recordings << " recordings, variant " << c.variant);
        VoiceCueCounts[kTableVoice][kTableKind] = c.recordings;
        std::set<int16_t> heard;
        // Enough cues for each allowed offset to turn up. Comparing the sets then catches both a
        // missing offset and one that should not occur.
        for (int cue = 0; cue < 200; ++cue) {
            SetVoiceCue(kTableKind, kVoicedGovernment, c.variant);
            for (int16_t id : Frame()) {
                heard.insert(static_cast<int16_t>(id - kTableBase));
                EXPECT_EQ(Speaking(), 1);
            }
            // A voice still speaking would make the next cue wait a frame, and that frame would
            // load nothing.
            Sound_Stop(kSoundAllVoices);  // as if it had played to its end
        }
        EXPECT_EQ(heard, c.offsets);
    }
}

TEST_F(VoiceCueTest, TheCueNamesKindAndGovernmentAndIsUsedUpEitherWay)
{
    struct Case {
        const char* what;
        int16_t kind, government, voice;  // the government's voice code
        std::vector<int16_t> played;
    };
    // A missing government and a bad voice code end differently: a government of -1 or 300 falls
    // back to voice 0, while a real government with voice -1 or 8 says nothing. Kind 2 is valid
    // but has a count of 0 here.
    const Case cases[] = {
        {"the government's voice", kTableKind, kVoicedGovernment, kTableVoice, {kTableBase}},
        {"no government: voice 0", kTableKind, -1, -1, {kVoiceZeroBase}},
        {"beyond the table: voice 0", kTableKind, 300, -1, {kVoiceZeroBase}},
        {"no voice code", kTableKind, kVoicedGovernment, -1, {}},
        {"a voice code beyond 7", kTableKind, kVoicedGovernment, 8, {}},
        {"no recordings of the kind", 2, kVoicedGovernment, kTableVoice, {}},
        {"kind beyond 2", 3, kVoicedGovernment, kTableVoice, {}},
        {"negative kind", -2, kVoicedGovernment, kTableVoice, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        governments_[kVoicedGovernment].voice = c.voice;
        SetVoiceCue(c.kind, c.government, 0);
        EXPECT_EQ(Frame(), c.played);
        EXPECT_EQ(Speaking(), static_cast<int32_t>(c.played.size()));
        PlayOut();
        // The voice code is made good again before the second frame, so a cue that had been kept
        // back for want of a voice would now be heard.
        governments_[kVoicedGovernment].voice = kTableVoice;
        EXPECT_EQ(Frame(), std::vector<int16_t>{}) << "the cue was used up";
    }
}

TEST_F(VoiceCueTest, TwoCuesInOneFrameOnlyTheLastSpeaks)
{
    SetVoiceCue(kTableKind, -1, 0);
    // There is room for one waiting cue, and a later one replaces it before the frame plays it.
    SetVoiceCue(kTableKind, kVoicedGovernment, 0);
    EXPECT_EQ(Frame(), std::vector<int16_t>{kTableBase});
    EXPECT_EQ(Speaking(), 1);
    EXPECT_EQ(Frame(), std::vector<int16_t>{});
}

TEST_F(VoiceCueTest, ACueWhileSpeakingCutsTheVoiceAndSpeaksOnALaterFrame)
{
    SetVoiceCue(kTableKind, -1, 0);
    EXPECT_EQ(Frame(), std::vector<int16_t>{kVoiceZeroBase});
    // Changing voices takes two frames. The first cuts the old voice, loads nothing and keeps the
    // cue; the second loads and speaks it.
    SetVoiceCue(kTableKind, kVoicedGovernment, 0);
    EXPECT_EQ(Frame(), std::vector<int16_t>{});
    EXPECT_EQ(Speaking(), 0) << "cut off at once";
    EXPECT_EQ(Frame(), std::vector<int16_t>{kTableBase});
    EXPECT_EQ(Speaking(), 1);
}

// A freed sample must not count as one still speaking.
TEST_F(VoiceCueTest, AfterAVoiceEndsTheNextCueSpeaksAtOnce)
{
    // Switching between two voices makes each round load a different recording. The extra frame
    // after a voice has ended frees it, so the next cue does not wait as it would behind a
    // speaking one.
    for (int16_t government : {int16_t{-1}, kVoicedGovernment, int16_t{-1}}) {
        SetVoiceCue(kTableKind, government, 0);
        EXPECT_EQ(Frame().size(), 1u);
        PlayOut();
        EXPECT_EQ(Frame(), std::vector<int16_t>{}) << "the ended voice is freed";
    }
}

TEST_F(VoiceCueTest, StoppingCutsTheVoiceAndForgetsTheCue)
{
    SetVoiceCue(kTableKind, kVoicedGovernment, 0);
    ASSERT_EQ(Frame().size(), 1u);
    SetVoiceCue(kTableKind, -1, 0);
    // Drops both the voice now playing and the cue waiting behind it. The last cue speaking on its
    // first frame shows that no cut is still pending.
    StopVoiceCue();
    EXPECT_EQ(Speaking(), 0);
    EXPECT_EQ(Frame(), std::vector<int16_t>{});
    SetVoiceCue(kTableKind, -1, 0);
    EXPECT_EQ(Frame(), std::vector<int16_t>{kVoiceZeroBase}) << "nothing left loaded to wait for";
}

// A mixer full of other sounds at full volume makes room for a voice only
// when they are of its priority (15) or below.
TEST_F(VoiceCueTest, AVoiceFindsRoomByItsPriority)
{
    SoundSample* other = MakeTestSample(std::vector<uint8_t>(64, 3), 11025);
    const struct {
        uint16_t othersPriority;
        bool heard;
    } cases[] = {{15, true}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "among priority " << c.othersPriority);
        // Clears what the case before left playing, so the loop below fills every voice with the
        // other sound.
        StopVoiceCue();
        Sound_Stop(kSoundAllVoices);
        for (uint32_t i = 0; i < kSoundMaxVoices; ++i) Sound_Play(other, c.othersPriority, kSoundFullVolume);
        SetVoiceCue(kTableKind, kVoicedGovernment, 0);
        // The recording is loaded whether or not the mixer has room, so this cannot tell if it was
        // heard. The count of the other sound does: one fewer means it gave up its place.
        ASSERT_EQ(Frame().size(), 1u);
        const int32_t full = kSoundMaxVoices;
        EXPECT_EQ(Sound_CountPlaying(other), c.heard ? full - 1 : full);
    }
    Sound_Dispose(other);
}

class PercentPairTest : public testing::Test {
protected:
    void SetUp() override { RandomSeed = 777; }
    static void Fill(std::array<int16_t, kDriftValueCount> values)
    {
        // Sets all the values, so a test can tell the pair a call changes from the one it must
        // leave alone.
        for (int i = 0; i < kDriftValueCount; ++i) DriftPercentages[i] = values[i];
    }
};

TEST_F(PercentPairTest, ThousandDriftsStepByOneWithinBoundsAndLeaveTheResetPair)
{
    // The drifting pair starts on its two bounds, so a step outward is put to the test early. The
    // values 7 and 300 lie outside both ranges, so any touch on the second pair would show.
    Fill({85, 115, 7, 300});
    bool moved[2] = {};
    for (int drift = 0; drift < 1000; ++drift) {
        const int16_t before[2] = {DriftPercentages[0], DriftPercentages[1]};
        DriftPercentPair();
        for (int i = 0; i < 2; ++i) {
            ASSERT_GE(DriftPercentages[i], 85) << "drift " << drift;
            ASSERT_LE(DriftPercentages[i], 115) << "drift " << drift;
            ASSERT_LE(std::abs(DriftPercentages[i] - before[i]), 1) << "drift " << drift;
            // Stays true after the first change. Without it, a drift that did nothing would pass
            // all the checks above.
            moved[i] = moved[i] || DriftPercentages[i] != before[i];
        }
    }
    EXPECT_TRUE(moved[0] && moved[1]);
    EXPECT_EQ(DriftPercentages[2], 7);
    EXPECT_EQ(DriftPercentages[3], 300);
}

// Values a pilot file may hold come back to the near bound in one drift.
TEST_F(PercentPairTest, ADriftHoldsStrayValuesToTheNearBound)
{
    // The bound is applied after the step: 116 may become 115, 116 or 117 and still ends at 115.
    // The two extremes of the type check that the step does not wrap round to the far bound.
    const struct {
        int16_t from, to;
    } cases[] = {{300, 115}, {116, 115}, {-5, 85}, {84, 85}, {INT16_MIN, 85}, {INT16_MAX, 115}};
    for (const auto& c : cases) {
        // Several draws, because the result must not depend on which way the random step goes.
        for (int draw = 0; draw < 3; ++draw) {
            Fill({c.from, c.from, 0, 0});
            DriftPercentPair();
            EXPECT_EQ(DriftPercentages[0], c.to) << c.from;
            EXPECT_EQ(DriftPercentages[1], c.to) << c.from;
        }
    }
}

TEST_F(PercentPairTest, ResetsGiveTheSecondPairNinetyToHundredTen)
{
    Fill({101, 99, 0, 0});
    std::set<int16_t> seen;
    for (int reset = 0; reset < 1000; ++reset) {
        ResetPercentPair();
        for (int i = 2; i < kDriftValueCount; ++i) {
            ASSERT_GE(DriftPercentages[i], 90);
            ASSERT_LE(DriftPercentages[i], 110);
            seen.insert(DriftPercentages[i]);
        }
    }
    // From 90 to 110, both ends included, there are 21 values. The 2000 draws must meet each one,
    // so a range short by one at either end fails.
    EXPECT_EQ(seen.size(), 21u);
    EXPECT_EQ(DriftPercentages[0], 101);
    EXPECT_EQ(DriftPercentages[1], 99);
}

}  // namespace
