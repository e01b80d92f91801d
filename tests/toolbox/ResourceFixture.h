// A started memory manager, a fresh temporary folder as prefixes 8 and 9, and
// resource files written there by the resource writer. Each test closes every
// resource file and override it opened and must leave no block behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"
#include "tests/support/UniqueTag.h"

class ResourceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(64u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("toolbox-test-" + UniqueTag());
        std::filesystem::create_directories(folder_);
        char* mac = WindowsPathToMac(folder_.c_str());
        ASSERT_NE(mac, nullptr);
        ASSERT_EQ(SetPathPrefix(8, mac), 0);
        ASSERT_EQ(SetPathPrefix(9, mac), 0);
        DisposePtr(mac);
        freeBytes_ = FreeMemWithPurging();
    }
    void TearDown() override
    {
        CloseAllResFiles();
        CloseStringOverrides();
        EXPECT_EQ(MM_CheckHeap(), nullptr);
        EXPECT_EQ(FreeMemWithPurging(), freeBytes_) << "blocks left behind";
        std::filesystem::remove_all(folder_);
    }

    // Writes the resources to the named file in the folder and opens it as the
    // newest resource file.
    void OpenFile(const std::string& name, const ResourceWriter& writer)
    {
        ASSERT_EQ(ResourceWriter_Save(&writer, ("9:" + name).c_str()), 0);
        ASSERT_EQ(OpenResFile(("9:" + name).c_str()), 0);
    }
    void OpenResources(const ResourceWriter& writer) { OpenFile("test" + std::to_string(files_++) + ".rez", writer); }

    static std::string Bytes(Handle h)
    {
        return h != nullptr && *h != nullptr ? std::string(*h, GetHandleSize(h)) : std::string("<null>");
    }

    std::filesystem::path folder_;
    size_t freeBytes_ = 0;
    int files_ = 0;
};

inline void Add(ResourceWriter* writer, ResType type, int16_t id, const std::string& data, const char* name = nullptr)
{
    ResourceWriter_Add(writer, type, id, name, data.data(), static_cast<uint32_t>(data.size()));
}

// A STR# list of the given strings.
inline std::string StringList(const std::vector<std::string>& strings)
{
    std::string data;
    data += static_cast<char>(strings.size() >> 8);
    data += static_cast<char>(strings.size());
    for (const std::string& s : strings) {
        data += static_cast<char>(s.size());
        data += s;
    }
    return data;
}

inline void WriteImage(const std::filesystem::path& path, const std::vector<uint8_t>& image)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// Moves the data of the entry (1-based) of a file the resource writer built
// behind the file's end: its one run's entries follow the 12-byte header and
// the 12-byte run head, each led by its little-endian data offset.
inline void PointEntryPastTheEnd(std::vector<uint8_t>* image, uint32_t entry)
{
    const uint32_t offset = static_cast<uint32_t>(image->size()) + 16;
    uint8_t* field = image->data() + 24 + (entry - 1) * 12;
    for (int i = 0; i < 4; ++i) field[i] = static_cast<uint8_t>(offset >> (8 * i));
}
