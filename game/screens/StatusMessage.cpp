#include "game/screens/StatusMessage.h"

#include <cstring>

#include "game/data/Setup.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

StatusMessageState StatusMessageLine = {};

namespace {

constexpr int16_t kGameTexts = 2002;
constexpr int16_t kMessageFont = 0;
constexpr int16_t kMessageSize = 12;

}  // namespace

void ShowStatusMessage(const uint8_t* text, int16_t frames, int16_t, int16_t, RGBColor, bool, bool)
{
    std::memcpy(StatusMessageLine.text, text, static_cast<size_t>(text[0]) + 1);
    StatusMessageLine.frames = frames;
}

void ShowGameText(int16_t index, int16_t frames)
{
    uint8_t text[256] = {};
    GetIndString(text, kGameTexts, index);
    ShowStatusMessage(text, frames, kMessageFont, kMessageSize, White, false, false);
}
