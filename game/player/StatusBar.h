// The status bar of the flight view: the 194 pixels on the window's right
// holding the radar, the shield, armour and fuel bars, and the navigation,
// weapon, target and cargo panels, laid out by StatusInterface. Each panel is
// redrawn only when its flag is set: its rectangle is copied from the panel
// buffer (the background picture) into the flight buffer at the bar's place,
// drawn over, and copied from there to the window. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// StatusDirtyFlags: a panel whose flag is set is redrawn by the next
// DrawStatus, which clears it. Other rules set them when what a panel shows
// changes (cargo or money, the target, the fuel, shield or armour...).
extern bool NavPanelDirty;
extern bool ShieldPanelDirty;
extern bool CargoPanelDirty;
extern bool WeaponPanelDirty;
extern bool FuelPanelDirty;
extern bool RadarPanelDirty;
extern bool TargetPanelDirty;
// The next DrawStatus redraws every panel; entering the game sets it.
extern bool StatusBarDirty;

// The cached target values that say no target (or nothing drawn yet).
constexpr int16_t kNoCachedTarget = -32767;

struct StatusBarState {
    int16_t blinkPhase;      // 0 or 1, toggled every 15 ticks
    uint32_t lastBlinkTick;  // tick of the last toggle
    int16_t cachedTargetShield;
    int16_t cachedTargetClass;
    bool controlHeld;          // either Control key, read by each DrawStatus
    bool controlAtTargetDraw;  // its state when the target panel was last drawn
    bool statusCopyHold;       // DrawStatusBar draws all panels: they copy nothing
    bool radarJammed;          // this frame's interference roll
};
extern StatusBarState StatusBar;

// The colours the panels draw with; InitStatusBar points them into
// StatusInterface, so a newly loaded interface takes effect at once.
struct StatusBarColors {
    const RGBColor* brightText;
    const RGBColor* dimText;
    const RGBColor* radarBright;
    const RGBColor* radarDim;
    const RGBColor* shieldBar;
    const RGBColor* armourBar;
    const RGBColor* fuelBar;
    const RGBColor* fuelJumps;  // the part of the fuel that makes whole jumps
};
extern StatusBarColors StatusColors;

// Start-up: the colour slots, and the blink at phase 0 from tick 0.
void InitStatusBar();

// The whole bar again: the background, a black radar with a colour radar,
// every panel flagged and drawn; copy puts the bar on the window.
void DrawStatusBar(bool copy);

// Redraws the flagged panels, flagging the timed ones first (navigation every
// 30 ticks, cargo and target every 45 while there is a target, the radar and
// the blink every 15). Once per full frame.
void DrawStatus();
// The status bar's area copied from its buffer to the window.
void CopyStatusBarToWindow();
// DrawStatus's timers at tick now: the flags they set, the Control keys read,
// and the blink with what it flags.
void FlagTimedPanels(uint32_t now);

// The player's target ship, or -1 when there is none in use.
int16_t StatusTargetSlot();
// The ship's shield as the target panel remembers it: truncated and held to
// 16 bits.
int16_t CachedShieldOf(int16_t slot);
