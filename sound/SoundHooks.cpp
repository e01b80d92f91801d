#include "sound/SoundHooks.h"

#include "platform/ExitCleanup.h"
#include "sound/MusicStream.h"
#include "sound/SoundResources.h"
#include "toolbox/SoundResource.h"

#include "platform/Forbidden.h"

void InstallSoundHooks()
{
    SetSoundResourceLoader(LoadSndResource);
    ExitSoundSteps steps;
    steps.resetMusicTrackName = ResetMusicTrackName;
    steps.soundEffectsOff = SoundEffectsOff;
    steps.musicOff = MusicOff;
    SetExitSoundSteps(steps);
}
