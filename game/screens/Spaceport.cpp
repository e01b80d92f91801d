// The spaceport's visit: landing picture, entry, the dialog loop with its
// sub-screens, and leaving.
#include "game/screens/Spaceport.h"

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/Preferences.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/LandingChecks.h"
#include "game/missions/MissionComputer.h"
#include "game/player/Calendar.h"
#include "game/player/DialogWrappers.h"
#include "game/player/EscortPay.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusPanels.h"
#include "game/screens/Bar.h"
#include "game/screens/CommodityExchange.h"
#include "game/screens/DialogStep.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/Outfitter.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/Refuel.h"
#include "game/screens/Shipyard.h"
#include "game/screens/SpaceportVisit.h"
#include "game/screens/StarMap.h"
#include "game/screens/TradePrice.h"
#include "game/ships/StellarSprites.h"
#include "sound/SoundMixer.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/SoundResource.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kSpaceportOfferPlace = 3;

// The player's navigation choice, kept across a screen that may change it.
struct NavChoice {
    int16_t mode;
    int16_t target;
};

NavChoice SaveNav() { return NavChoice{Ships[0].navMode, Ships[0].navTarget}; }

void RestoreNav(NavChoice nav)
{
    Ships[0].navMode = nav.mode;
    Ships[0].navTarget = nav.target;
}

// Clears the pointer first, so a stellar without a sound, or the preference turned off, leaves it
// null and the landscape click plays nothing. It does not free an earlier sound; LeaveSpaceport
// does that through ReleaseStellarSound.
void LoadStellarSound(const Stellar& stellar)
{
    StellarSound = nullptr;
    if (stellar.sound < kFirstRecordID || Prefs.spaceportSoundOn == 0) return;
    StellarSound = GetSoundResource(stellar.sound);
    StellarSoundRequest.sound = StellarSound;
    StellarSoundRequest.leftVolume = StellarSoundRequest.rightVolume = static_cast<uint16_t>(EffectsVolume);
    NextStellarSoundTick = 0;
}

void ReleaseStellarSound()
{
    if (StellarSound != nullptr) {
        // Stopped before it is disposed of, so that the mixer is not left playing freed data. The
        // request's pointer is cleared below for the same reason.
        Sound_Stop(StellarSound);
        Sound_Dispose(StellarSound);
    }
    StellarSound = nullptr;
    StellarSoundRequest.sound = nullptr;
}

// Paints the game world's work frame black, and puts the caller's port back afterwards because
// drawing into the frame changes the current one.
void ClearWorkFrame()
{
    if (GameWorld == nullptr || !GameWorldMayDraw()) return;
    GrafPort* saved = nullptr;
    GetPort(&saved);
    DrawIntoWorkFrame(GameWorld);
    RGBForeColor(&Black);
    PaintRect(&GameWorld->originRect);
    SetPort(saved);
}

// Puts the dialog on screen first and only then runs the landing checks and the mission offers, so
// that anything they show appears over a finished spaceport.
void OpenSpaceport(DialogRecord* dialog)
{
    UpdateMissionComputerAllowed();
    ModalEnter(GetDialogWindow(dialog));
    FlushEvents(0, 0);
    InvalDialog(dialog);
    DrawSpaceport();

    ClearWorkFrame();
    DrawRadar(true);
    CargoPanelDirty = true;
    DrawStatus();
    RedrawPlanetDialogs();

    CheckMissionsOnLanding();
    UpdateStellarStates();
    // The status is drawn a second time because the missions checked on landing may have changed
    // the cargo.
    CargoPanelDirty = true;
    DrawStatus();
    RedrawPlanetDialogs();
    EnterMissionOfferPlace(kSpaceportOfferPlace);
    OfferMissionsAt(kSpaceportOfferPlace);
}

void ShowTradeResult()
{
    CargoPanelDirty = true;
    DrawStatus();
    DrawSpaceport();
}

void RunStarMapFromSpaceport()
{
    DoStarMapKeepingNav(Ships[0].navMode, Ships[0].navTarget);
    RedrawPlanetDialogs();
    DrawSpaceport();
}

