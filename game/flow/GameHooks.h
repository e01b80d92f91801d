// The game's services that the layers below it call upward, installed once by
// the program's start-up (and by tests that rely on them): the random
// generator, the conditional text of descriptions and the status bar's reset.
// The sound layer installs its own (InstallSoundHooks).
#pragma once

void InstallGameHooks();
