/*
 * Draws the inside of the star map: the plotted route, the links, the system dots with their
 * icons, the gate arrows and the names. DrawMapContent first fills a shared array of points and
 * one of active equivalents, and the drawing steps read both, so the arrays must be filled first.
 * Later steps paint over earlier ones, which puts dots on top of line ends and names on top of
 * everything. GateDestination turns one link of the current gate into a system, for the arrows
 * here and for callers elsewhere.
 */
#include "game/screens/StarMapDrawing.h"

#include <array>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/player/GateTravel.h"
#include "game/screens/StarMapRoute.h"
#include "game/player/RadarColors.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
#include "game/ships/Geometry.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kLinksEach = 16;
constexpr int kGateLinks = 8;
// MapScale divides map distances, so a larger value means a smaller map. Above this value the dots
// are drawn small.
constexpr double kFineDotsAboveScale = 0.5;
constexpr float kArrowStroke = 8.0f;
// An icon reaches 16 pixels from its system's point, so 17 in a strict comparison just covers it.
constexpr int32_t kIconReach = 17;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kRouteGreen{0, 0xFFFF, 0};
constexpr RGBColor kChosenLinkGreen{0, 0x9900, 0};
constexpr RGBColor kLinkGrey{0x4E20, 0x4E20, 0x4E20};
constexpr RGBColor kGateModeLinkGrey{0x0FA0, 0x0FA0, 0x0FA0};
constexpr RGBColor kCyan{0, 0xFFFF, 0xFFFF};

// Set once a system's links are drawn, so that each link is drawn from the
// first of its two ends only.
std::array<uint8_t, kSystemCount> LinksDrawn{};

void Colour(const RGBColor& colour) { RGBForeColor(&colour); }

void LineBetween(Point from, Point to)
{
    MoveTo(from.h, from.v);
    LineTo(to.h, to.v);
}

// Every system's point, worked out once per drawing of the content.
std::array<Point, kSystemCount> Points{};

// Every system's active equivalent (-1 none), also worked out once per drawing:
// the links ask for it many times over.
std::array<int16_t, kSystemCount> Actives{};

// An index outside the table gives -1 instead of a read outside Actives, so a raw link can be
// passed in unchecked.
int16_t ActiveOf(int16_t sys) { return SystemInTable(sys) ? Actives[sys] : int16_t{-1}; }

// The active equivalent of link k of the system, -1 none.
int16_t ActiveLink(int16_t sys, int k) { return ActiveOf(SystemAt(sys).links[k]); }

// navTarget holds a slot in the current system's link list, not a system, so the same link seen
// from its other end does not match.
bool ChosenLink(int16_t sys, int k)
{
    const ShipObject& player = Ships[0];
    return sys == GetCurrentSystem() && player.navMode == kNavModeLink && player.navTarget == k;
}

void DrawRoute()
{
    // The route and the gate arrows exclude each other: DrawGateArrows draws only in gate mode.
    if (GateMode) return;
    PenSize(2, 2);
    Colour(kRouteGreen);
    for (int i = 0; i + 1 < kPlottedRouteLength; ++i) {
        const int16_t from = PlottedRoute[i];
        const int16_t to = PlottedRoute[i + 1];
        // ContentPoint does no range check, so both ends are tested first. An entry outside the
        // table drops the segments on either side of it.
        if (SystemInTable(from) && SystemInTable(to)) LineBetween(ContentPoint(from), ContentPoint(to));
    }
}

