/*
 * Sets up a dialog's text box and pictures, scrolls the text by key or held button, and draws the
 * result, with all state kept in the caller's TextPane. The dialog pointer must be filled in
 * before PrepareTextPane, which sizes the dialog, makes the box and sets the first scroll flags.
 * Later movement goes through ScrollMessageText, which refreshes the flags that the key handler
 * tests.
 */
#include "game/screens/TextPane.h"

#include <algorithm>

#include "game/screens/ButtonBars.h"
#include "game/screens/ScreenText.h"
#include "platform/Ticks.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};
// The characters of the paging keys.
constexpr uint8_t kHomeChar = 145;
constexpr uint8_t kPageUpChar = 146;
constexpr uint8_t kEndChar = 147;
constexpr uint8_t kPageDownChar = 148;

// Scrolling moves destRect while viewRect stays put: a text 300 high in a pane ending at 200 has
// more below with its top at -99, but none at -100, where the two bottoms meet.
bool TextBelowPane(const TextBox* box) { return box->destRect.top + box->height > box->viewRect.bottom; }

}  // namespace

void PrepareTextPane(TextPane* pane, const char* text, int32_t length, int16_t textItem,
                     std::initializer_list<int16_t> movedItems, bool withPicture)
{
    DialogRecord* dialog = pane->dialog;
    Rect item = DialogItemRect(dialog, textItem);
    GrafPort* saved = nullptr;
    GetPort(&saved);
    // The port and font must be set before the measuring and before TENew, which takes the font of
    // the current port; the caller's port is put back once the box has its text.
    SetPortDialogPort(dialog);
    UseInterfaceFont();
    const int32_t textHeight = TextHeightInWidth(text, length, RectWidth(item));
    if (textHeight < RectHeight(item) && !withPicture) {
        // An item 200 high with a text of 60 gives d = 124 and moves the dialog down by 37; a text
        // of 190 would give -6, held at 0.
        const int32_t h = std::max<int32_t>(textHeight, kMessageMinimumTextHeight);
        // A text just shorter than the item would make the dialog grow.
        const auto d = static_cast<int16_t>(std::max<int32_t>(RectHeight(item) - h - 16, 0));
        const Rect bounds = GetDialogPortBounds(dialog);
        ResizeDialogBuffer(dialog, RectWidth(bounds), static_cast<int16_t>(RectHeight(bounds) - d), false);
        MoveDialog(dialog, 0, static_cast<int16_t>(d * 0.3));
        for (int16_t n : movedItems) MoveDialogItem(dialog, n, static_cast<int16_t>(-d), static_cast<int16_t>(-d));
        MoveDialogItem(dialog, textItem, 0, static_cast<int16_t>(-d));
        item = DialogItemRect(dialog, textItem);
    }
    pane->textBox = TENew(&item, &item);
    if (pane->textBox != nullptr) TESetText(text, length, pane->textBox);
    SetPort(saved);

    pane->canScrollUp = false;
    pane->canScrollDown = false;
    TextBox* box = pane->textBox;
    if (box != nullptr) {
        const int16_t top = box->destRect.top;
        // A new box stands at its start, so only scrolling down can be possible; destRect.top
        // shows whether the trial pixel was taken, and the same difference undoes it.
        TEScroll(0, -1, box);
        pane->canScrollDown = box->destRect.top != top;
        TEScroll(0, static_cast<int16_t>(top - box->destRect.top), box);
    }
    pane->textFits = !pane->canScrollDown;
}

void ScrollMessageText(TextPane* pane, int16_t step)
{
    TextBox* box = pane->textBox;
    if (box == nullptr) return;
    TEScroll(0, step, box);
    pane->lastScrollTick = TickCount();
    pane->canScrollUp = box->destRect.top < box->viewRect.top;
    pane->canScrollDown = TextBelowPane(box);
    // A pane whose dialog is not the current one still gets its position and flags updated, but no
    // redraw here.
    if (pane->dialog == CurrentDialog()) RedrawDialogs(false);
}

