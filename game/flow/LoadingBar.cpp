#include "game/flow/LoadingBar.h"

#include <cmath>

#include "game/data/InterfaceColors.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/flow/TitleMusic.h"
#include "toolbox/EventServices.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kBarFrameColor = 10;
constexpr int kDoneFillColor = 8;
constexpr int kDoneFrameColor = 9;
constexpr int32_t kBarSpan = 198;
constexpr uint32_t kOpeningStepTicks = 2;

double BarTotal = 0.0;
double BarProgress = 0.0;
Rect BarRect{};

bool CanDraw() { return MainWindow != nullptr && FlightBuffer.port != nullptr; }

void FrameInColor(const Rect& rect, int number)
{
    const RGBColor colour = InterfaceColor(number);
    RGBForeColor(&colour);
    FrameRect(&rect);
}

Rect BarOnWindow()
{
    const Rect window = GetPortBounds(MainWindow);
    const auto centreH = static_cast<int16_t>((window.left + window.right) / 2);
    const auto centreV = static_cast<int16_t>((window.top + window.bottom) / 2);
    const int16_t* edges = InterfaceColors.rect;  // top, left, bottom, right
    Rect bar{edges[0], edges[1], edges[2], edges[3]};
    OffsetRect(&bar, centreH, centreV);
    return bar;
}

// What the flight buffer holds of the rectangle, copied to the window and
// presented.
void ShowOnWindow(const Rect& rect)
{
    const Rect window = GetPortBounds(MainWindow);
    Rect shown{};
    if (SectRect(&rect, &window, &shown)) {
        CopyBits(GetPortBitMapForCopyBits(FlightBuffer.port), GetWindowPixMap(MainWindow), &shown, &shown, 0);
    }
    PresentScreen();
}

// A rectangle of the bar's width grows from the bar's middle line to its full
// height, a line at top and bottom every two ticks.
void PlayOpening()
{
    const int16_t windowBottom = GetPortBounds(MainWindow).bottom;
    Rect step = BarRect;
    InsetRect(&step, 0, Wrap16(RectHeight(BarRect) / 2));
    while (step.bottom <= BarRect.bottom) {
        BeginOffscreenDrawing(&FlightBuffer);
        FrameInColor(step, kBarFrameColor);
        Rect inside = step;
        InsetRect(&inside, 1, 1);
        FillRectRGB(&inside, &Black);
        EndOffscreenDrawing();
        ShowOnWindow(step);
        // A bar reaching below the window (a plug-in's may end at row 32767)
        // would wrap the growing rectangle's 16-bit bottom and never end.
        if (step.bottom >= windowBottom) break;
        InsetRect(&step, 0, -1);
        IdleTitleMusic(false);
        Delay(kOpeningStepTicks, nullptr);
    }
}

void DrawBar()
{
    if (!CanDraw()) return;
    BeginOffscreenDrawing(&FlightBuffer);
    FrameInColor(BarRect, kBarFrameColor);
    Rect done = BarRect;
    InsetRect(&done, 1, 1);
    done.right = LoadingBarDoneEdge(BarRect, BarProgress, BarTotal);
    Rect fill = done;
    InsetRect(&fill, 1, 1);
    const RGBColor fillColour = InterfaceColor(kDoneFillColor);
    FillRectRGB(&fill, &fillColour);
    FrameInColor(done, kDoneFrameColor);
    const Rect rest{done.top, done.right, done.bottom, Wrap16(BarRect.right - 1)};
    FillRectRGB(&rest, &Black);
    EndOffscreenDrawing();
    ShowOnWindow(BarRect);
}

}  // namespace

int16_t LoadingBarDoneEdge(const Rect& bar, double progress, double total)
{
    const int32_t innerLeft = bar.left + 1;
    // 0 / 0 is no number, and no number may become an integer.
    if (!(total > 0.0)) return Wrap16(innerLeft);
    const double span = std::trunc(progress / total * kBarSpan);
    if (!(innerLeft + span < bar.right)) return Wrap16(bar.right - 1);
    if (span < 0.0) return Wrap16(innerLeft);
    return Wrap16(innerLeft + static_cast<int32_t>(span));
}

void ShowLoadingBar()
{
    BarTotal = CountResources(kResTypeShip);
    BarProgress = 0.0;
    if (!CanDraw()) return;
    BarRect = BarOnWindow();
    PlayOpening();
    DrawBar();
}

void AdvanceLoadingBar(double amount)
{
    BarProgress += amount;
    DrawBar();
}
