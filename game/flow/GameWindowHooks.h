// The game's answers to the window's messages: painting, the close request,
// becoming active or inactive, and the idle time of default processing; and to
// the system's request to end.
#pragma once

void InstallGameWindowHooks();

// The system's request to end (a terminal's interrupt or hang-up, the session
// ending) is a quit already answered: no question is asked, and a close request
// still waiting for its question is dropped. False, changing nothing, during
// start-up or a fade: the request waits until the game can quit.
bool QuitAtSystemRequest();

// The screen under the dialogs, not presented: the flight view's parts while
// landed or suspended with a pilot, the main screen's picture before.
void PaintGameScreen();
