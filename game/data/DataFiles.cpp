// Opening the data folders at start-up.
#include "game/data/DataFiles.h"

#include "game/data/DebugLogHooks.h"
#include "game/data/DisplayHooks.h"
#include "game/data/UniverseLoading.h"
#include "platform/ByteOrder.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "toolbox/Alerts.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

// This file uses the count only to decide whether the plug-ins heading is logged; the plug-in
// folders are opened whatever it says.
int32_t PlugInCount;

namespace {

constexpr int16_t kErrorList = 140;
constexpr int16_t kPilotFolderError = 29;
constexpr int16_t kBaseFolderError = 30;
constexpr int16_t kPlugInsFolderError = 31;
constexpr int16_t kFolderNamesList = 130;
constexpr int16_t kPilotFolderEntry = 3;
constexpr int16_t kGameStringsList = 2002;
// The number of strings the check of STR# 2002 expects.
constexpr int32_t kGameStringsCount = 396;

// The result points into the caller's own text, so nothing is copied: ".rez" and "rez" both give
// "rez", and an empty text comes back as it is.
const char* BareExtension(const char* extension) { return extension[0] == '.' ? extension + 1 : extension; }

// The list file is flushed after every piece, so it holds all that was written even if the process
// ends while a file is being opened.
void WriteBoth(const char* text, std::FILE* listFile)
{
    DebugLog().string(text);
    if (listFile == nullptr) return;
    std::fputs(text, listFile);
    std::fflush(listFile);
}

[[noreturn]] void FatalFolderError(int16_t entry)
{
    // The fade is undone before the alert, which would otherwise come up on a faded screen.
    GetDisplayHooks().fadeIn();
    uint8_t text[kStringSize];
    GetIndString(text, kErrorList, entry);
    GetDisplayHooks().noteAlert(text);
    ExitToShell();
}

// Scans the folder; when it cannot be scanned, creates it and tries once more.
// False when that fails too.
bool OpenFolderOrCreate(const char* folder)
{
    // Success means that the folder could be scanned: an empty folder, or one with files that fail
    // to open, counts as opened and is not created again.
    if (OpenFolderResFiles(folder, "rez", nullptr) == 0) return true;
    // The result of the creation is not looked at, because the second scan decides.
    CreatePrefixedFolder(folder);
    return OpenFolderResFiles(folder, "rez", nullptr) == 0;
}

// Without an application-data folder ("@" unset) the player's plug-ins
// folder would be the program folder's a second time.
bool HasOwnPlugInsFolder()
{
    char dataFolder[kPathBufferSize];
    return ExpandPathPrefix(dataFolder, "@:") == 0 && dataFolder[0] != 0;
}

// The player's own folder is made only when the program folder's cannot be.
void OpenPlugInFolders()
{
    // Both folders are tried in any case, the program folder's first, because the later file wins.
    // Here the player's folder is only scanned, never created.
    const bool programFolder = OpenFolderOrCreate(kPlugInsFolder);
    const bool userFolder = HasOwnPlugInsFolder() && OpenFolderResFiles(kUserPlugInsFolder, "rez", nullptr) == 0;
    if (programFolder || userFolder) return;
    if (!OpenFolderOrCreate(kUserPlugInsFolder)) FatalFolderError(kPlugInsFolderError);
}

// "9:" and the folder's name; "@:" and the name when that cannot be made.
void MakePilotFolder()
{
    // PilotFolderPath is written only on the fallback to "@:", as "@:", the name and a closing
    // colon; when "9:" works it keeps the value it had.
    char name[kStringSize];
    GetStringOverride(name, kFolderNamesList, kPilotFolderEntry);
    char pilotFolder[kStringSize + 4];
    Platform_SNPrintf(pilotFolder, sizeof pilotFolder, "9:%s", name);
    if (CreatePrefixedFolder(pilotFolder) == 0) return;
    Platform_SNPrintf(pilotFolder, sizeof pilotFolder, "@:%s", name);
    if (CreatePrefixedFolder(pilotFolder) != 0) FatalFolderError(kPilotFolderError);
    Platform_SNPrintf(PilotFolderPath, sizeof PilotFolderPath, "%s:", pilotFolder);
}

void WriteFolderHeading(const char* folder)
{
    DebugLog().string("opening files in ");
    DebugLog().string(folder);
    DebugLog().string(" folder:\n");
}

// A missing list counts as none of its strings.
void CheckGameStrings()
{
    Handle list = GetResource(kResTypeStrList, kGameStringsList);
    int32_t count = 0;
    // The list begins with its string count as a big-endian 16-bit number, so at least two bytes
    // must be there before it is read. A list of 390 strings is logged as missing 6, an absent one
    // as missing all 396.
    if (list != nullptr && *list != nullptr && GetHandleSize(list) >= 2) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(*list);
        count = Big16(bytes);
    }
    if (count != kGameStringsCount) {
        DebugLog().string("warning: STR# resource ");
        DebugLog().number(kGameStringsList);
        DebugLog().string(" is missing strings (");
        DebugLog().number(kGameStringsCount - count);
        DebugLog().string(")\n");
    }
    if (list != nullptr) ReleaseResource(list);
}

}  // namespace

