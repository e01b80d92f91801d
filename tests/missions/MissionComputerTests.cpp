// The mission computer: its keys, the list's layout, when it opens at all,
// accepting a mission and names with tokens. Whole runs are driven one
// action a dialog pass; with no action left the pass presses Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/data/InterfaceColors.h"
#include "game/missions/MissionComputer.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionText.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/StatusMessage.h"
#include "tests/missions/MissionEngineFixture.h"
#include "tests/screens/BarFixture.h"

#include "platform/Forbidden.h"

namespace missioncomputer {

// Checks the mission computer in two ways. Key and layout tests call OpenDialog, then the filter
// or the list directly, and must finish with CloseDialog; the others call DoMissionComputer, whose
// dialog loop reaches NextAction through a hook and draws on the queue gActions. Both need
// LoadComputer first, because it writes the dialog, the missions and their briefings and fills the
// offer list. Results are read from shared globals such as MissionComputerSelection,
// TextWorkBuffer and MissionComputerReopen, which SetUp or the tests reset.
constexpr int16_t kListTop = 40;
constexpr int16_t kListRight = 255;
constexpr int16_t kStripRight = 270;
// Rows are one and a half times the text size, cut to a whole number: size 12 gives 18, size 9
// gives 13.
constexpr int16_t kRowHeight = 18;  // at the interface size 12

std::deque<std::function<void()>> gActions;
int gPasses = 0;
// Counts the passes that found no action left. Zero after a run means that a queued action closed
// the computer, not the fallback Escape.
int gEscapes = 0;

// Each pass of the computer takes the next action; with none left, Escape.
void NextAction()
{
    // Without an open dialog the call takes no action and counts no pass, so gPasses stays 0 when
    // the computer never opens.
    if (CurrentDialog() == nullptr) return;
    ++gPasses;
    if (gActions.empty()) {
        ++gEscapes;
        QueueKeyEvent(kEscapeKey);
        return;
    }
    // The action is copied before it is popped, since a reference to the front would dangle. It
    // leaves the queue before it runs, so a call made meanwhile would get the next action, not the
    // same one.
    const auto action = gActions.front();
    gActions.pop_front();
    action();
}

std::string Cell(int16_t row)
{
    // Row texts lie end to end without terminators, so a row's length is the next row's offset
    // minus its own. The row must exist, because the entry after it is read too.
    const ListRecord* list = MissionComputer.list;
    const int32_t from = list->offsets[row];
    return std::string(static_cast<const char*>(*list->rowData) + from, list->offsets[row + 1] - from);
}

// The definition is counted from 0; LoadComputer turns it into resource ids, so definition 1
// becomes mission 129 with briefing 4001.
struct Offer {
    int16_t definition;
    RecordBytes record;
    std::string name;
};

class MissionComputerTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        std::memset(ControlBits, 0, kControlBitCount);
        for (int16_t s = 0; s < kActiveMissionCount; ++s) ClearMissionSlot(s);
        // Two linked systems are enough: the ship stands on Aster in system 0, and Pyx in system 3
        // serves as a destination elsewhere.
        for (int16_t s : {0, 3}) {
            SystemAt(s).defined = SystemAt(s).active = 1;
        }
        SystemAt(0).links[0] = 3;
        AddStellar(0, 0, "Aster");
        AddStellar(1, 3, "Pyx");
        Ships[0].active = 1;
        Ships[0].navTarget = 0;
        Ships[0].credits = 10000;
        Ships[0].fuel = 300.0f;
        LandedAtStellar = true;
        LastLandedStellar = 0;
        MissionContextSlot = -1;
        // A fixed seed makes every run draw the same random numbers.
        RandomSeed = 1234;
        // This is a length byte, so 0 empties the text. A waiting departure text makes the filter
        // close the computer at once, which would spoil the other tests.
        PendingDepartureText[0] = 0;
        MessageDialogText[0] = 0;
        MissionComputerReopen = false;
        // The text size is a global that outlives the test and sets the row height, so TearDown
        // puts the old value back.
        savedTextSize_ = InterfaceColors.fontSizeA;
        InterfaceColors.fontSizeA = 12;
        gActions.clear();
        gPasses = gEscapes = 0;
        DialogHooks hooks{};
        // The dialog loop calls this hook on its passes, which makes it a place to feed in one
        // action at a time.
        hooks.idleMusic = NextAction;
        hooks.white = RGBColor{65535, 65535, 65535};
        SetDialogHooks(&hooks);
    }
    void TearDown() override
    {
        gActions.clear();
        PendingDepartureText[0] = 0;
        InterfaceColors.fontSizeA = savedTextSize_;
        DisposeArrays();
        ScreenTest::TearDown();
    }

    // The name is stored with a length byte in front and no terminator. The stellar takes the
    // system's first place, so a second one added to the same system would displace it there.
    static void AddStellar(int16_t k, int16_t systemIndex, const char* name)
    {
        Stellar& st = StellarAt(k);
        st.exists = st.active = 1;
        st.flags = 0x1;
        st.systemIndex = systemIndex;
        st.name[0] = static_cast<uint8_t>(std::strlen(name));
        std::memcpy(st.name + 1, name, st.name[0]);
        SystemAt(systemIndex).stellars[0] = k;
    }

    // The computer's dialog with a list area of the given height, the
    // missions with their offer texts ("Brief <d>"), and offer list 0 holding
    // them in order.
    // itemCount cuts the dialog's items short (0: no dialog at all).
    void LoadComputer(const std::vector<Offer>& offers, int16_t listHeight = 5 * kRowHeight, size_t itemCount = 11)
    {
        ResourceWriter writer;
        AddButtonArt(&writer);
        const auto bottom = static_cast<int16_t>(kListTop + listHeight);
        // An entry's position gives its item number, counted from 1, so the order matters and the
        // empty rectangles keep the later numbers in place. The second item is the list and the
        // third the scroll strip, which starts at the list's right edge.
        std::vector<DitlEntry> items{
            {kUserItem, {336, 380, 360, 480}, ""},
            {kUserItem, {kListTop, 20, bottom, kListRight}, ""},
            {kUserItem, {kListTop, kListRight, bottom, kStripRight}, ""},
            {kUserItem, {92, 290, 300, 580}, ""},
            {kUserItem, {40, 290, 84, 580}, ""},
            {kUserItem, {0, 0, 0, 0}, ""},
            {kUserItem, {336, 490, 360, 580}, ""},
            {kUserItem, {14, 20, 32, 300}, ""},
            {kUserItem, {0, 0, 0, 0}, ""},
            {kUserItem, {0, 0, 0, 0}, ""},
            {kUserItem, {336, 20, 352, 250}, ""},
        };
        // The minimum keeps a larger itemCount from adding blank items. Cutting takes items from
        // the end, so the remaining ones keep their numbers.
        items.resize(std::min(itemCount, items.size()));
        if (!items.empty()) AddDialog(&writer, kMissionComputerDialog, {0, 0, 380, 600}, items);
        Add(&writer, kResTypeStrList, 2002, PlaceholderTexts());
        for (const Offer& offer : offers) {
            const auto id = static_cast<int16_t>(offer.definition + 128);
            Add(&writer, offer.record.Type(), id, offer.record.FileOrder(), offer.name.c_str());
            Add(&writer, kResTypeDesc, static_cast<int16_t>(4000 + offer.definition),
                Description("Brief " + std::to_string(offer.definition)));
        }
        OpenResources(writer);
        ValidateMissionData();
        // The lists are emptied before list 0 is filled, so offers from an earlier load in the
        // same test cannot remain behind the new ones.
        EmptyOfferedMissionLists();
        for (size_t k = 0; k < offers.size(); ++k) {
            // The index in the offer list is also the row in the computer, so row k shows the k-th
            // offer.
            OfferedMissionLists[0][k] = offers[k].definition;
            PrepareMissionOffer(offers[k].definition);
        }
    }

    // Plain missions 0..count-1, named "M<d>".
    void LoadPlainComputer(int16_t count, int16_t listHeight = 5 * kRowHeight, size_t itemCount = 11)
    {
        std::vector<Offer> offers;
        for (int16_t d = 0; d < count; ++d) offers.push_back({d, PlainMission(), "M" + std::to_string(d)});
        LoadComputer(offers, listHeight, itemCount);
    }

    // The dialog and its list as the computer opens them, without its loop.
    static void OpenDialog()
    {
        // The dialog comes first, because the list is built inside it. The assertions leave the
        // function early, which is why it has to return void.
        MissionComputer.dialog = GetNewDialog(kMissionComputerDialog, DrawMissionBriefing, MissionComputerFilter);
        ASSERT_NE(MissionComputer.dialog, nullptr);
        BuildMissionComputerList();
        ASSERT_NE(MissionComputer.list, nullptr);
    }
    static void CloseDialog()
    {
        // The list goes before the dialog it is drawn in. Resetting the state afterwards leaves no
        // pointer to either of them.
        LDispose(MissionComputer.list);
        DisposeDialog(MissionComputer.dialog);
        MissionComputer = MissionComputerState{};
    }

    static bool SlotInUse(int16_t definition)
    {
        for (int16_t s = 0; s < kActiveMissionCount; ++s)
            if (ActiveMissionInUse(s) && ActiveMissions[s].get(Mission::definition) == definition) return true;
        return false;
    }

    int16_t savedTextSize_ = 0;
};

