// A test on the build's sample universe, loaded in the test process as the
// program loads it: the memory manager started once for the suite, the
// universe's files opened and every record loaded before each test, the
// tables disposed and the fixture's own folder prefixes back after it.
#pragma once

#include <gtest/gtest.h>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/support/SampleUniverseFiles.h"
#include "tests/toolbox/ResourceFixture.h"

class SampleUniverseTest : public ResourceTest {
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
    }
    void TearDown() override
    {
        DisposeArrays();
        // The fixture's own prefixes back, so that its memory check compares
        // like with like.
        char* own = WindowsPathToMac(folder_.c_str());
        SetPathPrefix(9, own);
        SetPathPrefix(8, own);
        DisposePtr(own);
        ResourceTest::TearDown();
    }
};