int32_t OpenFolderResFiles(const char* folder, const char* extension, std::FILE* listFile)
{
    DirectoryScan scan;
    if (BeginDirectoryScan(&scan, folder) != 0) return -1;
    const size_t folderLength = Platform_StrLen(folder);
    // A folder such as "Halcyra Files" needs a colon before the file name, while a path that
    // already ends in one must not get a second.
    const bool endsInColon = folderLength > 0 && folder[folderLength - 1] == ':';
    while (NextFileWithExtension(&scan, BareExtension(extension)) == 0) {
        const char* name = scan.entry.name;
        char path[kPathBufferSize];
        Platform_SNPrintf(path, sizeof path, "%s%s%s", folder, endsInColon ? "" : ":", name);
        WriteBoth("  ", listFile);
        WriteBoth(name, listFile);
        // A file that does not open is logged and warned about, but the scan goes on and the
        // function still returns 0.
        const bool failed = OpenResFile(path) != 0;
        if (failed) WriteBoth(" - failed or has no resource fork", listFile);
        WriteBoth("\n", listFile);
        if (failed) LoadWarning("%s could not be opened as a resource file and is skipped\n", name);
    }
    EndDirectoryScan(&scan);
    return 0;
}

int32_t CountPlugInFiles(std::FILE* listFile)
{
    // Uses the same test for a separate player's folder as the opening does, so one folder is not
    // counted twice.
    const int32_t program = CountFolderFiles(kPlugInsFolder, "rez", listFile);
    return HasOwnPlugInsFolder() ? program + CountFolderFiles(kUserPlugInsFolder, "rez", listFile) : program;
}

int32_t CountFolderFiles(const char* folder, const char* extension, std::FILE* listFile)
{
    DirectoryScan scan;
    if (BeginDirectoryScan(&scan, folder) != 0) return 0;
    int32_t count = 0;
    while (NextFileWithExtension(&scan, BareExtension(extension)) == 0) {
        ++count;
        if (listFile != nullptr) std::fprintf(listFile, "  %s\n", scan.entry.name);
    }
    EndDirectoryScan(&scan);
    return count;
}

void OpenDataFiles()
{
    // The pilot folder's name comes from the string-override file alone.
    MakePilotFolder();

    WriteFolderHeading(kBaseDataFolder);
    // The base files must be opened before the plug-ins, since a later file's resource replaces an
    // earlier one's.
    if (!OpenFolderOrCreate(kBaseDataFolder)) FatalFolderError(kBaseFolderError);

    if (PlugInCount > 0) WriteFolderHeading(kPlugInsFolder);
    OpenPlugInFolders();

    // Comes after the plug-ins so that it sees the list the game will use, and is skipped with the
    // log closed because its findings go nowhere else.
    if (DebugLog().isOpen()) CheckGameStrings();
}
