#include "platform/Process.h"

#include "host/HostProcess.h"
#include "host/HostSpawn.h"

#include "platform/Forbidden.h"

void Platform_Exit(int code) { HostProcess_Exit(code); }

const char* Platform_GetEnvironment(const char* name) { return HostProcess_GetEnvironment(name); }

int32_t Platform_SpawnDetached(const char* program, const char* argument)
{
    return HostSpawn_Detached(program, argument);
}
