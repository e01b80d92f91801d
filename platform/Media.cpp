/*
 * Hands each media call straight to the host layer and keeps no state of its own.
 */
#include "platform/Media.h"

#include "host/HostMedia.h"

#include "platform/Forbidden.h"

int32_t Platform_StartMedia() { return HostMedia_Start(); }

void Platform_StopMedia() { HostMedia_Stop(); }

uint32_t Platform_MediaVersion() { return HostMedia_Version(); }

bool Platform_MediaHasInternetExtras() { return HostMedia_HasInternetExtras(); }
