// Universe records built in a test: a record of a type's field table, set
// field by field in native order and written in file order; the record
// tables allocated and emptied by InitObjects; the load's warning lines
// collected. The debug log stays closed: the loaders' checks and repairs must
// not depend on it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/RecordFields.h"
#include "toolbox/ResourceConversion.h"

class RecordBytes {
public:
    explicit RecordBytes(const RecordLayout& layout) : layout_(layout), bytes_(layout.size, 0) {}

    // Element element of a numeric field.
    RecordBytes& Set(const char* field, int64_t value, int element = 0)
    {
        const RecordField& f = Field(field);
        EXPECT_LT(element, f.count) << field;
        uint8_t* at = bytes_.data() + f.offset + element * f.size;
        if (f.size == 2) {
            const uint16_t v = static_cast<uint16_t>(value);
            std::memcpy(at, &v, 2);
        } else {
            const uint32_t v = static_cast<uint32_t>(value);
            std::memcpy(at, &v, 4);
        }
        return *this;
    }
    // A text field, written as it is (no terminator is added when it fills the field).
    RecordBytes& Text(const char* field, const std::string& text)
    {
        const RecordField& f = Field(field);
        EXPECT_LE(text.size(), f.size) << field;
        std::memcpy(bytes_.data() + f.offset, text.data(), std::min<size_t>(text.size(), f.size));
        return *this;
    }
    // The record as a resource file holds it.
    std::string FileOrder() const
    {
        std::vector<uint8_t> copy = bytes_;
        ApplySwapTemplate(copy.data(), FindResourceConversion(layout_.type)->swapTemplate.data());
        return std::string(copy.begin(), copy.end());
    }
    ResType Type() const { return layout_.type; }

private:
    const RecordField& Field(const char* name)
    {
        const RecordField* f = FindFieldByName(layout_, name);
        if (f == nullptr) ADD_FAILURE() << "no field " << name;
        return f != nullptr ? *f : layout_.fields[0];
    }
    const RecordLayout& layout_;
    std::vector<uint8_t> bytes_;
};

class UniverseTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        InitArrays();
        InitObjects();
        Warnings().clear();
        LoadWarningObserver = [](const char* line) { Warnings().push_back(line); };
        LoadScreenSize = {640, 16};
    }
    void TearDown() override
    {
        LoadWarningObserver = nullptr;
        DisposeArrays();
        ResourceTest::TearDown();
    }

    static std::vector<std::string>& Warnings()
    {
        static std::vector<std::string> lines;
        return lines;
    }

    static void AddRecord(ResourceWriter* writer, int16_t id, const RecordBytes& record, const char* name)
    {
        Add(writer, record.Type(), id, record.FileOrder(), name);
    }

    // A row of a table starts from empty tables, no warnings and no files.
    void StartRow()
    {
        CloseAllResFiles();
        InitObjects();
        Warnings().clear();
    }
    // Opens a file holding the record with ID 128.
    void OpenRecord(const RecordBytes& record, const char* name)
    {
        ResourceWriter writer;
        AddRecord(&writer, 128, record, name);
        OpenResources(writer);
    }
};
