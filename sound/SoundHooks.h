// The sound layer's hooks in the layers below it, installed once by the
// game's start-up: the toolbox's `snd ` resource loader and the sound steps
// of the program's exit callback.
#pragma once

void InstallSoundHooks();
