// The scrolling text pane of the game's screens.

#include <algorithm>
#include <cstring>

#include "platform/MMMemoryManager.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

// The box copies both rectangles but starts without text or port. Until a port is assigned,
// TEScroll moves the text without drawing it.
TextBox* TENew(const Rect* destRect, const Rect* viewRect)
{
    auto* box = reinterpret_cast<TextBox*>(NewPtrClear(sizeof(TextBox)));
    if (box == nullptr) return nullptr;
    box->destRect = *destRect;
    box->viewRect = *viewRect;
    return box;
}

// Measures with the current port's font at viewRect's width, not with box->port, so the port
// should have the box's font settings when this runs.
void TECalText(TextBox* box)
{
    box->height = box->text != nullptr ? TextHeightInWidth(box->text, box->length, RectWidth(box->viewRect)) : 0;
}

// The text is copied, so the caller keeps its buffer. When no memory is left the box ends up
// empty, with height 0. destRect is untouched, so the old scroll position stays.
void TESetText(const void* text, int32_t count, TextBox* box)
{
    if (box->text != nullptr) DisposePtr(box->text);
    box->text = nullptr;
    box->length = 0;
    if (text != nullptr && count > 0) {
        box->text = NewPtr(static_cast<size_t>(count));
        if (box->text != nullptr) {
            std::memcpy(box->text, text, static_cast<size_t>(count));
            box->length = count;
        }
    }
    TECalText(box);
}

void TEUpdate(const Rect* rect, TextBox* box)
{
    // Erasing comes first because scrolled text is drawn over the old pixels.
    EraseRect(rect);
    MoveTo(rect->left, rect->top);
    // With viewRect.top 100 and destRect.top 70 the offset is 30, so the first line starts 30
    // pixels above rect and is clipped there.
    DrawTextInPort(reinterpret_cast<const uint8_t*>(box->text), box->length, rect, true,
                   box->viewRect.top - box->destRect.top);
    PresentScreen();
}

void TEScroll(int16_t dh, int16_t dv, TextBox* box)
{
    const int32_t top = box->destRect.top;
    int32_t move = dv;
    // A negative dv moves the text up, stopping when its end meets the view's bottom. For a view
    // from 100 to 200, top 100 and height 250, a dv of -180 becomes -150. Text shorter than the
    // view gives 0 through the min.
    if (top + box->height + move < box->viewRect.bottom) {
        move = std::min<int32_t>(box->viewRect.bottom - top - box->height, 0);
    } else if (top + move > box->viewRect.top) {
        move = box->viewRect.top - top;
    }
    OffsetRect(&box->destRect, dh, Wrap16(move));
    if (box->port == nullptr) return;
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(box->port);
    TEUpdate(&box->viewRect, box);
    SetPort(previous);
    RedrawDialogs(false);
}

void TEDispose(TextBox* box)
{
    if (box == nullptr) return;
    if (box->text != nullptr) DisposePtr(box->text);
    DisposePtr(reinterpret_cast<char*>(box));
}
