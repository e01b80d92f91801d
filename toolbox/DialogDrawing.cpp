// The fixed look of dialog items, and redrawing the stack.

#include <algorithm>
#include <cstring>

#include "toolbox/DialogsInternal.h"
#include "toolbox/Fonts.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kCheckBoxSide = 17;
// The title starts three pixels to the right of the 17-pixel box.
constexpr int16_t kCheckBoxTitleOffset = 20;
constexpr int16_t kEditInset = 3;

const RGBColor& Black() { return GetDialogHooks().black; }
const RGBColor& White() { return GetDialogHooks().white; }

void SetPixel(int16_t h, int16_t v)
{
    // A Rect lists top, left, bottom, right, so v comes first: h = 5, v = 9 gives {9, 5, 10, 6}.
    // The pixel takes the port's current foreground colour.
    const Rect pixel{v, h, Wrap16(v + 1), Wrap16(h + 1)};
    PaintRect(&pixel);
}

void DrawLineBetween(int16_t h1, int16_t v1, int16_t h2, int16_t v2)
{
    MoveTo(h1, v1);
    LineTo(h2, v2);
}

// Leaves black as the foreground colour. DrawButton and DrawEditText rely on that for the text
// they draw next.
void FrameInBlack(const Rect& rect)
{
    RGBForeColor(&Black());
    FrameRect(&rect);
}

// Measures in the current port's font, so UseDialogText must have been applied to that port first.
// Null or empty text is 0 wide.
int16_t TextWidth(const char* text, int32_t length)
{
    return text != nullptr && length > 0 ? MeasureText(text, static_cast<int16_t>(length)) : 0;
}

// The value is 1 while TrackControl holds the button down with the mouse inside. Swapping the
// light and dark edges then makes it look sunk.
void DrawButton(const DialogItem& item, bool focused)
{
    const bool pressed = item.value == 1;
    if (pressed) {
        DrawBevelBox(item.rect, &kBevelPressedFace, kBevelDark, kBevelLight);
    } else {
        DrawBevelBox(item.rect, &kBevelFace, kBevelLight, kBevelDark);
    }
    FrameInBlack(item.rect);
    const int32_t centre = (item.rect.left + item.rect.right) / 2;
    // The start is half the text's width left of the centre: a button from 10 to 90 with text 30
    // wide starts it at 50 - 15 = 35.
    MoveTo(Wrap16(centre - TextWidth(item.text, ItemTextLength(&item)) / 2),
           Wrap16((item.rect.top + item.rect.bottom + kDialogTextSize) / 2 - 1));
    DrawCString(item.text);
    if (focused) {
        Rect inner = item.rect;
        InsetRect(&inner, 3, 3);
        DrawDottedFrame(inner);
    }
}

void DrawCheckBox(const DialogItem& item, bool focused)
{
    // The box sits at the top of the item, while the title is centred on the item's full height.
    // The two line up only if the item is about as tall as the box.
    const Rect box{item.rect.top, item.rect.left, Wrap16(item.rect.top + kCheckBoxSide),
                   Wrap16(item.rect.left + kCheckBoxSide)};
    const bool checked = item.value != 0;
    if (checked) {
        DrawBevelBox(box, &kBevelFace, kBevelDark, kBevelLight);
        RGBForeColor(&White());
        const int16_t near = 3;
        const int16_t far = kCheckBoxSide - 3;  // the far end is not drawn
        // far is 14, so this stroke covers offsets 3 to 13 and leaves three pixels free on both
        // sides of the 17.
        DrawLineBetween(Wrap16(box.left + near), Wrap16(box.top + near), Wrap16(box.left + far), Wrap16(box.top + far));
        DrawLineBetween(Wrap16(box.left + far), Wrap16(box.top + near), Wrap16(box.left + near), Wrap16(box.top + far));
    } else {
        DrawBevelBox(box, &kBevelFace, kBevelLight, kBevelDark);
    }
    FrameInBlack(box);
    const int16_t h = Wrap16(item.rect.left + kCheckBoxTitleOffset);
    const int16_t v = Wrap16((item.rect.top + item.rect.bottom) / 2 + 5);
    MoveTo(h, v);
    DrawCString(item.text);
    if (focused) {
        // The dotted frame is built round the title from its baseline v and measured width,
        // leaving the box outside it.
        const Rect title{Wrap16(v - kDialogTextSize - 1), Wrap16(h - 2), Wrap16(v + 4),
                         Wrap16(h + TextWidth(item.text, ItemTextLength(&item)) + 2)};
        DrawDottedFrame(title);
    }
}

