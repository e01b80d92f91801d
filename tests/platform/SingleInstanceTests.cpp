// The single-instance lock against real folders: where its file goes with and
// without a runtime folder, what a second copy is told, and a symbolic link
// planted in the lock's place.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/SingleInstance.h"
#include "tests/support/UniqueTag.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "Lock for Test";

std::optional<std::string> Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void Put(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// A runtime and a temporary folder of the test's own; the program's settings
// come back afterwards.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("single-instance-" + UniqueTag());
        fs::create_directories(Runtime());
        fs::create_directories(Temporary());
        savedRuntime_ = Setting("XDG_RUNTIME_DIR");
        savedTemporary_ = Setting("TMPDIR");
        setenv("TMPDIR", Temporary().c_str(), 1);
    }
    void TearDown() override
    {
        ReleaseSingleInstanceLock();
        Put("XDG_RUNTIME_DIR", savedRuntime_);
        Put("TMPDIR", savedTemporary_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path Runtime() const { return root_ / "runtime"; }
    fs::path Temporary() const { return root_ / "temporary"; }
    // With none, the lock falls back to the temporary folder.
    void UseRuntimeFolder(bool use) const
    {
        Put("XDG_RUNTIME_DIR", use ? std::optional<std::string>(Runtime().string()) : std::nullopt);
    }
    static fs::path FallbackName() { return std::string(kName) + " " + std::to_string(getuid()); }

    // AcquireSingleInstanceLock's result and what it wrote on standard error.
    static std::pair<int, std::string> Acquire()
    {
        testing::internal::CaptureStderr();
        const int result = AcquireSingleInstanceLock(kName);
        return {result, testing::internal::GetCapturedStderr()};
    }

    fs::path root_;
    std::optional<std::string> savedRuntime_;
    std::optional<std::string> savedTemporary_;
};

TEST_F(SingleInstanceTest, ASecondCopyIsToldWhyItEnds)
{
    const struct {
        const char* name;
        bool runtime;
        fs::path file;
    } cases[] = {
        {"in the runtime folder", true, Runtime() / kName},
        // Every user shares the temporary folder: another user's copy must
        // not hold this user's lock.
        {"in the temporary folder, named for the user", false, Temporary() / FallbackName()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseRuntimeFolder(c.runtime);
        // The other copy: a lock on the file through a descriptor of its own.
        const int other = open(c.file.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);

        const auto [refused, told] = Acquire();
        EXPECT_EQ(refused, 1);
        EXPECT_NE(told.find("another copy is running"), std::string::npos) << told;
        EXPECT_NE(told.find(c.file.string()), std::string::npos) << told;

        close(other);
        const auto [held, quiet] = Acquire();
        EXPECT_EQ(held, 0);
        EXPECT_EQ(quiet, "");
        ReleaseSingleInstanceLock();
    }
}

TEST_F(SingleInstanceTest, ALinkInTheLocksPlaceIsNotFollowed)
{
    const struct {
        const char* name;
        bool runtime;
        fs::path link;
    } cases[] = {
        {"in the runtime folder", true, Runtime() / kName},
        {"in the temporary folder", false, Temporary() / FallbackName()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseRuntimeFolder(c.runtime);
        const fs::path elsewhere = root_ / "elsewhere" / "made";
        fs::create_directories(elsewhere.parent_path());
        fs::create_symlink(elsewhere, c.link);

        const auto [result, told] = Acquire();
        EXPECT_EQ(result, 0) << "the game starts, unguarded";
        EXPECT_NE(told.find("no single-instance lock"), std::string::npos) << told;
        EXPECT_FALSE(fs::exists(elsewhere)) << "the link's target was made";
        EXPECT_TRUE(fs::is_symlink(c.link));
        ReleaseSingleInstanceLock();
        fs::remove(elsewhere);
    }
}

}  // namespace
