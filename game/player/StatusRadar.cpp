/*
 * Draws the radar panel: the planets and ships of the current system around the player, who is
 * always at the centre. DrawRadar opens the panel, builds a Radar with the cut rectangle, the
 * centre and the colour setting, and hands it to the drawing steps, later ones painting over
 * earlier ones. World offsets from the player become pixels in RadarPoint, and shapes and dots are
 * then cut to the radar's rectangle. Everything between BeginStatusPanel and EndStatusPanel relies
 * on the flight buffer being the current port. Jamming, landing or contactsOff removes the
 * contacts but not the player's dot or the homing arrow.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameFlags.h"
#include "game/player/Cloaking.h"
#include "game/player/RadarColors.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/StatusPanels.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/ShipEquipment.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kLightGrey{0xC000, 0xC000, 0xC000};
constexpr float kPixelsPerUnit = 0.03125f;  // one pixel per 32 units
constexpr uint32_t kRectangleStellar = 0x10;
constexpr int16_t kMediumStellarHeight = 90;
constexpr int16_t kLargeStellarHeight = 200;
constexpr int16_t kDensityMass = 100;
// The square of about 2646 units, which is some 82 radar pixels. Kept squared so that it compares
// with DistanceSquared directly.
constexpr double kArrowDistanceSquared = 7000000.0;
constexpr float kArrowStart = 25.0f;
constexpr float kArrowTip = 50.0f;
constexpr float kBarbLength = 6.0f;
// Measured from the arrow's heading, once to each side, so both barbs fold back from the tip.
constexpr int16_t kBarbAngle = 135;
constexpr int16_t kHyperspaceNav = 3;

// What one redraw shares between its steps. The rectangle is already cut to the bar, while the
// centre comes from the uncut panel; systemIndex is -1 when there is no valid system.
struct Radar {
    Rect rect;     // on the window
    Point centre;  // on the window
    bool colour;   // the player has a colour radar
    int16_t systemIndex;
};

// The radar's pixels from its centre for a world offset; offsets far beyond
// any radar are held to 16 bits rather than overflow.
int16_t RadarOffset(float d)
{
    // An offset of 1000 gives 31.25 and so 31 pixels, and -1000 gives -31. Anything less than 32
    // units away lands on the centre itself.
    const double pixels = std::trunc(static_cast<double>(std::trunc(d)) * kPixelsPerUnit);
    // NaN needs its own test: clamp would let it through, and converting it to an integer is
    // undefined.
    return std::isnan(pixels) ? int16_t{0} : static_cast<int16_t>(std::clamp(pixels, -32767.0, 32767.0));
}

Point RadarPoint(const Radar& radar, float dx, float dy)
{
    return Point{Wrap16(radar.centre.v + RadarOffset(dy)), Wrap16(radar.centre.h + RadarOffset(dx))};
}

// The point's one-pixel rectangle grown by inflate on every side.
Rect AroundPoint(Point p, int16_t inflate)
{
    // An inflate of 1 gives a 3 by 3 square with the point in the middle, 2 gives 5 by 5 and 3
    // gives 7 by 7.
    return Rect{Wrap16(p.v - inflate), Wrap16(p.h - inflate), Wrap16(p.v + 1 + inflate), Wrap16(p.h + 1 + inflate)};
}

// An outline cut to the radar; nothing when nothing of it is left.
void FrameShape(const Radar& radar, const Rect& shape, bool oval, const RGBColor& colour)
{
    Rect cut;
    // The outline is drawn round what is left after the cut, so a shape at the edge is closed
    // along the edge, not left open.
    if (!SectRect(&shape, &radar.rect, &cut)) return;
    RGBForeColor(&colour);
    if (oval) {
        FrameOval(&cut);
    } else {
        FrameRect(&cut);
    }
}

// One pixel inside the radar, written straight into the flight buffer (the
// current port): a crowded system plots dozens of them on every redraw.
void Plot(const Radar& radar, Point p, const RGBColor& colour)
{
    // Guards the raw write below. Right and bottom are exclusive, as in every Rect.
    if (p.h < radar.rect.left || p.h >= radar.rect.right || p.v < radar.rect.top || p.v >= radar.rect.bottom) return;
    const PixMap* pixels = GetPortBitMapForCopyBits(FlightBuffer.port);
    // The address below counts two bytes per pixel, so any other depth draws no dots.
    if (pixels->depth != 16) return;
    const uint16_t value = RGBToPixel(&colour);
    // Rows are counted from the bitmap's own bounds. With bounds at 0, 0 and rowBytes 1280, the
    // point v 10, h 20 lies at byte 12840.
    uint8_t* at = pixels->baseAddr + static_cast<ptrdiff_t>(p.v - pixels->bounds.top) * pixels->rowBytes +
                  static_cast<ptrdiff_t>(p.h - pixels->bounds.left) * 2;
    std::memcpy(at, &value, sizeof value);
}

// The range test must come first, as StellarAt is only asked for an index within the table.
bool ValidStellar(int16_t st) { return st >= 0 && st < kStellarCount && StellarAt(st).exists != 0; }

int16_t StellarInflate(const Stellar& st)
{
    if ((st.flags & kRectangleStellar) != 0 || IsGateOrWormhole(st)) return 1;
    // Without a sprite a height of 32 stands in, which gives the smallest mark. A height of 89
    // gives 1, 90 gives 2 and 200 gives 3.
    const int16_t height = st.sprite != nullptr ? GetSpriteHeight(st.sprite) : int16_t{32};
    if (height < kMediumStellarHeight) return 1;
    return height < kLargeStellarHeight ? int16_t{2} : int16_t{3};
}

void DrawStellars(const Radar& radar)
{
    const ShipObject& player = Ships[0];
    // The caller has checked systemIndex. Entries of the list that name no existing stellar are
    // skipped.
    for (int16_t st : SystemAt(radar.systemIndex).stellars) {
        if (!ValidStellar(st)) continue;
        const Stellar& stellar = StellarAt(st);
        RGBColor colour = *StatusColors.radarDim;
        if (radar.colour) GetStellarRadarColor(st, &colour);
        const Point p = RadarPoint(radar, stellar.x - player.x, stellar.y - player.y);
        const bool oval = (stellar.flags & kRectangleStellar) == 0 && !IsGateOrWormhole(stellar);
        FrameShape(radar, AroundPoint(p, StellarInflate(stellar)), oval, colour);
    }
}

// A cloaked ship shows when its cloak does on radar or the player's scanner
// sees through cloaks.
bool ShowsOnRadar(int16_t slot)
{
    // The cloak test comes first, so an uncloaked ship shows whatever the other two say.
    return !IsShipCloaked(slot) || CloakShowsOnRadar(slot) || Ships[0].scannerFlags[1] == 1;
}

void DrawShips(const Radar& radar)
{
    const ShipObject& player = Ships[0];
    const int16_t target = StatusTargetSlot();
    const bool density = PlayerHasDensityScanner(0);
    // Starts at 1 because slot 0 is the player, plotted by DrawRadar.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (ship.active == 0 || ship.systemIndex != player.systemIndex || !ShowsOnRadar(slot)) continue;
        RGBColor colour = *StatusColors.radarDim;
        if (radar.colour) GetShipRadarColor(slot, &colour);
        // Replaces the target's usual colour during one blink phase, which makes it flash as the
        // radar is redrawn.
        if (slot == target && StatusBar.blinkPhase == 1) colour = radar.colour ? kLightGrey : *StatusColors.radarBright;
        const Point p = RadarPoint(radar, ship.x - player.x, ship.y - player.y);
        const bool heavy =
            ship.shipClass >= 0 && ship.shipClass < kShipClassCount && ShipClasses[ship.shipClass].mass >= kDensityMass;
        // With a density scanner, ships of mass 100 or more become 3 by 3 outlines; the others
        // stay single dots.
        if (density && heavy) {
            FrameShape(radar, AroundPoint(p, 1), false, colour);
        } else {
            Plot(radar, p, colour);
        }
    }
}

bool SystemHasStellar(int16_t systemIndex)
{
    for (int16_t st : SystemAt(systemIndex).stellars)
        if (ValidStellar(st)) return true;
    return false;
}

void LineBetween(FloatPoint from, FloatPoint to)
{
    MoveTo(static_cast<int16_t>(from.x), static_cast<int16_t>(from.y));
    LineTo(static_cast<int16_t>(to.x), static_cast<int16_t>(to.y));
}

// Points home, to the system's centre, from a player far out.
void DrawHomingArrow(const Radar& radar)
{
    const ShipObject& player = Ships[0];
    const FloatPoint at{player.x, player.y};
    // The test for a negative system must stand before SystemHasStellar, which indexes with it.
    // The arrow also keeps the blink rhythm and is left out while a hyperspace course is set.
    if (StatusBar.blinkPhase != 1 || player.navMode == kHyperspaceNav || radar.systemIndex < 0 ||
        !SystemHasStellar(radar.systemIndex) || DistanceSquared(at, FloatPoint{0.0f, 0.0f}) <= kArrowDistanceSquared)
        return;
    const int16_t a = AngleBetween(at, FloatPoint{0.0f, 0.0f});
    const FloatPoint centre{static_cast<float>(radar.centre.h), static_cast<float>(radar.centre.v)};
    // The shaft runs from 25 to 50 pixels out, leaving the middle of the radar clear.
    FloatPoint start = centre, tip = centre;
    MoveByAngle(a, kArrowStart, &start);
    MoveByAngle(a, kArrowTip, &tip);
    RGBForeColor(StatusColors.radarDim);
    LineBetween(start, tip);
    for (int16_t side : {kBarbAngle, static_cast<int16_t>(-kBarbAngle)}) {
        FloatPoint barb = tip;
        MoveByAngle(static_cast<int16_t>(a + side), kBarbLength, &barb);
        LineBetween(tip, barb);
    }
}

void DrawBackground(const Radar& radar, bool contactsOff)
{
    if (!contactsOff && StatusBar.radarJammed) {
        // A new random pattern on each redraw makes the jamming flicker.
        const DecodedImage* pattern = RadarPatterns[RandomInt(kRadarPatternCount)];
        if (pattern != nullptr) {
            FillCRect(&radar.rect, pattern);
        } else {
            FillRectRGB(&radar.rect, &kBlack);
        }
    } else if (radar.colour) {
        FillRectRGB(&radar.rect, &kBlack);
    }
}

}  // namespace

void DrawRadar(bool contactsOff)
{
    Radar radar{};
    if (!BeginStatusPanel(StatusInterface.radarRectangle, &radar.rect)) return;
    // The centre of the whole radar, wherever the bar cuts it.
    const Rect& whole = StatusInterface.radarRectangle;
    const int16_t left = StatusBarLeft();
    // The standard radar spans 30 to 163, so its middle is 96.5. With the bar's left edge at 830
    // that makes 926.5, truncated to 926.
    radar.centre = Point{static_cast<int16_t>((whole.top + whole.bottom) * 0.5),
                         static_cast<int16_t>((whole.left + whole.right) * 0.5 + left)};
    radar.colour = PlayerHasRadar(0);
    const int16_t systemIndex = GetCurrentSystem();
    // Any index out of range becomes -1, the single value the later steps test for.
    radar.systemIndex = systemIndex >= 0 && systemIndex < kSystemCount ? systemIndex : int16_t{-1};
    contactsOff = contactsOff || PlayerLanded;

    DrawBackground(radar, contactsOff);
    if (!contactsOff && !StatusBar.radarJammed) {
        if (radar.systemIndex >= 0) DrawStellars(radar);
        DrawShips(radar);
    }
    RGBColor self = *StatusColors.radarBright;
    if (radar.colour) GetShipRadarColor(0, &self);
    // Drawn after the contacts so that no ship or planet at the same spot hides the player.
    Plot(radar, radar.centre, self);
    DrawHomingArrow(radar);
    EndStatusPanel(radar.rect);
}