// Sets black itself, since the port is shared by the items and the colour left by the previous one
// is not known here.
void DrawStaticText(const DialogItem& item, bool focused)
{
    RGBForeColor(&Black());
    TETextBox(item.text, ItemTextLength(&item), &item.rect);
    if (focused) DrawDottedFrame(item.rect);
}

// For an edit field, minimum and maximum are the start and end of the selection in characters.
// Equal values mean a caret, which is how PlaceCaret sets them; a double click sets 0 and the
// text's length.
void DrawEditText(const DialogItem& item, bool focused)
{
    const Rect& r = item.rect;
    Rect outer = r;
    InsetRect(&outer, -1, -1);
    DrawBevelBox(outer, &White(), kBevelLight, White());
    FrameInBlack(r);
    const int32_t length = ItemTextLength(&item);
    const Rect clip{r.top, r.left, r.bottom, Wrap16(r.right - kEditInset)};
    MoveTo(Wrap16(r.left + kEditInset), Wrap16(r.bottom - kEditInset));
    if (length > 0) DrawTextInPort(reinterpret_cast<const uint8_t*>(item.text), length, &clip, false, 0);
    if (!focused) return;
    // The stored positions may lie outside the text, so both are limited before measuring. With
    // length 5, minimum 8 and maximum 2, start becomes 5 and end 5: a caret after the last
    // character.
    const int32_t start = std::clamp(item.minimum, 0, length);
    const int32_t end = std::clamp(item.maximum, start, length);
    if (start < end) {
        const Rect selection{Wrap16(r.top + 1), Wrap16(r.left + 1 + TextWidth(item.text, start)), Wrap16(r.bottom - 1),
                             Wrap16(std::min<int32_t>(r.left + 1 + TextWidth(item.text, end), r.right - 1))};
        // Inverting works on pixels already drawn, so it must follow the text. The right edge
        // stops inside the field when the text is longer than it.
        InvertRect(&selection);
    } else if (CaretVisible) {
        // The offset of 2 matches the one PlaceCaret subtracts from a click, so the caret appears
        // where the click was measured. A caret too near the right edge or beyond it is not drawn.
        const int16_t h = Wrap16(r.left + 2 + TextWidth(item.text, start));
        if (h < r.right - 3) DrawLineBetween(h, Wrap16(r.bottom - 3), h, Wrap16(r.top + 3));
    }
}

