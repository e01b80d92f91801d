/*
 * Composes the status bar in the flight buffer from the background held in the panel buffer, then
 * copies the result to the window. A panel is drawn between BeginStatusPanel, which restores its
 * background and directs drawing to the flight buffer, and EndStatusPanel, which ends that and
 * shows the panel. DrawStatusBar does the whole bar at once by flagging every panel and holding
 * back the single copies. The dirty flags and StatusBar are shared state that other rules write
 * and the drawing reads.
 */
#include "game/player/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/StatusPanels.h"
#include "game/player/Util.h"
#include "game/ships/ShipEquipment.h"
#include "toolbox/Fonts.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

bool NavPanelDirty = false;
bool ShieldPanelDirty = false;
bool CargoPanelDirty = false;
bool WeaponPanelDirty = false;
bool FuelPanelDirty = false;
bool RadarPanelDirty = false;
bool TargetPanelDirty = false;
bool StatusBarDirty = false;

StatusBarState StatusBar{0, 0, kNoCachedTarget, kNoCachedTarget, false, false, false, false};
// Points into StatusInterface from the start, so the pointers are valid even before InitStatusBar
// runs.
StatusBarColors StatusColors{&StatusInterface.color1, &StatusInterface.color2, &StatusInterface.color3,
                             &StatusInterface.color4, &StatusInterface.color5, &StatusInterface.color6,
                             &StatusInterface.color7, &StatusInterface.color8};

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr int kMaxTextLength = 255;

// The whole bar in the panel buffer's coordinates.
Rect BarRect() { return Rect{0, 0, PanelBuffer.rect.bottom, kStatusPanelWidth}; }

Rect BarOnWindow()
{
    Rect r = BarRect();
    OffsetRect(&r, StatusBarLeft(), 0);
    return r;
}

void CopyToWindow(const Rect& onWindow)
{
    if (MainWindow == nullptr) return;
    // One rectangle serves as source and destination because the flight buffer and the window use
    // the same coordinates.
    CopyBits(GetPortBitMapForCopyBits(FlightBuffer.port), GetWindowPixMap(MainWindow), &onWindow, &onWindow, kModeCopy);
}

bool CanDraw() { return FlightBuffer.port != nullptr && PanelBuffer.port != nullptr; }

}  // namespace

int16_t StatusBarLeft()
{
    if (FlightBuffer.port == nullptr) return 0;
    // Measured from the right edge of the flight buffer: with a 194-pixel bar and a right edge of
    // 1024 the bar starts at 830.
    return Wrap16(GetPortBounds(FlightBuffer.port).right - kStatusPanelWidth);
}

// On true, drawing is directed at the flight buffer and the caller must end it. On false nothing
// was begun, onWindow is not set, and there must be no matching end call.
bool BeginStatusPanel(const Rect& rect, Rect* onWindow)
{
    if (!CanDraw()) return false;
    const Rect bar = BarRect();
    Rect cut;
    // Panels are clipped to the bar; one that is empty or wholly outside it is not drawn.
    if (rect.left >= rect.right || rect.top >= rect.bottom || !SectRect(&rect, &bar, &cut)) return false;
    *onWindow = cut;
    OffsetRect(onWindow, StatusBarLeft(), 0);
    CopyBits(GetOffscreenPixMap(&PanelBuffer), GetPortBitMapForCopyBits(FlightBuffer.port), &cut, onWindow, kModeCopy);
    BeginOffscreenDrawing(&FlightBuffer);
    return true;
}

Rect StatusPanelOnWindow(const Rect& rect)
{
    const int16_t left = StatusBarLeft();
    return Rect{rect.top, Wrap16(rect.left + left), rect.bottom, Wrap16(rect.right + left)};
}

void EndStatusPanel(const Rect& onWindow)
{
    EndOffscreenDrawing();
    // During a full redraw the panels stay in the buffer, and DrawStatusBar copies the bar once at
    // the end if asked.
    if (!StatusBar.statusCopyHold) CopyToWindow(onWindow);
}

