#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/KeyTests.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusPanels.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kNavigationPeriod = 30;
constexpr uint32_t kTargetPeriod = 45;
constexpr uint32_t kBlinkPeriod = 15;
constexpr int16_t kLeftControlKey = 29;
constexpr int16_t kRightControlKey = 107;

// The blink toggles; a changed target, or Control pressed or let go since the
// target panel was drawn, redraws that panel; the radar redraws with the blink.
void Blink(uint32_t now)
{
    StatusBar.lastBlinkTick = now;
    StatusBar.blinkPhase = static_cast<int16_t>(StatusBar.blinkPhase == 0 ? 1 : 0);
    const int16_t target = StatusTargetSlot();
    if (target < 0) {
        StatusBar.cachedTargetShield = kNoCachedTarget;
        StatusBar.cachedTargetClass = kNoCachedTarget;
    } else {
        const ShipObject& ship = Ships[target];
        if (StatusBar.cachedTargetShield != CachedShieldOf(target) || StatusBar.cachedTargetClass != ship.shipClass)
            TargetPanelDirty = true;
        if (StatusBar.controlHeld || StatusBar.controlHeld != StatusBar.controlAtTargetDraw) TargetPanelDirty = true;
    }
    RadarPanelDirty = true;
}

// Runs the drawer when its flag is set and clears the flag afterwards.
void DrawIfDirty(bool& flag, void (*draw)())
{
    if (!flag) return;
    draw();
    flag = false;
}

// Contacts are off while the player is landed, which DrawRadar sees itself.
void DrawRadarPanel() { DrawRadar(false); }

}  // namespace

void FlagTimedPanels(uint32_t now)
{
    if (Ships[0].navMode != -1 && now % kNavigationPeriod == 0) NavPanelDirty = true;
    if (StatusTargetSlot() >= 0 && now % kTargetPeriod == 0) CargoPanelDirty = TargetPanelDirty = true;
    StatusBar.controlHeld = IsGameKeyDown(kLeftControlKey) || IsGameKeyDown(kRightControlKey);
    if (now >= StatusBar.lastBlinkTick + kBlinkPeriod) Blink(now);
}

void DrawStatus()
{
    if (Ships == nullptr) return;
    if (StatusBarDirty) {
        NavPanelDirty = ShieldPanelDirty = CargoPanelDirty = WeaponPanelDirty = true;
        FuelPanelDirty = RadarPanelDirty = TargetPanelDirty = true;
        StatusBarDirty = false;
    }
    FlagTimedPanels(TickCount());

    DrawIfDirty(TargetPanelDirty, DrawTargetPanel);
    DrawIfDirty(RadarPanelDirty, DrawRadarPanel);
    DrawIfDirty(WeaponPanelDirty, DrawWeaponPanel);
    DrawIfDirty(NavPanelDirty, DrawNavStatusPanel);
    DrawIfDirty(ShieldPanelDirty, DrawShieldArmorPanel);
    DrawIfDirty(FuelPanelDirty, DrawFuelPanel);
    DrawIfDirty(CargoPanelDirty, DrawCargoPanel);
}