void DrawLinks(int16_t here, const RGBColor& linkColour)
{
    PenSize(1, 1);
    // The current system's links are drawn even if it is unexplored; the loop below takes only
    // explored systems that are shown on the map.
    if (SystemInTable(here)) {
        Colour(linkColour);
        for (int k = 0; k < kLinksEach; ++k) {
            const int16_t link = ActiveLink(here, k);
            if (link >= 0) LineBetween(ContentPoint(here), ContentPoint(link));
        }
        LinksDrawn[here] = 1;
    }
    for (int16_t s = 0; s < kSystemCount; ++s) {
        const StarSystem& sys = SystemAt(s);
        if (sys.active == 0 || sys.explored <= 0 || sys.mapShown == 0) continue;
        for (int k = 0; k < kLinksEach; ++k) {
            const int16_t link = ActiveLink(s, k);
            // A flagged target has already drawn its own links. If explored systems 3 and 7 link
            // to each other and neither is current, 3 draws the line and 7 skips it, because
            // LinksDrawn[3] is then 1.
            if (link < 0 || LinksDrawn[link] != 0) continue;
            Colour(ChosenLink(s, k) ? kChosenLinkGreen : linkColour);
            LineBetween(ContentPoint(s), ContentPoint(link));
        }
        LinksDrawn[s] = 1;
    }
    // The chosen link is painted again at the end because grey links drawn after it may cross it.
    // navTarget indexes the link list, hence the range check.
    const int16_t chosen = Ships[0].navTarget;
    if (SystemInTable(here) && Ships[0].navMode == kNavModeLink && chosen >= 0 && chosen < kLinksEach) {
        const int16_t link = ActiveLink(here, chosen);
        if (link >= 0) {
            Colour(kChosenLinkGreen);
            LineBetween(ContentPoint(here), ContentPoint(link));
        }
    }
}

// The bases of the systems that carry an icon: 1 mission, 2 preview.
std::array<uint8_t, kSystemCount> IconBases()
{
    // Marks are kept by base system, so DrawDots finds them from any system that shares the base.
    // They are bits: a base with both marks holds 3.
    std::array<uint8_t, kSystemCount> bases{};
    for (const int16_t mission : MapMissionSystems) {
        const int16_t base = GetBaseSystem(mission);
        if (SystemInTable(base)) bases[base] |= 1;
    }
    const int16_t preview = GetBaseSystem(MapPreviewSystem);
    if (SystemInTable(preview)) bases[preview] |= 2;
    return bases;
}

void DrawIcon(DecodedImage* icon, int16_t left, int16_t top)
{
    if (icon == nullptr) return;
    const Rect square{top, left, Wrap16(top + 16), Wrap16(left + 16)};
    PlotCIcon(&square, icon);
}

// Whether a dot or an icon at the point can reach into the area.
bool NearArea(const Rect& area, Point p)
{
    // A point 16 pixels left of the area passes and one 17 pixels left fails.
    return p.h > area.left - kIconReach && p.h < area.right + kIconReach && p.v > area.top - kIconReach &&
           p.v < area.bottom + kIconReach;
}

// A frame drawn with a pen of this size lies inside the rectangle.
void FrameInside(Rect rect, int16_t pen)
{
    // A pen of 2 becomes two one-pixel frames, the second inset by one. The rectangle is a copy,
    // so the caller's stays unchanged.
    for (int16_t k = 0; k < pen; ++k) {
        FrameRect(&rect);
        InsetRect(&rect, 1, 1);
    }
}

void DrawDots(const Rect& area, int16_t here)
{
    const bool fine = MapScale > kFineDotsAboveScale;
    // Negative insets grow the empty rectangle around the point: -4 gives a square of 8 pixels, -6
    // one of 12.
    const int16_t outset = fine ? int16_t{-4} : int16_t{-6};
    const std::array<uint8_t, kSystemCount> bases = IconBases();
    for (int16_t s = 0; s < kSystemCount; ++s) {
        const StarSystem& sys = SystemAt(s);
        if (sys.active == 0 || sys.defined == 0) continue;
        const Point p = ContentPoint(s);
        if (!NearArea(area, p)) continue;
        const int16_t base = GetBaseSystem(s);
        const uint8_t icons = SystemInTable(base) ? bases[base] : uint8_t{0};
        const bool preview = (icons & 2) != 0;
        // Where both marks fall on one base, the preview icon replaces the mission icon unless
        // MapPreviewKeepsIcon is set. They can show together because one goes to the upper left of
        // the point and the other to the upper right.
        const bool mission = (icons & 1) != 0 && (!preview || MapPreviewKeepsIcon != 0);
        const bool seen = s == here || (Actives[s] >= 0 && sys.explored > 0) || sys.mapShown != 0;
        // Either icon is enough to get a system drawn, even one that is unexplored and not shown
        // on the map.
        if (!seen && !mission && !preview) continue;
        Rect dot{p.v, p.h, p.v, p.h};
        InsetRect(&dot, outset, outset);
        Colour(kBlack);
        PaintRect(&dot);
        RGBColor rim{};
        GetSystemMapColor(s, &rim);
        Colour(rim);
        FrameInside(dot, fine ? 1 : 2);
        if (mission) DrawIcon(MapIcons[0], Wrap16(p.h - 16), Wrap16(p.v - 16));
        if (preview) DrawIcon(MapIcons[1], p.h, Wrap16(p.v - 16));
    }
    PenSize(1, 1);
    // The current system's centre is filled after the loop, so that no neighbouring dot or icon
    // covers it.
    if (!SystemInTable(here)) return;
    const Point p = ContentPoint(here);
    Rect dot{p.v, p.h, p.v, p.h};
    // One black pixel stays between the rim and the cyan centre: a small dot is 8 wide, its rim
    // leaves 6 and the centre takes 4; for a large dot the widths are 12, 8 and 6.
    const int16_t inner = fine ? int16_t{-2} : int16_t{-3};
    InsetRect(&dot, inner, inner);
    Colour(kCyan);
    PaintRect(&dot);
}

