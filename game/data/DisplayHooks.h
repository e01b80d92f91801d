// The screen services that the set-up, the clean-up and the fatal alerts of
// the data files need from the folders above: the main window's rectangle,
// fades and alerts, the screens' own pictures and buttons. The flow installs
// them at start-up; until then each call does nothing and the window
// rectangle is empty. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct GrafPort;

struct DisplayHooks {
    // The main window's rectangle at 0,0, of the display mode's size.
    const Rect* mainWindowRect;
    // The side of the navigation map panel's square frame for the width.
    int16_t (*mapPanelSide)(int16_t windowWidth);
    // The screen brought back from a fade, then a note alert with the text
    // (length-prefixed).
    void (*fadeIn)();
    void (*noteAlert)(const uint8_t* text);
    // After the window is made in full-screen mode; at clean-up and before
    // some alerts.
    void (*windowAttributes)(GrafPort* window);
    void (*screenRestore)();
    // The clean-up of the screens' button pictures, of their picture cache
    // (the dialog buffer) and of the movie player.
    void (*disposeButtons)();
    void (*disposeDialogBuffer)();
    void (*exitMovies)();
};

// Every member must be set; null restores the defaults.
void SetDisplayHooks(const DisplayHooks* hooks);
const DisplayHooks& GetDisplayHooks();
