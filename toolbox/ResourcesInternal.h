// Shared by the resource manager's own files: the open-file list, newest first.
#pragma once

#include <cstdint>

#include "platform/Lists.h"

extern LinkedList* OpenResFiles;  // null until the first file is opened

// Successful ReleaseResource calls; every tenth purges the file released to.
extern uint32_t ResourceReleaseCount;
