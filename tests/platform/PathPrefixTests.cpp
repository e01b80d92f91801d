// Numbered path prefixes: expansion of prefixed paths, and conversion between
// colon paths and host paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/HostFiles.h"
#include "host/HostProcess.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"

namespace {

std::string Expand(const char* path)
{
    char dst[kPathBufferSize];
    EXPECT_EQ(ExpandPathPrefix(dst, path), 0) << (path ? path : "(null)");
    return dst;
}

std::string Prefix(int slot) { return Expand(std::to_string(slot).c_str()); }

std::string ToMac(const char* host)
{
    char* mac = WindowsPathToMac(host);
    std::string text = mac != nullptr ? mac : "(null)";
    DisposePtr(mac);
    return text;
}

class PathPrefixTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MM_Start(); }

    // The slots of the examples: the program in .D2:Games:Halcyra:, no current
    // folder, the system folder .D2:etc:.
    void SetUp() override
    {
        ASSERT_EQ(SetPathPrefix(9, ".D2:Games:Halcyra:"), 0);
        ASSERT_EQ(SetPathPrefix(8, ""), 0);
        ASSERT_EQ(SetPathPrefix(34, ".D2:etc"), 0);
        ASSERT_EQ(SetPathPrefix(5, ""), 0);
    }
};

TEST_F(PathPrefixTest, ExpandsPrefixedPaths)
{
    struct Case {
        const char* path;
        const char* expanded;
    };
    const Case cases[] = {
        {"9:Halcyra.rez", ".D2:Games:Halcyra:Halcyra.rez:"},
        {"9:..:Saves", ".D2:Games:Saves:"},
        {"9.:Saves", ".D2:Games:Halcyra:Saves:"},  // '.' ends the number too
        {"$:x", ".D2:etc:x:"},
        {"$x", ".D2:etc:x:"},
        {"34:x", ".D2:etc:x:"},
        {"09:x", ".D2:Games:Halcyra:x:"},
        {"9a", "9a:"},  // not a number: a name relative to the empty slot 8
        {"40:x", "40:x:"},
        {"99999999999999999999:x", "99999999999999999999:x:"},  // no overflow
        {"readme.txt", "readme.txt:"},
        {"9", ".D2:Games:Halcyra:"},
        {"9:", ".D2:Games:Halcyra:"},
        {"5:x", "x:"},  // an empty slot adds nothing
        {"9:...:x", ".D2:x:"},
        {"9:.......:x", ".D2:x:"},  // the drive root is never cut off
        {".D2:a", ".D2:a:"},
        {".d2:a:", ".d2:a:"},
        {":Vol:x", ":Vol:x:"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.path), c.expanded) << (c.path ? c.path : "(null)");
}

TEST_F(PathPrefixTest, SettingAndCuttingSlots)
{
    EXPECT_EQ(SetPathPrefix(5, "9:Saves"), 0);  // a prefix may use prefixes
    EXPECT_EQ(Prefix(5), ".D2:Games:Halcyra:Saves:");
    EXPECT_EQ(SetPathPrefix(5, "5:Old"), 0);  // and its own slot
    EXPECT_EQ(Prefix(5), ".D2:Games:Halcyra:Saves:Old:");

    struct Case {
        const char* before;
        const char* parent;
    };
    const Case parents[] = {
        {".D2:Games:Halcyra:", ".D2:Games:"},
        {".D2:Games:", ".D2:"},
        {".D2:", ""},  // the parent of a drive root is nothing
        {":Vol:", ""},
        {"", ""},
    };
    for (const Case& c : parents) {
        ASSERT_EQ(SetPathPrefix(5, c.before), 0);
        EXPECT_EQ(SetPathPrefixToParent(5), 0);
        EXPECT_EQ(Prefix(5), c.parent) << c.before;
    }

    ASSERT_EQ(SetPathPrefix(5, "9:x"), 0);
    EXPECT_EQ(SetPathPrefix(5, nullptr), 0);
    EXPECT_EQ(Prefix(5), "");
}

TEST_F(PathPrefixTest, SlotNumbersAbove34AreRefused)
{
    EXPECT_EQ(SetPathPrefix(35, "x"), -1);
    EXPECT_EQ(SetPathPrefixToParent(35), -1);
    EXPECT_EQ(SetPathPrefix(-1, "x"), -1);

    // With errors fatal the report ends the program, which shows its text.
    std::filesystem::path logFolder = std::filesystem::temp_directory_path() / "halcyra-prefix-log";
    std::filesystem::create_directories(logFolder);
    std::string logMac = ToMac(logFolder.c_str());
    auto fatal = [&](auto call) {
        SetPathPrefix(8, logMac.c_str());  // "LogFile.Txt" goes there
        SetErrorsFatal(true);
        call();
    };
    EXPECT_EXIT(fatal([] { SetPathPrefix(35, "x"); }), ::testing::ExitedWithCode(55), "Invalid prefix number\n");
    EXPECT_EXIT(fatal([] { SetPathPrefixToParent(35); }), ::testing::ExitedWithCode(55), "Invalid prefix number\n");
    std::filesystem::remove_all(logFolder);
}

