// Start-up sound loading: the voice-cue counts, the spool-up lengths, the
// tables and the play requests, over small fixtures and the sample universe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/data/GameSounds.h"
#include "game/flow/Preferences.h"
#include "sound/SoundResources.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/SoundResource.h"
#include "tools/rezbuild/RezBuild.h"

#include "platform/Forbidden.h"

namespace {

// A sound the mixer can load (a sampled `snd ` resource), which the sound file
// parser does not recognise.
std::string SampledSound()
{
    const std::vector<uint8_t> bytes = SynthesizeSound("tone", 50, 440, 440, 1);
    return std::string(bytes.begin(), bytes.end());
}

void PutLe(std::string* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}

// An 8-bit mono WAVE image of frames silent frames at rate hertz.
std::string WaveImage(uint32_t rate, uint32_t frames)
{
    std::string out = "RIFF";
    PutLe(&out, 36 + frames, 4);
    out += "WAVEfmt ";
    PutLe(&out, 16, 4);
    PutLe(&out, 1, 2);  // PCM
    PutLe(&out, 1, 2);  // mono
    PutLe(&out, rate, 4);
    PutLe(&out, rate, 4);
    PutLe(&out, 1, 2);
    PutLe(&out, 8, 2);
    out += "data";
    PutLe(&out, frames, 4);
    out.append(frames, '\x80');
    return out;
}

class GameSoundsTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        SetSoundResourceLoader(LoadSndResource);
    }
    void TearDown() override
    {
        DisposeGameSounds();
        SetSoundResourceLoader(nullptr);
        ResourceTest::TearDown();
    }
};

TEST(SoundLengthTicks, FramesAtRateInTicks)
{
    struct Case {
        uint32_t frames, rate;
        int16_t ticks;
    };
    const Case cases[] = {
        {22050, 22050, 60},
        {11025, 22050, 30},
        {0, 22050, 0},  // no frames known
        {1000, 0, kDefaultSpoolTicks},
        {44100 * 600, 44100, 32767},  // ten minutes: more than 16 bits hold
        {0xFFFFFFFF, 11025, 32767},   // frames x 60 needs more than 32 bits
        {0xFFFFFFFF, 0xFFFFFFFF, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundLengthTicks(c.frames, c.rate), c.ticks) << c.frames << " frames at " << c.rate;
}

TEST_F(GameSoundsTest, VoiceCueCountsRunOfConsecutiveSounds)
{
    ResourceWriter writer;
    const std::string sound = SampledSound();
    for (int16_t id : {1000, 1001, 1002, 1020, 1022, 1310}) Add(&writer, kResTypeSnd, id, sound);
    for (int16_t id = 1100; id <= 1111; ++id) Add(&writer, kResTypeSnd, id, sound);  // runs on into kind 1
    OpenResources(writer);
    LoadSounds();
    int16_t expected[kVoiceCount][kVoiceCueKindCount] = {};
    expected[0][0] = 3;
    expected[0][2] = 1;  // 1021 is missing
    expected[1][0] = kMaxVoiceVariants;
    expected[1][1] = 2;
    expected[3][1] = 1;
    for (int v = 0; v < kVoiceCount; ++v) {
        for (int k = 0; k < kVoiceCueKindCount; ++k)
            EXPECT_EQ(VoiceCueCounts[v][k], expected[v][k]) << "voice " << v << " kind " << k;
    }
}

TEST_F(GameSoundsTest, SpoolTicksFromTheSoundFiles)
{
    struct Case {
        const char* what;
        std::string sound;  // empty: missing
        int16_t ticks;
    };
    const Case cases[] = {
        {"missing", "", kDefaultSpoolTicks},
        {"not a sound file", SampledSound(), kDefaultSpoolTicks},
        {"half a second", WaveImage(22050, 11025), 30},
        {"rate 0", WaveImage(0, 100), kDefaultSpoolTicks},
        {"longer than 16 bits of ticks", WaveImage(1, 600), 32767},
    };
    for (const Case& c : cases) {
        CloseAllResFiles();
        ResourceWriter writer;
        if (!c.sound.empty()) Add(&writer, kResTypeSnd, 129, c.sound);
        Add(&writer, kResTypeSnd, 128, WaveImage(11025, 11025));
        OpenResources(writer);
        LoadSounds();
        EXPECT_EQ(SpoolTicks[0], 60) << c.what;
        EXPECT_EQ(SpoolTicks[1], c.ticks) << c.what;
        DisposeGameSounds();
    }
}

TEST_F(GameSoundsTest, TablesAndPlayRequests)
{
    ResourceWriter writer;
    const std::string sound = SampledSound();
    for (int16_t id : {128, 130, 151, 200, 300, 371, 600}) Add(&writer, kResTypeSnd, id, sound);
    Add(&writer, kResTypeSnd, 380, "not a sound");
    OpenResources(writer);
    Prefs.volume = 6;
    LoadSounds();

    const bool interfaceLoaded[kInterfaceSoundCount] = {true,  false, true,  false, true,
                                                        false, false, false, false, true};
    for (int i = 0; i < kInterfaceSoundCount; ++i) EXPECT_EQ(InterfaceSounds[i] != nullptr, interfaceLoaded[i]) << i;
    for (int i = 0; i < kEffectSoundCount; ++i) EXPECT_EQ(EffectSounds[i] != nullptr, i == 1) << i;
    for (int i = 0; i < kWeaponSoundCount; ++i) {
        // The weapons' table runs over the explosions' and some interface sounds.
        EXPECT_EQ(WeaponSounds[i] != nullptr, i == 0 || i == 100 || i == 171) << i;
    }
    for (int i = 0; i < kExplosionSoundCount; ++i) EXPECT_EQ(ExplosionSounds[i] != nullptr, i == 0) << i;
    // Sound 300 is both a weapon's and an explosion's: two samples.
    EXPECT_NE(WeaponSounds[100], ExplosionSounds[0]);

    const SoundPlayParams* requests[] = {&HyperspaceSoundRequest, &StellarSoundRequest};
    for (const SoundPlayParams* r : requests) {
        EXPECT_EQ(r->rateStep, 0x10000u);
        EXPECT_EQ(r->priority, 32000);
        EXPECT_EQ(r->leftVolume, 6);
        EXPECT_EQ(r->rightVolume, 6);
    }
    EXPECT_EQ(HyperspaceSoundRequest.sound, InterfaceSounds[0]);
    EXPECT_EQ(StellarSoundRequest.sound, nullptr);
}

// Every sound of the sample universe loads; the mixer's sampled sounds are
// not sound files, so the spool-up lengths are the default ones.
TEST_F(GameSoundsTest, SampleSoundsLoad)
{
    const std::filesystem::path sample = std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Universe.rez";
    std::filesystem::copy_file(sample, folder_ / "Universe.rez");
    ASSERT_EQ(OpenResFile("9:Universe.rez"), 0);
    LoadSounds();
    for (int i = 0; i < kInterfaceSoundCount; ++i) EXPECT_NE(InterfaceSounds[i], nullptr) << i;
    for (int i = 0; i < kEffectSoundCount; ++i) EXPECT_NE(EffectSounds[i], nullptr) << i;
    for (int i = 0; i < 13; ++i) EXPECT_NE(WeaponSounds[i], nullptr) << i;
    EXPECT_EQ(WeaponSounds[13], nullptr);
    EXPECT_EQ(SpoolTicks[0], kDefaultSpoolTicks);
    EXPECT_EQ(SpoolTicks[1], kDefaultSpoolTicks);
}

}  // namespace