TEST_F(MissionComputerTest, KeysCloseAcceptAndMoveTheSelectionWithAWrap)
{
    LoadPlainComputer(3);
    OpenDialog();
    // With three rows, Tab from row 2 wraps to 0 and Up from row 0 wraps to 2; Up with nothing
    // selected also goes to the last row. Return closes and does not accept. Accepting needs a
    // selection, so with -1 the key is left unhandled.
    const struct {
        int16_t selected;
        uint16_t what;
        uint16_t key;
        int16_t item;  // 0: none
        bool handled;
        int16_t selectedAfter;
    } cases[] = {
        {0, kKeyDownEvent, kReturnKey, kComputerCloseItem, true, 0},
        {0, kKeyDownEvent, kEscapeKey, kComputerCloseItem, true, 0},
        {0, kKeyDownEvent, TypedKey('l'), kComputerCloseItem, true, 0},
        {0, kKeyDownEvent, TypedKey('L'), kComputerCloseItem, true, 0},
        {0, kAutoKeyEvent, TypedKey('l'), 0, false, 0},  // a held key does not close
        {1, kKeyDownEvent, TypedKey('a'), kComputerAcceptItem, true, 1},
        {-1, kKeyDownEvent, TypedKey('A'), 0, false, -1},
        {1, kKeyDownEvent, TypedKey('x'), 0, false, 1},
        {0, kKeyDownEvent, kTabKey, 0, true, 1},
        {2, kKeyDownEvent, kTabKey, 0, true, 0},
        {2, kAutoKeyEvent, kDownKey, 0, true, 0},
        {1, kKeyDownEvent, kUpKey, 0, true, 0},
        {0, kKeyDownEvent, kUpKey, 0, true, 2},
        {-1, kKeyDownEvent, kUpKey, 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " key " << std::hex << c.key);
        // Selecting the start row also loads its briefing, so a key that changes nothing must
        // still find that row's text in the buffer.
        SelectComputerRow(c.selected);
        EventRecord event{};
        event.what = c.what;
        event.message = c.key;
        int16_t item = 0;
        EXPECT_EQ(MissionComputerFilter(MissionComputer.dialog, &event, &item), c.handled);
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(MissionComputerSelection, c.selectedAfter);
        // The selection is kept both in MissionComputerSelection and in the list itself, and the
        // two must agree after every key.
        EXPECT_EQ(MissionComputer.list->selected.v, c.selectedAfter);
        const std::string briefing = c.selectedAfter == -1 ? "" : "Brief " + std::to_string(c.selectedAfter);
        EXPECT_STREQ(TextWorkBuffer, briefing.c_str()) << "each selection loads its own briefing";
    }
    CloseDialog();
}

