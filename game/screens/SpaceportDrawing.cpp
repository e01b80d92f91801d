/*
 * Composes the landed stellar's spaceport in its dialog's buffer, back to front: frame, name,
 * landscape, description, button bar. The finished buffer is then shown in one step. The bar's
 * enabled bits are worked out from the stellar's flags, the player's ship and the shared mission
 * computer switch, so that drawing and press tracking can use one and the same state. A joint
 * redraw of the landed screens holds presentation back until they are done.
 */
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Util.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/Spaceport.h"
#include "game/screens/SpaceportVisit.h"
#include "game/screens/ScreenText.h"
#include "game/ships/ShipAttributes.h"
#include "toolbox/Fonts.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNameSize = 18;
constexpr int16_t kNameBaseline = 18;
constexpr int16_t kDescriptionInsetH = 4;
constexpr int16_t kDescriptionInsetV = 2;

void DrawStellarName(DialogRecord* dialog)
{
    // The black fill comes before the null test, so without a landed stellar the box is blank
    // instead of keeping the last name.
    const Rect area = DialogItemRect(dialog, kStarMapItem);
    RGBForeColor(&Black);
    PaintRect(&area);
    if (LandedStellar == nullptr) return;
    RGBForeColor(&White);
    TextFont(TimesFontNumber);
    TextSize(kNameSize);
    DrawCenteredString(LandedStellar->name, area.left, area.right, static_cast<int16_t>(area.top + kNameBaseline));
}

// Dark text on light, then inverted: light text on the dark frame. The text
// keeps off the box's edges: a first letter flush against the frame reads as
// lost.
void DrawDescription(DialogRecord* dialog)
{
    const Rect area = DialogItemRect(dialog, kDescriptionItem);
    if (EmptyRect(&area)) return;
    EraseRect(&area);
    Rect text = area;
    // Just the text is inset. The erase and the inversion cover the full box, so the margin turns
    // dark along with the rest.
    InsetRect(&text, kDescriptionInsetH, kDescriptionInsetV);
    RGBForeColor(&Black);
    TextFont(DefaultFontNumber);
    TextSize(DefaultTextSize);
    TETextBox(SpaceportDescription, static_cast<int32_t>(std::strlen(SpaceportDescription)), &text);
    InvertRect(&area);
}

}  // namespace

// Builds the enabled bits from scratch at each call. With flags 0x42 (exchange and bar), a full
// tank and the mission computer allowed, the result is 0x1 | 0x4 | 0x20 | 0x40 = 0x65.
ButtonBarState SpaceportBarState()
{
    const uint32_t flags = SpaceportFlags();
    uint16_t enabled = 0x1;
    // Refuelling needs a stellar that sells fuel, some credits and a tank below its maximum. The
    // slot test stands before the reads of Ships[0], which rely on it.
    if ((flags & kNoRefuelStellar) == 0 && ShipSlotInTable(0) && Ships[0].credits > 0 &&
        Ships[0].fuel < static_cast<float>(GetMaxFuel(0))) {
        enabled |= 0x2;
    }
    if ((flags & kExchangeStellar) != 0) enabled |= 0x4;
    if ((flags & kOutfitterStellar) != 0) enabled |= 0x8;
    if ((flags & kShipyardStellar) != 0) enabled |= 0x10;
    // Read from the shared switch and not from the flags, so it is as fresh as the last
    // UpdateMissionComputerAllowed call.
    if (MissionComputerAllowed) enabled |= 0x20;
    if ((flags & kBarStellar) != 0) enabled |= 0x40;
    return ButtonBarState{enabled, 0};
}

void DrawSpaceport()
{
    DialogRecord* dialog = SpaceportDialog;
    if (dialog == nullptr || dialog->buffer.port == nullptr) return;
    GrafPort* saved = nullptr;
    GetPort(&saved);
    SetPort(dialog->buffer.port);
    RGBForeColor(&Black);
    PaintRect(&dialog->localRect);
    if (SpaceportFrame != nullptr) DrawPicture(SpaceportFrame, &dialog->localRect);
    DrawStellarName(dialog);
    const Rect landscape = DialogItemRect(dialog, kLandscapeItem);
    // A stellar without a landscape leaves the port null, and the frame picture then shows through
    // here. Otherwise the whole landscape is fitted to the item's rectangle, whatever its own
    // size.
    if (LandscapeBuffer.port != nullptr && !EmptyRect(&landscape)) {
        CopyBits(GetOffscreenPixMap(&LandscapeBuffer), GetPortBitMapForCopyBits(dialog->buffer.port),
                 &LandscapeBuffer.rect, &landscape, kModeCopy);
    }
    DrawDescription(dialog);
    DrawButtonBar(dialog, kSpaceportButtonBar, SpaceportBarState(), -1);
    ShowDialogBuffer(dialog);
    RGBForeColor(&Black);
    SetPort(saved);
}

// The screens go up together: each one drawn would present itself, and the
// spaceport would show for a moment without the screens stacked above it.
void RedrawPlanetDialogs()
{
    const bool anyOpen = SpaceportDialog != nullptr || OpenDialogs.shipyard != nullptr ||
                         OpenDialogs.outfitter != nullptr || OpenMissionDialog != nullptr;
    if (!anyOpen) return;
    // The earlier value is put back afterwards, not plain false, so a caller that already holds
    // presentation keeps its hold.
    const bool held = PresentHold;
    PresentHold = true;
    if (SpaceportDialog != nullptr) DrawSpaceport();
    RedrawDialogs(true);
    PresentHold = held;
    PresentScreen();
}
