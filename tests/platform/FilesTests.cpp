// File operations on prefixed paths, against a real temporary folder.
#include <gtest/gtest.h>

// POSIX for the fixture only: a unique folder name, and a file-size limit that
// makes a write fail part-way, as on a full disk.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSlot = 20;  // the fixture's folder

void WriteHostFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadHostFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ScanNames(const char* path, const char* ext = nullptr)
{
    std::vector<std::string> names;
    DirectoryScan scan;
    if (BeginDirectoryScan(&scan, path) != 0) return {"(unreadable)"};
    while ((ext != nullptr ? NextFileWithExtension(&scan, ext) : NextDirectoryEntry(&scan)) == 0)
        names.push_back(scan.entry.name);
    EndDirectoryScan(&scan);
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MM_Start(); }

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("halcyra-files-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        char* mac = WindowsPathToMac(root.c_str());
        ASSERT_NE(mac, nullptr);
        rootMac = mac;
        DisposePtr(mac);
        ASSERT_EQ(SetPathPrefix(kSlot, rootMac.c_str()), 0);
        ASSERT_EQ(SetPathPrefix(8, rootMac.c_str()), 0);  // "LogFile.Txt" of a fatal report lands here
    }

    void TearDown() override { fs::remove_all(root); }

    // The reports of the file calls show when errors are fatal: the program
    // ends with code 55 and the text on standard error.
    template <typename Call>
    static void Fatal(Call call)
    {
        SetErrorsFatal(true);
        call();
        SetErrorsFatal(false);
    }

    fs::path root;
    std::string rootMac;
};

