// Calls from the toolbox into parts not built yet: of the toolbox itself and
// of the game layers above it. Their temporary bodies are in Pending.cpp; the
// module that builds each one replaces its body there (a game-layer service
// then becomes a hook the game installs).
#pragma once

#include <cstdint>

#include "toolbox/Fonts.h"

// Redraws the open dialogs and copies them to the window (all of them, or
// only what changed).
void RedrawDialogs(bool all);

// 0..n-1 for n >= 1.
int16_t RandomInt(int16_t n);

// The shared text buffer in which descriptive text is expanded.
constexpr int kTextWorkBufferSize = 8192;
extern char TextWorkBuffer[kTextWorkBufferSize];
// The two rank-request words that conditional text fills.
extern int16_t ConditionalRankRequests[2];
// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();

// Makes the next status-bar load read its ïntf resource again.
void ForgetStatusBarInterface();
