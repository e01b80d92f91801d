// The fixture of the whole-program runs that read what the program left
// (pilot files, frames with text) or start from a pilot of their own: the
// sample universe loaded in the test too, and the fonts started, so that
// pilot files are written and read against the same universe and texts are
// drawn as the program draws them.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/PilotFile.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/e2e/GameRun.h"
#include "tests/support/SampleUniverseTest.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Fonts.h"

class SampleUniverseRun : public SampleUniverseTest {
protected:
    void SetUp() override
    {
        SampleUniverseTest::SetUp();
        if (HasFatalFailure()) return;
        NoPilotWriting = false;
        InitFonts();
    }

    // Reads the program's pilot of that file name (in its pilot folder) into
    // the game state here.
    void ReadProgramPilot(const gamerun::ProgramFolder& program, const char* fileName)
    {
        char* mac = WindowsPathToMac((program.Root() / "Pilots").c_str());
        ASSERT_NE(mac, nullptr);
        SetPathPrefix(9, mac);
        DisposePtr(mac);
        ASSERT_EQ(ReadPilotFile((std::string("9:") + fileName).c_str()), 0);
    }

    // Saves the game state here as the pilot "Wren", landed at the stellar
    // (-1: the first), into the program's pilot folder and names it in the
    // last-pilot file; gives the file's path.
    std::filesystem::path SavePilotFor(const gamerun::ProgramFolder& program, int16_t stellar = -1)
    {
        const std::filesystem::path pilots = program.Root() / "Pilots";
        std::filesystem::create_directories(pilots);
        char* mac = WindowsPathToMac(pilots.c_str());
        EXPECT_NE(mac, nullptr);
        if (mac == nullptr) return {};
        std::strcpy(PilotFolderPath, mac);
        std::strcat(PilotFolderPath, ":");
        DisposePtr(mac);
        PilotName[0] = 4;
        std::memcpy(PilotName + 1, "Wren", 4);
        if (stellar == -1) {
            stellar = 0;
            while (stellar < kStellarCount && StellarAt(stellar).exists == 0) ++stellar;
        }
        EXPECT_EQ(WritePilotFile(stellar), 0);
        const std::string path = std::string(PilotFolderPath) + "Wren.plt";
        std::ofstream(pilots / "Last Pilot", std::ios::binary).write(path.c_str(), path.size() + 1);
        return pilots / "Wren.plt";
    }
};
