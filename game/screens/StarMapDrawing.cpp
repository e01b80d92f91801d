#include "game/screens/StarMapDrawing.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/flow/Preferences.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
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
// for one drawing only: the map keeps no memory while it is closed.
struct MapBuffers {
    OffscreenBuffer composed{};
    OffscreenBuffer nebula{};
    bool ready = false;

    MapBuffers(const Rect& area, bool quick)
    {
        ready = NewOffscreen(&composed, 0, 16, &area) == 0 && (quick || NewOffscreen(&nebula, 0, 16, &area) == 0);
    }
    ~MapBuffers()
    {
        if (nebula.port != nullptr) DisposeOffscreen(&nebula);
        if (composed.port != nullptr) DisposeOffscreen(&composed);
    }
    MapBuffers(const MapBuffers&) = delete;
    MapBuffers& operator=(const MapBuffers&) = delete;
};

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

void DrawNebulae(const MapBuffers& buffers, const Rect& area, bool quick)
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
            SetPort(buffers.composed.port);
            DrawPicture(picture, &onScreen);
            continue;
        }
        SetPort(buffers.nebula.port);
        DrawPicture(picture, &onScreen);
        CopyBits(Pixels(buffers.nebula.port), Pixels(buffers.composed.port), &shown, &shown, kModeAddMax);
    }
    SetPort(buffers.composed.port);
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
    const Point p = MapPoint(area, Systems[MapSelectedSystem].x, Systems[MapSelectedSystem].y);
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

void ComposeMapArea(const MapBuffers& buffers, const Rect& area, bool quick)
{
    SetPort(buffers.composed.port);
    PenSize(1, 1);
    RGBForeColor(&kBlack);
    PaintRect(&area);
    if (!quick && Prefs.starMapSwitch != 0) DrawGovernmentOverlay(area);
    DrawNebulae(buffers, area, quick);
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
    const Rect area = MapItemRect(dialog, kStarMapAreaItem);
    const Rect areaOnWindow = OnWindow(dialog, area);
    const bool visible = quick || RectInRgn(&areaOnWindow, GetWindowVisRgn(GetDialogWindow(dialog)));
    if (visible && !EmptyRect(&area)) {
        const MapBuffers buffers(area, quick);
        if (buffers.ready) {
            ComposeMapArea(buffers, area, quick);
            CopyBits(Pixels(buffers.composed.port), Pixels(dialog->buffer.port), &area, &area, kModeCopy);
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

void DrawStarMapQuick(int16_t dh, int16_t dv)
{
    if (dh == 0 && dv == 0) return;
    DrawStarMap(true);
}
