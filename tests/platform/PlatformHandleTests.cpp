/*
 * Checks the handle pool and the operations on handle contents, going both through the Platform
 * functions and straight to the record fields behind a handle. The pool is shared by the whole
 * process, so a test has to return its handles and undo any damage it does, or later tests would
 * start from a different pool. Small helpers make handles from text or in bulk, read their bytes
 * back and dispose them. The pool tests come first, then the content operations driven by a table
 * of cases, then plain byte copies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformHandle.h"

namespace {

// Takes the length from the record, so the data needs no terminator and zero bytes survive the
// comparison.
std::string Content(PlatformHandle h) { return std::string(reinterpret_cast<char*>(h->data), h->size); }

PlatformHandle FromText(const std::string& s) { return Platform_NewHandleFromBytes(s.data(), uint32_t(s.size())); }

std::vector<PlatformHandle> NewHandles(size_t n)
{
    std::vector<PlatformHandle> handles;
    // Sizes cycle through 0 to 6, so every seventh handle is empty and the pool is also tested
    // with records of size zero.
    for (size_t i = 0; i < n; ++i) handles.push_back(Platform_NewHandle(uint32_t(i % 7)));
    return handles;
}

std::set<PlatformHandleTable*> TablesOf(const std::vector<PlatformHandle>& handles)
{
    std::set<PlatformHandleTable*> tables;
    for (PlatformHandle h : handles) tables.insert(h->table);
    return tables;
}

void DisposeAll(const std::vector<PlatformHandle>& handles)
{
    // EXPECT rather than ASSERT lets the loop go on after a failure, so the remaining handles
    // still return to the pool.
    for (PlatformHandle h : handles) EXPECT_EQ(Platform_DisposeHandle(h), 0);
}

TEST(PlatformHandlePool, GrowsByTablesAndReusesDisposedRecords)
{
    const size_t n = 3 * kPlatformHandlesPerTable;
    std::vector<PlatformHandle> first = NewHandles(n);
    // Must stop the test on a null handle, because the following checks dereference each one.
    ASSERT_TRUE(std::none_of(first.begin(), first.end(), [](PlatformHandle h) { return !h; }));
    EXPECT_EQ(std::set<PlatformHandle>(first.begin(), first.end()).size(), n);
    // A lower bound, since records already in use elsewhere can spread the new handles over more
    // than three tables.
    EXPECT_GE(TablesOf(first).size(), 3u);
    for (PlatformHandle h : first) {
        EXPECT_EQ(h->check, kPlatformHandleCheck);
        EXPECT_TRUE(h->inUse);
        EXPECT_FALSE(h->locked);
    }
    DisposeAll(first);

    // The same number again fits in the records just freed: no table is added.
    std::vector<PlatformHandle> second = NewHandles(n);
    // Compared as sets, because the order in which freed records are handed out again does not
    // matter.
    EXPECT_EQ(std::set<PlatformHandle>(second.begin(), second.end()),
              std::set<PlatformHandle>(first.begin(), first.end()));
    DisposeAll(second);
}

TEST(PlatformHandlePool, DisposeClearsTheRecord)
{
    PlatformHandle h = FromText("abc");
    // The lock does not keep a handle from being disposed; disposing clears it along with the
    // rest.
    Platform_SetHandleLock(h, 1);
    ASSERT_EQ(Platform_DisposeHandle(h), 0);
    // The record stays readable after disposal because it lives in a pool table. These reads hold
    // only until another handle reuses it.
    EXPECT_EQ(h->data, nullptr);
    EXPECT_EQ(h->size, 0u);
    EXPECT_FALSE(h->locked);
    EXPECT_FALSE(h->inUse);
}

TEST(PlatformHandlePool, DamagedRecordFailsNewAndDispose)
{
    PlatformHandle victim = Platform_NewHandle(4);
    PlatformHandle other = Platform_NewHandle(4);
    // Damage in one record blocks the whole pool: making a handle fails, and so does disposing an
    // undamaged neighbour, which stays in use.
    victim->check = 0;
    EXPECT_EQ(Platform_NewHandle(8), nullptr);
    EXPECT_EQ(Platform_DisposeHandle(other), kPlatformErrPoolDamaged);
    EXPECT_TRUE(other->inUse);
    // The value has to be put back, or the disposals at the end would fail too.
    victim->check = kPlatformHandleCheck;

    // A record in use without data is damage too.
    uint8_t* data = victim->data;
    victim->data = nullptr;
    EXPECT_EQ(Platform_NewHandle(8), nullptr);
    victim->data = data;

    EXPECT_EQ(Platform_DisposeHandle(victim), 0);
    EXPECT_EQ(Platform_DisposeHandle(other), 0);
}

TEST(PlatformHandlePool, DisposeRefusesWhatIsNotARecord)
{
    PlatformHandleRecord stray{};
    // The right check value alone is not enough; the record must also belong to the pool.
    stray.check = kPlatformHandleCheck;
    EXPECT_EQ(Platform_DisposeHandle(&stray), kPlatformErrBadData);
    EXPECT_EQ(Platform_DisposeHandle(nullptr), kPlatformErrBadData);
}

// Several threads make and dispose handles at once; each record must have one
// owner at a time, or two threads would write into the same block.
TEST(PlatformHandlePool, ThreadsNeverShareARecord)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    constexpr int kPerRound = 150;
    // Sized before the threads start. Each thread touches only its own element here and in
    // mismatches, so the test needs no lock of its own.
    std::vector<std::vector<PlatformHandle>> owned(kThreads);
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &owned, &mismatches] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<PlatformHandle>& mine = owned[t];
                for (int i = 0; i < kPerRound; ++i) {
                    PlatformHandle h = Platform_NewHandle(16);
                    if (!h) continue;
                    // Each thread writes its own nonzero value, 1 to 4, so a block shared with
                    // another thread shows up as a foreign byte.
                    Platform_FillBytes(h->data, uint8_t(t + 1), 16);
                    mine.push_back(h);
                }
                // Checked only after the whole batch is filled, which leaves time for another
                // thread to overwrite a shared block.
                for (PlatformHandle h : mine)
                    if (h->data[0] != t + 1 || h->data[15] != t + 1) ++mismatches[t];
                for (PlatformHandle h : mine) Platform_DisposeHandle(h);
                mine.clear();
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST(PlatformHandle, EmptyHandleOwnsABlock)
{
    PlatformHandle h = Platform_NewHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Platform_GetHandleSize(h), 0u);
    // Even at size zero the data pointer must be set, since a record in use without data counts as
    // damage.
    EXPECT_NE(h->data, nullptr);
    ASSERT_EQ(Platform_SetHandleSize(h, 0), 0);
    EXPECT_NE(h->data, nullptr);
    Platform_DisposeHandle(h);
}

TEST(PlatformHandle, ResizeKeepsContentUpToTheSmallerSize)
{
    const std::string text = "0123456789abcdef";
    for (uint32_t size : {0u, 1u, 10u, 16u, 17u, 100000u}) {
        PlatformHandle h = FromText(text);
        ASSERT_EQ(Platform_SetHandleSize(h, size), 0);
        EXPECT_EQ(Platform_GetHandleSize(h), size);
        // For size 10 the first 10 characters are compared; for 17 only the original 16, as the
        // content of the added byte is not checked.
        size_t kept = std::min<size_t>(size, text.size());
        EXPECT_EQ(Content(h).substr(0, kept), text.substr(0, kept)) << size;
        Platform_DisposeHandle(h);
    }
}

TEST(PlatformHandle, ContentOperations)
{
    struct Case {
        const char* name;
        std::function<int32_t(PlatformHandle)> op;
        int32_t result;
        std::string after;
    };
    // Shared by several rows, which only read it, so it is disposed after the loop.
    PlatformHandle src = FromText("XY");
    // Each operation starts from "hello". Replace takes an offset, the count to remove, then the
    // new bytes: offset 1 and count 3 take out "ell". Offset 5 with count 0 is the end and valid,
    // while offset 6, or 3 + 3 = 6, passes the size of 5 and is refused. The "prepend own tail"
    // row passes a source inside the handle's own block, which must still be read correctly when
    // the content grows and shifts.
    const Case cases[] = {
        {"set bytes", [](PlatformHandle h) { return Platform_SetHandleBytes(h, "new", 3); }, 0, "new"},
        {"copy handle", [src](PlatformHandle h) { return Platform_CopyHandle(h, src); }, 0, "XY"},
        {"append", [](PlatformHandle h) { return Platform_AppendBytes(h, "++", 2); }, 0, "hello++"},
        {"append nothing", [](PlatformHandle h) { return Platform_AppendBytes(h, nullptr, 0); }, 0, "hello"},
        {"append handle", [src](PlatformHandle h) { return Platform_AppendHandle(h, src); }, 0, "helloXY"},
        {"append itself", [](PlatformHandle h) { return Platform_AppendHandle(h, h); }, 0, "hellohello"},
        {"prepend", [](PlatformHandle h) { return Platform_PrependBytes(h, ">>", 2); }, 0, ">>hello"},
        {"prepend own tail", [](PlatformHandle h) { return Platform_PrependBytes(h, h->data + 3, 2); }, 0, "lohello"},
        {"replace grows", [](PlatformHandle h) { return Platform_ReplaceBytes(h, 1, 3, "ELLIPS", 6); }, 0, "hELLIPSo"},
        {"replace shrinks", [](PlatformHandle h) { return Platform_ReplaceBytes(h, 1, 3, "-", 1); }, 0, "h-o"},
        {"replace deletes", [](PlatformHandle h) { return Platform_ReplaceBytes(h, 0, 5, nullptr, 0); }, 0, ""},
        {"insert at end", [](PlatformHandle h) { return Platform_ReplaceBytes(h, 5, 0, "!", 1); }, 0, "hello!"},
        {"replace past end", [](PlatformHandle h) { return Platform_ReplaceBytes(h, 3, 3, "x", 1); },
         kPlatformErrBadData, "hello"},
        {"offset past end", [](PlatformHandle h) { return Platform_ReplaceBytes(h, 6, 0, "x", 1); },
         kPlatformErrBadData, "hello"},
    };
    for (const Case& c : cases) {
        PlatformHandle h = FromText("hello");
        EXPECT_EQ(c.op(h), c.result) << c.name;
        EXPECT_EQ(Content(h), c.after) << c.name;

        // A locked handle refuses every change and stays as it was.
        ASSERT_EQ(Platform_SetHandleBytes(h, "hello", 5), 0);
        EXPECT_EQ(Platform_SetHandleLock(h, 1), 0);
        // Rows that fail anyway or leave the text unchanged are skipped, as their result on a
        // locked handle is not fixed here.
        if (c.result == 0 && c.after != "hello") {
            EXPECT_EQ(c.op(h), kPlatformErrLocked) << c.name;
            EXPECT_EQ(Content(h), "hello") << c.name;
        }
        EXPECT_EQ(Platform_SetHandleSize(h, 1), kPlatformErrLocked);
        // Setting the lock returns the previous state, so 1 shows that the refused calls left it
        // locked.
        EXPECT_EQ(Platform_SetHandleLock(h, 0), 1);
        Platform_DisposeHandle(h);
    }
    Platform_DisposeHandle(src);
}

TEST(PlatformHandle, DuplicateIsIndependent)
{
    PlatformHandle h = FromText("abc");
    PlatformHandle copy = Platform_DuplicateHandle(h);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->data, h->data);
    Platform_AppendBytes(h, "d", 1);
    EXPECT_EQ(Content(copy), "abc");
    Platform_DisposeHandle(h);
    Platform_DisposeHandle(copy);
}

TEST(PlatformPointers, CopiesAllowOverlap)
{
    char forward[] = "abcdef";
    // Copying byte by byte from the front would reread bytes already overwritten and give
    // "ababab".
    Platform_CopyBytes(forward + 2, forward, 4);
    EXPECT_STREQ(forward, "ababcd");
    char backward[] = "abcdef";
    // The opposite overlap: copying from the back would give "efefef".
    Platform_MoveBytes(backward, backward + 2, 4);
    EXPECT_STREQ(backward, "cdefef");
}

}  // namespace
