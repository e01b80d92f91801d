// The linked list, the growable buffer and the line reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GrowBuffer.h"
#include "platform/Lists.h"
#include "platform/MMMemoryManager.h"
#include "platform/TextLines.h"

namespace {

class ListsTest : public ::testing::Test {
protected:
    // A small heap, so that a buffer can run out of memory.
    static void SetUpTestSuite()
    {
        MM_SetBudget(1 << 20);
        MM_Start();
    }
};

TEST_F(ListsTest, AppendPrependAndIndex)
{
    LinkedList* list = List_New();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    // The list stores only the addresses, so the values in the array do not matter.
    int items[3] = {};
    ASSERT_NE(List_Append(list, &items[1]), nullptr);
    ASSERT_NE(List_Append(list, &items[2]), nullptr);
    // Added last but placed before the two appended items, so the list runs in array order.
    ListNode* first = List_Prepend(list, &items[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reserved, 0);
    EXPECT_EQ(list->count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(List_GetNth(list, i)->item, &items[i]) << i;
    EXPECT_EQ(List_GetNth(list, 3), nullptr);
    EXPECT_EQ(List_GetNth(list, -1), nullptr);
    EXPECT_EQ(list->head, first);
    EXPECT_EQ(list->tail->previous->previous, first);
    EXPECT_EQ(list->tail->next, nullptr);

    for (ListNode* n = list->head; n != nullptr;) {
        // The link is read before the node's block is given back. The items lie on the stack and
        // are not disposed of.
        ListNode* next = n->next;
        DisposePtr(reinterpret_cast<char*>(n));
        n = next;
    }
    // Resets the list so that it no longer points at the nodes just released.
    List_Init(list);
    EXPECT_EQ(List_GetNth(list, 0), nullptr);
    DisposePtr(reinterpret_cast<char*>(list));
}

TEST_F(ListsTest, BufferGrowsInSteps)
{
    GrowBuffer buf;
    GrowBuffer_Init(&buf);
    EXPECT_EQ(buf.handle, nullptr);
    std::string expected;
    // One character more than a step of 8,192, which forces a second step and a capacity of
    // 16,384.
    for (int i = 0; i < 8193; ++i) {
        GrowBuffer_AppendChar(&buf, static_cast<char>('a' + i % 26));
        expected += static_cast<char>('a' + i % 26);
    }
    EXPECT_EQ(buf.capacity, 2 * 8192);
    const std::string text(10000, 't');
    GrowBuffer_AppendText(&buf, text.c_str());  // needs more than a step: text length + 8,192
    expected += text;
    // Only 8,191 bytes are free for 10,000 characters, so the buffer grows by 10,000 + 8,192, from
    // 16,384 to 34,576.
    EXPECT_EQ(buf.capacity, 2 * 8192 + 10000 + 8192);
    ASSERT_EQ(GrowBuffer_Finish(&buf), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(std::string(GrowBuffer_Data(&buf), expected.size()), expected);
    GrowBuffer_Free(&buf);
    EXPECT_EQ(buf.handle, nullptr);
}

TEST_F(ListsTest, BufferThatCannotGrowFails)
{
    GrowBuffer buf;
    GrowBuffer_Init(&buf);
    GrowBuffer_AppendText(&buf, "kept until the failure");
    const std::string huge(2 << 20, 'h');  // more than the whole heap
    GrowBuffer_AppendText(&buf, huge.c_str());
    EXPECT_TRUE(buf.failed);
    EXPECT_EQ(buf.handle, nullptr);  // emptied, and its old block given back
    EXPECT_EQ(buf.length, 0);
    GrowBuffer_AppendText(&buf, "later");  // writes go on
    // Position 5 is the length of "later" alone: writing starts again from the emptied buffer, not
    // behind the text from before the failure.
    EXPECT_EQ(buf.position, 5);
    EXPECT_EQ(GrowBuffer_Finish(&buf), 0);  // but the result stays failed
    GrowBuffer_Free(&buf);
    EXPECT_EQ(MM_CheckHeap(), nullptr);
}

TEST_F(ListsTest, ReadsOneLine)
{
    // The same variable carries the input length into ReadTextLine and the number of bytes used
    // out of it. Those bytes include the line end, so "ab\r\ncd" uses 4 for a line of two
    // characters.
    struct Case {
        std::string text;
        uint32_t flags;
        int32_t size;
        std::string line;
        int32_t consumed;
    };
    // With size 4 "abcdef" is cut to "abc", yet 7 bytes are used, so the next read starts at the
    // following line. In the case without flags, 8 bytes give 7 characters because CR LF becomes a
    // single '\n'.
    const Case cases[] = {
        {"ab\ncd", kLineEndsLine, 64, "ab", 3},
        {"ab\r\ncd", kLineEndsLine, 64, "ab", 4},
        {"ab\rcd", kLineEndsLine, 64, "ab", 3},
        {"ab\rcd\nx", kLineEndsLine | kLineKeepsCR, 64, "ab\rcd", 6},
        {"ab", kLineEndsLine, 64, "ab", 2},
        {"abcdef\nx", kLineEndsLine, 4, "abc", 7},  // the rest of the line is skipped
        {std::string("a\0b", 3), kLineEndsLine, 64, "a", 2},
        {"a\r\nb\rc\nd", 0, 64, "a\nb\nc\nd", 8},  // without kLineEndsLine: all of it, ends as '\n'
        {"", kLineEndsLine, 64, "", 0},
    };
    for (const Case& c : cases) {
        char buf[64];
        int32_t remaining = static_cast<int32_t>(c.text.size());
        ReadTextLine(c.text.data(), &remaining, c.flags, buf, c.size);
        EXPECT_EQ(std::string(buf), c.line) << c.text;
        EXPECT_EQ(remaining, c.consumed) << c.text;
    }
    char untouched[2] = {'u', 0};
    int32_t remaining = 3;
    // With no room in the buffer nothing is written, not even a zero byte.
    ReadTextLine("abc", &remaining, kLineEndsLine, untouched, 0);
    EXPECT_EQ(untouched[0], 'u');
    EXPECT_EQ(remaining, 3);
}

}  // namespace
