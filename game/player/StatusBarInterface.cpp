/*
 * Fills StatusInterface, the one shared layout that the panel drawing code reads, either from an
 * ïntf record or from built-in values. LoadStatusBarInterface drives the work: it asks
 * PlayerInterfaceId for an ID, stops if loadedId already matches, reads the record into the layout
 * and then paints the background picture it names. The layout is set before the painting, because
 * painting ends in a redraw of the bar that uses it. Two tables pair record offsets with layout
 * members, so loading and resetting walk the same list of fields.
 */
#include "game/player/StatusBarInterface.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/StatusBar.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

// Starts with empty rectangles, black colours and loadedId -1, until the defaults or an ïntf are
// applied.
StatusBarInterface StatusInterface{};

namespace {

// Ties a place in the record to a layout member through a member pointer, so one loop can read or
// reset every rectangle. The values of standard run top, left, bottom, right.
struct RectangleField {
    uint16_t offset;
    Rect StatusBarInterface::*member;
    Rect standard;
};

struct ColorField {
    uint16_t offset;
    RGBColor StatusBarInterface::*member;
    RGBColor standard;
};

// The fields in ïntf order, each with its value when no ïntf was read.
constexpr RectangleField kRectangles[] = {
    {FieldOffset(kInterfaceFields, "radarRectangle"), &StatusBarInterface::radarRectangle, {8, 30, 142, 163}},
    {FieldOffset(kInterfaceFields, "shieldBarRectangle"), &StatusBarInterface::shieldBarRectangle, {155, 99, 161, 173}},
    {FieldOffset(kInterfaceFields, "armourBarRectangle"), &StatusBarInterface::armourBarRectangle, {170, 99, 176, 173}},
    {FieldOffset(kInterfaceFields, "thirdBarRectangle"), &StatusBarInterface::thirdBarRectangle, {185, 99, 191, 173}},
    {FieldOffset(kInterfaceFields, "navigationRectangle"),
     &StatusBarInterface::navigationRectangle,
     {204, 9, 239, 184}},
    {FieldOffset(kInterfaceFields, "weaponRectangle"), &StatusBarInterface::weaponRectangle, {251, 9, 268, 184}},
    {FieldOffset(kInterfaceFields, "targetRectangle"), &StatusBarInterface::targetRectangle, {280, 9, 395, 184}},
    {FieldOffset(kInterfaceFields, "cargoRectangle"), &StatusBarInterface::cargoRectangle, {407, 9, 495, 184}},
};

// These defaults may use the full 0xFFFF, while a colour read from a record tops out at 0xFF00, as
// ResourceColor leaves the low byte zero.
constexpr ColorField kColors[] = {
    {FieldOffset(kInterfaceFields, "color1"), &StatusBarInterface::color1, {0xFFFF, 0xFFFF, 0xFFFF}},
    {FieldOffset(kInterfaceFields, "color2"), &StatusBarInterface::color2, {0x7FFF, 0x7FFF, 0x7FFF}},
    {FieldOffset(kInterfaceFields, "color3"), &StatusBarInterface::color3, {0xFFFF, 0xFFFF, 0xFFFF}},
    {FieldOffset(kInterfaceFields, "color4"), &StatusBarInterface::color4, {0x7FFF, 0x7FFF, 0x7FFF}},
    {FieldOffset(kInterfaceFields, "color5"), &StatusBarInterface::color5, {0xBD00, 0, 0}},
    {FieldOffset(kInterfaceFields, "color6"), &StatusBarInterface::color6, {0xA600, 0xA600, 0xA600}},
    {FieldOffset(kInterfaceFields, "color7"), &StatusBarInterface::color7, {0x4C00, 0x5C00, 0x6F00}},
    {FieldOffset(kInterfaceFields, "color8"), &StatusBarInterface::color8, {0x3C00, 0x4900, 0x5800}},
};

constexpr int16_t kStandardFontSize = 11;

// The whole field is kept here, not just its offset, since ResourceFont also needs its size to
// bound the name.
constexpr RecordField kFontName = FindField(kInterfaceFields, "fontName");
constexpr uint16_t kFontSize = FieldOffset(kInterfaceFields, "fontSize");
constexpr uint16_t kSecondSize = FieldOffset(kInterfaceFields, "secondSize");
constexpr uint16_t kBackgroundPictureId = FieldOffset(kInterfaceFields, "backgroundPictureId");

// A 0x00RRGGBB colour with each byte made a 16-bit channel.
RGBColor ResourceColor(uint32_t rgb)
{
    // For example 0x004C5C6F gives 0x4C00, 0x5C00, 0x6F00, the same as the standard color7. The
    // top byte is ignored.
    return {static_cast<uint16_t>(((rgb >> 16) & 0xFF) << 8), static_cast<uint16_t>(((rgb >> 8) & 0xFF) << 8),
            static_cast<uint16_t>((rgb & 0xFF) << 8)};
}

Rect ResourceRect(const uint8_t* record, uint16_t offset)
{
    // Four signed 16-bit values in a row, two bytes apart, in the order top, left, bottom, right.
    return {RecordS16(record, offset), RecordS16(record, offset + 2), RecordS16(record, offset + 4),
            RecordS16(record, offset + 6)};
}

// The font the zero-terminated name names; a name filling its field ends there.
int16_t ResourceFont(const uint8_t* record)
{
    const uint8_t* name = record + kFontName.offset;
    // The search stops one byte short of the field's end, so length is at most size - 1 and the
    // length byte plus the name always fit in pascal.
    const size_t length = std::find(name, name + kFontName.size - 1, 0) - name;
    uint8_t pascal[kFontName.size];
    pascal[0] = static_cast<uint8_t>(length);
    std::memcpy(pascal + 1, name, length);
    // Preset to 0, the same font number that the default layout uses.
    int16_t number = 0;
    GetFNum(pascal, &number);
    return number;
}

// Sets the layout from a record in native order; gives its background picture.
int16_t ApplyInterface(const uint8_t* record)
{
    StatusBarInterface& s = StatusInterface;
    for (const RectangleField& f : kRectangles) s.*f.member = ResourceRect(record, f.offset);
    for (const ColorField& f : kColors) s.*f.member = ResourceColor(RecordU32(record, f.offset));
    s.fontNumber = ResourceFont(record);
    s.fontSize = RecordS16(record, kFontSize);
    s.secondSize = RecordS16(record, kSecondSize);
    // A picture ID below 128 is raised to 128, so a record with 0 there still asks for PICT 128.
    return std::max(RecordS16(record, kBackgroundPictureId), kDefaultInterfaceId);
}

// Reads ïntf id into the layout (a short one as if zero-filled) and gives its
// background picture; a missing one leaves the layout and gives PICT 128.
int16_t ReadInterface(int16_t id)
{
    Handle h = GetResource(kResTypeIntf, id);
    if (h == nullptr) return kDefaultInterfaceId;
    // Fields past the end of a short resource read as 0. A rectangle among them comes out empty,
    // and its panel then draws nothing.
    uint8_t record[kInterfaceLayout.size] = {};
    // The copy is cut to the smaller of the two sizes, so a longer resource cannot overrun record.
    // Once copied, the handle can be released before the values are used.
    if (*h != nullptr) std::memcpy(record, HLock(h), std::min<size_t>(GetHandleSize(h), sizeof record));
    HUnlock(h);
    ReleaseResource(h);
    return ApplyInterface(record);
}

// The picture over the panel buffer, cleared to black first, from its origin.
void PaintBackground(int16_t pictureId)
{
    DecodedImage* picture = GetPicture(pictureId);
    // Without a picture neither the panel buffer nor the bar on screen is touched.
    if (picture == nullptr) return;
    // With no buffer to paint in, the picture is still released and the bar still redrawn.
    if (PanelBuffer.port != nullptr) {
        BeginOffscreenDrawing(&PanelBuffer);
        const RGBColor black{0, 0, 0};
        FillRectRGB(&PanelBuffer.rect, &black);
        Rect frame;
        GetPictureFrame(picture, &frame);
        // Moves the picture's frame by the buffer's own origin, so the drawing lands right even if
        // the buffer's rectangle does not start at 0, 0.
        OffsetRect(&frame, PanelBuffer.rect.left, PanelBuffer.rect.top);
        DrawPicture(picture, &frame);
        EndOffscreenDrawing();
    }
    KillPicture(picture);
    // Must come after the buffer is painted, because each panel starts from the background beneath
    // it.
    DrawStatusBar(true);
}

}  // namespace

