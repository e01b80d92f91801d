/*
 * Passes the sound layer's functions down to the resource loader, the exit steps and the media
 * layer as pointers, so those layers can call sound code without naming it themselves.
 */
#include "sound/SoundHooks.h"

#include "platform/ExitCleanup.h"
#include "platform/Media.h"
#include "sound/MusicStream.h"
#include "sound/SoundMixer.h"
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
    const PlatformMovieOutput movieOutput{Sound_AttachMovie, Sound_DetachMovie};
    Platform_SetMovieOutput(&movieOutput);
}
