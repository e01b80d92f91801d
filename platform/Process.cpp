/*
 * Passes requests on to the host layer and hands its results back unchanged; only
 * Platform_EnterProgramFolder has logic of its own, between two host calls.
 */
#include "platform/Process.h"

#include <cstring>

#include "host/HostFiles.h"
#include "host/HostProcess.h"
#include "host/HostSpawn.h"

#include "platform/Forbidden.h"

void Platform_Exit(int code) { HostProcess_Exit(code); }

bool Platform_EnterProgramFolder()
{
    char path[4096];
    if (!HostProcess_GetProgramPath(path, sizeof path)) return false;
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return false;
    // The cut drops the last slash, so "/opt/run" becomes "/opt"; a slash at the very start is
    // kept, so "/run" gives "/" rather than an empty path.
    slash[slash == path ? 1 : 0] = '\0';
    return HostFiles_SetCurrentFolder(path);
}

const char* Platform_GetEnvironment(const char* name) { return HostProcess_GetEnvironment(name); }

int32_t Platform_SpawnDetached(const char* program, const char* argument)
{
    return HostSpawn_Detached(program, argument);
}

int32_t Platform_RunProgram(const char* program, const std::vector<std::string>& environment, const char* folder,
                            double* cpuSeconds, int64_t* anonKilobytes)
{
    return HostSpawn_Run(program, environment, folder, cpuSeconds, anonKilobytes);
}
