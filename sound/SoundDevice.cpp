// The output device over the host's audio device. The host's thread stands in
// for the output thread: each time the device needs a block it runs one
// mixing pass straight into the device's buffer.
#include "sound/SoundDevice.h"

#include "host/HostAudio.h"
#include "sound/SoundMixer.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kDefaultRate = 44100u << 16;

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
    return HostAudio_Open(Sound_FixRound(Sound_OutputRate()), kSoundBlockFrames, Sound_MixBlock) ? 0 : kSoundErrDevice;
}

void SoundOut_Close() { HostAudio_Close(); }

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
