/*
 * Draws the shield, armour and fuel bars of the player's ship, slot 0. Each panel is opened with
 * BeginStatusPanel, filled by PaintStatusBar in window coordinates and closed with EndStatusPanel;
 * when opening fails, nothing is drawn and the panel must not be closed.
 */
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/StatusPanels.h"
#include "game/ships/ShipAttributes.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kFuelPerJump = 100.0f;

// One bar panel: its background, then the bar, then the copy.
void DrawBarPanel(const Rect& rect, float value, float maximum, const RGBColor* colour)
{
    Rect onWindow;
    if (!BeginStatusPanel(rect, &onWindow)) return;
    PaintStatusBar(onWindow, value, maximum, colour);
    EndStatusPanel(onWindow);
}

}  // namespace

void PaintStatusBar(const Rect& rect, float value, float maximum, const RGBColor* colour)
{
    // Written as a negated test so that a NaN value is turned away too.
    if (!(value > 0.0f) || colour == nullptr) return;
    // The share is worked out only below the maximum, so it never passes 1
    // and a maximum of 0 or less is never divided by.
    const double share = maximum > 0.0f && value <= maximum ? static_cast<double>(value) / maximum : 1.0;
    Rect fill = rect;
    // A square rectangle counts as tall. In the standard shield bar, 74 wide, a value of 50 out of
    // 200 fills 18 pixels: 74 * 0.25 = 18.5, truncated.
    if (RectWidth(rect) > RectHeight(rect)) {
        fill.right = static_cast<int16_t>(rect.left + static_cast<int32_t>(RectWidth(rect) * share));
    } else {
        fill.top = static_cast<int16_t>(rect.bottom - static_cast<int32_t>(RectHeight(rect) * share));
    }
    FillRectRGB(&fill, colour);
}

void PaintFuelBar(const Rect& rect, float fuel, float maximum)
{
    PaintStatusBar(rect, fuel, maximum, StatusColors.fuelBar);
    // With 250 of 400 fuel on a 74-pixel bar, the first paint covers 46 pixels and this one the
    // first 37, for 200. Below 100 it paints nothing.
    PaintStatusBar(rect, std::floor(fuel / kFuelPerJump) * kFuelPerJump, maximum, StatusColors.fuelJumps);
}

void DrawShieldArmorPanel()
{
    const ShipObject& player = Ships[0];
    DrawBarPanel(StatusInterface.shieldBarRectangle, player.shield, GetMaxShield(0), StatusColors.shieldBar);
    DrawBarPanel(StatusInterface.armourBarRectangle, player.armour, GetMaxArmor(0), StatusColors.armourBar);
}

void DrawFuelPanel()
{
    Rect onWindow;
    if (!BeginStatusPanel(StatusInterface.thirdBarRectangle, &onWindow)) return;
    // A disabled ship still gets its background redrawn, which wipes the old bar.
    if (!IsShipDisabled(0)) PaintFuelBar(onWindow, Ships[0].fuel, static_cast<float>(GetMaxFuel(0)));
    EndStatusPanel(onWindow);
}