void Stroke(FloatPoint from, int16_t angle)
{
    FloatPoint to = from;
    MoveByAngle(angle, kArrowStroke, &to);
    MoveTo(static_cast<int16_t>(from.x), static_cast<int16_t>(from.y));
    LineTo(static_cast<int16_t>(to.x), static_cast<int16_t>(to.y));
}

void DrawGateArrows(int16_t here)
{
    if (!GateMode || !StellarInTable(GateStellar) || !SystemInTable(here)) return;
    const Point home = ContentPoint(here);
    for (int k = 0; k < kGateLinks; ++k) {
        const int16_t d = GateDestination(k);
        if (d < 0) continue;
        const bool selected = d == MapSelectedSystem;
        PenSize(selected ? 3 : 2, selected ? 3 : 2);
        Colour(selected ? kWhite : kCyan);
        const Point p = ContentPoint(d);
        LineBetween(p, home);
        const FloatPoint tip{static_cast<float>(p.h), static_cast<float>(p.v)};
        // The angle runs from the destination back to the current system. The strokes leave the
        // tip 45 degrees to either side of it, 315 being 45 the other way, so the arrowhead points
        // at the destination.
        const int16_t towards = AngleBetween(tip, FloatPoint{static_cast<float>(home.h), static_cast<float>(home.v)});
        Stroke(tip, static_cast<int16_t>(towards + 45));
        Stroke(tip, static_cast<int16_t>(towards + 315));
        // Links and dots are already drawn at this point, so the mark affects them from the next
        // drawing on.
        SystemAt(d).mapShown = 1;
    }
    PenSize(1, 1);
    Colour(kBlack);
}

}  // namespace

// Follows link k of the gate to its exit stellar, then to that stellar's system, and returns the
// active equivalent. The result is -1 outside gate mode and for a bad k or an empty link, so
// callers can simply try each k.
int16_t GateDestination(int k)
{
    if (!GateMode || !StellarInTable(GateStellar) || k < 0 || k >= kGateLinks) return -1;
    const int16_t gateExit = StellarAt(GateStellar).gateLinks[k];
    if (!StellarInTable(gateExit)) return -1;
    int16_t sys = StellarAt(gateExit).systemIndex;
    // The index stored with the exit is preferred; the search is the fallback when that index is
    // not a valid system.
    if (!SystemInTable(sys)) sys = FindSystemOfStellar(gateExit);
    return GetActiveEquivalentSystem(sys);
}

void DrawMapContent(const Rect& area)
{
    if (Systems == nullptr || Ships == nullptr || Stellars == nullptr) return;
    // Every drawing starts with no link drawn: the flight view's panel draws
    // without the map clearing the flags before it.
    LinksDrawn.fill(0);
    SystemMapPoints(area, Points.data());
    for (int16_t s = 0; s < kSystemCount; ++s) Actives[s] = GetActiveEquivalentSystem(s);
    const int16_t here = GetCurrentSystem();
    DrawRoute();
    DrawLinks(here, GateMode ? kGateModeLinkGrey : kLinkGrey);
    DrawDots(area, here);
    DrawGateArrows(here);
    DrawMapNames(area);
}

// Returns the point from the last DrawMapContent without checking the index. Callers need a system
// in the table, and a change of area, scale or scroll shows here only after another drawing.
Point ContentPoint(int16_t sys) { return Points[sys]; }
