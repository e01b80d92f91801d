/*
 * Runs the conversation with a stellar from the hail to the closed dialog. PrepareStellarHail
 * settles the whole state first: refusal, bribability, price and opening text, which the drawing
 * and the event filter then read. The loop passes landing and tribute requests to their answers
 * and redraws after each, until the player closes, a landing answer ends the hail or the game
 * quits. Afterwards the dialog's pointers are cleared and the game screen behind it is restored.
 */
#include "game/screens/HailPlanet.h"

#include <cstring>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoop.h"
#include "game/data/Setup.h"
#include "game/player/BackColors.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/GameCursor.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/screens/DialogStep.h"
#include "game/player/Util.h"
#include "game/screens/HailState.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/StatusMessage.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"
#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

StellarHailState StellarHail{nullptr, -1, {}};

namespace {

constexpr int16_t kFramePicture = 8512;
constexpr uint32_t kUnhailable = 0x20;
constexpr int16_t kNobodyLands = 32767;
constexpr int16_t kAnyoneLands = -32767;
constexpr uint16_t kBribableStellars = 0x4000;
constexpr uint16_t kDearerBribes = 0x8000;
constexpr int16_t kBribeRollFloor = 31;
constexpr int16_t kFirstDescriptionString = 7000;
constexpr int16_t kDescriptionList = 1100;
constexpr uint16_t kEventKinds1To5 = 0x3E;

// Outside a known system the record counts as 0, neither good nor bad.
int16_t CurrentLegalRecord()
{
    const int16_t here = GetCurrentSystem();
    return SystemInTable(here) ? PlayerLegalRecord[here] : int16_t{0};
}

// With a minimum of 50, a record of 49 is refused and 50 is let in. The value 32767 refuses every
// record and -32767 accepts every one. The government test comes last because it overrides all of
// these, even the stellar where nobody lands.
bool RefusesLanding(const Stellar& st)
{
    bool refused = true;
    if (st.minLegal != kNobodyLands) refused = !(CurrentLegalRecord() >= st.minLegal || st.minLegal == kAnyoneLands);
    const Government* g = HailGovernment(st.government);
    if (g != nullptr && (GetGovtClassFlag(st.government, 1) || g->outfitFriendly != 0)) refused = false;
    return refused;
}

// The roll is drawn only while it is negative and then kept, so hailing again does not buy a new
// chance. Rolls of 0 to 30 fail and 31 to 99 pass, 69 in 100, and a government must then also
// allow bribes. The dearer-bribes flag makes the stellar bribable whatever the roll.
bool Bribable(const Stellar& st)
{
    if (StellarBribeRoll < 0) StellarBribeRoll = RandomInt(100);
    const Government* g = HailGovernment(st.government);
    bool bribable = false;
    if (StellarBribeRoll >= kBribeRollFloor) bribable = g == nullptr || (g->flags & kBribableStellars) != 0;
    if (g != nullptr && (g->flags & kDearerBribes) != 0) bribable = true;
    return bribable;
}

// List entries count from 1 while graphics count from 0: graphic 0 tries string 7000, then entry 1
// of the list.
void LoadDescriptionText(const Stellar& st)
{
    if (!GetString(static_cast<int16_t>(kFirstDescriptionString + st.graphic), StellarHail.description))
        GetIndString(StellarHail.description, kDescriptionList, static_cast<int16_t>(st.graphic + 1));
}

// The world behind the dialog in the system's colour, which the world keeps
// as its background.
void PaintBackFrame()
{
    if (!GameWorldMayDraw()) return;
    SetSystemBackColor();
    // Redirects drawing to the back frame; DrawIntoScreenFrame below must follow, or later drawing
    // would still go there.
    DrawIntoBackFrame(GameWorld);
    RGBForeColor(&GameWorld->backColor);
    PaintRect(&GameWorld->originRect);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    DrawIntoScreenFrame(GameWorld);
}

// Items other than the two requests go straight back to the loop test without a redraw. A landing
// answer of true leaves at once, so the closing dialog is not drawn again.
void RunStellarHail(int16_t stellar)
{
    int16_t item = 0;
    while (item != kStellarCloseItem && !QuitConfirmed) {
        ModalDialogStep(StellarHail.dialog, HailStellarFilter, &item, nullptr);
        if (item == kStellarLandingItem) {
            if (AnswerLanding(stellar)) break;
        } else if (item == kStellarTributeItem) {
            AnswerTribute(stellar);
        } else {
            continue;
        }
        // An answer can change both the reply and the status line in the header, so both items are
        // invalidated.
        InvalDialogItem(StellarHail.dialog, kStellarTextItem);
        InvalDialogItem(StellarHail.dialog, kStellarHeaderItem);
        RedrawDialogs(false);
    }
}

}  // namespace

bool StellarUndominatable(int16_t stellar) { return (StellarAt(stellar).flags2 & 0x20) != 0; }

void PrepareStellarHail(int16_t stellar)
{
    const Stellar& st = StellarAt(stellar);
    StellarHail.stellar = stellar;
    HailState.commVariant = RandomInt(5);
    // A negative seed makes Quote take its first entry without a draw.
    QuoteSeed = -1;
    HailState.hailedShip = -1;
    HailState.dismissed = 0;
    const Government* g = HailGovernment(st.government);
    HailState.bribePrice = StellarBribePrice(Ships[0].credits, g != nullptr && (g->flags & kDearerBribes) != 0);
    HailState.tributeDemanded = 0;
    LoadDescriptionText(st);
    HailState.landingRefused = RefusesLanding(st) ? 1 : 0;
    HailState.canBeBribed = Bribable(st) ? 1 : 0;
    // A dominated stellar greets the player by name even when its landing rules would refuse.
    if (HailState.landingRefused == 0 || st.dominated != 0) {
        SetStellarCommText(0);
        AppendCommText(st.name + 1, st.name[0]);
        AppendCommText(reinterpret_cast<const uint8_t*>("."), 1);
    } else {
        SetCommText(2);
    }
}

void HailPlanet(int16_t stellar)
{
    if (ScreenFaded || !StellarInTable(stellar) || !ShipSlotInTable(0)) return;
    if ((StellarAt(stellar).flags & kUnhailable) != 0) {
        PlayHailSound(kHailRefusalSound);
        return;
    }
    // Must come before the dialog is created, since DrawHailStellar and the filter read the
    // stellar and the hail state set here.
    PrepareStellarHail(stellar);
    PlayHailSound(kHailOpenSound);
    ShowGameCursor();
    StellarHail.dialog = GetNewDialog(kHailStellarDialog, DrawHailStellar, HailStellarFilter);
    if (StellarHail.dialog == nullptr) return;
    OpenDialogs.hail = StellarHail.dialog;
    HailState.framePicture = GetPicture(kFramePicture);
    // Drops presses and keys queued before the dialog opened, so that they cannot answer it.
    FlushEvents(kEventKinds1To5, 0);
    InvalDialog(StellarHail.dialog);
    RedrawDialogs(false);
    RunStellarHail(stellar);
    KillPicture(HailState.framePicture);
    HailState.framePicture = nullptr;
    PlayHailSound(kHailDoneSound);
    DisposeDialog(StellarHail.dialog);
    // DrawHailStellar returns early on a null dialog, so a late redraw does not touch the disposed
    // one.
    StellarHail.dialog = nullptr;
    OpenDialogs.hail = nullptr;
    FrameStep = 0.0;
    PaintBackFrame();
    DrawStatusBar(true);
    RedrawStatusMessage(false);
}
