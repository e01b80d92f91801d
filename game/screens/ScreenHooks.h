// Hooks of the game screens that have nothing to do on this platform; the
// callers keep their places so that a platform that needs them has one.
#pragma once

#include <cstdint>

struct GrafPort;
struct DialogRecord;

// After the game window is made in full-screen mode.
void WindowAttributesHook(GrafPort* window);
// At clean-up and before some alerts.
void ScreenRestoreHook();
// At the start of opening the data files.
void StartupHook();
// Right after an alert, the quantity, preferences, new-pilot or map pop-up
// dialog is made.
void DialogButtonsHook(DialogRecord* dialog, DialogRecord* same, int16_t unused);
