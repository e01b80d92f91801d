// The DLOG, DITL, CNTL and MENU readers: every field where it belongs, and
// damaged (cut) resources read only as far as they hold whole entries.
#include "toolbox/DialogResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolbox/DialogFixture.h"

namespace dialogresources {

const uint8_t* Bytes(const std::string& data) { return reinterpret_cast<const uint8_t*>(data.data()); }

std::string Text(const uint8_t* pstring) { return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]); }

TEST(DialogResources, DialogTemplateNeedsBoundsAndItemList)
{
    const std::string dlog = DlogResource({10, 20, 110, 321}, 1234);
    DialogTemplate read{};
    ASSERT_TRUE(ReadDialogTemplate(Bytes(dlog), dlog.size(), &read));
    EXPECT_EQ(read.bounds.top, 10);
    EXPECT_EQ(read.bounds.left, 20);
    EXPECT_EQ(read.bounds.bottom, 110);
    EXPECT_EQ(read.bounds.right, 321);
    EXPECT_EQ(read.itemListID, 1234);
    EXPECT_FALSE(ReadDialogTemplate(Bytes(dlog), dlog.size() - 1, &read));
    EXPECT_FALSE(ReadDialogTemplate(nullptr, 0, &read));
}

// Items of every stored form, including an odd-length text (padding), a
// disabled flag in bit 7 and a kind the dialogs skip with data of its own.
std::string EveryFormItemList()
{
    std::string ditl = DitlResource({
        {kButtonItem | 0x80, {1, 2, 3, 4}, "OK"},
        {kRadioButtonItem, {5, 6, 7, 8}, "Odd"},
        {kPictureItem, {9, 10, 11, 12}, "", 128},
        {kEditTextItem, {13, 14, 15, 16}, ""},
    });
    // A kind-2 item with three bytes of data and padding, then a user item.
    ditl[1] = 5;
    ditl += std::string(4, '\0') + RectBytes({17, 18, 19, 20}) + std::string("\x02\003abc\0", 6);
    ditl += std::string(4, '\0') + RectBytes({21, 22, 23, 24}) + '\0' + '\0';
    return ditl;
}

TEST(DialogResources, ItemListReadsEveryForm)
{
    const std::string ditl = EveryFormItemList();
    const std::vector<ItemTemplate> items = ReadItemList(Bytes(ditl), ditl.size());
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, kButtonItem) << "the disabled bit is not part of the kind";
    EXPECT_EQ(Text(items[0].text), "OK");
    EXPECT_EQ(items[1].kind, kRadioButtonItem);
    EXPECT_EQ(Text(items[1].text), "Odd");
    EXPECT_EQ(items[2].kind, kPictureItem);
    EXPECT_EQ(items[2].resourceID, 128);
    EXPECT_EQ(items[2].rect.top, 9);
    EXPECT_EQ(items[2].rect.right, 12);
    EXPECT_EQ(items[3].kind, kEditTextItem);
    EXPECT_EQ(items[4].kind, 2);
    EXPECT_EQ(items[5].kind, kUserItem);
    EXPECT_EQ(items[5].rect.left, 22);

    const std::string none = Be16(-1);
    EXPECT_TRUE(ReadItemList(Bytes(none), none.size()).empty());
}

// A plug-in's item list cut anywhere keeps the items wholly inside the cut and
// nothing is read beyond it (each cut is a separate allocation for ASan).
TEST(DialogResources, CutItemListKeepsWholeItems)
{
    const std::string ditl = EveryFormItemList();
    const std::vector<ItemTemplate> whole = ReadItemList(Bytes(ditl), ditl.size());
    size_t previous = 0;
    for (size_t size = 0; size < ditl.size(); ++size) {
        auto copy = std::make_unique<uint8_t[]>(size + 1);
        std::memcpy(copy.get(), ditl.data(), size);
        const std::vector<ItemTemplate> items = ReadItemList(copy.get(), size);
        ASSERT_LT(items.size(), whole.size()) << size;
        ASSERT_GE(items.size(), previous) << size;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].kind, whole[i].kind) << size;
            EXPECT_EQ(Text(items[i].text), Text(whole[i].text)) << size;
        }
        previous = items.size();
    }
}

TEST(DialogResources, ControlTemplateFieldsAndCutTitle)
{
    const std::string cntl = CntlResource(kPopupResourceMenuProc, 300, 0x73707962, "Ship");
    ControlTemplate control{};
    ASSERT_TRUE(ReadControlTemplate(Bytes(cntl), cntl.size(), &control));
    EXPECT_EQ(control.procID, kPopupResourceMenuProc);
    EXPECT_EQ(control.minimum, 300);
    EXPECT_EQ(control.maximum, 0);
    EXPECT_EQ(control.value, 1);
    EXPECT_EQ(control.refCon, 0x73707962u);
    EXPECT_EQ(Text(control.title), "Ship");

    ASSERT_TRUE(ReadControlTemplate(Bytes(cntl), cntl.size() - 2, &control));
    EXPECT_EQ(Text(control.title), "Sh") << "a title cut by the end keeps what is there";
    ASSERT_TRUE(ReadControlTemplate(Bytes(cntl), 22, &control));
    EXPECT_EQ(control.title[0], 0);
    EXPECT_FALSE(ReadControlTemplate(Bytes(cntl), 21, &control));
}

TEST(DialogResources, MenuEntriesUpToTheEndOrTheLimit)
{
    auto menu = std::make_unique<PopupMenu>();
    const std::string data = MenuResource("Gender", {{"Male", 'M'}, {"Female", 'F'}});
    ASSERT_TRUE(ReadMenu(Bytes(data), data.size(), menu.get()));
    EXPECT_STREQ(menu->title, "Gender");
    ASSERT_EQ(menu->count, 2);
    EXPECT_STREQ(menu->entries[1].text, "Female");
    EXPECT_EQ(menu->entries[0].keyEquivalent, 'M');

    struct Cut {
        size_t size;
        bool read;
        int32_t entries;
    };
    const size_t titleEnd = 14 + 7;
    const Cut cuts[] = {
        {13, false, 0},               // no title length
        {titleEnd - 1, false, 0},     // title cut
        {titleEnd, true, 0},          // no entries, no terminator
        {titleEnd + 5 + 3, true, 0},  // first entry's trailer cut
        {titleEnd + 5 + 4, true, 1},  // one whole entry, no terminator
        {data.size() - 1, true, 2},   // no terminator
    };
    for (const Cut& cut : cuts) {
        auto copy = std::make_unique<uint8_t[]>(cut.size);
        std::memcpy(copy.get(), data.data(), cut.size);
        EXPECT_EQ(ReadMenu(copy.get(), cut.size, menu.get()), cut.read) << cut.size;
        EXPECT_EQ(menu->count, cut.entries) << cut.size;
    }

    std::vector<MenuEntry> many(300, MenuEntry{"x"});
    const std::string big = MenuResource("Many", many);
    ASSERT_TRUE(ReadMenu(Bytes(big), big.size(), menu.get()));
    EXPECT_EQ(menu->count, kMaxPopupEntries);
}

}  // namespace dialogresources
