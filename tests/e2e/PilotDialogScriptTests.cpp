// Creating and opening pilots through the program's own dialogs (the built
// Halcyra.rez), answered by a script of timed input through the host's real
// input path. What each dialog showed is seen through the dialogs' idle hook,
// which runs on every pass.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/GameFlags.h"
#include "game/flow/NewPilot.h"
#include "game/flow/PilotChooser.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotIntro.h"
#include "game/player/Util.h"
#include "game/screens/OpenDialogs.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/game/UniverseFixture.h"
#include "tests/toolbox/DialogFixture.h"
#include "toolbox/Dialogs.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Strings.h"

namespace {

using scriptsteps::Click;
using scriptsteps::CloseScriptedWindow;
using scriptsteps::OpenScriptedWindow;
using scriptsteps::Press;

// The question's "No" (item 5) in window pixels: the 360 x 130 dialog is
// centred in the 640 x 480 window.
constexpr int32_t kNoH = 320 - 180 + 217;
constexpr int32_t kNoV = 240 - 65 + 106;

std::string Pascal(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }
void SetPascal(uint8_t* out, const std::string& text)
{
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

// What the current dialog showed on its last pass.
struct Seen {
    int32_t characterTop = -1;  // item 13's top: 1000 in the one-start dialog
    int32_t focus = 0;
    int32_t selectionStart = -1;
    int32_t selectionEnd = -1;
    std::vector<std::string> alertTexts;  // item 3 of each alert, once
};
Seen gSeen;

void RecordPass()
{
    DialogRecord* dialog = CurrentDialog();
    if (dialog == nullptr) return;
    if (dialog == OpenDialogs.alert) {
        uint8_t text[256];
        GetDialogItemText(&dialog->items[2], text);
        if (gSeen.alertTexts.empty() || gSeen.alertTexts.back() != Pascal(text))
            gSeen.alertTexts.push_back(Pascal(text));
        return;
    }
    if (dialog->itemCount >= 13) gSeen.characterTop = dialog->items[12].rect.top;
    gSeen.focus = dialog->focusItem;
    if (dialog->focusItem > 0) {
        gSeen.selectionStart = dialog->items[dialog->focusItem - 1].minimum;
        gSeen.selectionEnd = dialog->items[dialog->focusItem - 1].maximum;
    }
}

class PilotScript : public ResourceTest {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
        InitFonts();
    }
    void SetUp() override
    {
        ResourceTest::SetUp();
        char* pilots = WindowsPathToMac(folder_.c_str());
        ASSERT_NE(pilots, nullptr);
        std::strcpy(PilotFolderPath, pilots);
        std::strcat(PilotFolderPath, ":");
        DisposePtr(pilots);
        gSeen = Seen{};
        DialogHooks hooks{};
        hooks.idleMusic = RecordPass;
        hooks.white = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
        SetDialogHooks(&hooks);
        PilotLoaded = false;
    }
    // The program's dialogs and texts, and the universe or the characters a
    // test names.
    void OpenProgram(bool universe)
    {
        char* built = WindowsPathToMac(HALCYRA_BINARY_DIR);
        ASSERT_NE(built, nullptr);
        ASSERT_EQ(SetPathPrefix(9, built), 0);
        // The universe's folder is found beside the program.
        if (universe) ASSERT_EQ(SetPathPrefix(8, built), 0);
        DisposePtr(built);
        ASSERT_EQ(OpenResFile("9:Halcyra.rez"), 0);
        if (!universe) return;
        ASSERT_EQ(OpenFolderResFiles(kBaseDataFolder, "rez", nullptr), 0);
        InitArrays();
        InitObjects();
        universeLoaded_ = true;
        LoadScreenSize = {1024, 16};
        LoadObjectData();
        NoPilotWriting = false;
        NoPilotSaving = false;
    }
    // Characters of the given names (in that order); the one named def has
    // the default flag.
    void OpenCharacters(const std::vector<std::string>& names, const std::string& def)
    {
        ResourceWriter writer;
        int16_t id = 128;
        for (const std::string& name : names) {
            RecordBytes record(kCharacterLayout);
            if (name == def) record.Set("flags", 1);
            Add(&writer, kResTypeChar, id++, record.FileOrder(), name.c_str());
        }
        ResourceWriter_Save(&writer, "8:Characters.rez");
        ASSERT_EQ(OpenResFile("8:Characters.rez"), 0);
    }
    void Start(const std::vector<std::string>& steps) { OpenScriptedWindow(folder_, steps); }
    void TearDown() override
    {
        EXPECT_EQ(CurrentDialog(), nullptr) << "a dialog stayed open";
        SetDialogHooks(nullptr);
        CloseScriptedWindow();
        if (universeLoaded_) DisposeArrays();
        char* own = WindowsPathToMac(folder_.c_str());
        SetPathPrefix(9, own);
        SetPathPrefix(8, own);
        DisposePtr(own);
        ResourceTest::TearDown();
    }
    std::string FileText(const char* name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    bool universeLoaded_ = false;
};

// One visible character gives the dialog whose character pop-up lies out of
// sight; two or more the one that shows it. Either way the default character
// is the one chosen.
TEST_F(PilotScript, TheDialogFollowsTheVisibleCharacters)
{
    struct Case {
        std::vector<std::string> names;
        std::string defaultName;
        int32_t characterTop;
        std::string chosen;
    };
    const std::vector<Case> cases{
        {{"Alpha"}, "Alpha", 1000, "Alpha"},
        {{".Hidden", "Alpha"}, "Alpha", 1000, "Alpha"},
        {{"Alpha", "Beta"}, "Beta", 140, "Beta"},
        {{"Alpha", ".Hidden", "Beta", "Gamma"}, "Gamma", 140, "Gamma"},
    };
    OpenProgram(false);
    Start(std::vector<std::string>(cases.size(), Press("Return")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultName + " of " + std::to_string(c.names.size()));
        OpenCharacters(c.names, c.defaultName);
        SetPascal(NewPilotName, "Kestrel");
        SetPascal(NewPilotNickname, "Ace");
        bool strict = false;
        ASSERT_TRUE(NewPilotDialog(&strict));
        EXPECT_EQ(gSeen.characterTop, c.characterTop);
        EXPECT_EQ(Pascal(NewPilotCharacter), c.chosen);
        EXPECT_EQ(Pascal(NewPilotName), "Kestrel");
        EXPECT_EQ(Pascal(NewPilotGender), "Male");
        CloseAllResFiles();
        ASSERT_EQ(OpenResFile("9:Halcyra.rez"), 0);
    }
}

// Pilot names the pilot file could not carry, and names over 24 characters,
// are refused: the dialog stays with the text to mend selected (characters 0
// to 23 of a long one), and only Esc ends it then. The nickname names no file
// and takes those characters.
TEST_F(PilotScript, TheDialogRefusesNamesAFileCannotCarry)
{
    struct Case {
        std::string name;
        std::string nickname;
        int32_t refusedItem;  // 0 accepted
        int32_t selectionEnd;
    };
    const std::string twentyFour(24, 'n');
    const std::vector<Case> cases{
        {"Kestrel", "Ace", 0, 0},
        {twentyFour, twentyFour, 0, 0},
        {"Kestrel", twentyFour + "x", 9, 24},
        {twentyFour + "x", "Ace", 8, 24},
        {"J.R.", "Ace", 8, 4},
        {"a:b", "Ace", 8, 3},
        {"a/b", "Ace", 8, 3},
        {"a\\b", "Ace", 8, 3},
        {std::string("a\x01") + "b", "Ace", 8, 3},
        {"", "Ace", 8, 0},
        {"the ;note", "Ace", 8, 9},
        {"Kestrel", "Capt. Smith", 0, 0},
        {"Kestrel", "a:b", 0, 0},
        {"Kestrel", "a/b", 0, 0},
        {"Kestrel", "a\\b", 0, 0},
    };
    std::vector<std::string> steps;
    for (const Case& c : cases) {
        steps.push_back(Press("Return"));
        if (c.refusedItem != 0) steps.push_back(Press("Escape"));
    }
    // With an Escape to spare for each row to be taken, a dialog that
    // wrongly refuses one still ends, and the table reports the row.
    for (const Case& c : cases)
        if (c.refusedItem == 0) steps.push_back(Press("Escape"));
    OpenProgram(false);
    OpenCharacters({"Alpha", "Beta"}, "Alpha");
    Start(steps);
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\", nickname \"" + c.nickname + "\"");
        SetPascal(NewPilotName, c.name);
        SetPascal(NewPilotNickname, c.nickname);
        bool strict = false;
        EXPECT_EQ(NewPilotDialog(&strict), c.refusedItem == 0);
        if (c.refusedItem == 0) {
            EXPECT_EQ(Pascal(NewPilotNickname), c.nickname);
            continue;
        }
        EXPECT_EQ(gSeen.focus, c.refusedItem);
        EXPECT_EQ(gSeen.selectionStart, 0);
        EXPECT_EQ(gSeen.selectionEnd, c.selectionEnd);
    }
}

