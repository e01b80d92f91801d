/*
 * Loads a universe through the game's loaders and turns the result into a printed report.
 * CheckUniverseMain reads the arguments, calls CheckUniverseFolder and prints the counts, the log
 * and the number of warnings. CheckUniverseFolder redirects the debug log to a temporary folder,
 * hooks the warnings, opens the resource files, loads, counts the records and then undoes its
 * set-up. The loaded records live in the game's global arrays, and the warnings reach the result
 * through a global pointer, so only one check can run at a time.
 */
#include "tools/checkuniverse/CheckUniverse.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/data/DataFiles.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameHooks.h"
#include "game/missions/MissionLoading.h"
#include "game/missions/MissionPlaces.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/StoryState.h"
#include "platform/Files.h"
#include "platform/MacRomanNames.h"
#include "platform/MMMemoryManager.h"
#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramFile = "9:Halcyra.rez";
constexpr const char* kLogName = "debuglog.txt";

// Outfits and weapons are recognised by a marker value: the entry counts as loaded once the field
// holds something else.
bool OutfitLoaded(int i) { return Outfits[i].techLevel != 0x7FFF; }
bool WeaponLoaded(int i) { return Weapons[i].guidance != -9999; }
// Asks the resource files and not a loaded record, so the count has to be taken while the files
// are open.
bool AsteroidTypeLoaded(int i) { return HasResource(kResTypeRoid, RecordID(i)); }

// One line of the report: loaded is asked for each index from 0 to capacity - 1.
struct TypeTable {
    ResType type;
    int32_t capacity;
    bool (*loaded)(int index);
};

// In loading order.
const TypeTable kTables[] = {
    {kResTypeSpob, kStellarCount, [](int i) { return StellarAt(i).exists != 0; }},
    {kResTypeSyst, kSystemCount, [](int i) { return SystemAt(i).defined != 0; }},
    {kResTypeOutf, kOutfitCount, OutfitLoaded},
    {kResTypeWeap, kWeaponCount, WeaponLoaded},
    {kResTypeShip, kShipClassCount, [](int i) { return ShipClassLoaded(static_cast<int16_t>(i)); }},
    {kResTypeDude, kDudeCount, [](int i) { return Dudes[i].exists != 0; }},
    {kResTypeGovt, kGovernmentCount, [](int i) { return Governments[i].exists != 0; }},
    {kResTypePers, kPersonCount, [](int i) { return PersonAt(i).exists != 0; }},
    {kResTypeOops, kDisasterCount, [](int i) { return Disasters[i].active != 0; }},
    {kResTypeNebu, kNebulaCount, [](int i) { return Nebulae[i].defined != 0; }},
    {kResTypeBoom, kExplosionTypeCount, [](int i) { return ExplosionTypes[i].exists != 0; }},
    {kResTypeFlet, kFleetCount, [](int i) { return Fleets[i].exists != 0; }},
    {kResTypeJunk, kJunkCount, [](int i) { return JunkTypes[i].exists != 0; }},
    {kResTypeCron, kCronCount, [](int i) { return Crons[i].defined != 0; }},
    {kResTypeRank, kRankCount, [](int i) { return Ranks[i].defined != 0; }},
    {kResTypeRoid, kAsteroidTypeCount, AsteroidTypeLoaded},
    // Only the first interface-colour record is read.
    {kResTypeColr, 1, [](int) { return CountResources(kResTypeColr) > 0; }},
    {kResTypeMisn, kMissionCount, [](int i) { return MissionDef[i].availStellar != kMissionUnloaded; }},
};

