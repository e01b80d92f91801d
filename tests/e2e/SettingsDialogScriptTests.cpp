// The preferences and flight-key dialogs on the program's own resources,
// answered by a script of timed input through the host's real input path:
// the settings they leave, the live keys and the preferences file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/data/GameSounds.h"
#include "game/flow/GameFlags.h"
#include "game/flow/KeysDialog.h"
#include "game/flow/PrefsDialog.h"
#include "game/flow/Preferences.h"
#include "game/flow/PrefsFile.h"
#include "game/player/KeyBindings.h"
#include "game/player/SoundPlay.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "sound/SoundMixer.h"
#include "sound/SoundResources.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/toolbox/DialogFixture.h"
#include "toolbox/Dialogs.h"
#include "toolbox/SoundResource.h"

namespace {

namespace fs = std::filesystem;

using scriptsteps::CloseScriptedWindow;
using scriptsteps::OpenScriptedWindow;
using scriptsteps::Press;

// A point of a dialog of the given size, centred in the 640 x 480 window.
struct DialogAt {
    int32_t width, height;
    std::string Click(int32_t h, int32_t v) const
    {
        return scriptsteps::Click(320 - width / 2 + h, 240 - height / 2 + v);
    }
};
constexpr DialogAt kPrefs{460, 400};
constexpr DialogAt kKeys{600, 430};

// Key boxes: slot s is in column s / 17, row s % 17.
std::string ClickSlot(int slot) { return kKeys.Click(250 + (slot / 17) * 290, 50 + (slot % 17) * 20); }
const std::string kKeysOK = kKeys.Click(542, 406);
const std::string kKeysCancel = kKeys.Click(452, 406);
const std::string kKeysDefaults = kKeys.Click(65, 406);

class SettingsScript : public ResourceTest {
protected:
    static void SetUpTestSuite()
    {
        ResourceTest::SetUpTestSuite();
        InitFonts();
    }
    void SetUp() override
    {
        ResourceTest::SetUp();
        // A key an earlier test of this program left held would be taken
        // for a key pressed into the selected slot.
        InitEvents();
        char* mac = WindowsPathToMac(folder_.c_str());
        ASSERT_NE(mac, nullptr);
        ASSERT_EQ(SetPathPrefix(kPrefixApplicationData, (std::string(mac) + "data:").c_str()), 0);
        DisposePtr(mac);
        freeBytes_ = FreeMemWithPurging();  // the prefix stays until the check is done
        for (const fs::path& file : {fs::path(HALCYRA_BINARY_DIR) / "Halcyra.rez",
                                     fs::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Universe.rez"}) {
            fs::copy_file(file, folder_ / file.filename());
            ASSERT_EQ(OpenResFile(("9:" + file.filename().string()).c_str()), 0);
        }
        std::ofstream(folder_ / "Halcyra.ini") << "[130]\nS1 = Test Prefs\n";
        OpenStringOverrides();
        InitFolderPaths();
        SetSoundResourceLoader(LoadSndResource);
        SetDefaultPrefs();
        Prefs.windowed = Prefs.requestedWindowed = 0;
        SetDefaultKeys();
        LoadKeyBindings();
        GameReady = true;
        FlightEnded = true;
    }
    void Start(const std::vector<std::string>& steps) { OpenScriptedWindow(folder_, steps); }
    void TearDown() override
    {
        EXPECT_EQ(CurrentDialog(), nullptr) << "a dialog stayed open";
        Sound_Close();
        DisposeGameSounds();
        SetSoundResourceLoader(nullptr);
        CloseScriptedWindow();
        GameReady = false;
        ResourceTest::TearDown();
        SetPathPrefix(kPrefixApplicationData, nullptr);
    }

    // Word n of the saved file, or -1 when there is none.
    int32_t SavedWord(int n) const
    {
        std::ifstream in(folder_ / "data" / "Test Prefs.prf", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.size() != kPrefsFileSize) return -1;
        return static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * n]) | (static_cast<uint8_t>(bytes[2 * n + 1]) << 8));
    }
};

