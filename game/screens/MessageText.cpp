#include <algorithm>
#include <cstring>

#include "game/data/InterfaceColors.h"
#include "game/flow/GameFlags.h"
#include "game/player/FlightKeys.h"
#include "game/player/KeyBindings.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/ScreenText.h"
#include "platform/Ticks.h"
#include "toolbox/EventServices.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

char MessageDialogText[kMessageDialogTextSize];
MessageDialogState MessageText{};

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};
// The characters of the paging keys.
constexpr uint8_t kHomeChar = 145;
constexpr uint8_t kPageUpChar = 146;
constexpr uint8_t kEndChar = 147;
constexpr uint8_t kPageDownChar = 148;

Rect ItemRect(DialogRecord* dialog, int16_t n)
{
    Rect rect{};
    GetDialogItem(dialog, n, nullptr, nullptr, &rect);
    return rect;
}

void MoveItem(DialogRecord* dialog, int16_t n, int16_t dv, int16_t bottomDv)
{
    Rect rect = ItemRect(dialog, n);
    rect.top = static_cast<int16_t>(rect.top + dv);
    rect.bottom = static_cast<int16_t>(rect.bottom + bottomDv);
    SetDialogItem(dialog, n, 0, nullptr, &rect);
}

// Callers may fill every byte: the text is cut so that the return and the
// terminator still fit.
int32_t EndTextWithReturn()
{
    int32_t length = static_cast<int32_t>(strnlen(MessageDialogText, kMessageDialogTextSize - 1));
    length = std::min(length, kMessageDialogTextSize - 2);
    MessageDialogText[length] = '\r';
    MessageDialogText[length + 1] = '\0';
    return length + 1;
}

bool TextBelowPane(const TextBox* box) { return box->destRect.top + box->height > box->viewRect.bottom; }

ButtonBarState BarState()
{
    const auto bits =
        static_cast<uint16_t>(1 | (MessageText.canScrollUp ? 2 : 0) | (MessageText.canScrollDown ? 4 : 0));
    return ButtonBarState{bits, static_cast<uint16_t>(MessageText.textFits ? 6 : 0)};
}

}  // namespace

void PrepareMessageText(DialogRecord* dialog, bool withPicture)
{
    const int32_t length = EndTextWithReturn();
    Rect item = ItemRect(dialog, kMessageTextItem);
    GrafPort* saved = nullptr;
    GetPort(&saved);
    SetPortDialogPort(dialog);
    UseInterfaceFont();
    const int32_t textHeight = TextHeightInWidth(MessageDialogText, length, RectWidth(item));
    if (textHeight < RectHeight(item) && !withPicture) {
        const int32_t h = std::max<int32_t>(textHeight, kMessageMinimumTextHeight);
        // A text just shorter than the item would make the dialog grow.
        const auto d = static_cast<int16_t>(std::max<int32_t>(RectHeight(item) - h - 16, 0));
        const Rect bounds = GetDialogPortBounds(dialog);
        ResizeDialogBuffer(dialog, RectWidth(bounds), static_cast<int16_t>(RectHeight(bounds) - d), false);
        MoveDialog(dialog, 0, static_cast<int16_t>(d * 0.3));
        for (int16_t n : {kMessageOKItem, kMessageUpItem, kMessageDownItem}) {
            MoveItem(dialog, n, static_cast<int16_t>(-d), static_cast<int16_t>(-d));
        }
        MoveItem(dialog, kMessageTextItem, 0, static_cast<int16_t>(-d));
        item = ItemRect(dialog, kMessageTextItem);
    }
    MessageText.textBox = TENew(&item, &item);
    if (MessageText.textBox != nullptr) TESetText(MessageDialogText, length, MessageText.textBox);
    SetPort(saved);

    MessageText.canScrollUp = false;
    MessageText.canScrollDown = false;
    TextBox* box = MessageText.textBox;
    if (box != nullptr) {
        const int16_t top = box->destRect.top;
        TEScroll(0, -1, box);
        MessageText.canScrollDown = box->destRect.top != top;
        TEScroll(0, static_cast<int16_t>(top - box->destRect.top), box);
    }
    MessageText.textFits = !MessageText.canScrollDown;
}

void ScrollMessageText(DialogRecord* dialog, int16_t, TextBox* box, int16_t step)
{
    if (box == nullptr) return;
    TEScroll(0, step, box);
    MessageText.lastScrollTick = TickCount();
    MessageText.canScrollUp = box->destRect.top < box->viewRect.top;
    MessageText.canScrollDown = TextBelowPane(box);
    if (dialog == CurrentDialog()) RedrawDialogs(false);
}