std::string ToUtf8(const std::string& mac)
{
    // A MacRoman character takes at most three bytes in UTF-8, and one more holds the terminator:
    // four characters get 13 bytes. The surplus is cut off afterwards at the first zero. Text that
    // cannot be converted is returned as it came.
    std::string out(mac.size() * 3 + 1, '\0');
    if (!MacRomanToUtf8(mac.c_str(), out.data(), out.size())) return mac;
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::string TypeName(ResType type)
{
    // The code's highest byte is its first character; the trailing zero ends the string for the
    // conversion.
    const char code[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                          static_cast<char>(type), 0};
    return ToUtf8(code);
}

// Points prefixes 8 and 9 at the same folder. The converted path belongs to this function and is
// freed whether or not the prefixes could be set.
bool SetPrefixes(const std::string& hostFolder)
{
    char* mac = WindowsPathToMac(hostFolder.c_str());
    if (mac == nullptr) return false;
    const bool set = SetPathPrefix(8, mac) == 0 && SetPathPrefix(9, mac) == 0;
    DisposePtr(mac);
    return set;
}

// The debug log is written only into a file that exists: one is made in a
// folder of its own, so that nothing lands in the universe's folder.
fs::path MakeLogFolder()
{
    // The microsecond count in the name keeps the folders of separate runs apart.
    const fs::path folder = fs::temp_directory_path() / ("checkuniverse-" + std::to_string(Platform_Microseconds()));
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file exists on disk before
    // the log is opened.
    std::ofstream(folder / kLogName).put('\n');
    return folder;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The observer receives nothing but the line, so the target list is handed over here. It must be
// set before CollectWarning is installed and stay valid until that is removed.
std::vector<std::string>* gWarnings = nullptr;

void CollectWarning(const char* line) { gWarnings->push_back(line); }

bool OpenUniverse(const std::vector<std::string>& plugIns, std::string* problem)
{
    // The order of opening decides precedence, later files winning: program file, data folder,
    // plug-ins folder, named plug-ins. A missing program file is passed over, and the plug-ins
    // folder's result is ignored, but an unreadable data folder ends the check.
    if (PrefixedFileExists(kProgramFile)) OpenResFile(kProgramFile);
    if (OpenFolderResFiles(kBaseDataFolder, "rez", nullptr) != 0) {
        *problem = std::string("cannot read the folder \"") + kBaseDataFolder + "\"";
        return false;
    }
    OpenFolderResFiles(kPlugInsFolder, "rez", nullptr);
    for (const std::string& plugIn : plugIns) {
        // The path is made absolute first, so a relative name counts from the current directory
        // and not from the universe's folder.
        char* mac = WindowsPathToMac(fs::absolute(plugIn).c_str());
        const bool opened = mac != nullptr && OpenResFile(mac) == 0;
        if (mac != nullptr) DisposePtr(mac);
        if (!opened) {
            *problem = "cannot open the plug-in \"" + plugIn + "\"";
            // Files opened so far stay open here; CheckUniverseFolder closes them on failure as
            // well.
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckUniverseFolder(const char* hostFolder, const std::vector<std::string>& plugIns, UniverseCheck* result,
                         std::string* problem)
{
    // The loaders log, draw and apply the game's rules through the hooks the
    // game installs at start-up.
    InstallDataHooks();
    const fs::path logFolder = MakeLogFolder();
    // The prefixes point at the log folder only while the log is opened. The log must therefore be
    // opened before the second SetPrefixes call moves them to the universe.
    bool opened = SetPrefixes(logFolder.string());
    if (opened) OpenDebugLog(kLogName);
    opened = opened && SetPrefixes(fs::absolute(hostFolder).string());
    if (!opened) *problem = std::string("cannot use the folder \"") + hostFolder + "\"";
    // Files that do not open and resources passed over count as warnings too.
    gWarnings = &result->warnings;
    LoadWarningObserver = CollectWarning;
    SetResourceWarningProc(ResourceWarning);
    opened = opened && OpenUniverse(plugIns, problem);
    if (opened) {
        InitArrays();
        InitObjects();
        // Must be set before LoadObjectData, which derives values from the screen size.
        LoadScreenSize = {kCheckScreenWidth, kCheckScreenDepth};
        LoadObjectData();
        // The missions load after the other records, as at start-up; their
        // random places are then tried on the universe as a new game sees it.
        ValidateMissionData();
        EnsureActiveSystem();
        CheckMissionStellarRefs();
        // Counts while both the arrays and the files are still there. A record that a plug-in
        // replaces can show 2 resources but 1 loaded.
        for (const TypeTable& t : kTables) {
            int32_t loaded = 0;
            for (int i = 0; i < t.capacity; ++i) loaded += t.loaded(i) ? 1 : 0;
            result->counts.push_back({TypeName(t.type), CountResources(t.type), loaded});
        }
        // This type has no entry in kTables, so its loaded column is a fixed 0.
        result->counts.push_back({TypeName(kResTypeLeet), CountResources(kResTypeLeet), 0});
        DisposeArrays();
    }
    // From here on the steps run after a failure too. The observers go before gWarnings is
    // cleared, since CollectWarning uses the pointer unchecked.
    SetResourceWarningProc(nullptr);
    LoadWarningObserver = nullptr;
    gWarnings = nullptr;
    CloseDebugLog();
    CloseAllResFiles();
    // Read after CloseDebugLog, so that the text is complete, and before the folder is removed.
    result->debugLog = ReadText(logFolder / kLogName);
    std::error_code ignored;
    // With the error code a failed removal does not throw; a folder left behind does not change
    // the result.
    fs::remove_all(logFolder, ignored);
    return opened;
}

int32_t CheckUniverseMain(int argc, char** argv, CheckUniversePrint print)
{
    if (argc < 2) {
        print("usage: checkuniverse FOLDER [PLUGIN.rez ...]");
        return 2;
    }
    // With only the folder given, both pointers are equal and the list is empty.
    const std::vector<std::string> plugIns(argv + 2, argv + argc);
    UniverseCheck check;
    std::string problem;
    if (!CheckUniverseFolder(argv[1], plugIns, &check, &problem)) {
        print(("checkuniverse: " + problem).c_str());
        return 2;
    }
    print("type   resources  loaded");  // a type is four characters, whatever its UTF-8 length
    for (const RecordTypeCount& c : check.counts) {
        char numbers[32];
        Platform_SNPrintf(numbers, sizeof numbers, " %9d  %6d", c.resources, c.loaded);
        print((c.type + "  " + numbers).c_str());
    }
    print("");
    print("debug log:");
    std::istringstream log(ToUtf8(check.debugLog));
    for (std::string line; std::getline(log, line);) print(line.c_str());
    char summary[64];
    Platform_SNPrintf(summary, sizeof summary, "%d warning%s", static_cast<int>(check.warnings.size()),
                      check.warnings.size() == 1 ? "" : "s");
    print(summary);
    return check.warnings.empty() ? 0 : 1;
}
