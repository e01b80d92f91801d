// The universe check: loads the universe of a game folder with the game's own
// loader, at a fixed screen, with its missions (their references and random
// places tried), and reports what was loaded and the debug log.
// The way to check a plug-in or the sample universe without starting the game.
//
//   checkuniverse FOLDER [PLUGIN.rez ...]
//
// FOLDER is laid out as beside the game: "Halcyra.rez", the data folder
// "Halcyra Files" and the plug-ins folder "Halcyra Plug-Ins" (optional). The
// plug-in files named after it are opened last, so that they take precedence
// over everything. Nothing is written into FOLDER.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The screen the derived values are computed for.
constexpr int32_t kCheckScreenWidth = 1024;
constexpr int32_t kCheckScreenDepth = 16;

struct RecordTypeCount {
    std::string type;   // the type code in UTF-8
    int32_t resources;  // over all open files, shadowed ones included
    int32_t loaded;     // records that exist after the load
};

struct UniverseCheck {
    std::vector<RecordTypeCount> counts;  // in loading order
    std::vector<std::string> warnings;    // the load's warning lines, MacRoman
    std::string debugLog;                 // the whole log, MacRoman
};

// Loads the universe; MM_Start must have run. False, with problem set, when
// the folder or a named plug-in cannot be opened.
bool CheckUniverseFolder(const char* hostFolder, const std::vector<std::string>& plugIns, UniverseCheck* result,
                         std::string* problem);

// The program. Lines go to print. 0 when the universe loaded without a
// warning, 1 when there were warnings (a file of the folders that did not
// open and a resource passed over count as warnings), 2 for a usage error, a
// folder that cannot be opened or a named plug-in that does not open.
using CheckUniversePrint = void (*)(const char* line);
int32_t CheckUniverseMain(int argc, char** argv, CheckUniversePrint print);
