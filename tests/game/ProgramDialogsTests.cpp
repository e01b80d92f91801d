// The program's own dialogs as built from data/: the items stand where the
// alerts and the pilot dialogs look for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/PrefsDialog.h"
#include "game/player/KeyBindings.h"
#include "tests/toolbox/DialogFixture.h"
#include "toolbox/Dialogs.h"

#include "platform/Forbidden.h"

namespace {

class ProgramDialogs : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const std::filesystem::path& file :
             {std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra.rez",
              std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Universe.rez"}) {
            std::filesystem::copy_file(file, folder_ / file.filename());
            ASSERT_EQ(OpenResFile(("9:" + file.filename().string()).c_str()), 0);
        }
    }
};

std::string EntryText(const DialogItem* item, int16_t n)
{
    uint8_t text[256];
    GetMenuItemText(item, n, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

TEST_F(ProgramDialogs, EveryItemTheScreensUseHasItsKind)
{
    const struct {
        int16_t dialog;
        int16_t item;
        int32_t kind;
    } cases[] = {
        {1003, 1, kButtonItem},     {1003, 2, kStaticTextItem}, {1003, 3, kEditTextItem},     // quantity
        {1003, 4, kButtonItem},                                                               //
        {3000, 1, kButtonItem},     {3000, 3, kStaticTextItem},                               // note
        {3001, 1, kButtonItem},     {3001, 3, kStaticTextItem}, {3001, 5, kEditTextItem},     // text entry
        {3001, 6, kButtonItem},                                                               //
        {3002, 1, kButtonItem},     {3002, 3, kStaticTextItem}, {3002, 5, kButtonItem},       // question
        {3101, 1, kButtonItem},     {3101, 2, kButtonItem},     {3101, 4, kCheckBoxItem},     // new pilot
        {3101, 8, kEditTextItem},   {3101, 9, kEditTextItem},   {3101, 11, kPopupMenuItem},   //
        {3101, 13, kPopupMenuItem},                                                           //
        {3102, 1, kButtonItem},     {3102, 2, kButtonItem},     {3102, 4, kCheckBoxItem},     // one start
        {3102, 8, kEditTextItem},   {3102, 9, kEditTextItem},   {3102, 11, kPopupMenuItem},   //
        {3102, 13, kPopupMenuItem},                                                           //
        {3103, 1, kButtonItem},     {3103, 2, kButtonItem},     {3103, 4, kUserItem},         // open pilot
        {4003, 1, kButtonItem},     {4003, 2, kCheckBoxItem},   {4003, 3, kStaticTextItem},   // preferences
        {4003, 5, kStaticTextItem}, {4003, 6, kButtonItem},     {4003, 7, kButtonItem},       //
        {4003, 8, kCheckBoxItem},   {4003, 9, kCheckBoxItem},   {4003, 10, kCheckBoxItem},    //
        {4003, 11, kCheckBoxItem},  {4003, 12, kCheckBoxItem},  {4003, 13, kCheckBoxItem},    //
        {4003, 14, kCheckBoxItem},  {4003, 15, kCheckBoxItem},  {4003, 16, kButtonItem},      //
        {4003, 18, kCheckBoxItem},  {4003, 19, kUserItem},      {4003, 20, kCheckBoxItem},    //
        {4003, 21, kCheckBoxItem},  {4003, 22, kCheckBoxItem},  {4003, 24, kStaticTextItem},  //
        {4003, 25, kButtonItem},    {4003, 26, kButtonItem},                                  //
        {4002, 1, kButtonItem},     {4002, 2, kButtonItem},     {4002, 3, kButtonItem},       // flight keys
        {4002, 4, kUserItem},       {4002, 5, kUserItem},       {4002, 38, kUserItem},        //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DLOG " << c.dialog << " item " << c.item);
        DialogRecord* dialog = GetNewDialog(c.dialog, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        int16_t kind = -1;
        GetDialogItem(dialog, c.item, &kind, nullptr, nullptr);
        EXPECT_EQ(kind, c.kind);
        DisposeDialog(dialog);
    }
}

// Every key box lies inside the names' area, beside its own row of the
// names picture, and no two overlap.
TEST_F(ProgramDialogs, KeyBoxesLieOnTheNamesGrid)
{
    DialogRecord* dialog = GetNewDialog(4002, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    const Rect area = dialog->items[3].rect;
    DecodedImage* names = GetPicture(139);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->width, area.right - area.left);
    EXPECT_EQ(names->height, area.bottom - area.top);
    KillPicture(names);
    constexpr int kRows = 17;
    const int rowHeight = (area.bottom - area.top) / kRows;
    const int columnWidth = (area.right - area.left) / 2;
    for (int slot = 0; slot < 34; ++slot) {
        SCOPED_TRACE(slot);
        const Rect box = dialog->items[4 + slot].rect;
        EXPECT_GE(box.top, area.top + (slot % kRows) * rowHeight);
        EXPECT_LE(box.bottom, area.top + (slot % kRows + 1) * rowHeight);
        EXPECT_GE(box.left, area.left + (slot / kRows) * columnWidth);
        EXPECT_LE(box.right, area.left + (slot / kRows + 1) * columnWidth);
    }
    DisposeDialog(dialog);
}

// The preferences dialog names the volume and brightness steps; a word out of
// range (a preferences file keeps a negative gamma) shows "???".
TEST_F(ProgramDialogs, SettingTextsNameTheStepsAndMarkWordsOutOfRange)
{
    const struct {
        bool gamma;
        int16_t value;
        const char* text;
    } cases[] = {
        {false, 0, "Off"},    {false, 8, "Loudest"},  {false, 9, "???"}, {false, -1, "???"},
        {true, 0, "Darkest"}, {true, 6, "Brightest"}, {true, 7, "???"},  {true, -4, "???"},
    };
    for (const auto& c : cases) {
        uint8_t text[256];
        if (c.gamma)
            GammaText(c.value, text);
        else
            VolumeText(c.value, text);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.text)
            << (c.gamma ? "gamma " : "volume ") << c.value;
    }
}

// The gender pop-up offers its two words; the starting characters' pop-up
// lists the universe's characters, in view with a choice, out of view with
// one.
TEST_F(ProgramDialogs, NewPilotPopUpsListGendersAndStartingCharacters)
{
    for (const int16_t id : {3101, 3102}) {
        SCOPED_TRACE(id);
        DialogRecord* dialog = GetNewDialog(id, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        const DialogItem* gender = &dialog->items[10];
        ASSERT_EQ(gender->maximum, 2);
        EXPECT_EQ(EntryText(gender, 1), "Male");
        EXPECT_EQ(EntryText(gender, 2), "Female");
        const DialogItem* start = &dialog->items[12];
        // The sample universe's first character: the menu itself has no entries.
        EXPECT_EQ(EntryText(start, 1), "Freelancer");
        const bool inView =
            start->rect.right <= dialog->localRect.right && start->rect.bottom <= dialog->localRect.bottom;
        EXPECT_EQ(inView, id == 3101);
        DisposeDialog(dialog);
    }
}

// A pop-up draws its menu's title as its label: a static text on the same
// row would show the label twice ("Gender: Gender").
TEST_F(ProgramDialogs, NewPilotPopUpsCarryTheirOnlyLabel)
{
    for (const int16_t id : {3101, 3102}) {
        SCOPED_TRACE(id);
        DialogRecord* dialog = GetNewDialog(id, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        for (int32_t i = 0; i < dialog->itemCount; ++i) {
            const DialogItem& popup = dialog->items[i];
            if (popup.kind != kPopupMenuItem) continue;
            ASSERT_NE(popup.menu, nullptr);
            EXPECT_STRNE(popup.menu->title, "") << "item " << popup.number << " has no label";
            for (int32_t j = 0; j < dialog->itemCount; ++j) {
                const DialogItem& text = dialog->items[j];
                const bool sameRow = text.rect.top < popup.rect.bottom && popup.rect.top < text.rect.bottom;
                EXPECT_FALSE(text.kind == kStaticTextItem && sameRow)
                    << "item " << text.number << " labels pop-up " << popup.number << " again";
            }
        }
        DisposeDialog(dialog);
    }
}

// The names beside the key boxes, as the sample universe's source gives them.
std::vector<std::string> FlightCommandNames()
{
    std::ifstream source(std::filesystem::path(HALCYRA_SOURCE_DIR) / "data/program/Settings.txt");
    std::vector<std::string> names;
    bool inPicture = false;
    for (std::string line; std::getline(source, line);) {
        if (line.rfind("PICT ", 0) == 0) inPicture = line.rfind("PICT 139 ", 0) == 0;
        const size_t key = line.find("Text = \"");
        if (!inPicture || key == std::string::npos) continue;
        const size_t start = key + 8;
        names.push_back(line.substr(start, line.rfind('"') - start));
    }
    return names;
}

// One name per flight command, saying what it does: an order's number tells
// a player nothing.
TEST_F(ProgramDialogs, FlightCommandsAreNamedByWhatTheyDo)
{
    const std::vector<std::string> names = FlightCommandNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(kKeyBindingCount));
    for (size_t slot = 0; slot < names.size(); ++slot) {
        EXPECT_EQ(names[slot].find_first_of("0123456789"), std::string::npos) << "slot " << slot << ": " << names[slot];
        for (size_t other = 0; other < slot; ++other)
            EXPECT_NE(names[slot], names[other]) << "slots " << other << ", " << slot;
    }
}

}  // namespace
