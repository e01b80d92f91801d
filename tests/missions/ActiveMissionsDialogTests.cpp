// The active-missions dialog: its keys, the rows it lists and the slots
// behind them, aborting, its sounds, and dialogs that a plug-in left short.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/data/GameSounds.h"
#include "game/data/InterfaceColors.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionText.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightSounds.h"
#include "game/player/KeyBindings.h"
#include "game/player/SoundPlay.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/sound/SoundTestSamples.h"
#include "tests/support/KeyEvents.h"

#include "platform/Forbidden.h"

namespace {

// Slot s has its briefing in description resource 4000 + s, which lets a test tell from the text
// which slot was selected.
constexpr int16_t kFirstBriefing = 4000;
constexpr int16_t kGovt = 2;
constexpr Rect kCloseRect{296, 400, 320, 500};
constexpr Rect kAbortRect{296, 290, 320, 390};
// Rows of 18 pixels (interface size 12): three fit.
constexpr Rect kListRect{40, 20, 94, 300};

using Action = std::function<void(DialogRecord*)>;
// The script of the running test. Tests fill it before the dialog opens and NextAction empties it
// from inside the dialog's loop.
std::deque<Action> gActions;
// Counts passes made while a dialog is open, so zero after a call means that none opened.
int gPasses = 0;

// Each pass of the dialog takes the next action; with none left, Escape.
void NextAction()
{
    // The hook can run with no dialog up. Returning here keeps the next action for a pass that has
    // a dialog to act on.
    if (CurrentDialog() == nullptr) return;
    ++gPasses;
    // Without this a test whose script ran out would wait in the dialog for ever.
    if (gActions.empty()) {
        QueueKeyEvent(kEscapeKey);
        return;
    }
    // Copied before the pop, which destroys the queue's own copy.
    const Action action = gActions.front();
    gActions.pop_front();
    action(CurrentDialog());
}

// Down on the rectangle's centre now, up when the press is tracked.
Action Click(Rect rect)
{
    // The rectangles are relative to the dialog, so its window's corner is added. For the abort
    // button the point is 340 across and 308 down from that corner.
    return [rect](DialogRecord* dialog) {
        HandleInputMessage(MouseMove(dialog->windowRect.left + (rect.left + rect.right) / 2,
                                     dialog->windowRect.top + (rect.top + rect.bottom) / 2));
        HandleInputMessage(MouseButton(true));
        PumpScript().push_back(MouseButton(false));
    };
}

// Runs the dialog on a test screen with cleared mission slots, silent sound output and scripted
// input. Tests either drive DoMissionInfoDialog through the idle hook, or use Open and Close to
// reach the filter and the list without its event loop.
class ActiveMissionsDialogTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        // No device is needed, since the tests ask which samples are playing rather than listen.
        // The rate is given with 22050 in the upper 16 bits.
        ASSERT_EQ(Sound_OpenWithoutDevice(16, 22050u << 16), 0);
        EffectsVolume = 256;
        // Each effect needs a real sample, or Heard would have no voice to count.
        for (SoundSample*& sound : EffectSounds) sound = MakeTestSample(std::vector<uint8_t>(4096, 7), 22050);
        InterfaceColors.fontSizeA = 12;
        for (int16_t s = 0; s < kActiveMissionCount; ++s) ClearMissionSlot(s);
        // With no government anywhere, an abort can change the legal record just in the systems
        // that a test assigns.
        for (int16_t s = 0; s < kSystemCount; ++s) {
            SystemAt(s).government = -1;
            PlayerLegalRecord[s] = 0;
        }
        ScreenFaded = false;
        QuitConfirmed = false;
        OpenMissionDialog = nullptr;
        SetDefaultKeys();
        LoadKeyBindings();
        gActions.clear();
        gPasses = 0;
        DialogHooks hooks{};
        // The dialog calls this hook on each pass of its loop, which makes it the place to feed in
        // scripted input.
        hooks.idleMusic = NextAction;
        hooks.white = RGBColor{65535, 65535, 65535};
        SetDialogHooks(&hooks);
    }
    void TearDown() override
    {
        gActions.clear();
        MissionInfoDialog = nullptr;
        for (SoundSample*& sound : EffectSounds) {
            Platform_DisposePtr(sound);
            sound = nullptr;
        }
        Sound_Close();
        DisposeArrays();
        ScreenTest::TearDown();
    }

    // The dialog (items up to lastItem), the button art and a briefing for
    // each slot: "brief <slot>".
    void OpenResources(int16_t lastItem = 7)
    {
        ResourceWriter writer;
        AddButtonArt(&writer);
        // Position in this list gives the item number: close is item 1, the list item 2 and abort
        // item 5. A lastItem of 2 therefore leaves a dialog with a list but no abort button.
        const std::vector<DitlEntry> all = {
            {kUserItem, kCloseRect, ""},          {kUserItem, kListRect, ""},  {kUserItem, {12, 20, 30, 300}, ""},
            {kUserItem, {180, 20, 286, 500}, ""}, {kUserItem, kAbortRect, ""}, {kUserItem, {0, 0, 0, 0}, ""},
            {kUserItem, {12, 340, 30, 500}, ""},
        };
        // Zero leaves the dialog resource out altogether.
        if (lastItem > 0)
            AddDialog(&writer, kMissionInfoDialogID, {0, 0, 340, 520}, {all.begin(), all.begin() + lastItem});
        // The text carries its own closing zero, so it can be compared as a C string once loaded.
        for (int16_t s = 0; s < kActiveMissionCount; ++s)
            Add(&writer, kResTypeDesc, static_cast<int16_t>(kFirstBriefing + s), "brief " + std::to_string(s) + '\0');
        ScreenTest::OpenResources(writer);
        // A test may open resources several times, so the art from the earlier set is let go
        // before the new set is loaded.
        DisposeButtonArt();
        LoadButtonArt();
    }

    // Fills a slot directly instead of accepting a mission. The government, stellar and cargo
    // fields get -1 because zero would name the first entry of a table.
    static ActiveMission& Run(int16_t slot, const std::string& name, uint8_t canAbort = 1)
    {
        ActiveMissionStates[slot].set(MissionState::inUse, 1);
        ActiveMission& m = ActiveMissions[slot];
        m.set(Mission::name, name);
        m.set(Mission::canAbort, canAbort);
        m.set(Mission::briefingText, static_cast<int16_t>(kFirstBriefing + slot));
        m.set(Mission::missionGovt, -1);
        m.set(Mission::destStellar, -1);
        m.set(Mission::returnStellar, -1);
        m.set(Mission::cargoType, -1);
        return m;
    }

    // The dialog opened by hand, as DoMissionInfoDialog opens it.
    static void Open()
    {
        MissionInfoDialog = GetNewDialog(kMissionInfoDialogID, DrawMissionInfoDialog, MissionInfoFilter);
        ASSERT_NE(MissionInfoDialog, nullptr);
        // The order matters: the list takes its place from the dialog's items, and a row can be
        // selected once the list has rows.
        BuildActiveMissionList();
        SelectMissionInfoRow(0);
    }
    static void Close()
    {
        // The list goes before the dialog it was built in, and both globals are cleared so that
        // the next Open starts afresh.
        LDispose(MissionInfoList);
        MissionInfoList = nullptr;
        DisposeDialog(MissionInfoDialog);
        MissionInfoDialog = nullptr;
    }

    static std::vector<std::string> RowTexts()
    {
        std::vector<std::string> rows;
        const ListRecord* list = MissionInfoList;
        // Row texts lie end to end without terminators. Row r runs from offsets[r] up to offsets[r
        // + 1], so the table has one more offset than there are rows.
        for (int32_t r = 0; r < list->dataBounds.bottom; ++r) {
            const char* bytes = static_cast<const char*>(*list->rowData) + list->offsets[r];
            rows.emplace_back(bytes, static_cast<size_t>(list->offsets[r + 1] - list->offsets[r]));
        }
        return rows;
    }
    // Gives the mission slot behind each row, which differs from the row number as soon as a slot
    // is empty or hidden.
    static std::vector<int16_t> Rows() { return {MissionInfoRows, MissionInfoRows + MissionInfoRowCount()}; }
    // Effect sounds are numbered from 150, so sound 151 is entry 1.
    static bool Heard(int16_t id) { return Sound_CountPlaying(EffectSounds[id - 150]) > 0; }
};

