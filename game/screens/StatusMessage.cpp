/*
 * Keeps the flight view's message line and draws it into the sprite world. ShowStatusMessage
 * stores the text and its time, draws the text into the back frame and normally copies that area
 * to the work frame as well. RedrawStatusMessage posts the stored text again with its remaining
 * time, and ShowGameText posts a string from the game texts.
 */
#include "game/screens/StatusMessage.h"

#include <cstring>

#include "game/data/Setup.h"
#include "game/data/SpriteSetup.h"
#include "game/player/BackColors.h"
#include "game/player/Util.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Fonts.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

StatusMessageState StatusMessageLine = {};
uint8_t PendingDepartureText[256] = {};

namespace {

constexpr int16_t kGameTexts = 2002;
constexpr int16_t kMessageFont = 0;
constexpr int16_t kMessageSize = 12;
constexpr int16_t kItalicFace = 2;
// Leaves room in the 256-byte working copy for the length byte and the end mark of the C string.
constexpr uint8_t kWorkingCopyLength = 254;

bool WorldFramesReady() { return GameWorld != nullptr && GameWorld->backFrame->locked && GameWorld->workFrame->locked; }

}  // namespace

void ShowStatusMessage(const uint8_t* text, int16_t frames, int16_t font, int16_t size, RGBColor colour, bool italic,
                       bool backgroundOnly)
{
    // The time and text are stored before the frames are checked, so a message posted while they
    // are not ready can still be drawn by a later redraw.
    StatusMessageLine.remainingFrames = frames;
    // A redraw passes the kept text itself.
    if (text != StatusMessageLine.text) std::memmove(StatusMessageLine.text, text, static_cast<size_t>(text[0]) + 1);

    uint8_t working[256];
    working[0] = StatusMessageLine.text[0] < kWorkingCopyLength ? StatusMessageLine.text[0] : kWorkingCopyLength;
    std::memcpy(working + 1, StatusMessageLine.text + 1, working[0]);
    const char* line = PtoCstr(working);
    if (!WorldFramesReady()) return;

    // Drawing goes to the back frame from here until DrawIntoScreenFrame; leaving in between would
    // send later drawing to the wrong frame.
    DrawIntoBackFrame(GameWorld);
    RGBForeColor(&colour);
    TextFont(font);
    TextSize(size);
    // Set either way: a post after an italic one stands upright.
    TextFace(italic ? kItalicFace : 0);
    SetSystemTextBackColor();
    TETextBox(line, static_cast<int32_t>(std::strlen(line)), &OverlayRect);
    TextFace(0);
    RGBForeColor(&Black);
    RGBBackColor(&White);
    DrawIntoScreenFrame(GameWorld);

    if (backgroundOnly) return;
    // CopyBits tints its result with the port's colours, so they must be black on white for a true
    // copy.
    RGBForeColor(&Black);
    RGBBackColor(&White);
    CopyBits(GameWorld->backFrame->pixMap, GameWorld->workFrame->pixMap, &OverlayRect, &OverlayRect, 0);
}

void RedrawStatusMessage(bool backgroundOnly)
{
    if (StatusMessageLine.remainingFrames <= 0) return;
    ShowStatusMessage(StatusMessageLine.text, StatusMessageLine.remainingFrames, kMessageFont, kMessageSize, White,
                      false, backgroundOnly);
}

void ShowGameText(int16_t index, int16_t frames)
{
    uint8_t text[256] = {};
    GetIndString(text, kGameTexts, index);
    ShowStatusMessage(text, frames, kMessageFont, kMessageSize, White, false, false);
}
