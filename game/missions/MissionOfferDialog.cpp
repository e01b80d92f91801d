/*
 * Runs one mission offer from its text to the player's decision. OfferMission loads the text,
 * plays a movie if one is wanted, builds the dialog and hands it to RunOffer, which passes item
 * hits to HandleItem until there is a decision or the player quits; CloseOffer then takes the
 * dialog down. The text travels through the shared TextWorkBuffer, and OfferText holds the pane
 * that the drawing code reads. OfferRefusable is set first because the button texts, the bar state
 * and the meaning of the refuse item depend on it.
 */
#include "game/missions/MissionOfferDialog.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/MissionText.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/player/DialogWrappers.h"
#include "game/player/Fades.h"
#include "game/player/FlightKeys.h"
#include "game/player/GameCursor.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/StatusBar.h"
#include "game/screens/DialogStep.h"
#include "game/screens/Movies.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapState.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/Pictures.h"

#include "platform/Forbidden.h"

bool OfferRefusable = true;
uint8_t AcceptButtonText[256];
uint8_t RefuseButtonText[256];
TextPane OfferText{};

namespace {

constexpr uint16_t kUnrefusable = 0x0004;
constexpr int16_t kOfferTexts = 4000;
constexpr int16_t kFirstDescriptionPicture = 128;
constexpr int16_t kFrameTopPicture = 8521;
constexpr int16_t kPictureFramePicture = 8528;

// None keeps the dialog open; after a quit it is also the final value, which OfferMission reports
// as 0.
enum class Decision : uint8_t { None, Refused, Accepted };

// The buffer is emptied first, so earlier text cannot remain if LoadDescription writes nothing.
// Definition 5 reads description 4005.
void LoadOfferText(int16_t d)
{
    TextWorkBuffer[0] = 0;
    LoadDescription(TextWorkBuffer, kTextWorkBufferSize, static_cast<int16_t>(kOfferTexts + d));
}

void LoadAndExpandOfferText(int16_t d)
{
    LoadOfferText(d);
    ExpandMissionText(true, d);
}

// The text ends with a return while it leaves room for the terminator.
int32_t EndTextWithReturn()
{
    auto length = static_cast<int32_t>(strnlen(TextWorkBuffer, kTextWorkBufferSize - 1));
    // The return and the terminator need two bytes: a length of size - 2 puts them in the last
    // two, and a length of size - 1 leaves no room.
    if (length < kTextWorkBufferSize - 1) {
        TextWorkBuffer[length++] = '\r';
        TextWorkBuffer[length] = '\0';
    }
    return length;
}

// What lies behind the offer: the spaceport's screens when the offer is made
// there, then the offer itself.
void RedrawBehindOffer()
{
    if (LandedAtStellar && !MissionOfferInFlight) RedrawPlanetDialogs();
    RedrawDialogs(false);
}

void RunStarMap(int16_t d)
{
    FlushEvents(0, 0);
    // The preview uses the destination and return stored in MissionOffer by PrepareMissionOffer,
    // and is switched off after the map closes so that it does not outlast this offer.
    MapPreviewSystem =
        MissionPreviewSystem(MissionDef[d].flags, MissionOffer[d].destStellar, MissionOffer[d].returnStellar);
    MapPreviewKeepsIcon = 1;
    DoStarMapKeepingNav(Ships[0].navMode, Ships[0].navTarget);
    MapPreviewSystem = -1;
    RedrawBehindOffer();
}

void Refuse(DialogRecord* dialog, const OfferRefusal& refusal)
{
    if (refusal.textID != -1) {
        SetDialogVisible(dialog, false);
        // The refusal speaks of no mission in particular.
        ShowMissionText(refusal.textID, -1);
    }
    // The control bit expression runs with or without a refusal text.
    DebugLogControlBitTest("refusing mission", nullptr, 0, 0, refusal.expression);
    SetControlBits(refusal.expression);
}

// One pass of the dialog; the decision it leads to, and the result of
// beginning the mission when accepted.
Decision HandleItem(DialogRecord* dialog, int16_t d, int16_t item, const OfferRefusal& refusal, bool* begun)
{
    // With an unrefusable mission the refuse item accepts as well, so no path leads to Refuse.
    const bool acceptPressed = item == kOfferAcceptItem || (!OfferRefusable && item == kOfferRefuseItem);
    if (acceptPressed) {
        FlushEvents(0, 0);
        if (OfferRefusable) SetDialogVisible(dialog, false);
        *begun = BeginMission(d);
        RedrawBehindOffer();
        // The offer's description is loaded again so that it is the current one when CloseOffer
        // asks for its movie.
        LoadAndExpandOfferText(d);
        return Decision::Accepted;
    }
    switch (item) {
        case kOfferRefuseItem: Refuse(dialog, refusal); return Decision::Refused;
        case kOfferMapItem: RunStarMap(d); break;
        case kOfferPlayerInfoItem:
            FlushEvents(0, 0);
            DoPlayerInfo();
            RedrawBehindOffer();
            break;
        case kOfferMissionsItem:
            if (!AnyMissionShown()) break;
            FlushEvents(0, 0);
            DoMissionInfoDialog();
            LoadAndExpandOfferText(d);
            RedrawBehindOffer();
            break;
        case kOfferUpItem:
            if (OfferText.canScrollUp) ScrollMessageText(&OfferText, 10);
            break;
        case kOfferDownItem:
            if (OfferText.canScrollDown) ScrollMessageText(&OfferText, -10);
            break;
        default: break;
    }
    return Decision::None;
}

Decision RunOffer(DialogRecord* dialog, int16_t d, const OfferRefusal& refusal, bool* begun)
{
    Decision decision = Decision::None;
    while (decision == Decision::None && !QuitConfirmed) {
        int16_t item = 0;
        ModalDialogStep(dialog, OfferDialogFilter, &item, nullptr);
        const bool wasUp = OfferText.canScrollUp;
        const bool wasDown = OfferText.canScrollDown;
        decision = HandleItem(dialog, d, item, refusal, begun);
        // An arrow is redrawn only when its scroll flag changed while the item was handled.
        if (wasUp != OfferText.canScrollUp) InvalDialogItem(dialog, kOfferUpItem);
        if (wasDown != OfferText.canScrollDown) InvalDialogItem(dialog, kOfferDownItem);
    }
    return decision;
}

void CloseOffer(DialogRecord* dialog)
{
    if (DescMovieWanted(true)) PlayLoadedDescMovie();
    ReleaseTextPane(&OfferText);
    // The press that opened the active missions must not open them again.
    while (FlightKeyDown(kMissionInfoKey) && !QuitConfirmed) {
        SystemTask();
        Delay(1, nullptr);
    }
    DisposeDialog(dialog);
    // DrawMissionOfferDialog tests this pointer, so clearing it stops drawing into the disposed
    // dialog.
    OfferText.dialog = nullptr;
    OpenMissionDialog = nullptr;
    // The screen is redrawn while still dark, so FadeIn reveals finished contents.
    if (ScreenFaded) {
        if (LandedAtStellar) RedrawPlanetDialogs();
        DrawStatusBar(true);
        FadeIn();
    }
    FlushEvents(0, 0);
}

}  // namespace

