#include "game/screens/StatusMessage.h"

#include <cstring>

#include "platform/Forbidden.h"

StatusMessageState StatusMessageLine = {};

void ShowStatusMessage(const uint8_t* text, int16_t frames, int16_t, int16_t, RGBColor, bool, bool)
{
    std::memcpy(StatusMessageLine.text, text, static_cast<size_t>(text[0]) + 1);
    StatusMessageLine.frames = frames;
}