// A minimum of 0 draws the closed box with the chosen entry; any other value draws the open list.
// A missing menu counts as one without entries, so neither path touches its entries.
void DrawPopup(const DialogItem& item, bool focused)
{
    const Rect& r = item.rect;
    const Rect label{r.top, Wrap16(r.left + 5), r.bottom, Wrap16(r.left + kPopupLabelWidth)};
    EraseRect(&label);
    const PopupMenu* menu = item.menu;
    RGBForeColor(&Black());
    if (menu != nullptr) {
        MoveTo(label.left, RowBaseline(r.top));
        DrawCString(menu->title);
    }
    Rect box{r.top, Wrap16(r.left + kPopupLabelWidth), r.bottom, r.right};
    const int32_t count = menu != nullptr ? menu->count : 0;
    if (item.minimum == 0) {
        DrawBevelBox(box, &kBevelFace, kBevelLight, kBevelDark);
        RGBForeColor(&Black());
        // Entries are numbered from 1, so value 1 shows entries[0]. A value of 0 or above the
        // count leaves the box empty.
        if (item.value >= 1 && item.value <= count)
            DrawRightAligned(menu->entries[item.value - 1].text, r.right - 3, r.top);
        if (focused) {
            InsetRect(&box, 3, 3);
            DrawDottedFrame(box);
        }
        return;
    }
    // The open list is as tall as its rows need, whatever the item's own bottom, so it can reach
    // past the item's rectangle.
    box.bottom = Wrap16(box.top + count * kPopupRowHeight);
    DrawBevelBox(box, &kBevelFace, kBevelLight, kBevelDark);
    RGBForeColor(&Black());
    for (int32_t n = 1; n <= count; ++n) {
        // Row 1 starts at the top of the box and row 3 two row heights below it.
        const int32_t rowTop = box.top + (n - 1) * kPopupRowHeight;
        DrawRightAligned(menu->entries[n - 1].text, r.right - 3, rowTop);
        if (n == item.value) {
            const Rect selected{Wrap16(rowTop + 2), Wrap16(box.left + 2), Wrap16(rowTop + kPopupRowHeight),
                                Wrap16(box.right - 2)};
            InvertRect(&selected);
        }
    }
}

void DrawItem(const DialogItem& item, bool focused)
{
    switch (item.kind) {
        case kButtonItem: DrawButton(item, focused); break;
        case kCheckBoxItem: DrawCheckBox(item, focused); break;
        case kStaticTextItem: DrawStaticText(item, focused); break;
        case kEditTextItem: DrawEditText(item, focused); break;
        case kIconItem: PlotCIcon(&item.rect, item.image); break;
        case kPictureItem: DrawPicture(item.image, &item.rect); break;
        case kPopupMenuItem: DrawPopup(item, focused); break;
        default: break;  // user items and plain controls: the draw callback draws them
    }
}

}  // namespace

// Read when an edit field is drawn; a change shows once its dialog is drawn again.
bool CaretVisible = true;

int16_t RowBaseline(int32_t rowTop) { return Wrap16(rowTop + (kDialogTextSize + kPopupRowHeight) / 2 - 1); }

// The width is measured first, then the start is set back from right by it. The text must not be
// null, because strlen reads it before TextWidth could turn null away.
void DrawRightAligned(const char* text, int32_t right, int32_t rowTop)
{
    MoveTo(Wrap16(right - TextWidth(text, static_cast<int32_t>(std::strlen(text)))), RowBaseline(rowTop));
    DrawCString(text);
}

// The font settings belong to the current port, so this comes after SetPort and before any
// measuring or drawing of text.
void UseDialogText()
{
    TextFont(kDialogFont);
    TextSize(kDialogTextSize);
    TextFace(kDialogTextFace);
}

// The edges run one pixel inside the rectangle, leaving the outermost ring for a black frame.
// LineTo omits its end pixel: in a 10 by 10 box at 0, light covers 1 to 8 on row 1 and column 1,
// and dark runs from 8 down to 2, so the shared corners stay light. A null face keeps what is
// inside. The foreground is left dark, so callers set their colour again.
void DrawBevelBox(const Rect& rect, const RGBColor* face, const RGBColor& light, const RGBColor& dark)
{
    if (face != nullptr) FillRectRGB(&rect, face);
    RGBForeColor(&light);
    DrawLineBetween(Wrap16(rect.left + 1), Wrap16(rect.top + 1), Wrap16(rect.right - 1), Wrap16(rect.top + 1));
    DrawLineBetween(Wrap16(rect.left + 1), Wrap16(rect.top + 1), Wrap16(rect.left + 1), Wrap16(rect.bottom - 1));
    RGBForeColor(&dark);
    DrawLineBetween(Wrap16(rect.right - 2), Wrap16(rect.bottom - 2), Wrap16(rect.left + 1), Wrap16(rect.bottom - 2));
    DrawLineBetween(Wrap16(rect.right - 2), Wrap16(rect.bottom - 2), Wrap16(rect.right - 2), Wrap16(rect.top + 1));
}