TEST_F(SettingsScript, TypedKeysWalkTheSlotsAndWrap)
{
    Start({
        ClickSlot(33),
        Press("Q"),       // slot 33, then on to slot 0
        Press("F7"),      // slot 0
        Press("Return"),  // slot 1: taken as a key, not as OK; Enter is slot 24's too
        kKeysOK,          // refused: the first duplicate, slot 1, is selected
        kKeysCancel,
    });
    KeyConfigDialog();
    EXPECT_EQ(KeyBindings.keys[33], 16);
    EXPECT_EQ(KeyBindings.keys[0], 65);
    EXPECT_EQ(KeyBindings.keys[1], 28);
    EXPECT_EQ(SelectedKeySlot, 1) << "OK selected the first duplicate";
    EXPECT_EQ(GameKeys[33], 88) << "the live keys never changed";
    EXPECT_EQ(GameKeys[0], 97);
    EXPECT_EQ(SavedWord(0), -1) << "nothing was saved";
}

TEST_F(SettingsScript, DefaultsThenCancelKeepTheKeysAndOKSavesThem)
{
    KeyBindings.keys[0] = 16;
    LoadKeyBindings();
    Start({
        kKeysDefaults,
        kKeysCancel,
        // The second dialog: a new key for slot 2 with OK.
        ClickSlot(2),
        Press("F7"),
        kKeysOK,
    });
    KeyConfigDialog();
    EXPECT_EQ(GameKeys[0], 16) << "Defaults changed only the edit copy";
    EXPECT_EQ(SavedWord(0), -1);
    KeyConfigDialog();
    EXPECT_EQ(GameKeys[0], 16);
    EXPECT_EQ(GameKeys[2], 65);
    EXPECT_EQ(SavedWord(4 + 0), 16);
    EXPECT_EQ(SavedWord(4 + 2), 65);
}

// With no slot selected the keys are the dialog's: Esc cancels, Return is OK
// and saves. A click on Cancel closes whatever a key left open.
TEST_F(SettingsScript, EscCancelsTheKeyDialogAndReturnSavesIt)
{
    Start({Press("Escape"), Press("Return"), kKeysCancel, kKeysCancel});
    KeyConfigDialog();
    EXPECT_EQ(SavedWord(0), -1) << "nothing was saved";
    KeyConfigDialog();
    EXPECT_EQ(SavedWord(4 + 0), GameKeys[0]) << "saved";
}

TEST_F(SettingsScript, WindowedModeWaitsForARestartAndTheVolumeStaysInRange)
{
    ASSERT_EQ(Sound_OpenWithoutDevice(8, 22050u << 16), 0);
    LoadSounds();
    ASSERT_NE(EffectSounds[4], nullptr) << "snd 154";
    Prefs.volume = 0;
    Prefs.gamma = -4;  // a preferences file may hold any word
    Start({
        kPrefs.Click(60, 129),   // play in a window
        kPrefs.Click(137, 20),   // volume down at 0
        kPrefs.Click(267, 263),  // brightness up from -4
        kPrefs.Click(407, 376),  // OK
    });
    PrefsDialog();
    EXPECT_TRUE(RestartNeeded);
    EXPECT_EQ(Prefs.requestedWindowed, 1);
    EXPECT_EQ(Prefs.windowed, 0) << "the running mode stays until the next start";
    EXPECT_EQ(Prefs.volume, 0);
    EXPECT_EQ(EffectsVolume, 0);
    EXPECT_EQ(Sound_CountPlaying(EffectSounds[4]), 1) << "the sample sound played all the same";
    EXPECT_EQ(Prefs.gamma, 0);
    EXPECT_EQ(SavedWord(52), 1);
    EXPECT_EQ(SavedWord(3), 0);
    EXPECT_EQ(SavedWord(62), 0);
}

}  // namespace
