// Readers of the resources dialogs are built from: DLOG, DITL, CNTL and MENU,
// all big-endian. They come from plug-ins: every reader stays within the size
// it is given and keeps only what lies wholly inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

// DLOG: bounds at byte 0, the DITL ID at byte 18.
struct DialogTemplate {
    Rect bounds;
    int16_t itemListID;
};
// False when the resource is too short for both fields.
bool ReadDialogTemplate(const uint8_t* data, size_t size, DialogTemplate* out);

// One DITL entry as stored. kind is the low 7 bits of the kind byte.
struct ItemTemplate {
    Rect rect;
    uint8_t kind;
    uint8_t text[256];   // length-prefixed; kinds 4, 5, 6, 8 and 16
    int16_t resourceID;  // kinds 7, 32 and 64
};
// The entries that lie wholly within the resource, in order; an entry cut by
// the end and everything after it are dropped. No items for a negative count.
std::vector<ItemTemplate> ReadItemList(const uint8_t* data, size_t size);

// CNTL. A pop-up control keeps its MENU ID in the minimum and, for procedure
// 1012, the type of the resources whose names it lists in the reference value.
constexpr int16_t kPopupMenuProc = 1008;
constexpr int16_t kPopupResourceMenuProc = 1012;
struct ControlTemplate {
    Rect bounds;
    int16_t value;
    int16_t visible;
    int16_t maximum;
    int16_t minimum;
    int16_t procID;
    uint32_t refCon;
    uint8_t title[256];  // length-prefixed; cut to what the resource holds
};
// False when the resource is too short for the fixed fields.
bool ReadControlTemplate(const uint8_t* data, size_t size, ControlTemplate* out);

// MENU: the title at byte 14, then entries until a length byte of 0, the end
// of the resource or 256 entries. Fills the title, the entries and the count
// of the (cleared) menu; false when the resource is too short for its title.
bool ReadMenu(const uint8_t* data, size_t size, PopupMenu* out);