int16_t OfferMission(int16_t d)
{
    if (d < 0 || d >= kMissionCount) return 0;
    OfferRefusable = (MissionDef[d].flags & kUnrefusable) == 0;
    const auto id = static_cast<int16_t>(d + 128);
    DebugLogControlBitTest("offering mission", MissionNames[d], 1, id, "");
    LoadOfferText(d);
    if (DescMovieWanted(false)) {
        PlayLoadedDescMovie();
        if (ScreenFaded) {
            RedrawPlanetDialogs();
            RedrawGameScreen();
            DrawStatusBar(true);
            FadeIn();
            // The text shown below must be the offer's, whatever the movie and the redraws left in
            // the shared buffer.
            LoadOfferText(d);
        }
    }
    // An unrefusable mission without text starts at once, with no dialog. This test must precede
    // EndTextWithReturn, which would make the empty text non-empty.
    if (!OfferRefusable && TextWorkBuffer[0] == '\0') return BeginMission(d) ? 1 : -1;

    EndTextWithReturn();
    const bool withPicture = DescGraphicID >= kFirstDescriptionPicture;
    DialogRecord* dialog =
        GetNewDialog(withPicture ? kOfferPictureDialog : kOfferDialog, DrawMissionOfferDialog, OfferDialogFilter);
    if (dialog == nullptr) return 0;
    OpenMissionDialog = dialog;
    OfferText = TextPane{};
    // Set before the first redraw, since DrawMissionOfferDialog draws nothing without it.
    OfferText.dialog = dialog;
    LoadTextPanePictures(&OfferText, withPicture, kFrameTopPicture, kPictureFramePicture);
    ExpandMissionText(true, d);
    // Measured after the expansion, which can change the length.
    const auto length = static_cast<int32_t>(strnlen(TextWorkBuffer, kTextWorkBufferSize));
    PrepareTextPane(&OfferText, TextWorkBuffer, length, kOfferTextItem,
                    {kOfferAcceptItem, kOfferRefuseItem, kOfferSingleItem}, withPicture);
    OfferRefusal refusal{};
    SetOfferButtonTexts(d, &refusal);
    LayOutOfferButtons(dialog);
    FlushEvents(0, 0);
    ShowGameCursor();
    InvalDialog(dialog);
    RedrawDialogs(false);

    bool begun = false;
    const Decision decision = RunOffer(dialog, d, refusal, &begun);
    CloseOffer(dialog);
    // Refusing and quitting both give 0; a mission accepted but not begun gives -1, which tells
    // OfferMissionsAt to keep the entry on its list.
    if (decision != Decision::Accepted) return 0;
    return begun ? 1 : -1;
}