void SetDefaultStatusBarInterface()
{
    StatusBarInterface& s = StatusInterface;
    for (const RectangleField& f : kRectangles) s.*f.member = f.standard;
    for (const ColorField& f : kColors) s.*f.member = f.standard;
    s.fontNumber = 0;
    s.fontSize = kStandardFontSize;
    s.secondSize = 0;
    s.loadedId = -1;
}

int16_t PlayerInterfaceId()
{
    // Can be asked before the tables exist; the default ID is the answer then.
    if (Ships == nullptr || ShipClasses == nullptr || Governments == nullptr) return kDefaultInterfaceId;
    const int16_t shipClass = Ships[0].shipClass;
    if (shipClass < 0 || shipClass >= kShipClassCount) return kDefaultInterfaceId;
    const ShipClass& c = ShipClasses[shipClass];
    // A commGovernment of 0 or more is final: if that government turns out not to exist, the
    // result is 128, not the interface of the class's other government.
    const int16_t government = c.commGovernment >= 0 ? c.commGovernment : c.government;
    if (government < 0 || government >= kGovernmentCount) return kDefaultInterfaceId;
    const Government& g = Governments[government];
    return g.exists && g.interfaceId >= kDefaultInterfaceId ? g.interfaceId : kDefaultInterfaceId;
}

void LoadStatusBarInterface()
{
    const int16_t id = PlayerInterfaceId();
    // Keeps the call cheap when nothing has changed: no resource is read and nothing is drawn.
    if (id == StatusInterface.loadedId) return;
    PaintBackground(ReadInterface(id));
    StatusInterface.loadedId = id;
}

// PlayerInterfaceId never gives less than 128, so -1 cannot match and the next load goes through.
void ForgetStatusBarInterface() { StatusInterface.loadedId = -1; }
