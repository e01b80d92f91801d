// Small calls the screens share around dialogs and the message line.
// Game thread only.
#pragma once

#include <cstdint>

struct GrafPort;

// STR 999 + n on the message line for 480 frames, or STR# 1000 #n when that
// resource does not exist.
void ShowIndexedMessage(int16_t n);
// SelectWindow with presenting held off, so that the screen shows only its
// finished result.
void ModalEnter(GrafPort* window);

// Places in the game loop and the flight view that have nothing to do on this
// platform.
void SystemTask();
void LoopStartHook();
void EndGameHook();
