#include "game/flow/PrefsFile.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "game/flow/Preferences.h"
#include "game/player/KeyBindings.h"
#include "platform/Files.h"
#include "platform/KeyCodes.h"
#include "platform/MacRomanNames.h"
#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "platform/Truncate.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFolderNamesList = 130;
constexpr int16_t kPrefsNameEntry = 1;
constexpr int16_t kAlertTextsList = 140;
constexpr int16_t kWrongVersionEntry = 32;

constexpr int kVolumeWord = 3;
constexpr int kFirstKeyWord = 4;
constexpr int kPercentageWord = 40;
constexpr int kGammaWord = 62;
constexpr int16_t kMaxGamma = 6;
constexpr int16_t kGammaInstead = 3;

// The settings stored as one switch word each.
struct SwitchWord {
    int word;
    uint8_t* value;
};

std::array<SwitchWord, 16> SwitchWords()
{
    return {{
        {1, &Prefs.musicOn},
        {2, &Prefs.soundEffectsOn},
        {48, &Prefs.word48Switch},
        {49, &Prefs.moviesOff},
        {50, &Prefs.idleInShortFrames},
        {51, &Prefs.effectsOff},
        {52, &Prefs.requestedWindowed},
        {53, &Prefs.shipDetail[0]},
        {54, &Prefs.shipDetail[1]},
        {55, &Prefs.shipDetail[2]},
        {56, &Prefs.shipDetail[3]},
        {57, &Prefs.starfieldOn},
        {58, &Prefs.spaceportSoundOn},
        {59, &Prefs.starMapSwitch},
        {60, &Prefs.flightSwitch},
        {61, &Prefs.versionCheckOff},
    }};
}

int16_t WordAt(const uint8_t* bytes, int word)
{
    return static_cast<int16_t>(bytes[word * 2] | (bytes[word * 2 + 1] << 8));
}

void PutWord(uint8_t* bytes, int word, int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    bytes[word * 2] = static_cast<uint8_t>(bits & 0xFF);
    bytes[word * 2 + 1] = static_cast<uint8_t>(bits >> 8);
}

void InstallDefaults()
{
    SetDefaultPrefs();
    SetDefaultKeys();
    LoadKeyBindings();
}

void ClearSwitches()
{
    for (const SwitchWord& s : SwitchWords()) *s.value = 0;
    Prefs.skipFades = Prefs.unstoredFlag = 0;
}

void ReadSettings(const uint8_t* bytes)
{
    for (const SwitchWord& s : SwitchWords()) *s.value = WordAt(bytes, s.word) != 0 ? 1 : 0;
    Prefs.volume = WordAt(bytes, kVolumeWord);
    // Only a gamma above the range is put right here; the display itself
    // takes 3 for any word outside 0..6 (GammaPercentage).
    Prefs.gamma = WordAt(bytes, kGammaWord);
    if (Prefs.gamma > kMaxGamma) Prefs.gamma = kGammaInstead;
    Prefs.windowed = Prefs.requestedWindowed;
    // The fixed keys are never stored: the defaults give them.
    SetDefaultKeys();
    // A damaged word must not leave a command without a key (Escape, or the
    // landing key): one that names no key of the keyboard keeps the default.
    for (int slot = 0; slot < kKeyBindingCount; ++slot) {
        const int16_t code = WordAt(bytes, kFirstKeyWord + slot);
        if (code >= 0 && IsKnownKeyCode(static_cast<uint32_t>(code))) KeyBindings.keys[slot] = code;
    }
    LoadKeyBindings();
    Prefs.percentage = static_cast<float>(WordAt(bytes, kPercentageWord) * 0.01);
}

void PrefsPath(char* path, size_t cap)
{
    char name[kStringSize];
    GetStringOverride(name, kFolderNamesList, kPrefsNameEntry);
    Platform_SNPrintf(path, cap, "%s%s.prf", AppDataPath, name);
}

void ShowWrongVersionAlert()
{
    char text[kStringSize];
    GetStringOverride(text, kAlertTextsList, kWrongVersionEntry);
    // The message box reads UTF-8; game text is MacRoman (each character
    // takes at most three bytes).
    char shown[kStringSize * 3];
    if (!MacRomanToUtf8(text, shown, sizeof shown)) shown[0] = 0;
    ShowAlert("", shown);
}

}  // namespace

PrefsReadResult ReadPrefsBytes(const uint8_t* bytes, int32_t size)
{
    if (bytes == nullptr || size <= 0) {
        InstallDefaults();
        return PrefsReadResult::Missing;
    }
    ClearSwitches();
    // A file cut short (a save that never finished, say) counts as another
    // format: its words past the end would be guesses.
    if (size < kPrefsFileSize || WordAt(bytes, 0) != kPrefsFormat) {
        InstallDefaults();
        return PrefsReadResult::WrongVersion;
    }
    ReadSettings(bytes);
    return PrefsReadResult::Read;
}

void WritePrefsBytes(uint8_t* bytes)
{
    std::memset(bytes, 0, kPrefsFileSize);
    PutWord(bytes, 0, kPrefsFormat);
    for (const SwitchWord& s : SwitchWords()) PutWord(bytes, s.word, *s.value != 0 ? 1 : 0);
    PutWord(bytes, kVolumeWord, Prefs.volume);
    PutWord(bytes, kGammaWord, Prefs.gamma);
    SaveKeyBindings();
    for (int slot = 0; slot < kKeyBindingCount; ++slot) PutWord(bytes, kFirstKeyWord + slot, KeyBindings.keys[slot]);
    // The setting is a 32-bit float and so is its product. The word keeps it
    // truncated toward zero, so a load and a save may lose a hundredth.
    const float scaled = Prefs.percentage * 100.0f;
    PutWord(bytes, kPercentageWord, static_cast<int16_t>(TruncToInt32(scaled)));
}

void LoadPrefs()
{
    char path[kPathBufferSize];
    PrefsPath(path, sizeof path);
    // Only the words of the format are read: a longer file's tail is never
    // looked at, and a shorter one is never read past its end.
    std::array<uint8_t, kPrefsFileSize> bytes{};
    size_t size = 0;
    if (std::FILE* stream = OpenPrefixedFile(path, "rb")) {
        size = std::fread(bytes.data(), 1, bytes.size(), stream);
        std::fclose(stream);
    }
    if (ReadPrefsBytes(bytes.data(), static_cast<int32_t>(size)) == PrefsReadResult::WrongVersion) {
        ShowWrongVersionAlert();
    }
}

void SavePrefs()
{
    char path[kPathBufferSize];
    PrefsPath(path, sizeof path);
    std::array<uint8_t, kPrefsFileSize> bytes;
    WritePrefsBytes(bytes.data());
    SaveFile(path, bytes.data(), kPrefsFileSize);
}
