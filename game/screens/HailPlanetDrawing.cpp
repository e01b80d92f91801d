/*
 * Draws the stellar hail and translates its keys and presses into dialog items. The picture,
 * button bar, reply, sprite pane and header are all derived afresh from StellarHail, HailState and
 * the stellar's record, so a redraw after an answer shows the new situation. The bar's layout and
 * state come from the same two helpers for drawing and for tracking a press, which keeps the
 * buttons seen and the buttons hit alike.
 */
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/FlightText.h"
#include "game/player/ShipState.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/HailDrawing.h"
#include "game/screens/HailPlanet.h"
#include "game/screens/HailState.h"
#include "game/screens/ScreenUtilities.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNameLine = 12;
constexpr int16_t kDescriptionLine = 26;
constexpr int16_t kStatusLine = 42;
constexpr uint16_t kBold = 1;

ButtonBarRow CurrentBar()
{
    return HailStellarButtonBar(HailState.landingRefused != 0, StellarAt(StellarHail.stellar).dominated != 0);
}

ButtonBarState CurrentBarState()
{
    const int16_t s = StellarHail.stellar;
    // Bit 2 belongs to the third button, which yields the tribute item; leaving it out greys that
    // button when the stellar is held but may not be dominated.
    const bool greyTribute = StellarAt(s).dominated != 0 && StellarUndominatable(s);
    return ButtonBarState{static_cast<uint16_t>(greyTribute ? 0x3 : 0x7), 0};
}

// Domination is tested before refusal, so a dominated stellar shows only its green status. A
// refused landing shows text 174 in red for a legal record below 0 and text 173 in orange
// otherwise, including outside a known system.
void DrawStatus(int16_t left, int16_t v)
{
    const int16_t s = StellarHail.stellar;
    const Stellar& st = StellarAt(s);
    if (st.dominated == 0 && HailState.landingRefused == 0) return;
    // The status word is drawn without a position of its own and continues from where this label
    // leaves the pen; the two spaces part them.
    DrawLine(left, v, GameTextString(196) + "  ", kHailMidGrey);
    if (st.dominated != 0) {
        RGBForeColor(&kHailGreen);
        DrawIndString(2002, StellarUndominatable(s) ? 171 : 172);
        return;
    }
    const int16_t here = GetCurrentSystem();
    const bool wanted = SystemInTable(here) && PlayerLegalRecord[here] < 0;
    TextFace(kBold);
    RGBForeColor(wanted ? &kHailRed : &kHailOrange);
    DrawIndString(2002, wanted ? 174 : 173);
    // The bold face stays with the port, so it is reset before other text is drawn.
    TextFace(0);
}

void DrawHeader(DialogRecord* dialog)
{
    const Rect pane = BlackPane(dialog, kStellarHeaderItem);
    const Stellar& st = StellarAt(StellarHail.stellar);
    DrawLine(pane.left, static_cast<int16_t>(pane.top + kNameLine), PascalText(st.name), kHailWhite);
    DrawLine(pane.left, static_cast<int16_t>(pane.top + kDescriptionLine), PascalText(StellarHail.description),
             kHailMidGrey);
    DrawStatus(pane.left, static_cast<int16_t>(pane.top + kStatusLine));
}

}  // namespace

// The port must be set before anything is drawn, and the picture comes first because it fills the
// whole dialog and would cover the rest. ShowDialogBuffer comes last, when the image is complete.
void DrawHailStellar()
{
    DialogRecord* dialog = StellarHail.dialog;
    if (dialog == nullptr || !StellarInTable(StellarHail.stellar)) return;
    SetPortDialogPort(dialog);
    const Rect whole = GetDialogPortBounds(dialog);
    DrawPicture(HailState.framePicture, &whole);
    DrawButtonBar(dialog, CurrentBar(), CurrentBarState(), -1);
    DrawCommBox(dialog, kStellarTextItem, HailState.commText, true);
    BlackPane(dialog, kStellarSpriteItem);
    DrawHeader(dialog);
    RGBForeColor(&kHailBlack);
    ShowDialogBuffer(dialog);
}

// What a key does depends on the stellar's state: b and o work only while landing is refused, g
// only while it is allowed, d and t only before domination, and r only when a dominated stellar
// can be released. A key that does not apply returns false and leaves itemHit untouched.
bool HailStellarFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    const int16_t s = StellarHail.stellar;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: {
            // The low byte of the message is the character; lowering its case makes the keys work
            // with Shift or Caps Lock.
            const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event->message & 0xFF));
            const bool refused = HailState.landingRefused != 0;
            const bool dominated = StellarAt(s).dominated != 0;
            if (c == kReturnChar || c == kEscapeChar || c == 'e')
                *itemHit = kStellarCloseItem;
            else if (((c == 'b' || c == 'o') && refused) || (c == 'g' && !refused))
                *itemHit = kStellarLandingItem;
            else if (((c == 'd' || c == 't') && !dominated) || (c == 'r' && dominated && !StellarUndominatable(s)))
                *itemHit = kStellarTributeItem;
            else
                return false;
            return true;
        }
        default: return BarPressOrUpdate(dialog, *event, CurrentBar(), CurrentBarState(), itemHit);
    }
}
