// The game's answers to the window's messages: painting, the close request,
// becoming active or inactive, and the idle time of default processing.
#pragma once

void InstallGameWindowHooks();

// The screen under the dialogs, not presented: the flight view's parts while
// landed or suspended with a pilot, the main screen's picture before.
void PaintGameScreen();