void DrawMessageDialog()
{
    DialogRecord* dialog = MessageText.dialog;
    if (dialog == nullptr) return;
    const Rect whole = GetDialogPortBounds(dialog);
    RGBForeColor(&kBlack);
    PaintRect(&whole);
    DecodedImage* const* frames = MessageText.frames;
    if (frames[1] == nullptr && frames[2] == nullptr) {
        DrawPicture(frames[0], &whole);
    } else {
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
            OffsetRect(&piece, 0, static_cast<int16_t>(whole.bottom - piece.bottom));
            DrawPicture(frames[2], &piece);
        }
    }
    DrawButtonBar(dialog, kMessageButtonBar, BarState(), -1);
    SetPortDialogPort(dialog);
    if (MessageText.picture != nullptr) {
        const Rect rect = ItemRect(dialog, kMessagePictureItem);
        DrawPicture(MessageText.picture, &rect);
    }
    if (MessageText.textBox != nullptr) {
        UseInterfaceFont();
        RGBForeColor(&kWhite);
        RGBBackColor(&kBlack);
        TEUpdate(&MessageText.textBox->viewRect, MessageText.textBox);
        RGBForeColor(&kBlack);
        RGBBackColor(&kWhite);
    }
}

namespace {

// Held on an arrow: the text moves a pixel a tick, the arrow shown pressed.
void ScrollWhileHeld(DialogRecord* dialog, int16_t button, int16_t step)
{
    DrawButtonBar(dialog, kMessageButtonBar, BarState(), button);
    while (StillDown() != 0) {
        Delay(1, nullptr);
        ScrollMessageText(dialog, kMessageTextItem, MessageText.textBox, step);
        DrawButtonBar(dialog, kMessageButtonBar, BarState(), button);
    }
    RedrawDialogs(false);
}

bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    const auto code = static_cast<int16_t>((event.message >> 8) & 0xFF);
    const auto character = static_cast<uint8_t>(event.message & 0xFF);
    DialogRecord* dialog = MessageText.dialog;
    TextBox* box = MessageText.textBox;
    if (code == GameKeys[kStarMapKey]) {
        *itemHit = kMessageMapItem;
    } else if (event.what == kKeyDownEvent && (character == kReturnChar || character == kEscapeChar)) {
        *itemHit = kMessageOKItem;
    } else if (MessageText.canScrollUp && character == kUpArrowChar) {
        *itemHit = kMessageUpItem;
    } else if (MessageText.canScrollUp && character == kHomeChar) {
        ScrollMessageText(dialog, kMessageTextItem, box, 9999);
        MessageText.canScrollUp = false;
    } else if (MessageText.canScrollUp && character == kPageUpChar) {
        ScrollMessageText(dialog, kMessageTextItem, box, 250);
    } else if (MessageText.canScrollDown && character == kDownArrowChar) {
        *itemHit = kMessageDownItem;
    } else if (MessageText.canScrollDown && character == kEndChar) {
        ScrollMessageText(dialog, kMessageTextItem, box, -9999);
        MessageText.canScrollDown = false;
    } else if (MessageText.canScrollDown && character == kPageDownChar) {
        ScrollMessageText(dialog, kMessageTextItem, box, -250);
    } else {
        return false;
    }
    return true;
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    const Rect up = ItemRect(dialog, kMessageUpItem);
    const Rect down = ItemRect(dialog, kMessageDownItem);
    if (MessageText.canScrollUp && PtInRect(event.where.h, event.where.v, &up)) {
        ScrollWhileHeld(dialog, 1, 1);
    } else if (MessageText.canScrollDown && PtInRect(event.where.h, event.where.v, &down)) {
        ScrollWhileHeld(dialog, 2, -1);
    } else {
        static constexpr int16_t kItemOfButton[3] = {kMessageOKItem, kMessageUpItem, kMessageDownItem};
        const int16_t button = TrackButtonBar(dialog, kMessageButtonBar, BarState(), event.where);
        if (button >= 0) *itemHit = kItemOfButton[button];
    }
    return true;
}

}  // namespace

bool MessageDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(*event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent:
            if (FlightEnded) FullRedrawPending = true;
            RedrawDialogs(false);
            return true;
        default: return false;
    }
}