TEST_F(FilesTest, NamesAreFoundWithoutRegardToCase)
{
    fs::create_directories(root / "Halcyra Files");
    WriteHostFile(root / "Halcyra Files" / "Data.REZ", "data");
    WriteHostFile(root / "ABC", "upper");
    WriteHostFile(root / "abc", "lower");

    // Every depth at which the written name stops matching: none, the file,
    // the folder, both.
    for (const char* path : {"20:Halcyra Files:Data.REZ", "20:Halcyra Files:data.rez", "20:halcyra files:Data.REZ",
                             "20:halcyra files:data.rez"}) {
        EXPECT_TRUE(PrefixedFileExists(path)) << path;
    }
    // A name below a file names nothing, whatever its case.
    EXPECT_FALSE(PrefixedFileExists("20:Halcyra Files:Data.REZ:x"));
    std::FILE* f = OpenPrefixedFile("20:HALCYRA FILES:data.Rez", "rb");
    ASSERT_NE(f, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(text, "data");

    int32_t size = 0;
    struct Case {
        const char* path;
        const char* content;
    };
    const Case cases[] = {
        {"20:abc", "lower"},  // the exact name wins
        {"20:ABC", "upper"},
        {"20:Abc", "upper"},  // of several, the bytewise first
    };
    for (const Case& c : cases) {
        char* data = LoadFileToPtr(c.path, &size);
        ASSERT_NE(data, nullptr) << c.path;
        EXPECT_EQ(std::string(data, size), c.content) << c.path;
        DisposePtr(data);
    }

    // A new file in a folder found without regard to case goes into that folder.
    ASSERT_EQ(SaveFile("20:HALCYRA FILES:New", "n", 1), 1);
    EXPECT_EQ(ReadHostFile(root / "Halcyra Files" / "New"), "n");
}

TEST_F(FilesTest, ExistsIsTrueOnlyForFiles)
{
    fs::create_directories(root / "folder");
    WriteHostFile(root / "file", "x");
    EXPECT_TRUE(PrefixedFileExists("20:file"));
    EXPECT_FALSE(PrefixedFileExists("20:folder"));
    EXPECT_FALSE(PrefixedFileExists("20:missing"));
    EXPECT_FALSE(PrefixedFileExists(":Volume:file"));
}

TEST_F(FilesTest, CreatesFoldersAndRefusesFilesInTheirPlace)
{
    EXPECT_EQ(CreatePrefixedFolder("20:a:b:c"), 0);  // every missing level
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    EXPECT_EQ(CreatePrefixedFolder("20:A:B"), 0);  // already there, in another case
    EXPECT_FALSE(fs::exists(root / "A"));

    WriteHostFile(root / "plain", "x");
    EXPECT_NE(CreatePrefixedFolder("20:plain"), 0);  // a file is not a folder
    EXPECT_NE(CreatePrefixedFolder("20:plain:sub"), 0);
    EXPECT_TRUE(fs::is_regular_file(root / "plain"));
    EXPECT_NE(CreatePrefixedFolder(":Volume:x"), 0);
}

TEST_F(FilesTest, DeletesFilesAndEmptyFolders)
{
    WriteHostFile(root / "file", "x");
    fs::create_directories(root / "empty");
    fs::create_directories(root / "full");
    WriteHostFile(root / "full" / "inside", "x");

    EXPECT_EQ(DeletePrefixedFile("20:FILE"), 0);
    EXPECT_FALSE(fs::exists(root / "file"));
    EXPECT_EQ(DeletePrefixedFile("20:empty"), 0);
    EXPECT_FALSE(fs::exists(root / "empty"));
    EXPECT_EQ(DeletePrefixedFile("20:full"), 1);
    EXPECT_EQ(DeletePrefixedFile("20:missing"), 1);
}

// A path whose expanded form is 2,047 bytes fits the buffers; one byte more
// does not, and nothing is created or written for it.
TEST_F(FilesTest, PathsAtTheBufferLimit)
{
    for (size_t length : {2047u, 2048u, 2049u}) {
        // "20:" + folders + name expands to rootMac + folders + name + ':'.
        std::string rest;
        size_t wanted = length - rootMac.size() - 1;
        while (wanted - rest.size() > 201) rest += std::string(200, 'd') + ":";
        rest += std::string(wanted - rest.size(), 'f');
        std::string path = "20:" + rest;
        std::string folders = "20:" + rest.substr(0, rest.rfind(':'));

        ASSERT_EQ(CreatePrefixedFolder(folders.c_str()), 0);
        char host[kPathBufferSize];
        if (length == 2047) {
            EXPECT_EQ(SaveFile(path.c_str(), "ok", 2), 1);
            EXPECT_TRUE(PrefixedFileExists(path.c_str()));
            EXPECT_EQ(MacPathToWindows(host, path.c_str()), 2);
            EXPECT_EQ(ReadHostFile(host), "ok");
            EXPECT_EQ(DeletePrefixedFile(path.c_str()), 0);
        } else {
            EXPECT_EQ(SaveFile(path.c_str(), "no", 2), 0) << length;
            EXPECT_FALSE(PrefixedFileExists(path.c_str()));
            EXPECT_EQ(OpenPrefixedFile(path.c_str(), "wb"), nullptr);
            EXPECT_NE(CreatePrefixedFolder(path.c_str()), 0);
            EXPECT_EQ(MacPathToWindows(host, path.c_str()), kPathUnusable);
        }
        fs::remove_all(root / std::string(200, 'd'));
    }
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(FilesTest, ScansAreSortedTheGameWay)
{
    for (const char* name : {"b.txt", "A.txt", "a.txt", "_x.txt", "\xC3\xA9t\xC3\xA9.txt", "a:b", ".hidden"})
        WriteHostFile(root / name, "x");
    WriteHostFile(root / "\xE6\x97\xA5.txt", "x");  // no MacRoman spelling: left out
    fs::create_directories(root / "Folder");

    const std::vector<std::string> expected = {"\x8Et\x8E.txt",  // bytes from 0x80 up sort first
                                               ".hidden",       "_x.txt",
                                               "A.txt",         "a.txt",  // equal ignoring case: bytewise
                                               "a/b",                     // a host ':' is a '/' in the game's names
                                               "b.txt",         "Folder"};
    EXPECT_EQ(ScanNames("20:"), expected);

    DirectoryScan scan;
    ASSERT_EQ(BeginDirectoryScan(&scan, "20"), 0);
    std::vector<DirectoryEntry> entries;
    while (NextDirectoryEntry(&scan) == 0) entries.push_back(scan.entry);
    EXPECT_EQ(NextDirectoryEntry(&scan), 1);
    EndDirectoryScan(&scan);
    ASSERT_EQ(entries.size(), expected.size());
    EXPECT_TRUE(entries[1].isHidden);
    EXPECT_FALSE(entries[2].isHidden);
    EXPECT_TRUE(entries[7].isFolder);
    EXPECT_EQ(entries[6].size, 1u);
    EXPECT_GE(entries[6].modified.year, 2020);

    EXPECT_EQ(BeginDirectoryScan(&scan, "20:missing"), 1);
    EXPECT_EQ(NextDirectoryEntry(&scan), 1);
}

TEST_F(FilesTest, FilesWithAnExtension)
{
    WriteHostFile(root / "a.rez", "x");
    WriteHostFile(root / "b.REZ", "x");
    WriteHostFile(root / "c.rez", "");  // empty
    fs::create_directories(root / "d.rez");
    WriteHostFile(root / "e.rez.txt", "x");
    WriteHostFile(root / "rez", "x");
    EXPECT_EQ(ScanNames("20:", "rez"), (std::vector<std::string>{"a.rez", "b.REZ"}));
}

TEST_F(FilesTest, SaveAndLoadWholeFiles)
{
    const std::string bytes("one\0two", 7);
    ASSERT_EQ(SaveFile("20:saved", bytes.data(), 7), 1);
    EXPECT_EQ(ReadHostFile(root / "saved"), bytes);
    ASSERT_EQ(SaveFile("20:saved", "new", 3), 1);  // replaces the old file
    EXPECT_EQ(ReadHostFile(root / "saved"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), {}), 1) << "a temporary file was left";

    int32_t size = -1;
    char* data = LoadFileToPtr("20:saved", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(GetPtrSize(data), 3u);
    EXPECT_EQ(std::memcmp(data, "new", 3), 0);
    DisposePtr(data);

    Handle h = LoadFileToHandle("20:saved");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 3u);
    EXPECT_EQ(std::memcmp(*h, "new", 3), 0);
    EXPECT_EQ(HLock(h), *h);  // left unlocked: locking it is the caller's choice
    DisposeHandle(h);

    WriteHostFile(root / "empty", "");
    EXPECT_EQ(LoadFileToPtr("20:empty", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(LoadFileToPtr("20:missing", &size), nullptr);
    EXPECT_EQ(LoadFileToHandle("20:missing"), nullptr);
    EXPECT_EQ(SaveFile("20:no folder:x", "x", 1), 0);
}

TEST_F(FilesTest, SaveMakesTheMissingApplicationDataFolder)
{
    ASSERT_EQ(SetPathPrefix(kPrefixApplicationData, (rootMac + "app data:").c_str()), 0);
    ASSERT_EQ(SaveFile("@:prefs", "p", 1), 1);
    EXPECT_EQ(ReadHostFile(root / "app data" / "prefs"), "p");
    // Only that one folder is made: other missing folders still fail the save.
    EXPECT_EQ(SaveFile("@:no folder:x", "x", 1), 0);
    EXPECT_EQ(SaveFile("20:no folder:x", "x", 1), 0);
    EXPECT_FALSE(fs::exists(root / "no folder"));
}

// A pipe in a file's place would hold an open until something writes to it
// (start-up would never end); a folder is no file either.
TEST_F(FilesTest, OnlyRegularFilesOpen)
{
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0644), 0);
    fs::create_directories(root / "folder");
    for (const char* name : {"20:pipe", "20:folder"}) {
        for (const char* mode : {"rb", "r", "wb", "a", "w+b"}) {
            std::FILE* stream = OpenPrefixedFile(name, mode);
            EXPECT_EQ(stream, nullptr) << name << " opened with " << mode;
            if (stream != nullptr) std::fclose(stream);
        }
    }
    EXPECT_EQ(fs::status(root / "pipe").type(), fs::file_type::fifo);

    WriteHostFile(root / "file", "abc");
    std::FILE* stream = OpenPrefixedFile("20:file", "a");
    ASSERT_NE(stream, nullptr);
    std::fputs("de", stream);
    std::fclose(stream);
    EXPECT_EQ(ReadHostFile(root / "file"), "abcde");
    stream = OpenPrefixedFile("20:new file", "wb");
    ASSERT_NE(stream, nullptr) << "a missing file is still made";
    std::fclose(stream);
    EXPECT_TRUE(fs::is_regular_file(root / "new file"));
}

TEST_F(FilesTest, UnfinishedSavesOfTheFileAreDeleted)
{
    const std::vector<std::string> unfinished = {"Vega.plt.Ab3dE9", "Vega.plt.000000"};
    const std::vector<std::string> kept = {
        "Vega.plt",        "Vega.plt.Ab3dE", "Vega.plt.Ab3dE9x", "Vega.plt.Ab-dE9", "Vega.plt.Ab3dE9.plt",
        "Vega.pltXAb3dE9", "Ace.plt.Ab3dE9", "Ve.plt.Ab3dE9",
    };
    for (const std::string& name : unfinished) WriteHostFile(root / name, "x");
    for (const std::string& name : kept) WriteHostFile(root / name, "x");
    fs::create_directories(root / "Vega.plt.FOLDER");

    DeleteUnfinishedSaves("20:Vega.plt");
    for (const std::string& name : unfinished) EXPECT_FALSE(fs::exists(root / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(root / name)) << name;
    EXPECT_TRUE(fs::is_directory(root / "Vega.plt.FOLDER"));
}

TEST_F(FilesTest, FailedSaveKeepsTheOldFile)
{
    WriteHostFile(root / "prefs", "old contents");
    // Files may not grow past 1,024 bytes: the save's writes fail part-way, as
    // on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<char> big(100000, 'n');
    int result = SaveFile("20:prefs", big.data(), static_cast<int32_t>(big.size()));
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadHostFile(root / "prefs"), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), {}), 1) << "a temporary file was left";
}

