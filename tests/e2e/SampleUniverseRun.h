// The fixture of the whole-program runs that read what the program left
// (pilot files, frames with text): the sample universe loaded in the test
// too, and the fonts started, so that pilot files are read against the same
// universe and texts are drawn as the program draws them.
#pragma once

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/PilotFile.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/support/SampleUniverseFiles.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Fonts.h"

class SampleUniverseRun : public ResourceTest {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        ResourceTest::SetUp();
        OpenSampleUniverseFiles();
        if (HasFatalFailure()) return;
        InitArrays();
        InitObjects();
        LoadScreenSize = {1024, 16};
        LoadObjectData();
        NoPilotWriting = false;
        InitFonts();
    }
    void TearDown() override
    {
        DisposeArrays();
        char* own = WindowsPathToMac(folder_.c_str());
        SetPathPrefix(9, own);
        SetPathPrefix(8, own);
        DisposePtr(own);
        ResourceTest::TearDown();
    }
};
