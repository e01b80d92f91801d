#include "game/flow/PilotSaving.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotLock.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Exploration.h"
#include "game/player/LegalStatus.h"
#include "game/data/WorldReset.h"
#include "game/screens/AlertDialogs.h"
#include "game/ships/Population.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

namespace {

constexpr int32_t kPathCapacity = 2 * kStringSize + 8;
constexpr int16_t kErrorStrings = 140;
constexpr int16_t kSaveFailedText = 40;

// The pilot (length-prefixed name) whose failing saves the player has been
// told of; empty when the last save went through. A folder that cannot be
// written fails every save alike, and a note at each landing would only nag.
uint8_t gToldSaveFailure[kPilotNameSize] = {};

// False when no override names the last-pilot file.
bool LastPilotFilePath(char* target)
{
    char name[kStringSize];
    if (!GetStringOverride(name, 130, 4) || name[0] == '\0') return false;
    target[0] = '\0';
    std::strncat(target, PilotFolderPath, kPathCapacity - 1);
    std::strncat(target, name, kPathCapacity - std::strlen(target) - 1);
    return true;
}

// The path the last-pilot file holds, cut at its first 0 byte; a file that
// lacks the 0 byte is read to its end. Empty when there is none.
std::string ReadLastPilotName()
{
    char target[kPathCapacity];
    if (!LastPilotFilePath(target) || !PrefixedFileExists(target)) return {};
    int32_t size = 0;
    char* content = LoadFileToPtr(target, &size);
    if (content == nullptr) return {};
    std::string path(content, strnlen(content, static_cast<size_t>(size)));
    DisposePtr(content);
    return path;
}

// What only a pilot taken at start-up gets: its explored systems' nebulae and
// its missions' extra groups started afresh.
void PrepareReopenedPilot()
{
    for (int16_t i = 0; i < kSystemCount; ++i)
        if (SystemAt(i).active != 0 && SystemAt(i).explored > 0) ExploreNebulae(i);
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (MissionSlotInUse(ActiveMissionStates[slot])) RestartLaterGroup(ActiveMissions[slot]);
}

// The player hears of a failed save once for a pilot, until a save goes
// through again: the game plays on, and the pilot file keeps the last state
// that was saved.
void TellSaveFailure()
{
    if (gToldSaveFailure[0] != 0 && std::memcmp(gToldSaveFailure, PilotName, sizeof gToldSaveFailure) == 0) return;
    std::memcpy(gToldSaveFailure, PilotName, sizeof gToldSaveFailure);
    uint8_t text[256];
    GetIndString(text, kErrorStrings, kSaveFailedText);
    ShowNoteAlert(0, text);
}

}  // namespace

int16_t SavePilot(int16_t stellar)
{
    if (NoPilotSaving) return 0;
    const int16_t result = WritePilotFile(stellar);
    if (result == 0)
        gToldSaveFailure[0] = 0;
    else
        TellSaveFailure();
    return result;
}

void WriteLastPilotName(const char* path)
{
    char target[kPathCapacity];
    if (!LastPilotFilePath(target)) return;
    SaveFile(target, path, static_cast<int32_t>(std::strlen(path) + 1));
}

void OpenLastPilot()
{
    const std::string path = ReadLastPilotName();
    if (path.empty() || !PilotFileExists(path.c_str()) || !LockPilot(path.c_str())) return;
    ClearSystemShips(1, 1);
    InitPlayer(true);
    InitLegalStatus(true);
    if (ReadPilotFile(path.c_str()) != 0) {
        UnlockPilot();
        return;
    }
    PilotLoaded = true;
    PrepareReopenedPilot();
}

bool PilotFileExists(const char* path) { return PrefixedFileExists(path); }

void PilotFilePath(char* out, int32_t capacity, const uint8_t* pilotName)
{
    out[0] = '\0';
    std::strncat(out, PilotFolderPath, static_cast<size_t>(capacity) - 1);
    const size_t used = std::strlen(out);
    const size_t room = static_cast<size_t>(capacity) - used - 1;
    const size_t length = std::min<size_t>(pilotName[0], room);
    std::memcpy(out + used, pilotName + 1, length);
    out[used + length] = '\0';
    std::strncat(out, ".plt", static_cast<size_t>(capacity) - std::strlen(out) - 1);
}

void DeletePilotFile(const uint8_t* pilotName)
{
    char path[kPathCapacity];
    PilotFilePath(path, sizeof path, pilotName);
    if (PilotFileExists(path)) DeletePrefixedFile(path);
}
