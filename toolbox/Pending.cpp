// Calls into parts of the toolbox layer that are not built yet, and into layers
// above it. Each body does nothing or returns the "none" value until its module
// replaces it.

#include "toolbox/Pending.h"

#include "platform/Forbidden.h"

// TextWorkBuffer, ConditionalRankRequests, ExpandConditionalText
char TextWorkBuffer[kTextWorkBufferSize];
int16_t ConditionalRankRequests[2] = {-1, -1};
void ExpandConditionalText() {}

// ForgetStatusBarInterface
void ForgetStatusBarInterface() {}
