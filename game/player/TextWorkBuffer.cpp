/*
 * Defines the shared text buffer and starts both rank-request words at -1.
 */
#include "game/player/TextWorkBuffer.h"

#include "platform/Forbidden.h"

char TextWorkBuffer[kTextWorkBufferSize];
int16_t ConditionalRankRequests[2] = {-1, -1};
