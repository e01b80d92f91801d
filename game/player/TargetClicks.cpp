// A click of the mouse button in flight, tested against what lies on top
// first: the escort-orders panel, the navigation map panel, then the ships'
// and the stellars' sprites in the flight view.
#include <cmath>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/ScreenBounds.h"
#include "game/player/FlightSounds.h"
#include "game/player/EscortPanel.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/TargetSelection.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapRoute.h"
#include "game/ships/Overlays.h"
#include "platform/Events.h"
#include "platform/Ticks.h"
#include "sprites/Sprite.h"
#include "toolbox/QuickDraw.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kEscortRows = 5;
// Offsets from the panel's top: row r spans 30 + 18r to 43 + 18r, so row 0 is 30 to 43, row 4 is
// 102 to 115, and 5 pixels lie between rows.
constexpr int16_t kFirstRowTop = 30;
constexpr int16_t kRowBottom = 43;
constexpr int16_t kRowPitch = 18;
constexpr int16_t kRowInset = 4;
constexpr int16_t kCentreHalf = 8;
constexpr int16_t kLinkReachNear = 8;
constexpr int16_t kLinkReachFar = 12;
constexpr double kFarZoom = 0.5;
constexpr int16_t kSmallSprite = 48;
constexpr int16_t kSmallSpriteGrowth = 16;
constexpr int16_t kNavModeStellar = 2;
constexpr int kLinkCount = 16;

bool Inside(Point p, const Rect& r) { return PtInRect(p.h, p.v, &r); }

// Small sprites are hard to hit: their rectangle grows on every side.
bool HitsSprite(Point p, const Sprite* sprite)
{
    if (sprite == nullptr || sprite->visible == 0) return false;
    Rect r = sprite->destRect;
    // Only the height decides. A sprite 47 high is tested as 79 high, while one 48 high keeps its
    // own size.
    if (r.bottom - r.top < kSmallSprite) {
        r.top = static_cast<int16_t>(r.top - kSmallSpriteGrowth);
        r.left = static_cast<int16_t>(r.left - kSmallSpriteGrowth);
        r.bottom = static_cast<int16_t>(r.bottom + kSmallSpriteGrowth);
        r.right = static_cast<int16_t>(r.right + kSmallSpriteGrowth);
    }
    return Inside(p, r);
}

// Takes each click inside the open panel, even one between rows, so that it cannot reach the ships
// beneath.
bool ClickEscortPanel(Point p)
{
    if (EscortPanelTime <= 0 || !Inside(p, EscortPanelRect)) return false;
    const Rect& panel = EscortPanelRect;
    for (int r = 0; r < kEscortRows; ++r) {
        const Rect row{static_cast<int16_t>(panel.top + kFirstRowTop + kRowPitch * r),
                       static_cast<int16_t>(panel.left + kRowInset),
                       static_cast<int16_t>(panel.top + kRowBottom + kRowPitch * r),
                       static_cast<int16_t>(panel.right - kRowInset)};
        if (!Inside(p, row)) continue;
        // Rows 0 to 4 stand for groups -1 to 3.
        const auto group = static_cast<int16_t>(r - 1);
        // Clicking the group already selected changes nothing and does not renew the panel's time
        // stamp.
        if (SelectedEscortGroup != group) {
            SelectedEscortGroup = group;
            ShowEscortOrdersPanel();
            EscortPanelStamp = TickCount();
        }
        break;
    }
    return true;
}

// The link is a position in the system's list of links, not a system index; -1 chooses none.
void ChooseLinkByClick(ShipObject& ship, int16_t link)
{
    ship.navMode = kNavModeLink;
    ship.navTarget = link;
    NavPanelDirty = true;
    ResetNavMapPanel();
    PlayFlightSound(kSelectSound, 1);
}