TEST_F(ActiveMissionsDialogTest, KeysCloseMapAndMoveTheSelectionWithWrapping)
{
    OpenResources();
    for (int16_t s : {0, 1, 2}) Run(s, "M" + std::to_string(s));
    Open();
    struct Case {
        const char* name;
        uint16_t what;
        uint16_t word;
        int16_t heldKey;  // a binding slot held down, or -1
        int16_t from;     // the selected row before
        int16_t item;
        int16_t selection;  // after
    };
    // With three rows, moving down from row 2 wraps to 0 and moving up from row 0 wraps to 2. From
    // no selection, down gives the first row and up the last. The mission-info key closes on a
    // fresh press but not on a repeat, so holding it down does not shut the dialog.
    const Case cases[] = {
        {"Return", kKeyDownEvent, kReturnKey, -1, 0, kMissionInfoCloseItem, 0},
        {"Esc", kKeyDownEvent, kEscapeKey, -1, 1, kMissionInfoCloseItem, 1},
        {"mission-info key", kKeyDownEvent, TypedKey('i'), kMissionInfoKey, 0, kMissionInfoCloseItem, 0},
        {"its repeat stays", kAutoKeyEvent, TypedKey('i'), kMissionInfoKey, 0, 0, 0},
        {"star-map key", kAutoKeyEvent, TypedKey('m'), kStarMapKey, 2, kMissionInfoMapItem, 2},
        {"Tab", kKeyDownEvent, kTabKey, -1, 0, 0, 1},
        {"Tab on the last row", kKeyDownEvent, kTabKey, -1, 2, 0, 0},
        {"10 on the last row", kAutoKeyEvent, kDownKey, -1, 2, 0, 0},
        {"11 on the first row", kKeyDownEvent, kUpKey, -1, 0, 0, 2},
        {"11", kKeyDownEvent, kUpKey, -1, 2, 0, 1},
        {"Tab with none", kKeyDownEvent, kTabKey, -1, -1, 0, 0},
        {"11 with none", kKeyDownEvent, kUpKey, -1, -1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectMissionInfoRow(c.from);
        // The bound keys are recognised by being held as well as by their event, so the case holds
        // the key while the filter runs.
        if (c.heldKey >= 0) {
            ASSERT_TRUE(SendKeyEvent(GameKeys[c.heldKey], true));
        }
        EventRecord event{};
        event.what = c.what;
        event.message = c.word;
        int16_t item = 0;
        MissionInfoFilter(MissionInfoDialog, &event, &item);
        // Released at once, or the next case would still see it held.
        if (c.heldKey >= 0) SendKeyEvent(GameKeys[c.heldKey], false);
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(MissionInfoSelection, c.selection);
        // The dialog's own selection and the row marked in the list are stored separately and have
        // to agree.
        EXPECT_EQ(MissionInfoList->selected.v, c.selection);
        if (c.selection >= 0) {
            // Selecting a row loads its slot's briefing into the shared text buffer.
            EXPECT_STREQ(TextWorkBuffer, ("brief " + std::to_string(c.selection)).c_str());
        }
    }
    Close();
}

TEST_F(ActiveMissionsDialogTest, AnEmptyListSelectsNothing)
{
    OpenResources();
    // The slot is in use but hidden, so the list is empty although a mission is running.
    Run(3, "quiet");
    ActiveMissionStates[3].set(MissionState::flags, kHiddenMission);
    Open();
    EXPECT_EQ(MissionInfoSelection, -1);
    EXPECT_FALSE(MissionInfoCanAbort);
    for (uint16_t word : {kTabKey, kUpKey}) {
        EventRecord event{kKeyDownEvent, word, 0, {0, 0}, 0};
        int16_t item = 0;
        MissionInfoFilter(MissionInfoDialog, &event, &item);
        EXPECT_EQ(MissionInfoSelection, -1);
        EXPECT_FALSE(MissionInfoCanAbort);
    }
    // Bit 0 stands for the close button and bit 1 for abort, so 0x1 leaves just close.
    EXPECT_EQ(MissionInfoBarState().enabled, 0x1);
    EXPECT_EQ(MissionInfoBarState().pressable, 0x1);
    Close();
}

TEST_F(ActiveMissionsDialogTest, RowsLeaveQuietMissionsOutAndKeepToTheirSlotsAfterAnAbort)
{
    OpenResources();
    Run(0, "Courier run");
    Run(1, "Hidden errand");
    ActiveMissionStates[1].set(MissionState::flags, kHiddenMission);
    Run(2, "Lost escort");
    ActiveMissionStates[2].set(MissionState::failed, 1);
    Run(4, "Survey", 0);
    Open();
    // Slot 1 is hidden and slot 3 is free, so rows 0, 1 and 2 stand for slots 0, 2 and 4.
    EXPECT_EQ(Rows(), (std::vector<int16_t>{0, 2, 4}));
    // A failed mission is marked with the byte 0xA5 and a space before its name.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Courier run", "\xA5 Lost escort", "Survey"}));
    EXPECT_EQ(MissionInfoBarState().enabled, 0x3);

    ASSERT_TRUE(AbortSelectedMission());
    EXPECT_FALSE(ActiveMissionInUse(0));
    EXPECT_TRUE(ActiveMissionInUse(1));
    EXPECT_EQ(Rows(), (std::vector<int16_t>{2, 4}));
    // The rows below have moved up, so the selection is dropped. Otherwise a second press would
    // abort the mission that took the old one's place.
    EXPECT_EQ(MissionInfoSelection, -1);
    EXPECT_EQ(MissionInfoList->selected.v, -1);

    // Row 1 now names slot 4, which may not be aborted: it stays.
    SelectMissionInfoRow(1);
    EXPECT_STREQ(TextWorkBuffer, "brief 4");
    EXPECT_FALSE(MissionInfoCanAbort);
    EXPECT_EQ(MissionInfoBarState().enabled, 0x1);
    // Abort is not enabled for this mission but can still be pressed.
    EXPECT_EQ(MissionInfoBarState().pressable, 0x3);
    // A true result does not mean that a mission was aborted: slot 4 is still in use afterwards.
    ASSERT_TRUE(AbortSelectedMission());
    EXPECT_TRUE(ActiveMissionInUse(4));

    // Row 0 names slot 2 and aborts it.
    SelectMissionInfoRow(0);
    ASSERT_TRUE(AbortSelectedMission());
    EXPECT_FALSE(ActiveMissionInUse(2));
    EXPECT_EQ(Rows(), (std::vector<int16_t>{4}));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Survey"}));
    Close();
}

TEST_F(ActiveMissionsDialogTest, TheListNarrowsForAScrollBarOnlyWhenRowsOverflow)
{
    OpenResources();
    for (int16_t s : {0, 1, 2}) Run(s, "M" + std::to_string(s));
    // The order of the two passes matters, as the fourth mission stays in its slot once added.
    // Three rows of 18 fill the 54 pixels of the list exactly and a fourth overflows.
    for (const bool overflow : {false, true}) {
        SCOPED_TRACE(overflow);
        if (overflow) Run(3, "M3");
        Open();
        EXPECT_EQ(MissionInfoList->hasScrollBar != 0, overflow);
        EXPECT_EQ(MissionInfoList->view.left, kListRect.left);
        // The bar's width comes off the right edge, so the left edge is the same in both passes.
        EXPECT_EQ(MissionInfoList->view.right, kListRect.right - (overflow ? kScrollBarWidth : 0));
        EXPECT_EQ(MissionInfoList->cellSize.v, 18);
        Close();
    }
}

TEST_F(ActiveMissionsDialogTest, AbortRefusesWithoutASelectionAndMarksThePlayerDownWhenTheMissionSaysSo)
{
    OpenResources();
    Run(0, "Nothing selected");
    Open();
    SelectMissionInfoRow(-1);
    EXPECT_TRUE(AbortSelectedMission());
    EXPECT_TRUE(Heard(kRefusalSound));
    EXPECT_TRUE(ActiveMissionInUse(0));
    // Silenced here so that the refusal sound cannot be heard by the checks in the cases below.
    Sound_Stop(kSoundAllVoices);
    Close();

    // Systems 5 and 9 are of the mission's government, 7 of another.
    SystemAt(5).government = SystemAt(9).government = kGovt;
    SystemAt(7).government = 3;
    PlayerLegalRecord[9] = -31990;
    struct Case {
        const char* name;
        uint16_t flags;
        int16_t govt;
        std::array<int16_t, 3> records;  // systems 5, 7 and 9
    };
    // A legalReward of 10 costs 50 points in systems 5 and 9. System 9 starts at -31990, so the
    // fall to -32040 is held at -32000. System 7 belongs to another government and keeps its 0.
    const Case cases[] = {
        {"flag 0x0040", 0x0040, kGovt, {-50, 0, -32000}},
        {"flag clear", 0x0000, kGovt, {0, 0, -31990}},
        {"no government", 0x0040, -1, {0, 0, -31990}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records and slot 0 are set again for each case, because the previous abort changed
        // them.
        PlayerLegalRecord[5] = PlayerLegalRecord[7] = 0;
        PlayerLegalRecord[9] = -31990;
        ActiveMission& m = Run(0, "Raid");
        m.set(Mission::flags, c.flags);
        m.set(Mission::missionGovt, c.govt);
        m.set(Mission::legalReward, 10);
        // Aborting the last listed mission closes the dialog, and a second one prevents that.
        Run(1, "Keeps the dialog open");
        Open();
        EXPECT_TRUE(AbortSelectedMission());
        EXPECT_FALSE(ActiveMissionInUse(0));
        EXPECT_FALSE(Heard(kRefusalSound));
        EXPECT_EQ(PlayerLegalRecord[5], c.records[0]);
        EXPECT_EQ(PlayerLegalRecord[7], c.records[1]);
        EXPECT_EQ(PlayerLegalRecord[9], c.records[2]);
        Close();
    }
}

TEST_F(ActiveMissionsDialogTest, OpensAndClosesWithItsSoundsAndClosesWhenTheLastMissionIsAborted)
{
    OpenResources();
    Run(0, "Only one");
    std::vector<int16_t> seen;
    // The first pass looks at the open dialog, with its opening sound playing and row 0 already
    // selected, and the second presses abort.
    gActions = {[&seen](DialogRecord* dialog) {
                    EXPECT_EQ(dialog, MissionInfoDialog);
                    EXPECT_TRUE(Heard(151));
                    seen.push_back(MissionInfoSelection);
                },
                Click(kAbortRect)};
    DoMissionInfoDialog();
    EXPECT_EQ(seen, (std::vector<int16_t>{0}));
    EXPECT_FALSE(ActiveMissionInUse(0));
    // An empty script shows that both actions had their turn before the dialog closed.
    EXPECT_TRUE(gActions.empty());
    EXPECT_TRUE(Heard(152));
    EXPECT_EQ(MissionInfoDialog, nullptr);
    EXPECT_EQ(MissionInfoList, nullptr);
    EXPECT_EQ(OpenDialogCount(), 0);
    // The closing sound would otherwise still be playing when the faded case checks for silence.
    Sound_Stop(kSoundAllVoices);

    // Faded out, nothing opens and nothing sounds.
    Run(0, "Again");
    ScreenFaded = true;
    gPasses = 0;
    DoMissionInfoDialog();
    EXPECT_EQ(gPasses, 0);
    EXPECT_FALSE(Heard(151));
    EXPECT_FALSE(Heard(152));
}

TEST_F(ActiveMissionsDialogTest, AMissingOrShortDialogNeverFails)
{
    Run(0, "Somewhere");
    // Tries no dialog at all, then one with just a close button, then one with a list as well.
    for (const int16_t lastItem : {0, 1, 2}) {
        SCOPED_TRACE(lastItem);
        OpenResources(lastItem);
        gPasses = 0;
        // Assigned anew each time, since with no dialog resource neither action is taken from the
        // script.
        gActions = {[](DialogRecord*) { QueueKeyEvent(kTabKey); }, Click(kAbortRect)};
        DoMissionInfoDialog();
        EXPECT_EQ(gPasses > 0, lastItem > 0);
        EXPECT_EQ(MissionInfoDialog, nullptr);
        EXPECT_EQ(OpenDialogCount(), 0);
        // Without an abort item the press finds no button.
        EXPECT_TRUE(ActiveMissionInUse(0));
    }
}

TEST_F(ActiveMissionsDialogTest, TheMapShowsOnlyASystemInTheTables)
{
    StellarAt(6).systemIndex = 40;
    StellarAt(8).systemIndex = 41;
    struct Case {
        const char* name;
        uint16_t flags;
        int16_t dest;
        int16_t back;
        int16_t shown;
    };
    // With flag 0x0100 the destination is preferred, and the return stellar is used when the
    // destination is -1. A destination of 2048 lies outside the table and gives -1 without falling
    // back to stellar 8.
    const Case cases[] = {
        {"destination", 0x0100, 6, 8, 40},          {"return stellar", 0x0100, -1, 8, 41},
        {"flag clear", 0x0000, 6, 8, -1},           {"none at all", 0x0100, -1, -1, -1},
        {"outside the table", 0x0100, 2048, 8, -1}, {"negative", 0x0100, -1, -300, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActiveMission& m = Run(0, "Map");
        m.set(Mission::flags, c.flags);
        m.set(Mission::destStellar, c.dest);
        m.set(Mission::returnStellar, c.back);
        EXPECT_EQ(PreviewSystemOf(m), c.shown);
    }
}

}  // namespace
