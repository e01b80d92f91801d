// The mission computer's run: whether it opens at all, the dialog loop and
// what each of its items does.
#include "game/missions/MissionComputer.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionOffers.h"
#include "game/player/GameCursor.h"
#include "game/player/StatusBar.h"
#include "game/screens/DialogStep.h"
#include "game/screens/MessageDialog.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapState.h"
#include "platform/Text.h"
#include "toolbox/EventServices.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

bool MissionComputerReopen = false;
int16_t MissionComputerSelection = -1;
MissionComputerState MissionComputer{};

namespace {

constexpr int16_t kGameTexts = 2002;
constexpr int16_t kSlotsInUseText = 351;
constexpr int16_t kInProgressText = 352;
constexpr int16_t kNoMissionsText = 353;
constexpr int kComputerList = 0;
// The slots-full message is kept to a line's length.
constexpr int kSlotsMessageSize = 251;

// Counts up to the first -1, which ends the list. Passing true runs the control-bit tests again,
// so a mission just begun can change what is counted.
int16_t CountAvailableMissions()
{
    int16_t count = 0;
    for (int16_t d : OfferedMissionLists[kComputerList]) {
        if (d == -1) break;
        if (IsMissionAvailable(d, true)) ++count;
    }
    return count;
}

void ShowSlotsFullMessage()
{
    // Zeroed because the first piece is appended, not copied, and needs an empty string to extend.
    char text[kSlotsMessageSize] = {};
    AppendIndString(text, sizeof text, kGameTexts, kSlotsInUseText);
    // The number is written out and does not follow kActiveMissionCount.
    Platform_StrNCat(text, " 16 ", sizeof text);
    AppendIndString(text, sizeof text, kGameTexts, kInProgressText);
    Platform_StrNCopy(MessageDialogText, text, kMessageDialogTextSize);
    ShowMessageDialog(false, false, false);
}

// Whether the computer may open; a rerun after an accepted mission that
// finds nothing to show closes without a word.
bool ComputerOpens()
{
    // Tested before the offers: without a free slot no offer could be accepted.
    if (FreeMissionSlot() == -1) {
        if (MissionComputerReopen)
            MissionComputerReopen = false;
        else
            ShowSlotsFullMessage();
        return false;
    }
    MapPreviewSystem = -1;
    MapPreviewKeepsIcon = 1;
    if (CountAvailableMissions() != 0) return true;
    // The spaceport runs the computer again while this flag is set, so the silent way out must
    // clear it or the rerun would not end.
    if (MissionComputerReopen)
        MissionComputerReopen = false;
    else
        ShowListedMessage(kGameTexts, kNoMissionsText);
    return false;
}

void Redraw()
{
    RedrawPlanetDialogs();
    DrawMissionBriefing();
}

// True when the mission began and the computer closes.
bool Accept()
{
    FlushEvents(0, 0);
    const int16_t d = SelectedComputerMission();
    if (d == -1) return false;
    const bool begun = BeginMission(d);
    LoadComputerBriefing();
    if (begun) {
        // Tells the spaceport to open the computer again, which rebuilds the list without the
        // mission just begun.
        MissionComputerReopen = true;
        return true;
    }
    Redraw();
    return false;
}

// The system the selected offer points the map at: its destination's, or
// its return stellar's without a destination; -1 unless the mission asks.
int16_t PreviewSystem()
{
    const int16_t d = SelectedComputerMission();
    if (d == -1) return -1;
    return MissionPreviewSystem(MissionDef[d].flags, MissionOffer[d].destStellar, MissionOffer[d].returnStellar);
}

void StarMap()
{
    FlushEvents(0, 0);
    MapPreviewKeepsIcon = 1;
    MapPreviewSystem = PreviewSystem();
    DoStarMapKeepingNav(Ships[0].navMode, Ships[0].navTarget);
    // The preview is global and would otherwise still steer the next map opened.
    MapPreviewSystem = -1;
    NavPanelDirty = true;
    DrawStatus();
    Redraw();
}

void ActiveMissions()
{
    FlushEvents(0, 0);
    if (AnyMissionShown()) DoMissionInfoDialog();
    // The active-missions dialog loads its own briefings into TextWorkBuffer, so the computer's
    // must be put back before the redraw.
    LoadComputerBriefing();
    Redraw();
}

void PlayerInfo()
{
    FlushEvents(0, 0);
    DoPlayerInfo();
    Redraw();
}

void RunComputer(DialogRecord* dialog)
{
    while (!QuitConfirmed) {
        // Starts at 0 on each pass, so an item from the pass before cannot be acted on twice.
        int16_t item = 0;
        ModalDialogStep(dialog, MissionComputerFilter, &item, nullptr);
        switch (item) {
            case kComputerAcceptItem:
                // Returns with MissionComputerReopen set, while close clears it; the flag is how
                // the spaceport tells the two endings apart.
                if (Accept()) return;
                break;
            case kComputerCloseItem: MissionComputerReopen = false; return;
            case kComputerMapItem: StarMap(); break;
            case kComputerMissionsItem: ActiveMissions(); break;
            case kComputerPlayerInfoItem: PlayerInfo(); break;
            default: break;
        }
    }
}

// Frees the picture and the list before the dialog, then clears the whole state so that no freed
// pointer stays behind.
void CloseComputer()
{
    KillPicture(MissionComputer.picture);
    if (MissionComputer.list != nullptr) LDispose(MissionComputer.list);
    DisposeDialog(MissionComputer.dialog);
    MissionComputer = MissionComputerState{};
    OpenMissionDialog = nullptr;
}

}  // namespace

void DoMissionComputer()
{
    // Set before ComputerOpens, because its count asks IsMissionAvailable, which admits computer
    // offers only while the selector is 0.
    OfferListSelector = 0;
    if (!ShipSlotInTable(0) || !ComputerOpens()) return;
    DialogRecord* dialog = GetNewDialog(kMissionComputerDialog, DrawMissionBriefing, MissionComputerFilter);
    if (dialog == nullptr) return;
    MissionComputer.dialog = dialog;
    // While this is set, the active-missions dialog opened from here ignores its map item, since
    // the computer has its own map preview.
    OpenMissionDialog = dialog;
    MissionComputer.picture = GetPicture(kMissionComputerPicture);
    FlushEvents(0, 0);
    // Cleared only now, since ComputerOpens reads it to choose between a message and silence.
    // After a quit it is therefore false unless a mission was begun.
    MissionComputerReopen = false;
    // The list comes first because it selects row 0, which decides the briefing loaded next and
    // then drawn.
    BuildMissionComputerList();
    ShowGameCursor();
    LoadComputerBriefing();
    DrawMissionBriefing();
    RunComputer(dialog);
    CloseComputer();
}
