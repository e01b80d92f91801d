// The preferences file against a real folder: its name from the override
// file, the data folder made on the first save, the bytes of each word, and
// what damaged or foreign files give.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/Preferences.h"
#include "game/flow/PrefsFile.h"
#include "game/player/KeyBindings.h"
#include "tests/toolbox/ResourceFixture.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// Makes preference files out of 16-bit words, loads them with LoadPrefs and checks the settings,
// or saves with SavePrefs and compares the bytes. DefaultWords gives the words of a default file
// for tests to change, and FileBytes turns words into bytes, low byte first. Word 0 is the
// version, which must be 105, and the key bindings start at word 4. SetUp plants the text below in
// the override file, so that a refused file can be recognised by its alert.
constexpr const char* kWrongVersionText = "Those settings are not ours.";

// The file a fresh installation writes, word by word.
std::vector<int16_t> DefaultWords()
{
    std::vector<int16_t> words(kPrefsWordCount, 0);
    words[0] = 105;
    words[1] = 1;  // music
    words[2] = 1;  // sound-effects switch
    words[3] = 5;  // volume
    // Indexed by key slot: slot 0 is 97, slot 11 is 38 and slot 23 is 1, the values the tests
    // below expect back as defaults.
    const int16_t keys[kKeyBindingCount] = {97, 102, 100, 99, 44, 30, 35, 43, 36, 49, 21, 38, 57, 29, 17, 31, 41,
                                            19, 18,  33,  32, 47, 46, 1,  28, 48, 37, 45, 12, 22, 50, 25, 23, 88};
    for (int slot = 0; slot < kKeyBindingCount; ++slot) words[4 + slot] = keys[slot];
    words[48] = 1;
    words[50] = 1;  // idle in short frames
    for (int detail = 53; detail <= 56; ++detail) words[detail] = 1;
    words[57] = 1;  // starfield
    words[58] = 1;  // spaceport sound
    words[61] = 1;  // version check off
    words[62] = 3;  // gamma
    return words;
}

std::string FileBytes(const std::vector<int16_t>& words)
{
    std::string bytes;
    for (int16_t word : words) {
        // Goes through an unsigned type so that negative words split by their bits: -2 is 0xFFFE
        // and gives FE, then FF.
        bytes += static_cast<char>(static_cast<uint16_t>(word) & 0xFF);
        bytes += static_cast<char>(static_cast<uint16_t>(word) >> 8);
    }
    return bytes;
}

class PrefsFileTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        char* mac = WindowsPathToMac(folder_.c_str());
        ASSERT_NE(mac, nullptr);
        ASSERT_EQ(SetPathPrefix(kPrefixApplicationData, (std::string(mac) + "data:").c_str()), 0);
        DisposePtr(mac);
        freeBytes_ = FreeMemWithPurging();  // the prefix stays until the check is done
        // Entry 1 of section 130 names the preferences file and entry 32 of section 140 is the
        // alert's text; the file has to be there before OpenStringOverrides runs.
        std::ofstream(folder_ / "Halcyra.ini") << "[130]\nS1 = Test Prefs\n[140]\nS32 = " << kWrongVersionText << "\n";
        OpenStringOverrides();
        InitFolderPaths();
        Prefs = {};
        KeyBindings = {};
    }
    void TearDown() override
    {
        // The base class goes first: freeBytes_ was measured with the prefix set, so releasing the
        // prefix earlier would upset its memory check.
        ResourceTest::TearDown();
        SetPathPrefix(kPrefixApplicationData, nullptr);
    }

    fs::path PrefsPath() const { return folder_ / "data" / "Test Prefs.prf"; }

    void WritePrefs(const std::string& bytes)
    {
        fs::create_directories(folder_ / "data");
        std::ofstream(PrefsPath(), std::ios::binary) << bytes;
    }
    std::string SavedPrefs() const
    {
        std::ifstream in(PrefsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // LoadPrefs, giving what it showed on standard error (the headless alert).
    static std::string LoadShowing()
    {
        testing::internal::CaptureStderr();
        LoadPrefs();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(PrefsFileTest, AFreshInstallationWritesTheDefaultFile)
{
    // Loading with no file fills in the defaults without an alert; SetUp left the settings all
    // zero, so the saved bytes depend on this call.
    EXPECT_EQ(LoadShowing(), "");
    SavePrefs();
    EXPECT_EQ(SavedPrefs(), FileBytes(DefaultWords()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "data"), {}), 1) << "a temporary file was left";
}

TEST_F(PrefsFileTest, EveryWordReadsBackAndTwoSavesAreIdentical)
{
    // Starts from zeros and not from DefaultWords, so a setting wrongly taken from the defaults
    // shows wherever the two differ.
    std::vector<int16_t> words(kPrefsWordCount, 0);
    words[0] = 105;
    words[2] = 1;
    words[3] = 7;
    // Keys of the keyboard, none in its default slot.
    for (int slot = 0; slot < kKeyBindingCount; ++slot) words[4 + slot] = static_cast<int16_t>(16 + slot);
    // Held as a fraction in memory, 42 / 100 = 0.42, and it must come out as 42 again in both
    // saves.
    words[40] = 42;
    // On and off alternate in words 53 to 56, the four shipDetail entries, so reading one word too
    // early or too late is noticed.
    for (int w : {49, 51, 54, 56, 59, 60}) words[w] = 1;
    words[62] = 6;
    WritePrefs(FileBytes(words));

    EXPECT_EQ(LoadShowing(), "");
    EXPECT_EQ(Prefs.musicOn, 0);
    EXPECT_EQ(Prefs.soundEffectsOn, 1);
    EXPECT_EQ(Prefs.volume, 7);
    EXPECT_EQ(KeyBindings.keys[33], 49);
    EXPECT_EQ(KeyBindings.fixedKeys[0], 59) << "the fixed keys come from the defaults";
    EXPECT_FLOAT_EQ(Prefs.percentage, 0.42f);
    EXPECT_EQ(Prefs.word48Switch, 0);
    EXPECT_EQ(Prefs.moviesOff, 1);
    EXPECT_EQ(Prefs.idleInShortFrames, 0);
    EXPECT_EQ(Prefs.effectsOff, 1);
    EXPECT_EQ(Prefs.shipDetail[0], 0);
    EXPECT_EQ(Prefs.shipDetail[1], 1);
    EXPECT_EQ(Prefs.shipDetail[2], 0);
    EXPECT_EQ(Prefs.shipDetail[3], 1);
    EXPECT_EQ(Prefs.starfieldOn, 0);
    EXPECT_EQ(Prefs.spaceportSoundOn, 0);
    EXPECT_EQ(Prefs.starMapSwitch, 1);
    EXPECT_EQ(Prefs.flightSwitch, 1);
    EXPECT_EQ(Prefs.versionCheckOff, 0);
    EXPECT_EQ(Prefs.gamma, 6);

    SavePrefs();
    const std::string first = SavedPrefs();
    EXPECT_EQ(first, FileBytes(words));
    SavePrefs();
    EXPECT_EQ(SavedPrefs(), first);
}

TEST_F(PrefsFileTest, AnyNonZeroSwitchWordReadsAsOnAndIsWrittenAsOne)
{
    std::vector<int16_t> words = DefaultWords();
    words[1] = -1;
    words[49] = 300;
    WritePrefs(FileBytes(words));
    LoadPrefs();
    EXPECT_EQ(Prefs.musicOn, 1);
    EXPECT_EQ(Prefs.moviesOff, 1);
    SavePrefs();
    // Only the two switches change to 1; all other words must come back as they were.
    words[1] = 1;
    words[49] = 1;
    EXPECT_EQ(SavedPrefs(), FileBytes(words));
}

TEST_F(PrefsFileTest, WindowedModeIsSavedButRunsFromTheNextStart)
{
    WritePrefs(FileBytes(DefaultWords()));
    LoadPrefs();
    ASSERT_EQ(Prefs.windowed, 0);
    // The save takes its word from requestedWindowed, while windowed changes only on a load.
    Prefs.requestedWindowed = 1;  // as the dialog sets it
    SavePrefs();
    // Word 52 begins at byte 104, and with the low byte first that byte holds the 1.
    EXPECT_EQ(SavedPrefs()[52 * 2], 1);
    EXPECT_EQ(Prefs.windowed, 0);

    LoadPrefs();  // the next start
    EXPECT_EQ(Prefs.windowed, 1);
    EXPECT_EQ(Prefs.requestedWindowed, 1);
}

TEST_F(PrefsFileTest, DamagedAndForeignFiles)
{
    // Each file turns the music off, so that a file that was read shows.
    const auto file = [](int word, int16_t value) {
        std::vector<int16_t> words = DefaultWords();
        // Set before the caller's word, so that file(1, 0) is the default file with just the music
        // off.
        words[1] = 0;
        words[word] = value;
        return FileBytes(words);
    };
    const std::string full = file(1, 0);
    std::string keys104 = file(0, 104);
    // Byte 8 is the low byte of word 4, the first key. The loaded key must still be 97, which
    // shows that this key is not taken from a refused file.
    keys104[4 * 2] = 77;

    // An empty file counts as absent and gives no alert, but a single byte already does, even
    // though "i" is 0x69, the low byte of 105. Gamma 9 falls back to 3 while -2 is kept, volume 12
    // is kept as well, and bytes after the expected length are ignored.
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        bool alert;
        bool read;  // the file's settings were taken
        int16_t gamma;
        int16_t volume;
    } cases[] = {
        {"absent", false, "", false, false, 3, 5},
        {"empty", true, "", false, false, 3, 5},
        {"1 byte", true, "i", true, false, 3, 5},
        {"139 bytes", true, full.substr(0, 139), true, false, 3, 5},
        {"version 104", true, keys104, true, false, 3, 5},
        {"version 106", true, file(0, 106), true, false, 3, 5},
        {"gamma 9", true, file(62, 9), false, true, 3, 5},
        {"gamma -2", true, file(62, -2), false, true, -2, 5},
        {"volume 12", true, file(3, 12), false, true, 3, 12},
        {"a longer file", true, full + std::string(60, '\x7F'), false, true, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "data");
        if (c.present) WritePrefs(c.bytes);
        // Settings a file of ours would never leave: each must be replaced.
        Prefs.musicOn = 7;
        Prefs.gamma = 5;
        Prefs.volume = 8;
        Prefs.requestedWindowed = 0;
        KeyBindings = {};

        const std::string shown = LoadShowing();
        EXPECT_EQ(shown, c.alert ? std::string(": ") + kWrongVersionText + "\n" : std::string());
        EXPECT_EQ(Prefs.musicOn, c.read ? 0 : 1);
        EXPECT_EQ(Prefs.gamma, c.gamma);
        EXPECT_EQ(Prefs.volume, c.volume);
        EXPECT_EQ(KeyBindings.keys[0], 97) << "the default keys";
        EXPECT_EQ(KeyBindings.fixedKeys[0], 59);
        if (c.present) {
            EXPECT_EQ(SavedPrefs(), c.bytes) << "only the save rewrites the file";
        }
    }
}

// A pipe in the file's place is no file: the defaults, no alert, and the
// save that follows puts a real file there.
TEST_F(PrefsFileTest, APipeInPlaceOfTheFileCountsAsNone)
{
    fs::create_directories(folder_ / "data");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so the
    // loader has to find out what it is first.
    ASSERT_EQ(mkfifo(PrefsPath().c_str(), 0644), 0);
    Prefs.gamma = 5;
    EXPECT_EQ(LoadShowing(), "");
    EXPECT_EQ(Prefs.gamma, 3);
    SavePrefs();
    EXPECT_TRUE(fs::is_regular_file(PrefsPath()));
}

TEST_F(PrefsFileTest, AKeyWordThatNamesNoKeyTakesItsDefault)
{
    constexpr int kLeaveSlot = 23;  // Escape
    constexpr int kLandSlot = 11;   // L
    // Being a key code is not a matter of range alone: 85 is refused while 86 and 106 are
    // accepted. A refused word costs only that slot its setting, and no alert appears.
    const struct {
        const char* name;
        int slot;
        uint16_t word;
        int16_t key;
    } cases[] = {
        {"leave key's high byte flipped", kLeaveSlot, 0xFE01, 1},
        {"leave key's low byte flipped", kLeaveSlot, 0x00FE, 1},
        {"leave key's word all ones", kLeaveSlot, 0xFFFF, 1},
        {"leave key's word zero", kLeaveSlot, 0x0000, 1},
        {"landing key's low byte flipped", kLandSlot, 0x00D9, 38},
        {"landing key on a code between named keys", kLandSlot, 85, 38},
        {"landing key on a code above the keyboard", kLandSlot, 120, 38},
        {"leave key rebound to Q", kLeaveSlot, 16, 16},
        {"landing key rebound to the keypad's Enter", kLandSlot, 106, 106},
        {"landing key rebound to the unnamed key beside left Shift", kLandSlot, 86, 86},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> words = DefaultWords();
        // 0xFE01 becomes negative here, but FileBytes works on the same bits and writes 01, then
        // FE.
        words[4 + c.slot] = static_cast<int16_t>(c.word);
        WritePrefs(FileBytes(words));
        KeyBindings = {};
        EXPECT_EQ(LoadShowing(), "");
        EXPECT_EQ(KeyBindings.keys[c.slot], c.key);
        EXPECT_EQ(GameKeys[c.slot], c.key) << "the live key";
    }
}

TEST(PrefsBytesTest, AShortFileIsNeverReadPastItsEnd)
{
    // Each length in a block of exactly that size: the address sanitizer
    // catches a read beyond it.
    std::string words = FileBytes(DefaultWords());
    // Starts at 1, since size 0 has a result of its own: Missing, as for no file, and not
    // WrongVersion.
    for (int32_t size = 1; size < kPrefsFileSize; ++size) {
        std::vector<uint8_t> bytes(words.begin(), words.begin() + size);
        EXPECT_EQ(ReadPrefsBytes(bytes.data(), size), PrefsReadResult::WrongVersion) << size;
    }
    EXPECT_EQ(ReadPrefsBytes(nullptr, 0), PrefsReadResult::Missing);
}

}  // namespace
