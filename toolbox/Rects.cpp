// Rectangle arithmetic on 16-bit rectangles.

#include "toolbox/QuickDraw.h"

#include "platform/Forbidden.h"

// Builds, moves, shrinks, intersects and tests rectangles whose right and bottom edges lie outside
// the area. Null rectangles are accepted throughout: the setters do nothing, and the tests treat
// null as empty. SectRect relies on EmptyRect to decide whether two rectangles overlap.
void SetRect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    if (rect == nullptr) return;
    rect->top = top;
    rect->left = left;
    rect->bottom = bottom;
    rect->right = right;
}

void OffsetRect(Rect* rect, int16_t dh, int16_t dv)
{
    if (rect == nullptr) return;
    rect->left = Wrap16(rect->left + dh);
    rect->right = Wrap16(rect->right + dh);
    rect->top = Wrap16(rect->top + dv);
    rect->bottom = Wrap16(rect->bottom + dv);
}

// A negative dh or dv enlarges the rectangle. Edges may cross: insetting 0..10 by 6 gives left 6
// and right 4, which EmptyRect reports as empty.
void InsetRect(Rect* rect, int16_t dh, int16_t dv)
{
    if (rect == nullptr) return;
    rect->left = Wrap16(rect->left + dh);
    rect->right = Wrap16(rect->right - dh);
    rect->top = Wrap16(rect->top + dv);
    rect->bottom = Wrap16(rect->bottom - dv);
}

bool SectRect(const Rect* a, const Rect* b, Rect* result)
{
    if (a == nullptr || b == nullptr) return false;
    // Built in a local so that result may point to a or b.
    Rect section{};
    section.top = a->top > b->top ? a->top : b->top;
    section.left = a->left > b->left ? a->left : b->left;
    section.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    section.right = a->right < b->right ? a->right : b->right;
    const bool overlap = !EmptyRect(&section);
    // Rectangles that only touch do not overlap: edges 0..10 and 10..20 give left = right = 10,
    // and result becomes all zeros.
    if (!overlap) section = Rect{};
    if (result != nullptr) *result = section;
    return overlap;
}

bool PtInRect(int16_t h, int16_t v, const Rect* rect)
{
    return rect != nullptr && rect->left <= h && h < rect->right && rect->top <= v && v < rect->bottom;
}

bool EmptyRect(const Rect* rect) { return rect == nullptr || rect->left >= rect->right || rect->top >= rect->bottom; }
