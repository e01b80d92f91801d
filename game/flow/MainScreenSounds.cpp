#include "game/flow/MainScreenSounds.h"

#include "platform/Threads.h"
#include "sound/SoundMixer.h"
#include "toolbox/SoundResource.h"

#include "platform/Forbidden.h"

SoundSample* MainScreenSounds[kMainScreenSoundCount];

namespace {

constexpr int16_t kFirstMainScreenSound = 600;
constexpr uint16_t kClickPriority = 10;

// A null sample would count every voice, so a missing sound is never waited
// on. The count falls only as the output plays its blocks: a look each
// millisecond sees it fall soon enough.
void WaitUntilSilent(const SoundSample* sound)
{
    if (sound == nullptr) return;
    while (Sound_CountPlaying(sound) > 0) Platform_ThreadSleep(1);
}

}  // namespace

void LoadMainScreenSounds()
{
    for (int i = 0; i < kMainScreenSoundCount; ++i) {
        MainScreenSounds[i] = GetSoundResource(static_cast<int16_t>(kFirstMainScreenSound + i));
    }
}

void StopMainScreenSounds()
{
    for (SoundSample*& sound : MainScreenSounds) {
        if (sound == nullptr) continue;
        WaitUntilSilent(sound);
        Sound_Stop(sound);
        Sound_Dispose(sound);
        sound = nullptr;
    }
}

void PlayMainScreenSound(MainScreenSound which, uint16_t priority)
{
    const SoundSample* sound = MainScreenSounds[which];
    if (sound != nullptr) Sound_Play(sound, priority, kSoundFullVolume);
}

void PlayClickSounds()
{
    PlayMainScreenSound(kButtonDownSound, kClickPriority);
    WaitUntilSilent(MainScreenSounds[kButtonDownSound]);
    PlayMainScreenSound(kButtonUpSound, kClickPriority);
    WaitUntilSilent(MainScreenSounds[kButtonUpSound]);
}
