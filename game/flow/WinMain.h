// The program's entry after main: the single-instance lock, the window, the
// memory manager, the path prefixes, the media layer and the first resource
// file, then the game (RunGame). It lives with the game's flow because it
// calls RunGame and installs the game's hooks.
#pragma once

// 0 always: also when another copy runs (then nothing is opened).
int WinMain();