TEST_F(MissionComputerTest, AMessageWaitingForFlightClosesAtOnce)
{
    LoadPlainComputer(1);
    OpenDialog();
    // The first byte is the length 4, followed by the four letters; the 5 bytes copied leave out
    // the terminator.
    std::memcpy(PendingDepartureText, "\x04Wait", 5);
    for (uint16_t what : {kNullEvent, kKeyDownEvent, kUpdateEvent}) {
        EventRecord event{};
        event.what = what;
        // With row 0 selected on opening, this key would normally accept the mission. The waiting
        // message comes first, so even then the item is the close item.
        event.message = TypedKey('a');
        int16_t item = 0;
        EXPECT_TRUE(MissionComputerFilter(MissionComputer.dialog, &event, &item));
        EXPECT_EQ(item, kComputerCloseItem);
    }
    CloseDialog();
}

TEST_F(MissionComputerTest, RowsThatFitSpreadOverTheScrollStripOthersGetTheBar)
{
    // The list is 5 * 18 = 90 high. At size 12, five rows fill it exactly and six need 108. At
    // size 9, six rows take 6 * 13 = 78 and fit, while seven take 91, one too many, and get the
    // bar.
    const struct {
        int16_t rows;
        int16_t textSize;
        int16_t cellHeight;
        bool scrollBar;
        int16_t right;
    } cases[] = {
        {3, 12, 18, false, kStripRight}, {5, 12, 18, false, kStripRight},  // exactly full
        {6, 12, 18, true, kListRight},   {6, 9, 13, false, kStripRight},   // trunc(13.5)
        {7, 9, 13, true, kListRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows at size " << c.textSize);
        // The size has to be set before the dialog opens, because the list takes its row height
        // from it when it is built.
        InterfaceColors.fontSizeA = c.textSize;
        LoadPlainComputer(c.rows, 5 * kRowHeight);
        OpenDialog();
        EXPECT_EQ(MissionComputer.list->cellSize.v, c.cellHeight);
        EXPECT_EQ(MissionComputer.list->hasScrollBar != 0, c.scrollBar);
        EXPECT_EQ(MissionComputer.list->view.right, c.right);
        EXPECT_EQ(MissionComputer.list->dataBounds.bottom, c.rows);
        EXPECT_EQ(MissionComputerSelection, 0);
        CloseDialog();
    }
}

TEST_F(MissionComputerTest, NothingToShowSaysSoUnlessItIsARerun)
{
    const struct {
        const char* name;
        bool slotsFull;
        const char* message;
    } cases[] = {
        {"every slot in use", true, "<351> 16 <352>"},
        {"no mission available", false, "<353>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The full-slots case still offers one mission, so its message can only come from the
        // slots and not from an empty list.
        LoadPlainComputer(c.slotsFull ? 1 : 0);
        // Both cases write every slot, so the second one frees what the first had filled.
        for (int16_t s = 0; s < kActiveMissionCount; ++s)
            ActiveMissionStates[s].set(MissionState::inUse, c.slotsFull ? 1 : 0);
        MessageDialogText[0] = 0;
        MissionComputerReopen = false;
        DoMissionComputer();
        EXPECT_STREQ(MessageDialogText, c.message);
        EXPECT_EQ(gPasses, 0) << "the computer does not open";

        MessageDialogText[0] = 0;
        // With the flag set, the same situation must stay silent, and the run must clear the flag
        // so that the caller does not ask again.
        MissionComputerReopen = true;
        DoMissionComputer();
        EXPECT_STREQ(MessageDialogText, "");
        EXPECT_FALSE(MissionComputerReopen);
        EXPECT_EQ(gPasses, 0);
    }
}

TEST_F(MissionComputerTest, AcceptBeginsTheMissionAndAsksForARerun)
{
    LoadPlainComputer(2);
    // The computer opens on row 0; Tab moves to row 1, so the accepted mission is definition 1 and
    // definition 0 stays on offer.
    gActions.push_back([] { QueueKeyEvent(kTabKey); });
    gActions.push_back([] { QueueKeyEvent(TypedKey('a')); });
    DoMissionComputer();
    EXPECT_TRUE(SlotInUse(1));
    EXPECT_FALSE(SlotInUse(0));
    EXPECT_TRUE(MissionComputerReopen);
    EXPECT_EQ(gEscapes, 0) << "accepting closed the computer";
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_EQ(OpenMissionDialog, nullptr);
    EXPECT_EQ(MissionComputer.list, nullptr);

    // The rerun shows the one mission left.
    gPasses = 0;
    // The queue is empty now, so the first pass presses Escape; a pass at all proves that the
    // computer opened for the remaining mission.
    DoMissionComputer();
    EXPECT_GT(gPasses, 0);
    EXPECT_FALSE(MissionComputerReopen) << "closed by Escape";
}

TEST_F(MissionComputerTest, AcceptWithoutCargoRoomKeepsTheComputerOpen)
{
    RecordBytes cargo = PlainMission();
    // SetUp gives the ship no cargo space, so a mission with 5 units is refused.
    cargo.Set("cargoTypeCode", 0).Set("cargoQuantityCode", 5);
    LoadComputer({{0, cargo, "Crates"}});
    gActions.push_back([] { QueueKeyEvent(TypedKey('a')); });
    // This runs on the pass after the refusal and would stay queued if the computer had closed.
    // The following pass finds the queue empty and presses the one Escape counted below.
    gActions.push_back([] { EXPECT_STREQ(TextWorkBuffer, "Brief 0") << "the briefing is back"; });
    DoMissionComputer();
    EXPECT_FALSE(SlotInUse(0));
    EXPECT_NE(std::string(MessageDialogText).find("<355>"), std::string::npos) << MessageDialogText;
    EXPECT_EQ(gEscapes, 1) << "still open after the refusal";
    EXPECT_FALSE(MissionComputerReopen);
}

TEST_F(MissionComputerTest, ANameWithATokenShowsItsValueAndKeepsTheBriefing)
{
    RecordBytes trip = PlainMission();
    // Code 129 is stellar 1, Pyx, so the token <DST> in the name becomes "Pyx" in the list and in
    // ComputerMissionName alike.
    trip.Set("destinationStellarCode", 129);
    LoadComputer({{0, trip, "Run to <DST>"}});
    OpenDialog();
    EXPECT_EQ(Cell(0), "Run to Pyx");
    char name[kMissionNameSize];
    ComputerMissionName(0, name);
    EXPECT_STREQ(name, "Run to Pyx");
    SelectComputerRow(0);
    // Drawing after the names have been expanded must still leave the briefing in TextWorkBuffer,
    // not the mission's name.
    DrawMissionBriefing();
    EXPECT_STREQ(TextWorkBuffer, "Brief 0");
    CloseDialog();
}

// A plug-in's dialog may lack items or be missing; the frame picture is
// missing throughout.
TEST_F(MissionComputerTest, AShortOrMissingDialogIsSkippedOverNeverACrash)
{
    // One item leaves no list area and two leave no scroll strip; four keep both but drop
    // everything after the fourth item. With 0 there is no dialog to open.
    const struct {
        size_t items;
        bool opens;
    } cases[] = {{0, false}, {1, true}, {2, true}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        LoadPlainComputer(3, 5 * kRowHeight, c.items);
        gPasses = gEscapes = 0;
        // Tab makes the computer move its selection even when the dialog has no list area; Escape
        // then closes it on a later pass.
        gActions.push_back([] { QueueKeyEvent(kTabKey); });
        DoMissionComputer();
        EXPECT_EQ(gPasses > 0, c.opens);
        EXPECT_EQ(CurrentDialog(), nullptr);
        EXPECT_EQ(OpenMissionDialog, nullptr);
        EXPECT_FALSE(MissionComputerReopen);
    }
}

}  // namespace missioncomputer
