// The escort-orders panel drawn into its frame of the flight view: the
// groups the player can order and what each was last told.
#include <algorithm>
#include <string>

#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/EscortPanel.h"
#include "game/player/FlightText.h"
#include "game/screens/HailDrawing.h"
#include "sprites/SpriteFrame.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "game/screens/FlightDialogs.h"
#include "game/screens/ScreenText.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kPanelFrameColour = 11;
constexpr int kHighlightColour = 6;
constexpr int kTextColour = 13;
constexpr RGBColor kDarkGrey{16384, 16384, 16384};
constexpr int16_t kRowStep = 18;
constexpr int16_t kInset = 4;
constexpr int16_t kTextIndent = 7;

bool GroupPresent(int16_t group)
{
    // Starts at 1 because slot 0 is the player's own ship, which is also why an escort is a ship
    // whose leader is 0.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        // The class must pass the table check before its escortGroup is read.
        if (ship.active != 0 && ship.leader == 0 && ShipClassInTable(ship.shipClass) &&
            ShipClasses[ship.shipClass].escortGroup == group)
            return true;
    }
    return false;
}

int16_t OrderText(int16_t order)
{
    // The texts do not follow the order numbers: order 4 gives 147 and order 3 gives 148. Any
    // number not listed falls to 149.
    switch (order) {
        case 1: return 145;
        case 2: return 146;
        case 4: return 147;
        case 3: return 148;
        default: return 149;
    }
}

void DrawRow(const Rect& area, int16_t r)
{
    // Rows run from -1 to 3, so r = -1 starts at the area's top and r = 3 starts 72 below it;
    // their baselines lie at 40 and 112.
    const auto y = static_cast<int16_t>(area.top + kRowStep * (r + 1));
    if (r == SelectedEscortGroup) {
        const RGBColor highlight = InterfaceColor(kHighlightColour);
        RGBForeColor(&highlight);
        // Rect takes top, left, bottom, right: the bar is 13 high and encloses the baseline at y +
        // 40.
        const Rect bar{static_cast<int16_t>(y + 30), static_cast<int16_t>(area.left + kInset),
                       static_cast<int16_t>(y + 43), static_cast<int16_t>(area.right - kInset)};
        PaintRect(&bar);
    }
    // Row -1 stands for no single group and counts as present; a group without ships is written in
    // dark grey.
    const bool present = r < 0 || GroupPresent(r);
    const RGBColor colour = present ? InterfaceColor(kTextColour) : kDarkGrey;
    const auto v = static_cast<int16_t>(y + 40);
    // Row -1 reads "1)" with text 144, while rows 0 to 3 read "2)" to "5)" with texts 140 to 143.
    DrawLine(static_cast<int16_t>(area.left + kTextIndent), v,
             std::to_string(r + 2) + ") " + GameTextString(r < 0 ? int16_t{144} : static_cast<int16_t>(140 + r)),
             colour);
    // Also keeps row -1 from indexing EscortGroupOrder below its start.
    if (r < 0 || !present) return;
    const std::string order = GameTextString(OrderText(EscortGroupOrder[r]));
    uint8_t text[256];
    // StringWidth wants a length byte followed by the characters, so at most 255 of them fit the
    // 256-byte buffer.
    text[0] = static_cast<uint8_t>(std::min<size_t>(order.size(), 255));
    std::copy_n(order.data(), text[0], text + 1);
    DrawLine(static_cast<int16_t>(area.right - kTextIndent - StringWidth(text)), v, order, colour);
}

}  // namespace

void DrawEscortOrdersPanel()
{
    SpriteFrame* frame = EscortPanelFrame;
    // Ships is tested here because GroupPresent reads it without a check.
    if (frame == nullptr || frame->port == nullptr || Ships == nullptr) return;
    GrafPort* previous = nullptr;
    // The caller's port is kept and set again at the end, since all the drawing goes to the
    // frame's own port.
    GetPort(&previous);
    SetPort(frame->port);
    const Rect area = frame->frameRect;
    const RGBColor rim = InterfaceColor(kPanelFrameColour);
    RGBForeColor(&kHailBlack);
    PaintRect(&area);
    RGBForeColor(&rim);
    FrameRect(&area);
    // Chosen before the first StringWidth, so the title and the rows' order texts are measured in
    // the font they are drawn in.
    UseInterfaceFont();
    const std::string title = GameTextString(133);
    uint8_t text[256];
    text[0] = static_cast<uint8_t>(std::min<size_t>(title.size(), 255));
    std::copy_n(title.data(), text[0], text + 1);
    // Half the width is taken off the middle: an area from 0 to 140 and a title 60 wide start it
    // at 40.
    const auto centre = static_cast<int16_t>((area.left + area.right) / 2 - StringWidth(text) / 2);
    DrawLine(centre, static_cast<int16_t>(area.top + 15), title, InterfaceColor(kTextColour));
    for (int16_t r = -1; r <= 3; ++r) DrawRow(area, r);
    RGBForeColor(&kHailBlack);
    SetPort(previous);
}
