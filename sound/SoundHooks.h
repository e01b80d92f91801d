// The sound layer's hooks in the layers below it, installed once by the
// game's start-up: the toolbox's `snd ` resource loader, the sound steps of
// the program's exit callback and the media layer's movie output (the mixer).
#pragma once

void InstallSoundHooks();
