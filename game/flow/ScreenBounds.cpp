/*
 * Sets the display mode at start-up and keeps the resulting screen rectangles. InitMonitor must
 * run before SetScreenBounds, because both rectangles are read from gDisplay.
 */
#include "game/flow/ScreenBounds.h"

#include <algorithm>

#include "game/data/ResourceErrors.h"
#include "game/flow/Preferences.h"
#include "platform/Display.h"
#include "platform/Forbidden.h"

Rect DeviceRect;
Rect MainWindowRect;

namespace {

constexpr uint32_t kDepthWord = 15;
constexpr int16_t kNoDisplayModeMessage = 37;

// Rect takes top, left, bottom, right, so height comes before width.
Rect DisplayRect() { return Rect{0, 0, static_cast<int16_t>(gDisplay.height), static_cast<int16_t>(gDisplay.width)}; }

}  // namespace

int DisplayModeChoices(bool windowed, int32_t desktopWidth, DisplayModeChoice choices[2])
{
    // A 1024-wide window would not fit beside anything on such a desktop; full screen ignores the
    // desktop width.
    if (windowed && desktopWidth <= 1024) {
        choices[0] = {800, 600};
        return 1;
    }
    choices[0] = {1024, 768};
    choices[1] = {800, 600};
    return 2;
}

void InitMonitor()
{
    const bool windowed = Prefs.windowed != 0;
    const uint32_t flags = windowed ? 0 : kDisplayFullScreen;
    DisplayModeChoice choices[2];
    const int count = DisplayModeChoices(windowed, Platform_DesktopWidth(), choices);
    bool set = false;
    // Choices are tried in order, and the first mode that sets wins.
    for (int i = 0; i < count && !set; ++i)
        set = SetDisplayMode(choices[i].width, choices[i].height, kDepthWord, flags) == 0;
    if (!set) FatalResourceError(kNoDisplayModeMessage);
    DeviceRect = DisplayRect();
}

void SetScreenBounds() { MainWindowRect = DisplayRect(); }

int16_t MapPanelSide(int16_t windowWidth)
{
    // A quarter of the width, at least 200: 1024 gives 256, 800 gives 200.
    return static_cast<int16_t>(std::max(200, static_cast<int>(windowWidth * 0.25)));
}
