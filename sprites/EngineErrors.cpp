/*
 * Holds no error state, so the call returns a constant.
 */
#include "sprites/EngineErrors.h"

#include "platform/Forbidden.h"

int16_t ClearSpriteError() { return kSpriteNoError; }
