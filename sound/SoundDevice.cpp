// The output device over the host's audio device. The host's thread stands in
// for the output thread: each time the device needs a block it runs one
// mixing pass straight into the device's buffer.
//
// On the test clock the device's real pace would decide when a voice ends,
// and the game waits for voices to end: there the game's time sets the pace
// instead. The blocks are mixed on the clock's thread as its time passes, the
// first at the open and each next one once the time of those before has
// passed, and are pushed to the device, which plays them in order.
#include "sound/SoundDevice.h"

#include <array>

#include "host/HostAudio.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "sound/SoundMixer.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kDefaultRate = 44100u << 16;

// The test clock's pacing: its reading at the open, and the blocks mixed since.
struct Pacing {
    uint64_t startMs;
    uint32_t hertz;
    uint64_t blocksMixed;
};
Pacing gPacing{};

void MixDueBlocks(uint64_t nowMs)
{
    static std::array<int16_t, kSoundBlockFrames * kSoundChannels> block;
    const uint64_t framesPassed = (nowMs - gPacing.startMs) * gPacing.hertz / 1000;
    while (gPacing.blocksMixed <= framesPassed / kSoundBlockFrames) {
        Sound_MixBlock(block.data(), kSoundBlockFrames);
        HostAudio_Push(block.data(), kSoundBlockFrames);
        ++gPacing.blocksMixed;
    }
}

int32_t OpenPaced(uint32_t hertz)
{
    if (!HostAudio_OpenPushed(hertz, kSoundBlockFrames)) return kSoundErrDevice;
    gPacing = Pacing{Platform_Milliseconds(), hertz, 0};
    MixDueBlocks(gPacing.startMs);
    PlatformClock_SetTestClockMoved(MixDueBlocks);
    return 0;
}

}  // namespace

int32_t SoundOut_Load() { return HostAudio_Available() ? 0 : kSoundErrNoDevice; }

int32_t SoundOut_DefaultRate(uint32_t* rate)
{
    *rate = 0;
    if (!HostAudio_Available()) return kSoundErrDevice;
    *rate = kDefaultRate;
    return 0;
}

int32_t SoundOut_Open()
{
    const uint32_t hertz = Sound_FixRound(Sound_OutputRate());
    if (PlatformClock_IsTest()) return OpenPaced(hertz);
    return HostAudio_Open(hertz, kSoundBlockFrames, Sound_MixBlock) ? 0 : kSoundErrDevice;
}

void SoundOut_Close()
{
    PlatformClock_SetTestClockMoved(nullptr);
    HostAudio_Close();
}

int32_t SoundOut_GetVolume(uint16_t* left, uint16_t* right, uint16_t* maximum)
{
    *left = *right = *maximum = 0;
    if (!HostAudio_IsOpen()) return 0;
    HostAudio_GetVolume(left, right);
    *maximum = kHostAudioMaxVolume;
    return 0;
}

int32_t SoundOut_SetVolume(uint16_t left, uint16_t right)
{
    if (!HostAudio_IsOpen()) return kSoundErrVolume;
    HostAudio_SetVolume(left, right);
    return 0;
}

bool SoundOut_HasVolume() { return true; }
