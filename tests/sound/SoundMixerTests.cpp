/*
 * Plays hand-made samples through a mixer opened without an audio device, so the tests pull each
 * block themselves and check it frame by frame. Expected blocks come from a separate decode and
 * ramp calculation, or from values worked by hand. The fixture opens the mixer for each of its
 * tests and closes it before freeing the samples, since voices may still be playing them. Voice
 * callbacks append to one global list, which a test clears just before the step whose events it
 * wants to count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sound/SoundMixer.h"
#include "tests/sound/SoundTestSamples.h"

#include "platform/Forbidden.h"

namespace soundmixer {

constexpr uint32_t kOutputHertz = 44100;
constexpr uint32_t kFrames = 64;

// A varied code stream: rises, falls and a few large steps.
std::vector<uint8_t> Codes(size_t n)
{
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < n; ++i) codes.push_back(static_cast<uint8_t>((i * 7 + i / 5) % 16));
    return codes;
}

// The reference and the voice id can differ: after a stop, reference repeats what the caller asked
// to stop, such as kSoundAllVoices, while id names the voice itself.
struct RoutineCall {
    int32_t code;
    SoundRef reference;
    int32_t id;
};
std::vector<RoutineCall> calls;
void Record(int32_t code, SoundRef reference, const SoundVoiceInfo* info)
{
    calls.push_back({code, reference, info->voiceId});
}

class MixerTest : public testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        // Eight is the number of voices heard at once, not the size of the voice table, which is
        // 16. Rates are 16.16 fixed point; 44100 << 16 still fits in 32 unsigned bits.
        ASSERT_EQ(Sound_OpenWithoutDevice(8, kOutputHertz << 16), 0);
    }
    void TearDown() override
    {
        Sound_Close();
        for (SoundSample* s : samples_) Platform_DisposePtr(s);
    }
    SoundSample* Sample(const std::vector<uint8_t>& codes, uint32_t hertz)
    {
        samples_.push_back(MakeTestSample(codes, hertz));
        return samples_.back();
    }
    static std::vector<int16_t> Mix(uint32_t frames = kFrames)
    {
        std::vector<int16_t> block(2 * size_t{frames}, 12345);  // the pass must clear it first
        Sound_MixVoices(block.data(), frames);
        return block;
    }
    static int32_t Play(const SoundSample* sound, uint16_t priority, uint16_t left, uint16_t right,
                        uint32_t rateStep = kSoundNormalRate, SoundVoiceProc proc = nullptr)
    {
        // Id 0 asks the mixer to pick an id, which Sound_PlayEx returns; a return of 0 means the
        // request was refused.
        SoundPlayParams params{sound, 0, rateStep, proc, 0, priority, left, right, 0};
        return Sound_PlayEx(&params);
    }
    std::vector<SoundSample*> samples_;
};

// --- Mixing against the reference ---

struct VoicePlan {
    uint32_t hertz;
    uint32_t rateStep;
    uint16_t left, right;
};
struct MixCase {
    const char* name;
    std::vector<uint8_t> codes;
    std::vector<VoicePlan> voices;
};

TEST_F(MixerTest, BlocksMatchTheReferenceMix)
{
    const std::vector<MixCase> cases = {
        {"one voice at the output rate", Codes(40), {{44100, 0x10000, 128, 128}}},
        {"two voices panned, different volumes", Codes(40), {{44100, 0x10000, 128, 0}, {44100, 0x10000, 32, 96}}},
        {"half-rate sample: two frames per source sample", Codes(40), {{22050, 0x10000, 128, 128}}},
        {"rate step 0x8000 plays twice as fast", Codes(40), {{44100, 0x8000, 100, 60}}},
        {"11025 Hz sample slowed by 0x18000", Codes(40), {{11025, 0x18000, 128, 128}}},
        {"loud voices saturate",
         std::vector<uint8_t>(40, 7),
         {{44100, 0x10000, 128, 128}, {44100, 0x10000, 128, 128}, {44100, 0x10000, 128, 128}}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t>& codes = c.codes;
        const std::vector<int32_t> predictors = ReferenceDecode(codes);
        std::vector<int32_t> sum(2 * kFrames, 0);
        for (const VoicePlan& v : c.voices) {
            ASSERT_NE(Play(Sample(codes, v.hertz), 10, v.left, v.right, v.rateStep), 0);
            // Output frames per source sample in 16.16: 44100 / 22050 gives 0x20000, and 11025 Hz
            // with rate step 0x18000 gives 4 x 1.5 = 6. The reference counts in 1/4096 frame, so
            // the shift by 4 turns 0x20000 into 0x2000.
            const uint32_t step = Sound_FixMul(Sound_FixDiv(kOutputHertz << 16, v.hertz << 16), v.rateStep);
            const std::vector<int32_t> one = ReferenceVoice(predictors, step >> 4, v.left, v.right, kFrames);
            // Clamped after each voice, not once at the end. The voices of the loud case are
            // identical, so the order in which the mixer adds them can't change its result.
            for (size_t i = 0; i < sum.size(); ++i) sum[i] = Clamp16(sum[i] + one[i]);
        }
        const std::vector<int16_t> block = Mix();
        std::vector<int16_t> expected(sum.begin(), sum.end());
        EXPECT_EQ(block, expected);
        // The half-rate voice lasts 80 frames, so after a block of 64 it would still sound in the
        // next case.
        Sound_Stop(kSoundAllVoices);
    }
}

TEST_F(MixerTest, DecodesKnownCodesAndInterpolatesHalfRate)
{
    // Code 7 from step index 0 adds 13, then 30 at index 8, then 63 at index 16.
    Play(Sample({7, 7, 7}, 22050), 1, 128, 128);
    // Each source sample spans two frames, the first halfway and the second at the full value: 0
    // to 13 gives 6 and 13, 13 to 43 gives 28 and 43. Eight frames thus use up four codes, the
    // three 7s and one padding 0.
    const std::vector<int16_t> block = Mix(8);
    // The padding codes (0) go on adding the smallest difference: 9 at index 24.
    const std::vector<int16_t> expected = {6, 6, 13, 13, 28, 28, 43, 43, 74, 74, 106, 106, 110, 110, 115, 115};
    EXPECT_EQ(block, expected);
}

TEST_F(MixerTest, ImaRoundTripKeepsASineClean)
{
    // Catches a wrong step or index table on either side.
    std::vector<int16_t> sine(4096);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] =
            static_cast<int16_t>(std::lround(12000 * std::sin(2 * std::numbers::pi * 1000 * double(i) / kOutputHertz)));
    SoundSample* sample = static_cast<SoundSample*>(Platform_NewPtrClear(sizeof(SoundSample) + sine.size() / 2));
    samples_.push_back(sample);
    sample->header.sampleCount = static_cast<uint32_t>(sine.size());
    sample->header.sampleRate = kOutputHertz << 16;
    ImaState state{0, 0};
    Sound_EncodeIMA(sine.data(), SoundSampleData(sample), static_cast<uint32_t>(sine.size()), &state);
    // At volume 128 a predictor passes unchanged, as (p * 128) >> 7 = p, and at the output rate
    // each code yields one frame. The left channel, at even entries, can therefore be compared
    // directly with the sine.
    Play(sample, 1, 128, 0);
    const std::vector<int16_t> block = Mix(4096);
    double signal = 0, noise = 0;
    for (size_t i = 0; i < sine.size(); ++i) {
        signal += double(sine[i]) * sine[i];
        noise += double(sine[i] - block[2 * i]) * (sine[i] - block[2 * i]);
    }
    EXPECT_GT(10 * std::log10(signal / noise), 20.0);
}

// --- Voice lengths ---

struct LengthCase {
    const char* name;
    uint32_t hertz;
    uint32_t rateStep;
    size_t samples;
    uint32_t framesPerSample;  // whole frames each source sample yields
};

TEST_F(MixerTest, VoicesLastTheirTrueLength)
{
    // Steps of more than 19 frames per sample need the spread ramp; past 256 the
    // ramp used to have no stride at all and held one value for a whole block.
    const std::vector<LengthCase> cases = {
        {"20 frames per sample", 2205, 0x10000, 16, 20},
        {"441 frames per sample (100 Hz)", 100, 0x10000, 16, 441},
        {"very slow rate step", 44100, 0x2000000, 8, 512},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> codes = Codes(c.samples);
        const std::vector<int32_t> predictors = ReferenceDecode(codes);
        // The next two checks guard the test itself: a last value of zero would look like the
        // silence after it, and one equal to its predecessor would hide a ramp that never moves.
        const int32_t last = predictors.back();
        ASSERT_NE(last, predictors[predictors.size() - 2]) << "the last ramp must show";
        ASSERT_NE(last, 0);
        const int32_t id = Play(Sample(codes, c.hertz), 1, 128, 128, c.rateStep);
        // For example 16 x 441 = 7056 frames. The sample counts are multiples of 8, so
        // MakeTestSample adds no padding codes that would lengthen the voice.
        const uint32_t total = static_cast<uint32_t>(c.samples) * c.framesPerSample;
        const std::vector<int16_t> block = Mix(total + 8);
        EXPECT_EQ(block[2 * (total - 1)], last) << "the last frame reaches the last value";
        EXPECT_EQ(block[2 * total], 0) << "and nothing follows it";
        EXPECT_EQ(Sound_CountPlaying(id), 0);
    }
}

TEST_F(MixerTest, SilentVoicesBeyondMaxVoicesFinishWithTheHeardOnes)
{
    SoundSample* sound = Sample(Codes(48), 44100);
    std::vector<int32_t> ids;
    for (int i = 0; i < 9; ++i) ids.push_back(Play(sound, 5, 4, 4, kSoundNormalRate, Record));
    // Equal requests go in front, so the first voice is now ninth and silent.
    const std::vector<int16_t> eight = Mix(32);
    Sound_Stop(kSoundAllVoices);
    Play(sound, 5, 4, 4);
    std::vector<int16_t> one = Mix(32);
    for (int16_t& v : one) v = Clamp16(8 * v);
    // Volume 4 keeps each voice's part whole, so eight voices sum exactly.
    EXPECT_EQ(eight, one);

    Sound_Stop(kSoundAllVoices);
    calls.clear();
    // 48 samples last 48 frames. After 40 frames all nine voices have 8 left, so the second pass
    // ends them together, provided the silent ninth has advanced at the same pace.
    for (int i = 0; i < 9; ++i) ids[i] = Play(sound, 5, 4, 4, kSoundNormalRate, Record);
    Mix(40);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 9);
    calls.clear();
    Mix(40);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
    int ended = 0;
    for (const RoutineCall& call : calls) ended += call.code == kSoundVoiceEnded;
    EXPECT_EQ(ended, 9);
}

// --- The voice table ---

TEST_F(MixerTest, FullTableGivesWayToEqualRequestsOnly)
{
    SoundSample* sound = Sample(Codes(64), 44100);
    std::vector<int32_t> ids;
    for (int i = 0; i < 16; ++i) ids.push_back(Play(sound, 5, 64, 64, kSoundNormalRate, Record));
    // Automatic ids are odd and rise by two. A SoundRef can hold an id or a sample's address, and
    // sample addresses are even, so the lowest bit tells them apart.
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 16);

    EXPECT_EQ(Play(sound, 4, 64, 64), 0) << "a lower priority finds no place";
    EXPECT_EQ(Play(sound, 5, 64, 63), 0) << "nor a quieter request";
    // Each accepted request pushes out the oldest equal one, so five extras remove ids[0] to
    // ids[4] and ids[5] is the first survivor.
    for (int extra = 0; extra < 5; ++extra) {
        EXPECT_NE(Play(sound, 5, 64, 64, kSoundNormalRate, Record), 0);
        EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 16) << "the count never passes the table";
    }
    EXPECT_TRUE(calls.empty()) << "dropped voices are not told";
    EXPECT_EQ(Sound_CountPlaying(ids[0]), 0) << "the oldest voices were dropped first";
    EXPECT_EQ(Sound_CountPlaying(ids[5]), 1);
    Mix(kSoundBlockFrames);  // a pass over a full table stays inside it
}

TEST_F(MixerTest, RequestsAreClampedAndWrittenBack)
{
    SoundSample* sound = Sample(Codes(8), 44100);
    // Priority 0 rises to 1, and volumes 200 and 129 fall to 128, the full volume. The corrected
    // values are written into the caller's own struct.
    SoundPlayParams params{sound, 0, kSoundNormalRate, nullptr, 0, 0, 200, 129, 0};
    EXPECT_EQ(Sound_PlayEx(&params), 1);
    EXPECT_EQ(params.priority, 1);
    EXPECT_EQ(params.leftVolume, 128);
    EXPECT_EQ(params.rightVolume, 128);
    params.sound = nullptr;
    EXPECT_EQ(Sound_PlayEx(&params), 0);
    params = {sound, 41, kSoundNormalRate, nullptr, 0, 1, 1, 1, 0};
    EXPECT_EQ(Sound_PlayEx(&params), 41) << "a caller's id is kept";
    // Still 3, the id after 1: neither the refused request nor the one that brought its own id
    // used up a number.
    EXPECT_EQ(Sound_Play(sound, 1, 1), 3);
}

TEST_F(MixerTest, StopAndCountByIdOrSample)
{
    SoundSample* a = Sample(Codes(64), 44100);
    SoundSample* b = Sample(Codes(64), 44100);
    const int32_t a1 = Play(a, 1, 10, 10, kSoundNormalRate, Record);
    Play(a, 1, 10, 10, kSoundNormalRate, Record);
    Play(b, 1, 10, 10, kSoundNormalRate, Record);
    EXPECT_EQ(Sound_CountPlaying(a), 2);
    EXPECT_EQ(Sound_CountPlaying(a1), 1);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 3);

    Sound_Stop(a1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, kSoundVoiceStopped);
    EXPECT_EQ(calls[0].reference, static_cast<SoundRef>(a1));
    EXPECT_EQ(Sound_CountPlaying(a), 1);

    calls.clear();
    Sound_Stop(kSoundAllVoices);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
    ASSERT_EQ(calls.size(), 2u);
    for (const RoutineCall& call : calls) {
        EXPECT_EQ(call.code, kSoundVoiceStopped);
        EXPECT_EQ(call.reference, kSoundAllVoices);
    }
}

TEST_F(MixerTest, RoutinesHearEachPassAndTheEnd)
{
    const int32_t id = Play(Sample(Codes(8), 44100), 1, 10, 10, kSoundNormalRate, Record);
    // Eight samples at the output rate last eight frames, so this pass leaves the voice half
    // played. The second pass finishes it and must add two events, the end coming last.
    Mix(4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, kSoundVoiceMixed);
    EXPECT_EQ(calls[0].reference, static_cast<SoundRef>(id));
    calls.clear();
    Mix(4);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].code, kSoundVoiceEnded);
    EXPECT_EQ(calls[1].id, id);
}

TEST_F(MixerTest, DisposingAPlayingSampleStopsItsVoicesFirst)
{
    // Made without Sample(), which would keep the pointer and have TearDown free it a second time
    // after Sound_Dispose.
    SoundSample* sound = MakeTestSample(Codes(4096), 44100);
    Play(sound, 1, 10, 10, kSoundNormalRate, Record);
    Sound_Dispose(sound);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, kSoundVoiceStopped);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
    Mix();                       // under ASan: nothing reads the freed codes
    Sound_Dispose(SoundRef{3});  // an odd reference is a voice id: ignored
}

// Runs outside the fixture so that the mixer starts closed; requests, counts, stops and a repeated
// close must then all return 0. The one sample stays the test's own through two rounds of opening
// and closing, so closing must not free it.
TEST(MixerClosed, EveryCallIsRefusedQuietly)
{
    SoundSample* sound = MakeTestSample(Codes(8), 44100);
    EXPECT_EQ(Sound_Play(sound, 1, 128), 0);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
    EXPECT_EQ(Sound_Stop(kSoundAllVoices), 0);
    EXPECT_EQ(Sound_Close(), 0);
    ASSERT_EQ(Sound_OpenWithoutDevice(8, kOutputHertz << 16), 0);
    EXPECT_EQ(Sound_Play(sound, 1, 128), 1);
    EXPECT_EQ(Sound_Close(), 0);
    EXPECT_EQ(Sound_Play(sound, 1, 128), 0);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
    ASSERT_EQ(Sound_OpenWithoutDevice(8, kOutputHertz << 16), 0);
    EXPECT_EQ(Sound_Play(sound, 1, 128), 1) << "ids start again at 1";
    Sound_Close();
    Sound_Dispose(sound);
}

TEST(MixerFixedPoint, HelpersSaturateAndRound)
{
    struct Case {
        uint32_t a, b, mul, div;
    };
    // Results too large for 16.16 stick at UINT32_MAX instead of wrapping: 44100 x 22050 is far
    // beyond the 65535 that the whole part can hold. Division by zero gives 0, not the maximum. In
    // the last row 1.5 and 0.5 give 0.75 and 3.
    const Case cases[] = {
        {0x10000, 0x10000, 0x10000, 0x10000},
        {44100u << 16, 22050u << 16, UINT32_MAX, 0x20000},
        {0, 5, 0, 0},
        {5, 0, 0, 0},
        {44100u << 16, 1, 44100, UINT32_MAX},
        {0x18000, 0x8000, 0xC000, 0x30000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sound_FixMul(c.a, c.b), c.mul) << c.a << " x " << c.b;
        EXPECT_EQ(Sound_FixDiv(c.a, c.b), c.div) << c.a << " / " << c.b;
    }
    EXPECT_EQ(Sound_FixRound(0x8000), 1u);
    EXPECT_EQ(Sound_FixRound(0x7FFF), 0u);
    EXPECT_EQ(Sound_FixRound(44100u << 16), 44100u);
}

}  // namespace soundmixer
