// The shared text buffer in which descriptive and mission text is expanded,
// and what the expansion leaves behind. The toolbox reaches them through the
// hooks InstallGameHooks sets. Game thread only.
#pragma once

#include <cstdint>

constexpr int kTextWorkBufferSize = 8192;
extern char TextWorkBuffer[kTextWorkBufferSize];
// The two rank-request words that conditional text fills.
extern int16_t ConditionalRankRequests[2];
