// Calls from the toolbox into parts not built yet: of the toolbox itself and
// of the game layers above it. Their temporary bodies are in Pending.cpp; the
// module that builds each one replaces its body there (a game-layer service
// then becomes a hook the game installs).
#pragma once

#include <cstdint>

#include "toolbox/Fonts.h"

#include "toolbox/Dialogs.h"  // RedrawDialogs

// The shared text buffer in which descriptive text is expanded.
constexpr int kTextWorkBufferSize = 8192;
extern char TextWorkBuffer[kTextWorkBufferSize];
// The two rank-request words that conditional text fills.
extern int16_t ConditionalRankRequests[2];
// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();

// Makes the next status-bar load read its ïntf resource again.
void ForgetStatusBarInterface();