void UseStatusFont(bool secondSize)
{
    TextFont(StatusInterface.fontNumber);
    TextSize(secondSize ? StatusInterface.secondSize : StatusInterface.fontSize);
}

int16_t StatusTargetSlot()
{
    if (Ships == nullptr) return -1;
    const int16_t t = Ships[0].target;
    // The target's slot can fall out of use while the player still points at it, so its active
    // field is checked too.
    return t >= 0 && t < kShipSlots && Ships[t].active != 0 ? t : int16_t{-1};
}

int16_t CachedShieldOf(int16_t slot)
{
    const float shield = std::clamp(Ships[slot].shield, -32767.0f, 32767.0f);
    // The clamp lets a NaN through, and converting that to an integer is undefined, so it is
    // turned into 0 here.
    return std::isnan(shield) ? int16_t{0} : static_cast<int16_t>(shield);
}

void InitStatusBar()
{
    const StatusBarInterface& s = StatusInterface;
    StatusColors =
        StatusBarColors{&s.color1, &s.color2, &s.color3, &s.color4, &s.color5, &s.color6, &s.color7, &s.color8};
    StatusBar.lastBlinkTick = 0;
    StatusBar.blinkPhase = 0;
}

void DrawStatusBar(bool copy)
{
    if (!CanDraw()) return;
    const Rect bar = BarRect();
    const Rect onWindow = BarOnWindow();
    CopyBits(GetOffscreenPixMap(&PanelBuffer), GetPortBitMapForCopyBits(FlightBuffer.port), &bar, &onWindow, kModeCopy);
    Rect radar;
    if (PlayerHasRadar(0) && BeginStatusPanel(StatusInterface.radarRectangle, &radar)) {
        FillRectRGB(&radar, &kBlack);
        // Ends the drawing directly instead of through EndStatusPanel, so the blank radar is not
        // shown on the window before the panels are drawn.
        EndOffscreenDrawing();
    }
    NavPanelDirty = ShieldPanelDirty = CargoPanelDirty = WeaponPanelDirty = true;
    FuelPanelDirty = RadarPanelDirty = TargetPanelDirty = true;
    // The remembered target values no longer match what is on the bar, so they are reset before
    // DrawStatus runs.
    StatusBar.cachedTargetShield = kNoCachedTarget;
    StatusBar.cachedTargetClass = kNoCachedTarget;
    StatusBar.controlAtTargetDraw = false;
    // Must be set around DrawStatus only; left on, later panel redraws would never reach the
    // window.
    StatusBar.statusCopyHold = true;
    DrawStatus();
    StatusBar.statusCopyHold = false;
    if (copy) CopyToWindow(onWindow);
}

void CopyStatusBarToWindow()
{
    if (CanDraw()) CopyToWindow(BarOnWindow());
}

void DrawCenteredStatusString(int16_t index, const RGBColor* colour, int16_t left, int16_t right, int16_t baseline)
{
    uint8_t text[kStringSize];
    GetIndString(text, kStatusStrings, index);
    RGBForeColor(colour);
    DrawCenteredString(text, left, right, baseline);
}

void AppendStatusText(uint8_t* text, const uint8_t* more)
{
    // Byte 0 holds the length, so a text can reach 255 at most: with 250 characters present, only
    // 5 of 10 more are added. The buffer must have room for 256 bytes.
    const int n = std::min<int>(more[0], kMaxTextLength - text[0]);
    std::memcpy(text + 1 + text[0], more + 1, n);
    text[0] = static_cast<uint8_t>(text[0] + n);
}

void AppendStatusText(uint8_t* text, const char* more)
{
    // Same limit for a zero-terminated source, whose characters start at its first byte rather
    // than after a length.
    const int n = std::min<int>(static_cast<int>(std::strlen(more)), kMaxTextLength - text[0]);
    std::memcpy(text + 1 + text[0], more, n);
    text[0] = static_cast<uint8_t>(text[0] + n);
}