TEST_F(FilesTest, ReportsTheFileMessages)
{
    WriteHostFile(root / "empty", "");
    int32_t size;
    EXPECT_EXIT(Fatal([&] { LoadFileToPtr("20:missing", &size); }), ::testing::ExitedWithCode(55),
                "File 20:missing was not found\n");
    EXPECT_EXIT(Fatal([&] { LoadFileToHandle("20:empty"); }), ::testing::ExitedWithCode(55), "Empty file\n");
    EXPECT_EXIT(Fatal([] { SaveFile("20:no folder:x", "x", 1); }), ::testing::ExitedWithCode(55),
                "Can't open the file to save to\n");
}

TEST_F(FilesTest, StreamHelpers)
{
    std::FILE* f = OpenPrefixedFile("20:stream", "w+b");
    ASSERT_NE(f, nullptr);
    FWriteLong(0x12345678, f);
    FWriteLong(-2, f);
    FWriteCString("abcdef", f);
    FWriteCString("", f);
    std::fwrite("tail", 1, 4, f);  // no terminator before the end
    EXPECT_EQ(GetStreamLength(f), 4 + 4 + 7 + 1 + 4);
    EXPECT_EQ(std::ftell(f), 20);  // kept

    std::rewind(f);
    unsigned char raw[4];
    ASSERT_EQ(std::fread(raw, 1, 4, f), 4u);
    EXPECT_EQ(raw[0], 0x78);  // little-endian on every host
    EXPECT_EQ(raw[3], 0x12);
    EXPECT_EQ(ReadLongFromFile(f), -2);

    char buf[4];
    EXPECT_TRUE(FReadCString(buf, sizeof buf, f));  // cut to 3, the rest dropped
    EXPECT_STREQ(buf, "abc");
    EXPECT_TRUE(FReadCString(buf, sizeof buf, f));
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(FReadCString(buf, sizeof buf, f));  // the end, not a zero
    EXPECT_STREQ(buf, "tai");
    EXPECT_EQ(ReadLongFromFile(f), 0);  // nothing left
    std::fclose(f);
}

}  // namespace
