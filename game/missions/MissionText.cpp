#include "game/missions/MissionText.h"

#include "platform/Forbidden.h"

// Placeholder until the expansion lands.
char TextWorkBuffer[kTextWorkBufferSize];
void ExpandMissionText(bool, int16_t) {}
void ReplaceAllInWorkText(const char*, const char*) {}
void ExpandConditionalText() {}
