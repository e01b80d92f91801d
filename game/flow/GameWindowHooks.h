// The game's answers to the window's messages: painting, the close request,
// becoming active or inactive, and the idle time of default processing.
#pragma once

void InstallGameWindowHooks();