// The arrows only report their item through itemHit and leave the scrolling to the caller, while
// the other keys scroll at once and leave itemHit untouched.
bool TextPaneScrollKey(TextPane* pane, const TextPaneItems& items, uint8_t character, int16_t* itemHit)
{
    if (pane->canScrollUp && character == kUpArrowChar) {
        *itemHit = items.up;
    } else if (pane->canScrollUp && character == kHomeChar) {
        ScrollMessageText(pane, 9999);
        pane->canScrollUp = false;
    } else if (pane->canScrollUp && character == kPageUpChar) {
        ScrollMessageText(pane, 250);
    } else if (pane->canScrollDown && character == kDownArrowChar) {
        *itemHit = items.down;
    } else if (pane->canScrollDown && character == kEndChar) {
        ScrollMessageText(pane, -9999);
        pane->canScrollDown = false;
    } else if (pane->canScrollDown && character == kPageDownChar) {
        ScrollMessageText(pane, -250);
    } else {
        return false;
    }
    return true;
}

void ScrollTextPaneWhileHeld(TextPane* pane, const ButtonBarRow& row, ButtonBarState (*barState)(), int16_t button,
                             int16_t step)
{
    // Drawn once before the loop, so the button shows pressed even when the mouse is released at
    // once. barState is called again after each step because the step may have changed the scroll
    // flags.
    DrawButtonBar(pane->dialog, row, barState(), button);
    while (StillDown() != 0) {
        Delay(1, nullptr);
        ScrollMessageText(pane, step);
        DrawButtonBar(pane->dialog, row, barState(), button);
    }
    RedrawDialogs(false);
}

void DrawTextPaneFrames(const TextPane& pane)
{
    const Rect whole = GetDialogPortBounds(pane.dialog);
    RGBForeColor(&kBlack);
    PaintRect(&whole);
    DecodedImage* const* frames = pane.frames;
    // LoadTextPanePictures leaves these two null for a pane with a picture, which is what selects
    // the single whole frame.
    if (frames[1] == nullptr && frames[2] == nullptr) {
        DrawPicture(frames[0], &whole);
        return;
    }
    Rect piece{};
    int16_t below = 0;
    for (int k = 0; k < 2; ++k) {
        if (frames[k] == nullptr) continue;
        GetPictureFrame(frames[k], &piece);
        OffsetRect(&piece, 0, below);
        DrawPicture(frames[k], &piece);
        below = piece.bottom;
    }
    if (frames[2] != nullptr) {
        GetPictureFrame(frames[2], &piece);
        // The bottom piece is set against the dialog's lower edge and drawn last, so it covers the
        // middle piece where a shrunk dialog makes them overlap.
        OffsetRect(&piece, 0, static_cast<int16_t>(whole.bottom - piece.bottom));
        DrawPicture(frames[2], &piece);
    }
}

void DrawTextPaneText(const TextPane& pane, const TextPaneItems& items)
{
    SetPortDialogPort(pane.dialog);
    if (pane.picture != nullptr) {
        const Rect rect = DialogItemRect(pane.dialog, items.picture);
        DrawPicture(pane.picture, &rect);
    }
    if (pane.textBox == nullptr) return;
    UseInterfaceFont();
    RGBForeColor(&kWhite);
    RGBBackColor(&kBlack);
    TEUpdate(&pane.textBox->viewRect, pane.textBox);
    // Colours belong to the port, so black on white is put back for whatever is drawn there next.
    RGBForeColor(&kBlack);
    RGBBackColor(&kWhite);
}

void LoadTextPanePictures(TextPane* pane, bool withPicture, int16_t firstPiece, int16_t wholeFrame)
{
    // The old pointers are overwritten, not released: a pane already loaded must go through
    // ReleaseTextPane first.
    for (DecodedImage*& frame : pane->frames) frame = nullptr;
    pane->picture = nullptr;
    if (withPicture) {
        pane->frames[0] = GetPicture(wholeFrame);
        pane->picture = GetPicture(DescGraphicID);
        return;
    }
    for (int16_t k = 0; k < 3; ++k) pane->frames[k] = GetPicture(static_cast<int16_t>(firstPiece + k));
}

void ReleaseTextPane(TextPane* pane)
{
    for (DecodedImage*& frame : pane->frames) {
        KillPicture(frame);
        frame = nullptr;
    }
    KillPicture(pane->picture);
    pane->picture = nullptr;
    TEDispose(pane->textBox);
    pane->textBox = nullptr;
}
