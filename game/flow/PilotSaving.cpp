#include "game/flow/PilotSaving.h"

#include <cstring>

#include "platform/Files.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

void WriteLastPilotName(const char* path)
{
    char name[kStringSize];
    if (!GetStringOverride(name, 130, 4)) return;
    char target[2 * kStringSize + 4] = {};
    std::strncat(target, PilotFolderPath, sizeof target - 1);
    std::strncat(target, name, sizeof target - std::strlen(target) - 1);
    SaveFile(target, path, static_cast<int32_t>(std::strlen(path) + 1));
}
