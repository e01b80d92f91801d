// Table-driven loader tests: each case builds records, runs one loader and
// gives the warning lines it must write and a check of the repaired values.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/UniverseFixture.h"

struct DefectCase {
    const char* label;
    std::function<void(ResourceWriter*)> build;
    void (*load)();
    std::vector<std::string> warnings;
    std::function<void()> check;
};

inline void PrintTo(const DefectCase& c, std::ostream* os) { *os << c.label; }

inline std::string DefectCaseName(const testing::TestParamInfo<DefectCase>& info) { return info.param.label; }

// One record of the builder's type, named "Rec" unless given a name.
inline void AddOne(ResourceWriter* w, const RecordBytes& r, int16_t id = 128, const char* name = "Rec")
{
    Add(w, r.Type(), id, r.FileOrder(), name);
}

class RecordDefectTest : public UniverseTest, public testing::WithParamInterface<DefectCase> {
protected:
    void Run()
    {
        const DefectCase& c = GetParam();
        ResourceWriter writer;
        c.build(&writer);
        OpenResources(writer);
        c.load();
        EXPECT_EQ(Warnings(), c.warnings);
        c.check();
    }
};
