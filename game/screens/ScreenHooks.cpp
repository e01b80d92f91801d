#include "game/screens/ScreenHooks.h"

#include "platform/Forbidden.h"

// An SDL window takes its attributes when it is made.
void WindowAttributesHook(GrafPort*) {}

// The display mode is restored by the display layer itself.
void ScreenRestoreHook() {}

void StartupHook() {}

// Our dialogs draw their buttons themselves.
void DialogButtonsHook(DialogRecord*, DialogRecord*, int16_t) {}