class NewPilotScript : public PilotScript {
protected:
    void SetUp() override
    {
        PilotScript::SetUp();
        OpenProgram(true);
        OpenStringOverrides();
    }
    // The suggestions the seed gives: pilot, nickname, ship, in that order.
    static std::vector<std::string> Suggestions(uint32_t seed)
    {
        RandomSeed = seed;
        std::vector<std::string> names;
        for (int16_t first : {1, 4, 7}) {
            uint8_t text[256];
            GetIndString(text, 128, static_cast<int16_t>(first + RandomInt(3)));
            names.push_back(Pascal(text));
        }
        RandomSeed = seed;
        return names;
    }
};

// OK on the suggested names and on the suggested ship name: the pilot is
// made from the default character, stored, and remembered as the last pilot.
TEST_F(NewPilotScript, SuggestedNamesMakeAStoredPilot)
{
    const std::vector<std::string> names = Suggestions(777);
    Start({Press("Return"), Press("Return")});
    NewPilot();
    ASSERT_TRUE(PilotLoaded);
    EXPECT_EQ(Pascal(PilotName), names[0]);
    EXPECT_EQ(Pascal(PilotNickname), names[1]);
    EXPECT_EQ(Pascal(ShipName), names[2]);
    EXPECT_EQ(PilotGender, 1);
    EXPECT_FALSE(CreatingPilot);
    const int16_t shipClass = Ships[0].shipClass;
    for (int w = 0; w < kShipWeaponEntries; ++w)
        EXPECT_EQ(Ships[0].weapons[w].count, ShipClasses[shipClass].defaultWeaponCounts[w]) << "weapon " << w;
    EXPECT_NE(NewPilotIntro.textId, -1);
    const std::string file = names[0] + ".plt";
    ASSERT_TRUE(std::filesystem::exists(folder_ / file));
    EXPECT_EQ(FileText("Last Pilot"), std::string(PilotFolderPath) + file + std::string(1, '\0'));
    // Only the ship name was asked for, with the class's name.
    ASSERT_EQ(gSeen.alertTexts.size(), 1u);
    EXPECT_EQ(gSeen.alertTexts[0], "Name your " + Pascal(ShipClasses[shipClass].name) + ": ");
}

