/*
 * Checks that the installed hooks carry sound resource loads and exit cleanup into the sound
 * layer. The hooks are global, so the fixture removes both after each test, and each test can
 * first observe the state with nothing installed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ExitCleanup.h"
#include "sound/MusicStream.h"
#include "sound/SoundHooks.h"
#include "sound/SoundMixer.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/SoundResource.h"

#include "platform/Forbidden.h"

namespace {

class SoundHooks : public ResourceTest {
protected:
    void TearDown() override
    {
        SetSoundResourceLoader(nullptr);
        SetExitSoundSteps({});
        ResourceTest::TearDown();
    }
};

// A bare standard sound header: 11025 Hz, 8-bit offset-binary samples.
std::string StandardSnd(size_t samples)
{
    // The rate at +8 is big-endian 16.16: 0x2B11 is 11025, so the loaded header reads 0x2B110000.
    // The length at +4 stays zero, so the expected 64 samples can only come from counting the data
    // bytes.
    std::string b(22, '\0');
    b[8] = 0x2B;
    b[9] = 0x11;
    for (size_t i = 0; i < samples; ++i) b.push_back(static_cast<char>(128 + (i % 16) * 4));
    return b;
}

TEST_F(SoundHooks, SoundResourcesLoadThroughTheSoundLayer)
{
    ResourceWriter writer;
    Add(&writer, kResTypeSnd, 300, StandardSnd(64));
    OpenResources(writer);
    EXPECT_EQ(GetSoundResource(300), nullptr) << "nothing installed yet";
    InstallSoundHooks();
    SoundSample* sample = GetSoundResource(300);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->header.sampleCount, 64u);
    EXPECT_EQ(sample->header.sampleRate, 0x2B110000u);
    Sound_Dispose(sample);
}

TEST_F(SoundHooks, TheExitCallbackTurnsTheSoundPathOff)
{
    ExitCleanupCallback();  // nothing installed: nothing to do
    InstallSoundHooks();
    SoundPathFlags = kSoundPathMusic | kSoundPathEffects;
    MusicTrackState = 3;
    ExitCleanupCallback();
    EXPECT_EQ(SoundPathFlags, 0u);
    EXPECT_EQ(MusicTrackState, 0u);
}

}  // namespace