// The current system at the panel's centre, each link system around it at
// its map offset over the zoom.
bool ClickNavMap(ShipObject& ship, Point p)
{
    // During a jump the panel ignores clicks, which then fall through to the flight view's tests.
    if (NavMapPanelCounter <= 0 || ship.jumpTimer > 0.0f || !Inside(p, MapPanelRect)) return false;
    const int32_t cx = (MapPanelRect.left + MapPanelRect.right) / 2;
    const int32_t cy = (MapPanelRect.top + MapPanelRect.bottom) / 2;
    // The centre is tested before the links, so a link drawn within these 16 by 16 pixels cannot
    // be picked there.
    if (p.h >= cx - kCentreHalf && p.h < cx + kCentreHalf && p.v >= cy - kCentreHalf && p.v < cy + kCentreHalf) {
        ChooseLinkByClick(ship, -1);
        return true;
    }
    const StarSystem* record = PlayerSystemRecord();
    // The click is still used up, since it fell on the panel; a zoom of 0 or less would spoil the
    // division below.
    if (record == nullptr || NavMapZoom <= 0.0) return true;
    const StarSystem& here = *record;
    // A zoom of exactly 0.5 already takes the wider reach of 12.
    const int32_t reach = NavMapZoom > kFarZoom ? kLinkReachNear : kLinkReachFar;
    for (int i = 0; i < kLinkCount; ++i) {
        const int16_t link = here.links[i];
        // A link whose chain has no active system cannot be chosen.
        if (link < 0 || GetActiveEquivalentSystem(link) == -1) continue;
        // A system 60 map units to the right at zoom 2.0 lies 30 pixels right of the centre, and
        // with a reach of 8 it answers to clicks from 22 to 38.
        const auto lx = static_cast<int32_t>(cx + std::lround((SystemAt(link).x - here.x) / NavMapZoom));
        const auto ly = static_cast<int32_t>(cy + std::lround((SystemAt(link).y - here.y) / NavMapZoom));
        if (p.h >= lx - reach && p.h <= lx + reach && p.v >= ly - reach && p.v <= ly + reach) {
            ChooseLinkByClick(ship, static_cast<int16_t>(i));
            break;
        }
    }
    return true;
}

// The ship whose sprite was hit, the first slot winning: the player's own
// clears the target (-1); kNoHit when none.
constexpr int16_t kNoHit = -2;

// Slot 0 is tested first, so where the player's sprite overlaps another ship's, the click clears
// the target instead of choosing that ship.
int16_t ShipUnder(Point p)
{
    const int16_t here = GetCurrentSystem();
    for (int16_t k = 0; k < kShipSlots; ++k) {
        const ShipObject& ship = Ships[k];
        if (k == 0) {
            if (ship.active != 0 && HitsSprite(p, ship.baseSprite)) return -1;
            continue;
        }
        // The player's own escorts can be picked out even while cloaked.
        if (!IsEligibleTarget(k, here, ship.leader == 0)) continue;
        if (HitsSprite(p, ship.baseSprite)) return k;
    }
    return kNoHit;
}

// The stellar already aimed at is passed over, so repeated clicks where two overlap switch between
// them.
void ClickStellar(ShipObject& ship, Point p)
{
    for (Sprite* sprite : StellarSprites) {
        // The sprite's userData holds the stellar's index and is range-checked before it is
        // narrowed and used.
        if (!HitsSprite(p, sprite) || sprite->userData < 0 || sprite->userData >= kStellarCount) continue;
        const auto stellar = static_cast<int16_t>(sprite->userData);
        if (StellarAt(stellar).active == 0) continue;
        if (ship.navMode == kNavModeStellar && ship.navTarget == stellar) continue;
        ChooseNavStellar(ship, stellar);
        return;
    }
}

}  // namespace

// Offers the click to the panels first and stops when one takes it. In the flight view, ships come
// before stellars, and a stellar is tried only when the ship test leaves the target as it was.
void HandleTargetClick(ShipObject& ship)
{
    if (Ships == nullptr) return;
    int32_t h = 0;
    int32_t v = 0;
    GetRawMousePosition(&h, &v);
    // A Point takes the vertical coordinate first, the reverse of the order in which the mouse
    // position is read.
    const Point p{static_cast<int16_t>(v), static_cast<int16_t>(h)};
    if (ClickEscortPanel(p) || ClickNavMap(ship, p)) return;
    // The status panel's strip on the right is cut off, so clicks there choose nothing in flight.
    const Rect view{MainWindowRect.top, MainWindowRect.left, MainWindowRect.bottom,
                    static_cast<int16_t>(MainWindowRect.right - kStatusPanelWidth)};
    if (!Inside(p, view)) return;
    const int16_t hit = ShipUnder(p);
    const int16_t before = ship.target;
    if (hit != kNoHit) ship.target = hit;
    // This covers a miss as well as a click on the ship already targeted, so a stellar beneath
    // that ship can still be chosen.
    if (ship.target == before) {
        if (ship.jumpTimer <= 0.0f && Stellars != nullptr) ClickStellar(ship, p);
        return;
    }
    // In other target modes the new target stands, but without the panel redraw, the sound or the
    // bracket.
    if (ship.targetMode != 1) return;
    TargetPanelDirty = true;
    PlayFlightSound(ship.target == -1 ? kClickSound : kSelectSound, 1);
    SetTargetBracket(ship.target);
}