// A mission begun from the computer reopens it on the new list; the request
// is cleared once, so that a rerun knows it is one and closes silently when
// nothing is left to show.
void RunMissionComputer()
{
    // The computer may change the navigation choice while it is open; the saved one is put back
    // after the last run, and the panel is marked for redrawing again to match.
    const NavChoice nav = SaveNav();
    DrawSpaceport();
    MissionComputerReopen = false;
    do {
        DoMissionComputer();
        NavPanelDirty = CargoPanelDirty = true;
        DrawStatus();
    } while (MissionComputerReopen && !QuitConfirmed);
    RestoreNav(nav);
    NavPanelDirty = CargoPanelDirty = true;
    DrawStatus();
}

// Acts on one item hit; true when the player leaves.
bool ActOnItem(int16_t item)
{
    // Read afresh for each hit. A service the stellar lacks is ignored here as well, whatever the
    // dialog let through.
    const uint32_t flags = SpaceportFlags();
    switch (item) {
        case kLeaveItem: return true;
        case kPlayerInfoItem:
            DoPlayerInfo();
            DrawSpaceport();
            break;
        case kStarMapItem: RunStarMapFromSpaceport(); break;
        case kRefuelItem:
            if ((flags & kNoRefuelStellar) == 0) RefuelAtSpaceport();
            DrawSpaceport();
            break;
        case kLandscapeItem:
            // A click on the landscape replays the stellar's sound, except for one flagged as
            // looping.
            if (StellarSound != nullptr && (LandedStellar->flags2 & kLoopingSoundStellar) == 0) {
                Sound_PlayEx(&StellarSoundRequest);
            }
            break;
        case kExchangeItem:
            if ((flags & kExchangeStellar) == 0) break;
            DoCommodityExchange();
            ShowTradeResult();
            break;
        case kOutfitterItem:
            if ((flags & kOutfitterStellar) == 0) break;
            RedrawPlanetDialogs();
            DoOutfitter();
            ShowTradeResult();
            break;
        case kShipyardItem:
            if ((flags & kShipyardStellar) == 0) break;
            RedrawPlanetDialogs();
            // Set at each opening, because a hire from the bar uses the same variable and may have
            // left it in hire mode.
            ShipyardMode = kShipyardBuyMode;
            DoShipyard();
            CargoPanelDirty = true;
            DrawSpaceport();
            break;
        case kMissionComputerItem:
            if (MissionComputerAllowed) RunMissionComputer();
            break;
        case kBarItem:
            RedrawPlanetDialogs();
            if ((flags & kBarStellar) != 0) {
                DoBar();
                CargoPanelDirty = true;
                DrawStatus();
            }
            DrawSpaceport();
            break;
        case kMissionInfoItem:
            // With no mission to show, the dialog is not opened.
            if (!AnyMissionShown()) break;
            DoMissionInfoDialog();
            DrawSpaceport();
            break;
        default: break;
    }
    return false;
}

// The leave flag is tested only at the top of the loop, so an item hit in the final pass is still
// acted on. A quit confirmed inside a sub-screen is picked up at the start of the next pass.
void RunSpaceport(DialogRecord* dialog)
{
    bool leave = false;
    while (!leave) {
        if (QuitConfirmed) leave = true;
        // Reset for each step, so that an earlier hit is not repeated.
        int16_t item = 0;
        ModalDialogStep(dialog, SpaceportFilter, &item, nullptr);
        if (QuitConfirmed) leave = true;
        if (ActOnItem(item)) leave = true;
    }
}

// Trades take game days: one for outfits, four for a ship.
void LetTradeDaysPass()
{
    if (OutfitTraded) NewDay();
    if (ShipBought) {
        for (int day = 0; day < 4; ++day) NewDay();
    }
    if (!OutfitTraded && !ShipBought) return;
    // The target is dropped only when days have passed.
    Ships[0].target = -1;
    WeaponPanelDirty = true;
}

// The days pass while PlayerLanded is still true and the dialog still exists. The global pointers
// are cleared right after the dialog is disposed of, so nothing can reach it through them.
void LeaveSpaceport(DialogRecord* dialog)
{
    ProcessEscortSales();
    ReleaseSpaceportPictures();
    ReleaseStellarSound();
    LetTradeDaysPass();
    DisposeDialog(dialog);
    SpaceportDialog = nullptr;
    OpenDialogs.spaceport = nullptr;
    PlayerLanded = false;
}

}  // namespace