// Sets every second pixel along the four sides in the current foreground colour. The last corner
// is set separately: with left 0 and right 6 the steps 1, 3, 5 reach the last column, but with
// right 5 they stop at 3.
void DrawDottedFrame(const Rect& rect)
{
    for (int16_t h = Wrap16(rect.left + 1); h < rect.right; h = Wrap16(h + 2)) {
        SetPixel(h, rect.top);
        SetPixel(h, Wrap16(rect.bottom - 1));
    }
    for (int16_t v = Wrap16(rect.top + 1); v < rect.bottom; v = Wrap16(v + 2)) {
        SetPixel(rect.left, v);
        SetPixel(Wrap16(rect.right - 1), v);
    }
    SetPixel(Wrap16(rect.right - 1), Wrap16(rect.bottom - 1));
}

// Takes the source rectangle in the port's own coordinates and the target in those of the game
// window. The two should be equal in size, or the copy is not one to one.
void CopyPortToWindow(GrafPort* port, const Rect& local, const Rect& window)
{
    CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(&GameWindowPort), &local, &window, kModeCopy);
}

// Redraws the whole dialog in its own buffer and then copies it to the window, so half-drawn items
// never show there. A null or hidden dialog, or one without a buffer, is skipped, which spares the
// callers that test.
void DrawDialogItems(DialogRecord* dialog)
{
    if (dialog == nullptr || !dialog->visible || dialog->buffer.port == nullptr) return;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(dialog->buffer.port);
    // Cleared before the drawing, so a request made by the draw callback survives for the next
    // pass.
    dialog->redraw = false;
    UseDialogText();
    RGBBackColor(&White());
    EraseRect(&dialog->localRect);
    FrameInBlack(dialog->localRect);
    for (int32_t n = 1; n <= dialog->itemCount; ++n) {
        const DialogItem& item = dialog->items[n - 1];
        // Item numbers start at 1, so a focusItem of 0 marks none.
        if (item.shown != 0) DrawItem(item, n == dialog->focusItem);
    }
    RGBForeColor(&Black());
    // The callback runs after the items, in the buffer's port with black set, so it draws over
    // them and must come before the copy to the window.
    if (dialog->draw != nullptr) dialog->draw();
    CopyPortToWindow(dialog->buffer.port, dialog->localRect, dialog->windowRect);
    SetPort(previous);
    PresentScreen();
}

// Copies the buffer as last drawn, without drawing items or calling the callback. A pending redraw
// request stays set.
void ShowDialogBuffer(DialogRecord* dialog)
{
    if (dialog == nullptr || !dialog->visible || dialog->buffer.port == nullptr) return;
    CopyPortToWindow(dialog->buffer.port, dialog->localRect, dialog->windowRect);
    PresentScreen();
}

// Each dialog drawn presents itself: held until the last one is drawn, the
// stack is shown only whole, never a lower dialog alone.
void RedrawDialogs(bool all)
{
    // The earlier value is put back, not false, so a caller that already holds presenting keeps
    // its hold.
    const bool held = PresentHold;
    PresentHold = true;
    if (all) {
        // Index 0 is the bottom of the stack, so going upwards lets the front dialog cover the
        // others.
        for (int32_t i = 0; i < OpenDialogCount(); ++i) DrawDialogItems(DialogAt(i));
    } else {
        DrawDialogItems(CurrentDialog());
    }
    PresentHold = held;
    PresentScreen();
}

// Draws the game's background through the hook, then the dialogs over it from the bottom up.
// Unless all is set, the front dialog is left out: with three open, 0 and 1 are drawn. It does not
// present after releasing the hold, so the caller has to. With none open the count is -1 and the
// loop does not run.
void RedrawBehindDialogs(bool all)
{
    const bool held = PresentHold;
    PresentHold = true;
    if (GetDialogHooks().redrawBehind != nullptr) GetDialogHooks().redrawBehind();
    const int32_t count = all ? OpenDialogCount() : OpenDialogCount() - 1;
    for (int32_t i = 0; i < count; ++i) DrawDialogItems(DialogAt(i));
    PresentHold = held;
}
