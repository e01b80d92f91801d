// The game's services that the layers below it call upward, installed once by
// the program's start-up (and by tests that rely on them): the random
// generator, the conditional text of descriptions, the status bar's reset,
// the profiler sections of the sprite world's passes and the state digest's
// record; and the services the data folder reaches upward for
// (InstallDataHooks).
// The sound layer installs its own (InstallSoundHooks).
#pragma once

void InstallGameHooks();

// The debug log, the loading's idles and preferences, the window and its
// alerts, the flight view's procedures, the game's rules and the pilot's
// state, as the data folder's loaders, set-up and clean-up call them.
void InstallDataHooks();

// The dialogs' redraw of what lies behind them, their title-music idling and
// their black and white. Installed once the fixed colours are made.
void InstallDialogHooks();
