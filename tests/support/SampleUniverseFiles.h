// The build's own sample universe, opened in a test process as the program
// opens it beside itself: the program and data folders point at the build
// folder, then the program's resources and the universe's files are opened.
// The caller's fixture starts the memory manager and closes the files.
#pragma once

#include <gtest/gtest.h>

#include "game/data/DataFiles.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Resources.h"

inline void OpenSampleUniverseFiles()
{
    char* built = WindowsPathToMac(HALCYRA_BINARY_DIR);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(SetPathPrefix(9, built), 0);
    ASSERT_EQ(SetPathPrefix(8, built), 0);
    DisposePtr(built);
    ASSERT_EQ(OpenResFile("9:Halcyra.rez"), 0);
    ASSERT_EQ(OpenFolderResFiles(kBaseDataFolder, "rez", nullptr), 0);
}
