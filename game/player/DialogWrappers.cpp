/*
 * Shows numbered messages on the status line and selects a window with presenting held. The
 * remaining functions are empty hooks.
 */
#include "game/player/DialogWrappers.h"

#include "game/data/Setup.h"
#include "game/screens/StatusMessage.h"
#include "toolbox/Description.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFirstMessageString = 999;
constexpr int16_t kMessageList = 1000;
constexpr int16_t kMessageFrames = 480;
constexpr int16_t kMessageFont = 0;
constexpr int16_t kMessageSize = 12;

}  // namespace

void ShowIndexedMessage(int16_t n)
{
    uint8_t text[256] = {};
    // The single string wins over the list: n = 1 tries STR 1000 first, then entry 1 of the list.
    if (!GetString(static_cast<int16_t>(kFirstMessageString + n), text)) GetIndString(text, kMessageList, n);
    ShowStatusMessage(text, kMessageFrames, kMessageFont, kMessageSize, White, false, false);
}

void ModalEnter(GrafPort* window)
{
    const bool held = PresentHold;
    PresentHold = true;
    SelectWindow(window);
    // The earlier value is restored rather than cleared, so a caller already holding presentation
    // keeps its hold.
    PresentHold = held;
}

void SystemTask() {}
void LoopStartHook() {}
void EndGameHook() {}
