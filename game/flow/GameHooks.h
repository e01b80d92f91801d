// The game's services that the layers below it call upward, installed once by
// the program's start-up (and by tests that rely on them): the random
// generator, the conditional text of descriptions, the status bar's reset,
// the profiler sections of the sprite world's passes and the state digest's
// record.
// The sound layer installs its own (InstallSoundHooks).
#pragma once

void InstallGameHooks();

// The dialogs' redraw of what lies behind them, their title-music idling and
// their black and white. Installed once the fixed colours are made.
void InstallDialogHooks();
