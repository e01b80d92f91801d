#include "game/screens/StarMapDrawing.h"

#include "game/data/RecordTables.h"
#include "game/flow/Preferences.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
#include "toolbox/Pictures.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kUpperPaneItem = 2;
constexpr int16_t kMapAreaItem = 3;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kBracketGreen{0, 0xFFFF, 0};
constexpr double kWideBracketsUpToScale = 0.5;

// The map area is composed off screen, in a buffer whose bounds are the area
// itself, so that nothing drawn for the map spills over the panes. Nebulae
// are drawn first into the second buffer and added onto the first. Both live
// for the whole run and follow the area's size.
OffscreenBuffer Composed{};
OffscreenBuffer NebulaScratch{};

bool Fit(OffscreenBuffer& buffer, const Rect& area)
{
    const Rect& now = buffer.rect;
    if (buffer.port != nullptr && now.top == area.top && now.left == area.left && now.bottom == area.bottom &&
        now.right == area.right)
        return true;
    if (buffer.port != nullptr) DisposeOffscreen(&buffer);
    buffer = OffscreenBuffer{};
    return NewOffscreen(&buffer, 0, 16, &area) == 0;
}

Rect ItemRect(DialogRecord* dialog, int16_t item)
{
    int16_t kind = 0;
    DialogItem* handle = nullptr;
    Rect rect{};
    GetDialogItem(dialog, item, &kind, &handle, &rect);
    return rect;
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
        const Rect onScreen{corner.v, corner.h, Extent(corner.v, nebula.mapHeight),
                            Extent(corner.h, nebula.mapWidth)};
        Rect shown{};
        if (!SectRect(&onScreen, &area, &shown)) continue;
        DecodedImage* picture = NebulaPicture(n, onScreen);
        if (picture == nullptr) continue;
        if (quick) {
            SetPort(Composed.port);
            DrawPicture(picture, &onScreen);
            continue;
        }
        SetPort(NebulaScratch.port);
        DrawPicture(picture, &onScreen);
        CopyBits(Pixels(NebulaScratch.port), Pixels(Composed.port), &shown, &shown, kModeAddMax);
    }
    SetPort(Composed.port);
}

// Two strokes at each corner, from 1 to 4 pixels away along each side.
void DrawBrackets(const Rect& area)
{
    if (!SystemInTable(MapSelectedSystem)) return;
    const Point p = MapPoint(area, Systems[MapSelectedSystem].x, Systems[MapSelectedSystem].y);
    const int32_t half = MapScale > kWideBracketsUpToScale ? 6 : 8;
    PenSize(1, 1);
    RGBForeColor(&kBracketGreen);
    for (const int32_t dh : {-1, 1}) {
        for (const int32_t dv : {-1, 1}) {
            const int32_t h = p.h + dh * half;
            const int32_t v = p.v + dv * half;
            MoveTo(Wrap16(h - dh), Wrap16(v));
            LineTo(Wrap16(h - dh * 4), Wrap16(v));
            MoveTo(Wrap16(h), Wrap16(v - dv));
            LineTo(Wrap16(h), Wrap16(v - dv * 4));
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
    SetPort(Composed.port);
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
    PaintRect(&dialog->localRect);
    if (!quick && StarMapBackground != nullptr) DrawPicture(StarMapBackground, &dialog->localRect);
    const Rect area = ItemRect(dialog, kMapAreaItem);
    const Rect areaOnWindow = OnWindow(dialog, area);
    const bool visible = quick || RectInRgn(&areaOnWindow, GetWindowVisRgn(GetDialogWindow(dialog)));
    if (visible && !EmptyRect(&area) && Fit(Composed, area) && (quick || Fit(NebulaScratch, area))) {
        ComposeMapArea(area, quick);
        CopyBits(Pixels(Composed.port), Pixels(dialog->buffer.port), &area, &area, kModeCopy);
        CopyBits(Pixels(dialog->buffer.port), Pixels(&GameWindowPort), &area, &areaOnWindow, kModeCopy);
    }
    if (!quick) {
        SetPort(dialog->buffer.port);
        DrawUpperPane(dialog);
        DrawLowerPane(dialog);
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