// Expanded paths must fit in kPathBufferSize bytes with their terminator.
TEST_F(PathPrefixTest, ExpansionLongerThanTheBufferFails)
{
    const std::string prefix = ".D2:Games:Halcyra:";
    for (size_t length : {2046u, 2047u, 2048u, 2049u, 5000u}) {
        // "9:" + name expands to prefix + name + ':'.
        std::string name(length - prefix.size() - 1, 'n');
        std::string path = "9:" + name;
        char dst[kPathBufferSize + 64];
        std::fill(std::begin(dst), std::end(dst), '#');
        int result = ExpandPathPrefix(dst, path.c_str());
        if (length <= 2047) {
            EXPECT_EQ(result, 0) << length;
            EXPECT_EQ(std::string(dst), prefix + name + ":");
        } else {
            EXPECT_EQ(result, -1) << length;
            EXPECT_EQ(dst[0], 0);
            EXPECT_EQ(dst[kPathBufferSize], '#') << "written past the buffer";
            EXPECT_EQ(SetPathPrefix(5, path.c_str()), -1);
        }
    }
}

TEST_F(PathPrefixTest, ConvertsToHostPaths)
{
    struct Case {
        const char* path;
        const char* host;
        int result;
    };
    const Case cases[] = {
        {"9:Halcyra Files:Halcyra Music.mp3", "/Games/Halcyra/Halcyra Files/Halcyra Music.mp3", 2},
        {"9:", "/Games/Halcyra", 2},
        {".D2:", "/", 2},
        {"readme.txt", "readme.txt", -1},
        {".Dx:y", ".Dx/y", -1},                                            // not a drive number: a relative name
        {"9:a/b", "/Games/Halcyra/a:b", 2},                                // '/' never leaves its folder
        {"9:.......:etc", "/etc", 2},                                      // nothing above the root
        {"9:Caf\x8E \xA5", "/Games/Halcyra/Caf\xC3\xA9 \xE2\x80\xA2", 2},  // MacRoman to UTF-8
        {"9:a::b", "/Games/Halcyra/a/b", 2},
        // Unusable: no volume labels on this host (and "//Other" would be the
        // root), drives other than the root, components that leave a folder.
        {":Backup:data:x", "", kPathUnusable},
        {":Other:data:x", "", kPathUnusable},
        {".D3:x", "", kPathUnusable},
        {".D22:x", "", kPathUnusable},
        {"9:x:..:y", "", kPathUnusable},
        {"9:x:.:y", "", kPathUnusable},
        {"9:..:..:y", "", kPathUnusable},  // only the leading dots name parents
    };
    for (const Case& c : cases) {
        char host[kPathBufferSize];
        EXPECT_EQ(MacPathToWindows(host, c.path), c.result) << c.path;
        EXPECT_STREQ(host, c.host) << c.path;
    }
}

// A colon path that fits may still give a host path that does not: MacRoman
// bytes from 0x80 up take two or three bytes in UTF-8.
TEST_F(PathPrefixTest, HostPathLongerThanTheBufferFails)
{
    std::string name(700, '\xA5');  // 700 bytes here, 2,100 bytes for the host
    char host[kPathBufferSize];
    EXPECT_EQ(MacPathToWindows(host, ("9:" + name).c_str()), kPathUnusable);
    EXPECT_STREQ(host, "");
    EXPECT_EQ(MacPathToWindows(host, ("9:" + name.substr(0, 600)).c_str()), 2);
}

TEST_F(PathPrefixTest, ConvertsHostPathsToColonPaths)
{
    struct Case {
        const char* host;
        const char* mac;
    };
    const Case cases[] = {
        {"/", ".D2:"},
        {"/tmp/", ".D2:tmp:"},
        {"/home/u/x", ".D2:home:u:x:"},
        {"//server/share", ".D2:server:share:"},
        {"/a/./b/../c", ".D2:a:c:"},
        {"/../a", ".D2:a:"},
        {"/a:b", ".D2:a/b:"},
        {"/Caf\xC3\xA9", ".D2:Caf\x8E:"},
        {"/\xE6\x97\xA5", "(null)"},  // no MacRoman spelling
        {"/bad\xC3", "(null)"},       // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(ToMac(c.host), c.mac) << c.host;

    char cwd[kPathBufferSize];
    ASSERT_TRUE(HostFiles_GetCurrentFolder(cwd, sizeof cwd));
    std::string mac = ToMac("");
    char back[kPathBufferSize];
    EXPECT_EQ(MacPathToWindows(back, mac.c_str()), 2);
    EXPECT_STREQ(back, cwd);
    EXPECT_EQ(ToMac("sub"), mac + "sub:");
}

TEST_F(PathPrefixTest, NoVolumeLabels)
{
    EXPECT_EQ(GetVolumeName(2), nullptr);
    EXPECT_EQ(FindVolumeDrive(":Backup:"), -1);
}

TEST_F(PathPrefixTest, StartUpSlots)
{
    const char* saved = HostProcess_GetEnvironment("XDG_DATA_HOME");
    std::string old = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg data", 1);
    InitPathPrefixes();
    if (saved != nullptr)
        setenv("XDG_DATA_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    char cwd[kPathBufferSize];
    ASSERT_TRUE(HostFiles_GetCurrentFolder(cwd, sizeof cwd));
    EXPECT_EQ(Prefix(8), ToMac(cwd));

    char program[kPathBufferSize];
    ASSERT_TRUE(HostProcess_GetProgramPath(program, sizeof program));
    std::string folder = program;
    folder.resize(folder.rfind('/'));
    EXPECT_EQ(Prefix(9), ToMac(folder.c_str()));

    EXPECT_EQ(Prefix(34), ".D2:etc:");
    EXPECT_EQ(Prefix(32), ".D2:");
    EXPECT_EQ(Expand("*"), ".D2:");
    EXPECT_EQ(Expand("@:Halcyra.prf"), ".D2:tmp:xdg data:Halcyra:Halcyra.prf:");
}

}  // namespace
