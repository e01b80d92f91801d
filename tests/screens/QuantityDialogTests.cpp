// The quantity dialog: what the action button makes of the typed text, and
// whole runs of the dialog driven by queued keys.
#include "game/screens/QuantityDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox/DialogFixture.h"

namespace {

// Tests the quantity dialog at two levels. CheckQuantity is called alone on a Pascal string, which
// it corrects in place. AskQuantity then runs the whole dialog on keys queued beforehand, while
// WatchDialog, installed as the idle hook, notes what the dialog shows on each pass. Ask ties
// these together: it types the keys, adds an Escape as a last way out and returns the quantity.
struct CheckCase {
    const char* typed;
    QuantityCheck check;
    const char* field;  // the field afterwards
    int32_t value;
};

// The maximum is 25. Each press makes one correction: "3x0" loses its x and becomes 30, which is
// above the maximum but is not lowered until the next check. Accepted text stays as typed, leading
// zeros included.
TEST(CheckQuantity, RefusesAndCorrects)
{
    const CheckCase cases[] = {
        {"", QuantityCheck::Empty, "", 0},
        {"0", QuantityCheck::Accepted, "0", 0},
        {"25", QuantityCheck::Accepted, "25", 25},
        {"007", QuantityCheck::Accepted, "007", 7},
        {"3x0", QuantityCheck::NotDigits, "30", 0},
        {"-4", QuantityCheck::NotDigits, "4", 0},
        {"x", QuantityCheck::NotDigits, "", 0},
        {"30", QuantityCheck::TooLarge, "25", 0},
        {"99999999999", QuantityCheck::TooLarge, "25", 0},
        {"4294967311", QuantityCheck::TooLarge, "25", 0},  // 2^32 + 15 in 32 bits would be 15
        {"2147483648", QuantityCheck::TooLarge, "25", 0},  // one past the largest: not negative
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Room for the length byte and the 255 characters it can count.
        uint8_t text[256];
        text[0] = static_cast<uint8_t>(std::string(c.typed).size());
        std::memcpy(text + 1, c.typed, text[0]);
        // No case expects -1, so an accepted quantity that was never stored would show.
        int32_t value = -1;
        EXPECT_EQ(CheckQuantity(text, 25, &value), c.check);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.field);
        if (c.check == QuantityCheck::Accepted) EXPECT_EQ(value, c.value);
    }
}

// What the dialog showed at each pass: the action's title and the number.
std::vector<std::string> gFields;
std::string gActionTitle;

// Items count from 1; a number past the last item or an item without text gives an empty string.
std::string ItemText(const DialogRecord* dialog, int n)
{
    return n <= dialog->itemCount && dialog->items[n - 1].text != nullptr ? dialog->items[n - 1].text : "";
}

void WatchDialog()
{
    const DialogRecord* dialog = CurrentDialog();
    if (dialog == nullptr) return;
    gActionTitle = ItemText(dialog, 1);
    const std::string field = ItemText(dialog, 3);
    // Only changes are kept, as the same text can stand for many passes. A text that comes back
    // later is listed again.
    if (gFields.empty() || gFields.back() != field) gFields.push_back(field);
}

class QuantityDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        gFields.clear();
        gActionTitle.clear();
        DialogHooks hooks{};
        hooks.idleMusic = WatchDialog;
        hooks.white = RGBColor{65535, 65535, 65535};
        SetDialogHooks(&hooks);
    }
    void OpenQuantityDialog()
    {
        ResourceWriter writer;
        AddDialog(&writer, 1003, {0, 0, 110, 260},
                  {
                      {kButtonItem, {75, 175, 97, 250}, "OK"},
                      {kStaticTextItem, {12, 15, 30, 250}, ""},
                      {kEditTextItem, {40, 15, 58, 120}, ""},
                      {kButtonItem, {75, 90, 97, 165}, "Cancel"},
                  });
        // Strings count from 1, so labels[1] is string 2 and labels[58] is string 59. These titles
        // replace the resource's "OK".
        std::vector<std::string> labels(59);
        labels[1] = "Buy";
        labels[2] = "Sell";
        labels[58] = "Bet";
        Add(&writer, kResTypeStrList, 150, StringList(labels));
        OpenResources(writer);
    }
    // The keys typed, then Escape, so that a dialog that stays ends anyway.
    static int32_t Ask(const std::string& typed, int32_t maximum, QuantityMode mode = QuantityMode::Buying)
    {
        for (const char c : typed) QueueKeyEvent(c == '\r' ? kReturnKey : TypedKey(c));
        QueueKeyEvent(kEscapeKey);
        const int32_t result = AskQuantity(maximum, mode);
        // A dialog that closed on Return leaves the Escape unread, and it would cancel the next
        // one.
        FlushKeyQueue();
        return result;
    }
};

TEST_F(QuantityDialogTest, OutOfRangeIsPutRightUntilAccepted)
{
    OpenQuantityDialog();
    // The offered 25 is replaced by the first key typed. The first Return turns 3x0 into 30, the
    // second lowers it to 25 and the third accepts it.
    EXPECT_EQ(Ask("3x0\r\r\r", 25), 25);
    EXPECT_EQ(gFields, (std::vector<std::string>{"25", "3", "3x", "3x0", "30", "25"}));
    EXPECT_EQ(gActionTitle, "Buy");
    EXPECT_EQ(CurrentDialog(), nullptr);
}

// The field starts with the maximum, 12, so Return alone takes it all. An accepted 0 and a
// cancelled dialog both return 0.
TEST_F(QuantityDialogTest, AnswersOfEachKind)
{
    OpenQuantityDialog();
    struct Case {
        const char* typed;
        QuantityMode mode;
        int32_t result;
        const char* title;
    };
    const Case cases[] = {
        {"\r", QuantityMode::Selling, 12, "Sell"},             // the offer taken as it is
        {"0\r", QuantityMode::Staking, 0, "Bet"},              // no trade
        {"\b\b\r", QuantityMode::Buying, 0, "Buy"},            // empty: refused, then cancelled
        {"99999999999\r\r", QuantityMode::Buying, 12, "Buy"},  // saturated to the maximum
        {"", QuantityMode::Buying, 0, "Buy"},                  // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Ask(c.typed, 12, c.mode), c.result);
        EXPECT_EQ(gActionTitle, c.title);
    }
}

// Resource 1003 is left out and no key is queued, so AskQuantity has to return 0 by itself without
// waiting for input.
TEST_F(QuantityDialogTest, NoDialogNoQuantity)
{
    ResourceWriter writer;
    Add(&writer, kResTypeStrList, 150, StringList({"Buy"}));
    OpenResources(writer);
    EXPECT_EQ(AskQuantity(25, QuantityMode::Buying), 0);
}

}  // namespace
