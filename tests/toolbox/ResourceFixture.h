// A started memory manager, a fresh temporary folder as prefixes 8 and 9, and
// resource files written there by the resource writer. Each test closes every
// resource file and override it opened and must leave no block behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