// A pilot of the same name exists: "no" leaves the old file and the loaded
// state as they were.
TEST_F(NewPilotScript, NoToOverwriteLeavesEverything)
{
    const std::vector<std::string> names = Suggestions(99);
    std::ofstream(folder_ / (names[0] + ".plt")) << "old pilot";
    SetPascal(PilotName, "Previous");
    PilotLoaded = true;
    Ships[0].credits = 4321;
    // OK, then "No" on the question.
    Start({Press("Return"), Click(kNoH, kNoV)});
    NewPilot();
    ASSERT_EQ(gSeen.alertTexts.size(), 1u);
    EXPECT_NE(gSeen.alertTexts[0].find("exists"), std::string::npos) << gSeen.alertTexts[0];
    EXPECT_EQ(FileText((names[0] + ".plt").c_str()), "old pilot");
    EXPECT_EQ(Pascal(PilotName), "Previous");
    EXPECT_EQ(Ships[0].credits, 4321);
    EXPECT_TRUE(PilotLoaded);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Last Pilot"));
}

// The pilot cannot be stored: a note says so, the pilot stays in memory and
// the last-pilot file is not written.
TEST_F(NewPilotScript, AFailedSaveIsShown)
{
    const std::vector<std::string> names = Suggestions(5);
    std::filesystem::create_directories(folder_ / (names[0] + ".plt") / "inside");
    // A folder in the file's place is no pilot to replace: OK, the ship name,
    // the note.
    Start({Press("Return"), Press("Return"), Press("Return")});
    NewPilot();
    EXPECT_TRUE(PilotLoaded);
    uint8_t failure[256];
    GetIndString(failure, 140, 40);
    // The ship name, the note.
    ASSERT_EQ(gSeen.alertTexts.size(), 2u);
    EXPECT_EQ(gSeen.alertTexts[1], Pascal(failure));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Last Pilot"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / (names[0] + ".plt") / "inside"));
}

// The chooser lists the pilot files (any case of ".plt") sorted, without
// their extension. A damaged one leaves no pilot loaded; a good one loads.
TEST_F(NewPilotScript, TheChooserOpensOnlyWholePilots)
{
    SetPascal(PilotName, "Good");
    ASSERT_EQ(WritePilotFile(-1), 0);
    std::ofstream(folder_ / "Broken.PLT") << "not a pilot";
    std::ofstream(folder_ / "notes.txt") << "not listed";
    // Broken is the first row and selected; Good is one row down.
    Start({Press("Return"), Press("Escape"), Press("Down") + Press("Return")});

    PilotLoaded = true;
    bool repaired = true;
    EXPECT_FALSE(OpenPilotDialog(&repaired));
    EXPECT_FALSE(repaired);
    EXPECT_FALSE(PilotLoaded) << "a half-read pilot is kept";

    EXPECT_FALSE(OpenPilotDialog(&repaired)) << "Esc cancels";

    EXPECT_TRUE(OpenPilotDialog(&repaired));
    EXPECT_TRUE(PilotLoaded);
    EXPECT_EQ(Pascal(PilotName), "Good");
}

}  // namespace
