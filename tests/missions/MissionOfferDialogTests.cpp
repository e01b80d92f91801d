// The mission offer dialog: its keys, its buttons' texts and widths, the
// shrink of a short text, and what accepting and refusing do.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionOfferDialog.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionText.h"
#include "game/player/Approach.h"
#include "game/missions/Parser.h"
#include "game/player/KeyBindings.h"
#include "game/player/FlightKeys.h"
#include "tests/game/DebugLogFile.h"
#include "tests/game/UniverseFixture.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/RecordFieldsOther.h"

#include "platform/Forbidden.h"

namespace {

// Checks the mission offer dialog at two levels. OpenOffer builds the dialog, its text pane and
// its buttons without running it, so that single keys, labels and rectangles can be examined;
// Offer and WithKeys run a whole offer and feed it keys from a queue, one group a pass.
// WriteUniverse comes first in both, as it writes the resources and definitions the dialog reads.
// The dialog keeps its state in globals such as OfferText, OfferRefusable and QuitConfirmed, so
// tests with several rows take down the dialog, the button art and the resource files between
// them.
constexpr Rect kBounds{0, 0, 320, 420};
// Rectangles are given as top, left, bottom, right: this one is 100 wide and 24 high.
constexpr Rect kAccept{282, 20, 306, 120};
constexpr Rect kRefuse{282, 300, 306, 400};
// The same place as the accept button; its middle, 70, is the centre the single button keeps when
// its width changes.
constexpr Rect kSingle{282, 20, 306, 120};
constexpr Rect kUp{282, 165, 306, 205};
constexpr Rect kDown{282, 215, 306, 255};
constexpr int16_t kTextWidth = 380;
constexpr int16_t kMissionKeyCode = 0x17;
// The high byte is the key code and has to equal kMissionKeyCode; the low byte is the character.
constexpr uint16_t kMissionKey = 0x1769;

// The key code is the same for every character, so tests using these words rely on the character
// alone.
uint16_t CharacterKey(uint8_t character) { return static_cast<uint16_t>(0x4700 | character); }

std::string Label(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// Writes the length in the first byte and no terminator. The buffer needs one byte more than the
// text, which can be at most 255 long.
void SetLabel(uint8_t* out, const std::string& text)
{
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

// Keys handed over one a dialog pass (a pass may take several at once); when
// none is left the quit flag ends a dialog that would otherwise wait for ever.
std::deque<std::vector<uint16_t>> OfferKeys;
bool QuitForced = false;
// Pump calls with a dialog open and no key left, counted from 0 in each WithKeys run.
int EmptyPumps = 0;
// Runs as the idleMusic hook. One call queues a whole group, so the keys of a group are waiting
// together.
void FeedOfferKeys()
{
    if (OfferKeys.empty()) return;
    for (uint16_t word : OfferKeys.front()) QueueKeyEvent(word);
    OfferKeys.pop_front();
}
// The counter moves only when the two tests before it are false, that is, with no keys left and a
// dialog open. The thousand calls of grace let the dialog act on its last key before the quit flag
// ends it.
void ForceQuitWhenKeysRunOut(void*)
{
    if (!OfferKeys.empty() || CurrentDialog() == nullptr || ++EmptyPumps < 1000) return;
    QuitConfirmed = QuitForced = true;
}

// Adds the game tables, resource files made for each case and the key feeder to the screen
// fixture. The player starts in space, with no target and no running missions.
class MissionOfferTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        std::memset(ControlBits, 0, kControlBitCount);
        for (int s = 0; s < kActiveMissionCount; ++s) ClearMissionSlot(static_cast<int16_t>(s));
        Ships[0].active = 1;
        Ships[0].navTarget = -1;
        LandedAtStellar = false;
        MissionOfferInFlight = false;
        GameKeys[kMissionInfoKey] = kMissionKeyCode;
        OfferKeys.clear();
    }
    void TearDown() override
    {
        // Tests that use OpenOffer may leave their pane open. OfferText is reset after the
        // disposal so that the next test does not dispose of the same pointers again.
        TEDispose(OfferText.textBox);
        if (OfferText.dialog != nullptr) DisposeDialog(OfferText.dialog);
        OfferText = TextPane{};
        OpenMissionDialog = nullptr;
        // A forced quit must not carry over to the next test's dialog.
        QuitConfirmed = false;
        DisposeArrays();
        ScreenTest::TearDown();
    }

    // STR# 150 with the offer's fallback labels, the button art, DLOG 1016
    // with a text item textHeight high, and the missions' records and
    // offer texts (dësc 4000 + d).
    void WriteUniverse(const std::vector<std::tuple<int16_t, RecordBytes, uint16_t>>& missions,
                       const std::vector<std::pair<int16_t, std::string>>& texts, int16_t textHeight = 250)
    {
        ResourceWriter writer;
        AddButtonArt(&writer);
        const Rect none{0, 0, 0, 0};
        const Rect text{20, 20, static_cast<int16_t>(20 + textHeight), static_cast<int16_t>(20 + kTextWidth)};
        // Dialog items are numbered from 1 in the order listed, so this order must match the item
        // constants of the offer dialog. Empty rectangles hold the numbers of items that the tests
        // do not place.
        AddDialog(&writer, kOfferDialog, kBounds,
                  {{kUserItem, kAccept, ""},
                   {kUserItem, kRefuse, ""},
                   {kUserItem, text, ""},
                   {kUserItem, none, ""},
                   {kUserItem, none, ""},
                   {kUserItem, kSingle, ""},
                   {kUserItem, none, ""},
                   {kUserItem, none, ""},
                   {kUserItem, kUp, ""},
                   {kUserItem, kDown, ""}});
        // Taken by value, since Set changes the record. The flags go into both the resource and
        // MissionDef, because no loading step fills the definitions here.
        for (auto [d, record, flags] : missions) {
            Add(&writer, record.Type(), static_cast<int16_t>(d + 128), record.Set("flags", flags).FileOrder());
            MissionDef[d].flags = flags;
            SetLabel(MissionNames[d], "M" + std::to_string(d));
        }
        for (const auto& [d, body] : texts) Add(&writer, kResTypeDesc, static_cast<int16_t>(4000 + d), body + '\0');
        OpenResources(writer);
        // Over the art's own labels, in a newer file.
        ResourceWriter labelWriter;
        // 51 entries make 50 the last index, the one for Refuse; those not set below stay empty.
        std::vector<std::string> labels(51, "");
        labels[18] = "^";
        labels[19] = "&";
        labels[26] = "OK";
        labels[49] = "Accept";
        labels[50] = "Refuse";
        Add(&labelWriter, kResTypeStrList, kButtonLabelList, StringList(labels));
        OpenResources(labelWriter);
        // Comes after both files are open, so that the labels of the newer one are found first.
        LoadButtonArt();
    }
    static RecordBytes Mission()
    {
        RecordBytes r(kMissionLayout);
        r.Set("specialShipDudeId", -1).Set("missionGovernmentId", -1).Set("laterShipDudeId", -1);
        r.Set("specialShipNamesList", -1).Set("specialShipSubtitlesList", -1).Set("refusalText", -1);
        return r;
    }

    // The offer's dialog open on the text with its buttons laid out, as
    // OfferMission leaves it before its first pass.
    void OpenOffer(int16_t d, const std::string& text)
    {
        // Flag 0x0004 marks an offer that cannot be refused. This is set before the button texts,
        // because a missing accept text falls back to OK or Accept depending on it.
        OfferRefusable = (MissionDef[d].flags & 0x0004) == 0;
        std::snprintf(TextWorkBuffer, kTextWorkBufferSize, "%s\r", text.c_str());
        OfferText.dialog = GetNewDialog(kOfferDialog, DrawMissionOfferDialog, OfferDialogFilter);
        ASSERT_NE(OfferText.dialog, nullptr);
        // Taken before PrepareTextPane, which moves the window when it shrinks the dialog.
        windowTop_ = OfferText.dialog->windowRect.top;
        PrepareTextPane(&OfferText, TextWorkBuffer, static_cast<int32_t>(std::strlen(TextWorkBuffer)), kOfferTextItem,
                        {kOfferAcceptItem, kOfferRefuseItem, kOfferSingleItem}, false);
        OfferRefusal refusal{};
        // The texts have to be in place before the layout, which takes the button width from them.
        SetOfferButtonTexts(d, &refusal);
        LayOutOfferButtons(OfferText.dialog);
    }
    Rect Item(int16_t n)
    {
        Rect rect{};
        GetDialogItem(OfferText.dialog, n, nullptr, nullptr, &rect);
        return rect;
    }

    // The whole offer, made by run, with the keys given pass by pass.
    template <typename Run>
    static auto WithKeys(std::deque<std::vector<uint16_t>> keys, Run run)
    {
        OfferKeys = std::move(keys);
        // A copy of the hooks in force, so that only idleMusic is replaced.
        DialogHooks hooks = GetDialogHooks();
        hooks.idleMusic = FeedOfferKeys;
        SetDialogHooks(&hooks);
        QuitForced = false;
        EmptyPumps = 0;
        // Without this a dialog that ignores its last key, as with Escape, would wait on and the
        // test would hang.
        AddPumpCallback(ForceQuitWhenKeysRunOut, nullptr);
        const auto result = run();
        RemovePumpCallback(ForceQuitWhenKeysRunOut, nullptr);
        // Clears a quit forced during the run, so that a later offer in the same test is not ended
        // by it.
        QuitConfirmed = false;
        EXPECT_EQ(CurrentDialog(), nullptr);
        EXPECT_EQ(OpenMissionDialog, nullptr);
        return result;
    }
    // Returns OfferMission's own result: 1 when the mission was begun, 0 when it was not taken, -1
    // when no slot was free.
    static int16_t Offer(int16_t d, std::deque<std::vector<uint16_t>> keys)
    {
        return WithKeys(std::move(keys), [d] { return OfferMission(d); });
    }
    static int16_t SlotOf(int16_t d)
    {
        for (int16_t s = 0; s < kActiveMissionCount; ++s)
            if (ActiveMissionInUse(s) && ActiveMissions[s].get(Mission::definition) == d) return s;
        return -1;
    }

    int16_t windowTop_ = 0;
};

TEST_F(MissionOfferTest, KeysChooseTheButtonsByReturnAndTheirFirstLetters)
{
    struct Case {
        const char* name;
        const char* accept;
        const char* refuse;
        uint16_t flags;
        uint16_t key;
        int16_t item;
    };
    // Equal first letters cancel each other whatever their case, as in Agree and abandon, so only
    // Return is left to accept. A label starting with a digit gives way to the standard one, so "9
    // lives" answers to the a of Accept.
    const Case cases[] = {
        {"Return accepts", "Lead them", "Decline", 0, kReturnKey, kOfferAcceptItem},
        {"the accept letter", "Lead them", "Decline", 0, TypedKey('l'), kOfferAcceptItem},
        {"the accept letter shifted", "Lead them", "Decline", 0, TypedKey('L'), kOfferAcceptItem},
        {"the refuse letter shifted", "Lead them", "Decline", 0, TypedKey('D'), kOfferRefuseItem},
        {"another letter", "Lead them", "Decline", 0, TypedKey('x'), 0},
        {"equal letters: accept", "Agree", "abandon", 0, TypedKey('a'), 0},
        {"equal letters: Return", "Agree", "abandon", 0, kReturnKey, kOfferAcceptItem},
        {"a digit first: the standard label", "9 lives", "Decline", 0, TypedKey('a'), kOfferAcceptItem},
        {"cannot be refused: refuse letter", "Lead them", "Decline", 0x0004, TypedKey('d'), 0},
        {"cannot be refused: accept letter", "Lead them", "Decline", 0x0004, TypedKey('l'), kOfferAcceptItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUniverse({{0, Mission().Text("acceptButtonText", c.accept).Text("refuseButtonText", c.refuse), c.flags}},
                      {});
        OpenOffer(0, "Two traders need an escort.");
        EXPECT_EQ(Key(c.key), c.item);
        // Each row writes its own files, so the dialog, art and files of this one go first and do
        // not pile up.
        TEDispose(OfferText.textBox);
        DisposeDialog(OfferText.dialog);
        OfferText = TextPane{};
        DisposeButtonArt();
        CloseAllResFiles();
    }
}

TEST_F(MissionOfferTest, ButtonTextsFallBackToTheStandardLabelsAndKeepToTheirFields)
{
    const std::string full(32, 'W');  // the whole field, no terminator
    const struct {
        const char* name;
        RecordBytes record;
        uint16_t flags;
        std::string accept, refuse;
    } cases[] = {
        {"own texts", Mission().Text("acceptButtonText", "Lead them").Text("refuseButtonText", "Decline"), 0,
         "Lead them", "Decline"},
        {"a digit and a blank first", Mission().Text("acceptButtonText", "2 ships").Text("refuseButtonText", " No"), 0,
         "Accept", "Refuse"},
        {"none, cannot be refused", Mission(), 0x0004, "OK", "Refuse"},
        {"a full field", Mission().Text("acceptButtonText", full), 0, std::string(31, 'W'), "Refuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUniverse({{0, c.record, c.flags}}, {});
        OfferRefusable = (c.flags & 0x0004) == 0;
        OfferRefusal refusal{};
        // A text that fills its 32 bytes comes out as 31 characters. The refuse label is filled in
        // even when the offer cannot be refused.
        SetOfferButtonTexts(0, &refusal);
        EXPECT_EQ(Label(AcceptButtonText), c.accept);
        EXPECT_EQ(Label(RefuseButtonText), c.refuse);
        DisposeButtonArt();
        CloseAllResFiles();
    }
    // Without the mission's resource: the standard labels, no refusal text.
    WriteUniverse({}, {});
    OfferRefusable = true;
    OfferRefusal refusal{};
    // No record was written for definition 5, so the refusal holds its defaults too: text ID -1
    // and an empty expression.
    SetOfferButtonTexts(5, &refusal);
    EXPECT_EQ(Label(AcceptButtonText), "Accept");
    EXPECT_EQ(refusal.textID, -1);
    EXPECT_STREQ(refusal.expression, "");
}

TEST_F(MissionOfferTest, ButtonsTakeTheWiderTextsWidthAndKeepTheirOuterEdges)
{
    // The width depends on the port's current font, so the dialog's port, font 0 and size 12 are
    // set before measuring.
    const auto widthOf = [this](const char* text) {
        SetPortDialogPort(OfferText.dialog);
        TextFont(0);
        TextSize(12);
        return CStringWidth(text);
    };
    const struct {
        const char* accept;
        const char* refuse;
    } cases[] = {{"Go", "No"}, {"Lead them to the Gate Station", "Decline"}, {"Yes", "Leave them to their fate"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accept);
        WriteUniverse({{0, Mission().Text("acceptButtonText", c.accept).Text("refuseButtonText", c.refuse), 0}}, {});
        OpenOffer(0, "A short offer.");
        const int16_t wider = std::max(widthOf(c.accept), widthOf(c.refuse));
        // Both buttons take the width of the wider text: 60 or more gets 40 added, less than 60
        // gives 100. At exactly 60 the sum is 100 as well, so there is no jump.
        const int16_t w = wider >= 60 ? static_cast<int16_t>(wider + 40) : int16_t{100};
        EXPECT_EQ(Item(kOfferAcceptItem).left, kAccept.left);
        EXPECT_EQ(RectWidth(Item(kOfferAcceptItem)), w);
        // The refuse button keeps its right edge and so grows to the left, towards the accept
        // button.
        EXPECT_EQ(Item(kOfferRefuseItem).right, kRefuse.right);
        EXPECT_EQ(RectWidth(Item(kOfferRefuseItem)), w);
        // 70 is the middle of kSingle, (20 + 120) / 2. Halving in whole numbers drops an odd unit:
        // a width of 101 gives 20 to 120.
        EXPECT_EQ(Item(kOfferSingleItem).left, 70 - w / 2);
        EXPECT_EQ(Item(kOfferSingleItem).right, 70 + w / 2);
        TEDispose(OfferText.textBox);
        DisposeDialog(OfferText.dialog);
        OfferText = TextPane{};
        DisposeButtonArt();
        CloseAllResFiles();
    }
}

TEST_F(MissionOfferTest, AShortTextShrinksTheDialogLikeTheLongTextDialog)
{
    WriteUniverse({{0, Mission(), 0}}, {});
    OpenOffer(0, "Cargo for the Gate.");
    // h = 48, d = 250 - 48 - 16 = 186: the buttons and arrows move up by d.
    EXPECT_EQ(RectHeight(Item(kOfferTextItem)), kMessageMinimumTextHeight + 16);
    EXPECT_EQ(RectHeight(GetDialogPortBounds(OfferText.dialog)), 320 - 186);
    // The window's top goes down by 55 while its height falls from 320 to 134.
    EXPECT_EQ(OfferText.dialog->windowRect.top - windowTop_, 55);
    EXPECT_EQ(Item(kOfferAcceptItem).top, kAccept.top - 186);
    EXPECT_EQ(Item(kOfferRefuseItem).top, kRefuse.top - 186);
    EXPECT_EQ(Item(kOfferSingleItem).top, kSingle.top - 186);
    EXPECT_EQ(Item(kOfferUpItem).top, kUp.top) << "the arrows stay: hidden, as the text fits";
    EXPECT_TRUE(OfferText.textFits);

    // With a picture the same text keeps the dialog's size.
    TEDispose(OfferText.textBox);
    // The items of this dialog have already moved, so a new one is made from the resource.
    // TextWorkBuffer still holds the text from OpenOffer.
    DisposeDialog(OfferText.dialog);
    OfferText.dialog = GetNewDialog(kOfferDialog, DrawMissionOfferDialog, OfferDialogFilter);
    PrepareTextPane(&OfferText, TextWorkBuffer, static_cast<int32_t>(std::strlen(TextWorkBuffer)), kOfferTextItem,
                    {kOfferAcceptItem, kOfferRefuseItem, kOfferSingleItem}, true);
    EXPECT_EQ(RectHeight(Item(kOfferTextItem)), 250);
    EXPECT_EQ(RectHeight(GetDialogPortBounds(OfferText.dialog)), 320);
    EXPECT_EQ(Item(kOfferAcceptItem).top, kAccept.top);
}

TEST_F(MissionOfferTest, ScrollKeysWorkOnlyTowardsTheTextLeftToSee)
{
    std::string text;
    // Sixty lines are taller than the 250 of the text item, so there is something to scroll.
    for (int i = 0; i < 60; ++i) text += "A line of the Concord's long errand.\r";
    WriteUniverse({{0, Mission(), 0}}, {});
    OpenOffer(0, text);
    TextBox* box = OfferText.textBox;
    // Unscrolled, the text's own top equals the top of the view; scrolling down makes destRect.top
    // smaller than this.
    const int16_t start = box->viewRect.top;
    EXPECT_EQ(Key(CharacterKey(kUpArrowChar)), 0) << "nothing above the start";
    EXPECT_EQ(Key(CharacterKey(kDownArrowChar)), kOfferDownItem);
    // Character 147 goes to the end and 145 to the start, while 148 and 146 go down and up by a
    // page, the full 250 of the text item.
    Key(CharacterKey(147));
    // At the end the bottom of the text lies on the bottom edge of the view, with no blank space
    // under it.
    EXPECT_EQ(box->destRect.top + box->height, box->viewRect.bottom);
    EXPECT_FALSE(OfferText.canScrollDown);
    EXPECT_EQ(Key(CharacterKey(kDownArrowChar)), 0) << "nothing below the end";
    EXPECT_EQ(Key(CharacterKey(kUpArrowChar)), kOfferUpItem);
    Key(CharacterKey(145));
    EXPECT_EQ(box->destRect.top, start);
    EXPECT_FALSE(OfferText.canScrollUp);
    Key(CharacterKey(148));
    EXPECT_EQ(box->destRect.top, start - 250);
    Key(CharacterKey(146));
    EXPECT_EQ(box->destRect.top, start);
}

TEST_F(MissionOfferTest, TheReturnIsAppendedOnlyWhileItFits)
{
    // 8,190 characters take the return; 8,191 fill the buffer and do not.
    WriteUniverse({{0, Mission(), 0}, {1, Mission(), 0}},
                  {{0, std::string(kTextWorkBufferSize - 2, 'a')}, {1, std::string(kTextWorkBufferSize - 1, 'a')}});
    for (int16_t d : {0, 1}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Offer(d, {{kEscapeKey}}), 0) << "Escape does nothing: the keys run out";
        // Both texts end up 8,191 characters long: 8,190 plus the return for definition 0, and
        // 8,191 without one for definition 1. Index 8,190, the last before the terminator, tells
        // them apart.
        EXPECT_EQ(strnlen(TextWorkBuffer, kTextWorkBufferSize), static_cast<size_t>(kTextWorkBufferSize - 1));
        EXPECT_EQ(TextWorkBuffer[kTextWorkBufferSize - 2], d == 0 ? '\r' : 'a');
    }
}

TEST_F(MissionOfferTest, AcceptingBeginsTheMissionAndRefusingRunsItsExpression)
{
    const std::filesystem::path folder = folder_ / "log";
    OpenDebugLogIn(folder);
    // Leaves out what opening the log wrote, because the rest is compared as a whole below.
    const size_t start = ReadDebugLog(folder).size();
    WriteUniverse({{0, Mission().Text("acceptButtonText", "Lead them").Text("refuseButtonText", "Decline"), 0},
                   {1, Mission().Text("refuseExpression", "b5"), 0}},
                  {{0, "Two traders need an escort."}, {1, "A letter for the council."}});
    EXPECT_EQ(Offer(0, {{TypedKey('l')}}), 1);
    EXPECT_NE(SlotOf(0), -1);
    EXPECT_EQ(Offer(1, {{TypedKey('r')}}), 0) << "refused by the standard label's letter";
    EXPECT_EQ(SlotOf(1), -1);
    EXPECT_EQ(ControlBits[5], 1);
    // The exact match also shows that the refused mission logs no beginning and that its
    // expression is logged once.
    EXPECT_EQ(ReadDebugLog(folder).substr(start),
              "offering mission M0 (128)\n"
              "beginning mission M0 (128)\n"
              "offering mission M1 (129)\n"
              "evaluating ncb set string 'b5' (refusing mission)\n");
    CloseDebugLog();
}

// The bar offers the first of its list that was not accepted here before;
// accepting it takes only that entry off the list, wherever it stood.
TEST_F(MissionOfferTest, AcceptingAtTheBarLeavesTheOtherOffersListed)
{
    struct Case {
        int16_t accepted;  // its place in the list, the entries before it accepted here before
        std::vector<int16_t> left;
    };
    // In the second row definition 0 is marked in OfferedHere and passed over, 1 is accepted, and
    // the list 0, 1, 2 becomes 0, 2, -1: entry 0 stays although it was not offered.
    const Case cases[] = {{0, {1, 2, -1}}, {1, {0, 2, -1}}, {2, {0, 1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accepted);
        WriteUniverse({{0, Mission(), 0}, {1, Mission(), 0}, {2, Mission(), 0}},
                      {{0, "Spares for the yard."}, {1, "A parcel of letters."}, {2, "Seed stock."}});
        EmptyOfferedMissionLists();
        for (int16_t d = 0; d < 3; ++d) {
            MissionDefinition& def = MissionDef[d];
            // Open at any stellar, with full chance and no legal demand, so that which mission is
            // offered rests on OfferedHere.
            def.availStellar = -1;
            def.offerPlace = 1;
            def.offerChance = 100;
            def.legalRequirement = 0;
            OfferedMissionLists[1][d] = d;
            OfferedHere[d] = d < c.accepted ? 1 : 0;
        }
        LastOfferPlace = 1;
        EXPECT_TRUE(WithKeys({{kReturnKey}}, [] { return OfferMissionsAt(1); }));
        EXPECT_NE(SlotOf(c.accepted), -1);
        EXPECT_EQ(std::vector<int16_t>(OfferedMissionLists[1], OfferedMissionLists[1] + 3), c.left);
        // Ends the mission so that the next row starts with none of the three running.
        AbortMission(SlotOf(c.accepted), false);
        DisposeButtonArt();
        CloseAllResFiles();
    }
    // The lists, the marks and the place are globals that this fixture's own TearDown does not
    // reset.
    EmptyOfferedMissionLists();
    ForgetMissionsOfferedHere();
    ResetMissionOfferPlace();
}

TEST_F(MissionOfferTest, AnOfferThatCannotBeRefusedWithoutTextBeginsWithoutADialog)
{
    // No dialog resources at all: none is opened.
    ResourceWriter writer;
    // No offer text is written and the flag leaves no choice, so there is nothing to show or ask
    // and the mission begins at once.
    Add(&writer, kResTypeMisn, 128, Mission().Set("flags", 0x0004).FileOrder());
    OpenResources(writer);
    MissionDef[0].flags = 0x0004;
    EXPECT_EQ(OfferMission(0), 1);
    EXPECT_NE(SlotOf(0), -1);
    for (int16_t s = 0; s < kActiveMissionCount; ++s) ActiveMissionStates[s].set(MissionState::inUse, 1);
    EXPECT_EQ(OfferMission(0), -1) << "no free slot";
    // Outside the table, or a dialog that cannot be made: refused.
    EXPECT_EQ(OfferMission(-1), 0);
    EXPECT_EQ(OfferMission(1000), 0);
    // Without the flag the player has to be asked, but the dialog cannot be made. The result is 0
    // and not -1, although the slots are still full.
    MissionDef[0].flags = 0;
    EXPECT_EQ(OfferMission(0), 0);
}

TEST_F(MissionOfferTest, TheActiveMissionsKeyWaitsForAMissionThatShows)
{
    // The active-missions item flushes the input: the Return given with the
    // key in one pass is lost only when a mission shows.
    WriteUniverse({{0, Mission(), 0}, {1, Mission(), 0}}, {{0, "An errand."}});
    ASSERT_TRUE(BeginMission(1));
    // While hidden, the running mission does not count as one to show, so the mission key leaves
    // the queued Return alone.
    ActiveMissionStates[SlotOf(1)].set(MissionState::flags, kHiddenMission);
    EXPECT_EQ(Offer(0, {{kMissionKey, kReturnKey}}), 1) << "a quiet mission: Return accepts";
    ActiveMissionStates[SlotOf(0)].set(MissionState::flags, 0);
    // The accepted offer began mission 0; it has to end before it is offered a second time.
    AbortMission(SlotOf(0), false);
    ActiveMissionStates[SlotOf(1)].set(MissionState::flags, 0);
    // With the Return gone no key is left, so the forced quit ends the offer with 0.
    EXPECT_EQ(Offer(0, {{kMissionKey, kReturnKey}}), 0) << "a shown mission: the Return is flushed";
}

}  // namespace
