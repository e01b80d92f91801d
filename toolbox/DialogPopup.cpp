// A pop-up's menu held open under the mouse, scrolled when it is taller than
// the window.

#include <algorithm>

#include "platform/Display.h"
#include "toolbox/DialogsInternal.h"
#include "toolbox/EventServices.h"
#include "toolbox/Fonts.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kEntryMargin = 11;
constexpr int32_t kEntryRightInset = 4;

// Measuring needs a port with the dialog font set, so a one-pixel buffer supplies it and the
// caller's port is left undisturbed. If the buffer can't be made the result is 0, and
// TrackPopupMenu falls back on the box's width.
int32_t WidestEntry(const PopupMenu& menu)
{
    OffscreenBuffer scratch{};
    const Rect one{0, 0, 1, 1};
    if (NewOffscreen(&scratch, 0, 16, &one) != kNoErr) return 0;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(scratch.port);
    UseDialogText();
    int32_t widest = 0;
    for (int32_t n = 0; n < menu.count; ++n) widest = std::max<int32_t>(widest, CStringWidth(menu.entries[n].text));
    SetPort(previous);
    DisposeOffscreen(&scratch);
    return widest;
}

// The menu in its buffer, scrolled, with the chosen row (1-based, 0 none)
// inverted, then copied to the window at place.
void DrawMenu(const PopupMenu& menu, OffscreenBuffer* buffer, const Rect& place, int32_t scroll, int32_t chosen)
{
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(buffer->port);
    UseDialogText();
    const Rect local = buffer->rect;
    DrawBevelBox(local, &kBevelFace, kBevelLight, kBevelDark);
    RGBForeColor(&GetDialogHooks().black);
    for (int32_t n = 1; n <= menu.count; ++n) {
        const int32_t rowTop = (n - 1) * kPopupRowHeight - scroll;
        // Rows wholly above or below the buffer are skipped; a row partly in view is still drawn.
        if (rowTop + kPopupRowHeight <= local.top || rowTop >= local.bottom) continue;
        DrawRightAligned(menu.entries[n - 1].text, local.right - kEntryRightInset, rowTop);
        if (n == chosen) {
            const Rect row{Wrap16(rowTop + 2), Wrap16(local.left + 2), Wrap16(rowTop + kPopupRowHeight),
                           Wrap16(local.right - 2)};
            InvertRect(&row);
        }
    }
    // The edges are drawn again after the rows, as a partly scrolled row can run over them.
    DrawBevelBox(local, nullptr, kBevelLight, kBevelDark);
    CopyPortToWindow(buffer->port, local, place);
    SetPort(previous);
    PresentScreen();
}

}  // namespace

// Runs its own loop until the button is released and returns the chosen entry, from 1, or 0 for
// none. The item's value is not changed here; that is up to the caller.
int16_t TrackPopupMenu(DialogRecord* dialog, DialogItem* item)
{
    if (dialog == nullptr || item == nullptr || item->menu == nullptr || item->menu->count == 0) return 0;
    const PopupMenu& menu = *item->menu;
    const Rect box{item->rect.top, Wrap16(item->rect.left + kPopupLabelWidth), item->rect.bottom, item->rect.right};
    const Point start = DialogMouse(dialog);
    // A press on the label, left of the box, does not open the menu.
    if (!PtInRect(start.h, start.v, &box)) return 0;

    int32_t width = std::max<int32_t>(RectWidth(box), WidestEntry(menu) + kEntryMargin);
    // Rounds an odd width up to the next even one: 121 becomes 122.
    width += width & 1;
    const int32_t fullHeight = menu.count * kPopupRowHeight;
    const int32_t windowHeight = gDisplay.height;
    int32_t top = dialog->windowRect.top + item->rect.top;
    int32_t height = fullHeight;
    int32_t maxScroll = 0;
    // A menu that fits is shifted to stay inside the window: 100 high in a window of 480, a top of
    // 450 becomes 380. A taller one fills the window and scrolls over the rest: 600 high gives a
    // maxScroll of 120.
    if (fullHeight <= windowHeight) {
        top = std::clamp(top, 0, windowHeight - fullHeight);
    } else {
        top = 0;
        height = windowHeight;
        maxScroll = fullHeight - windowHeight;
    }
    const int32_t left = dialog->windowRect.left + box.left;
    const Rect place{Wrap16(top), Wrap16(left), Wrap16(top + height), Wrap16(left + width)};
    const Rect local{0, 0, Wrap16(height), Wrap16(width)};
    OffscreenBuffer buffer{};
    if (NewOffscreen(&buffer, 0, 16, &local) != kNoErr) return 0;

    int32_t scroll = 0;
    int32_t chosen = 0;
    bool drawn = false;
    Point last{};
    // Once the menu is up, the place of the release decides, even when the
    // mouse moved and was released within one pump. Released before the menu
    // was shown, nothing is chosen.
    for (bool held = true; held;) {
        held = TrackingMouse();
        if (!held && !drawn) break;
        Point mouse{};
        GetMouse(&mouse);
        const int32_t before = scroll;
        // Holding the mouse in the window's top or bottom row height scrolls one row per pass,
        // paced by the wait in TrackingMouse. For a menu that fits, maxScroll is 0 and nothing
        // moves.
        if (held && mouse.v < kPopupRowHeight) {
            scroll = std::max(scroll - kPopupRowHeight, 0);
        } else if (held && mouse.v >= windowHeight - kPopupRowHeight) {
            scroll = std::min(scroll + kPopupRowHeight, maxScroll);
        }
        // With nothing changed the last choice still holds, also on release. Testing drawn makes
        // the first pass go on to draw.
        if (drawn && scroll == before && mouse.h == last.h && mouse.v == last.v) continue;
        drawn = true;
        last = mouse;
        // Adding the scroll turns the mouse's place into one in the full menu. With rows 16 high,
        // place.top 0 and scroll 32, a mouse at 20 gives 52 / 16 + 1, entry 4. Outside the menu
        // the choice is 0.
        chosen = PtInRect(mouse.h, mouse.v, &place) ? (mouse.v - (place.top - scroll)) / kPopupRowHeight + 1 : 0;
        if (held) DrawMenu(menu, &buffer, place, scroll, chosen);
    }

    DisposeOffscreen(&buffer);
    dialog->redraw = true;
    // The menu was copied straight to the window, so what it covered has to be drawn again.
    RedrawBehindDialogs(true);
    PresentScreen();
    return static_cast<int16_t>(chosen);
}
