// The game's services that the layers below it call upward, installed once by
// the program's start-up (and by tests that rely on them): the random
// generator, the conditional text of descriptions, the status bar's reset and
// the profiler sections of the sprite world's passes.
// The sound layer installs its own (InstallSoundHooks).
#pragma once

void InstallGameHooks();