// Prepares the frame and the landscape for a visit. The landscape is drawn once into an offscreen
// buffer and its decoded picture is then freed. Any failure leaves the buffer empty, and
// DoSpaceport or the next load releases whatever was kept.
void LoadSpaceportPicture(int16_t stellar)
{
    // A visit that never opened may have left its pictures.
    ReleaseSpaceportPictures();
    SpaceportFrame = GetPicture(kSpaceportFramePicture);
    if (!StellarInTable(stellar)) return;
    const Stellar& s = StellarAt(stellar);
    // A landscape picture ID below the first record ID means the stellar has none of its own, so
    // the standard picture for its graphic is used: graphic 3 gives the first landscape picture
    // plus 3.
    const int16_t id = s.landscapePicture >= kFirstRecordID ? s.landscapePicture
                                                            : static_cast<int16_t>(kFirstLandscapePicture + s.graphic);
    DecodedImage* landscape = GetPicture(id);
    if (landscape == nullptr) return;
    Rect frame{};
    GetPictureFrame(landscape, &frame);
    // Moves the frame to the origin with its size unchanged: left 10 and right 620 become 0 and
    // 610.
    OffsetRect(&frame, static_cast<int16_t>(-frame.left), static_cast<int16_t>(-frame.top));
    GrafPort* saved = nullptr;
    GetPort(&saved);
    if (NewOffscreen(&LandscapeBuffer, 0, 0, &frame) == 0 && LandscapeBuffer.port != nullptr) {
        SetPort(LandscapeBuffer.port);
        RGBForeColor(&Black);
        PaintRect(&frame);
        DrawPicture(landscape, &frame);
    } else {
        // Resets a buffer that could not be made, so that ReleaseSpaceportPictures sees a null
        // port and does not dispose of it.
        LandscapeBuffer = OffscreenBuffer{};
    }
    SetPort(saved);
    KillPicture(landscape);
}

// Resets what it frees, so calling it again disposes of nothing twice. That matters because
// loading, leaving and the early exits of DoSpaceport all call it.
void ReleaseSpaceportPictures()
{
    if (LandscapeBuffer.port != nullptr) DisposeOffscreen(&LandscapeBuffer);
    LandscapeBuffer = OffscreenBuffer{};
    KillPicture(SpaceportFrame);
    SpaceportFrame = nullptr;
}

// Runs one whole visit and returns when the player leaves. The pictures are loaded separately
// beforehand, which is why each early exit has to release them.
void DoSpaceport(int16_t stellar)
{
    if (ScreenFaded || !StellarInTable(stellar) || !ShipSlotInTable(0)) {
        ReleaseSpaceportPictures();
        return;
    }
    Stellar& s = StellarAt(stellar);
    PlayerLanded = true;
    LandedStellar = &s;
    // Cleared for each visit; the outfitter and PurchaseShip set them, and LetTradeDaysPass reads
    // them on leaving.
    OutfitTraded = ShipBought = false;
    // Emptied first, so that the previous stellar's text cannot linger if no description loads.
    SpaceportDescription[0] = 0;
    LoadDescription(SpaceportDescription, kSpaceportDescriptionSize, static_cast<int16_t>(stellar + kFirstRecordID));
    // Set before any trading screen can open, since the shipyard's prices and trade-in are
    // reckoned from both factors.
    OutfitPriceFactor = ShipPriceFactor = RankPriceFactor(s.government);

    DialogRecord* dialog = GetNewDialog(kSpaceportDialogID, DrawSpaceport, SpaceportFilter);
    if (dialog == nullptr) {
        // No visit takes place without a dialog, so the landed state set above is taken back.
        PlayerLanded = false;
        ReleaseSpaceportPictures();
        return;
    }
    SpaceportDialog = dialog;
    OpenDialogs.spaceport = dialog;
    LoadStellarSound(s);
    OpenSpaceport(dialog);
    RunSpaceport(dialog);
    LeaveSpaceport(dialog);
}
