#include "game/screens/StarMapDrawing.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/Preferences.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Pictures.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kBracketGreen{0, 0xFFFF, 0};
constexpr double kWideBracketsUpToScale = 0.5;

// The map area is composed off screen, in a buffer whose bounds are the area
// itself, so that nothing drawn for the map spills over the panes; nebulae
// are drawn first into a second one and added onto the first. Both are made
// at the map's first drawing and kept until it closes: a drag redraws at
// every mouse step.
struct MapBuffers {
    OffscreenBuffer composed{};
    OffscreenBuffer nebula{};
    Rect area{};
};

MapBuffers Buffers;

bool BuffersReady() { return Buffers.composed.port != nullptr && Buffers.nebula.port != nullptr; }

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool PrepareMapBuffers(const Rect& area)
{
    if (BuffersReady() && SameRect(area, Buffers.area)) return true;
    ReleaseMapBuffers();
    Buffers.area = area;
    if (NewOffscreen(&Buffers.composed, 0, 16, &area) == 0 && NewOffscreen(&Buffers.nebula, 0, 16, &area) == 0)
        return true;
    ReleaseMapBuffers();
    return false;
}

PixMap* Pixels(GrafPort* port) { return GetPortBitMapForCopyBits(port); }

// Universe units to screen pixels, truncated and kept in 16 bits.
int16_t Extent(int16_t from, int16_t units)
{
    const double end = from + units / MapScale;
    if (!(end > -32768.0)) return INT16_MIN;
    if (end >= 32767.0) return INT16_MAX;
    return static_cast<int16_t>(end);
}

// The last of the nebula's pictures that fits the rectangle, else the first;
// null when that one is missing.
DecodedImage* NebulaPicture(int n, const Rect& onScreen)
{
    DecodedImage* chosen = NebulaPictures[n][0];
    for (int k = 1; k < kNebulaPicturesEach; ++k) {
        DecodedImage* picture = NebulaPictures[n][k];
        if (picture != nullptr && picture->width <= RectWidth(onScreen) && picture->height <= RectHeight(onScreen))
            chosen = picture;
    }
    return chosen;
}

bool HasPictures(int n)
{
    for (DecodedImage* picture : NebulaPictures[n]) {
        if (picture != nullptr) return true;
    }
    return false;
}

void DrawNebulae(const Rect& area, bool quick)
{
    if (Nebulae == nullptr) return;
    for (int n = 0; n < kNebulaCount; ++n) {
        if (!HasPictures(n)) continue;
        const Nebula& nebula = Nebulae[n];
        const Point corner = MapPoint(area, nebula.mapX, nebula.mapY);
        const Rect onScreen{corner.v, corner.h, Extent(corner.v, nebula.mapHeight), Extent(corner.h, nebula.mapWidth)};
        Rect shown{};
        if (!SectRect(&onScreen, &area, &shown)) continue;
        DecodedImage* picture = NebulaPicture(n, onScreen);
        if (picture == nullptr) continue;
        if (quick) {
            SetPort(Buffers.composed.port);
            DrawPicture(picture, &onScreen);
            continue;
        }
        SetPort(Buffers.nebula.port);
        DrawPicture(picture, &onScreen);
        CopyBits(Pixels(Buffers.nebula.port), Pixels(Buffers.composed.port), &shown, &shown, kModeAddMax);
    }
    SetPort(Buffers.composed.port);
}

// The pixels from a to b inclusive along a row (or, swapped, a column).
void Stroke(int32_t h1, int32_t v1, int32_t h2, int32_t v2)
{
    const Rect stroke{Wrap16(std::min(v1, v2)), Wrap16(std::min(h1, h2)), Wrap16(std::max(v1, v2) + 1),
                      Wrap16(std::max(h1, h2) + 1)};
    PaintRect(&stroke);
}

// Two strokes at each corner, from 1 to 4 pixels away along each side.
void DrawBrackets(const Rect& area)
{
    if (!SystemInTable(MapSelectedSystem)) return;
    const Point p = MapPoint(area, SystemAt(MapSelectedSystem).x, SystemAt(MapSelectedSystem).y);
    const int32_t half = MapScale > kWideBracketsUpToScale ? 6 : 8;
    RGBForeColor(&kBracketGreen);
    for (const int32_t dh : {-1, 1}) {
        for (const int32_t dv : {-1, 1}) {
            const int32_t h = p.h + dh * half;
            const int32_t v = p.v + dv * half;
            Stroke(h - dh, v, h - dh * 4, v);
            Stroke(h, v - dv, h, v - dv * 4);
        }
    }
}

Rect OnWindow(const DialogRecord* dialog, Rect rect)
{
    OffsetRect(&rect, dialog->windowRect.left, dialog->windowRect.top);
    return rect;
}

void ComposeMapArea(const Rect& area, bool quick)
{
    SetPort(Buffers.composed.port);
    PenSize(1, 1);
    RGBForeColor(&kBlack);
    PaintRect(&area);
    if (!quick && Prefs.starMapSwitch != 0) DrawGovernmentOverlay(area);
    DrawNebulae(area, quick);
    DrawMapContent(area);
    DrawBrackets(area);
    DrawMapNames(area);
}

}  // namespace

void DrawStarMap(bool quick)
{
    DialogRecord* dialog = StarMapDialog;
    if (dialog == nullptr || dialog->buffer.port == nullptr) return;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(dialog->buffer.port);
    PenSize(1, 1);
    RGBForeColor(&kBlack);
    // A quick drawing shows only the map area, which it paints itself.
    if (!quick) PaintRect(&dialog->localRect);
    if (!quick && StarMapBackground != nullptr) DrawPicture(StarMapBackground, &dialog->localRect);
    const Rect area = DialogItemRect(dialog, kStarMapAreaItem);
    const Rect areaOnWindow = OnWindow(dialog, area);
    const bool visible = quick || RectInRgn(&areaOnWindow, GetWindowVisRgn(GetDialogWindow(dialog)));
    if (visible && !EmptyRect(&area)) {
        if (PrepareMapBuffers(area)) {
            ComposeMapArea(area, quick);
            CopyBits(Pixels(Buffers.composed.port), Pixels(dialog->buffer.port), &area, &area, kModeCopy);
            CopyBits(Pixels(dialog->buffer.port), Pixels(&GameWindowPort), &area, &areaOnWindow, kModeCopy);
        }
        SetPort(dialog->buffer.port);
    }
    if (!quick) {
        DrawUpperPane(dialog);
        DrawLowerPane(dialog);
        DrawButtonBar(dialog, StarMapButtonBar(Prefs.starMapSwitch != 0), StarMapBarState(), -1);
        CopyBits(Pixels(dialog->buffer.port), Pixels(&GameWindowPort), &dialog->localRect, &dialog->windowRect,
                 kModeCopy);
    }
    SetPort(previous);
    PresentScreen();
}

void ReleaseMapBuffers()
{
    if (Buffers.nebula.port != nullptr) DisposeOffscreen(&Buffers.nebula);
    if (Buffers.composed.port != nullptr) DisposeOffscreen(&Buffers.composed);
    Buffers = MapBuffers{};
}

void DrawStarMapQuick(int16_t dh, int16_t dv)
{
    if (dh == 0 && dv == 0) return;
    DrawStarMap(true);
}
