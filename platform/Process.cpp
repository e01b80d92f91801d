#include "platform/Process.h"

#include "host/HostProcess.h"
#include "host/HostSpawn.h"

#include "platform/Forbidden.h"

void Platform_Exit(int code) { HostExit(code); }

const char* Platform_GetEnvironment(const char* name) { return HostGetEnvironment(name); }

int32_t Platform_SpawnDetached(const char* program, const char* argument)
{
    return HostSpawnDetached(program, argument);
}
