// Shared by the resource manager's own files: the open-file list, newest first,
// and the index of its type records.
#pragma once

#include <cstdint>

#include "platform/Lists.h"
#include "toolbox/Resources.h"

extern LinkedList* OpenResFiles;  // null until the first file is opened

// Successful ReleaseResource calls; every tenth purges the file released to.
extern uint32_t ResourceReleaseCount;

// Every type record of one type across the open files, in the order the
// look-ups visit them: newest file first, map order within a file.
struct ResTypeLists {
    const ResTypeList* const* lists;  // listCount records
    uint32_t listCount;
    uint32_t resourceCount;  // over all its lists, shadowed ones included
};

// The type's records; none (a null lists) when no open file has the type.
ResTypeLists FindResTypeLists(ResType type);

// The index is made again at the next look-up: called whenever the open-file
// list changes.
void ForgetResourceIndex();

// The look-ups' memory of the last resource loaded goes: called when files close.
void ForgetLastLoadedResource();
