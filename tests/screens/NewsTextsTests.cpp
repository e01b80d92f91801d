// The bar's news: the headline, then the item from a disaster, replaced by a
// running event's news, else from the fallback lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player/Governments.h"
#include "game/screens/News.h"
#include "tests/screens/BarFixture.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

// A second stellar under another government, so that news from elsewhere can be told from the
// bar's own by the name in the text.
constexpr int16_t kOtherStellar = 9;
constexpr int16_t kOtherGovernment = 12;

// Reads a length-prefixed string: byte 0 is the count and the characters follow, with no
// terminator needed.
std::string Text(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// The counterpart of Text. The length has to fit one byte, and the field must have room for it and
// the characters, as nothing is checked here.
void SetName(uint8_t* name, const std::string& text)
{
    name[0] = static_cast<uint8_t>(text.size());
    std::memcpy(name + 1, text.data(), text.size());
}

// The tests write the string lists, start disasters or events in the shared tables, call
// PrepareNewsTexts and read NewsTexts. Sources rank from event news through disasters and the
// fallback list down to the game texts, so a test for a lower source must leave the higher ones
// silent.
class NewsTextsTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        SetName(StellarAt(kBarStellar).name, "Aurelis");
        SetName(StellarAt(kOtherStellar).name, "Meridia");
        StellarAt(kOtherStellar).government = kOtherGovernment;
        SetName(CommodityNames[2], "Medical Supplies");
        Governments[kOtherGovernment].flags = kGovtFlagNeutral;  // allied with no other
    }
    // The game texts, the headlines and fallback news when asked for, and one
    // single-entry news list per ID 600 + n reading "news n".
    void WriteTexts(bool headlines, bool fallback)
    {
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, PlaceholderTexts());
        if (headlines) Add(&writer, kResTypeStrList, 8100, StringList({"Extra!"}));
        if (fallback) Add(&writer, kResTypeStrList, 8101, StringList({"Quiet day."}));
        for (int n = 1; n <= 4; ++n) {
            // With a single entry per list, the text shown tells which list was used, whichever
            // entry a draw would pick.
            Add(&writer, kResTypeStrList, static_cast<int16_t>(600 + n), StringList({"news " + std::to_string(n)}));
        }
        OpenResources(writer);
    }
    // Overwrites every field the tests vary, so a slot can be reused from case to case. The
    // reference lets a test change one value afterwards. Commodity 2 is the one SetUp names, and
    // the negative price change selects <194> in the text.
    static Disaster& Running(int16_t index, int16_t stellar, const std::string& name)
    {
        Disaster& d = Disasters[index];
        d.active = 1;
        d.remaining = 3;
        d.stellar = stellar;
        d.configuredStellar = 128;
        d.commodity = 2;
        d.priceDelta = -40;
        SetName(d.name, name);
        return d;
    }
    static Cron& RunningCron(int16_t index)
    {
        Cron& cron = Crons[index];
        cron.active = 1;
        cron.defined = 1;
        cron.countdown = 0;
        // Starts with no news at all: -1 stands for no government and no list, so a test fills in
        // just the positions it is about.
        for (int k = 0; k < 4; ++k) {
            cron.newsGovernments[k] = -1;
            cron.newsLists[k] = -1;
        }
        cron.independentNews = -1;
        return cron;
    }
};

TEST_F(NewsTextsTest, TheHeadlineComesFromItsListElseFromTheGameTexts)
{
    WriteTexts(false, true);
    PrepareNewsTexts();
    // List 8100 is absent, so the headline is the placeholder from list 2002.
    EXPECT_EQ(Text(NewsTexts.headline), "<190>");
    WriteTexts(true, true);
    PrepareNewsTexts();
    EXPECT_EQ(Text(NewsTexts.headline), "Extra!");
}

TEST_F(NewsTextsTest, ARunningDisasterMakesTheItemLocalOnesFirst)
{
    WriteTexts(true, true);
    // The placeholders show which game texts the sentence is joined from, with the disaster,
    // commodity and stellar names set between them.
    const std::string glut = "<190> Glut <192> <194> <181> Medical Supplies <60> Aurelis.";
    const struct {
        const char* name;
        int16_t farStellar;  // disaster 0's stellar
        int16_t farConfigured;
        int16_t remaining;      // disaster 1's, which strikes here
        int16_t fireRemaining;  // disaster 2's, elsewhere
        std::string item;
    } cases[] = {
        {"the local one of three", kOtherStellar, 128, 3, 3, glut},
        {"the only one running, elsewhere", kOtherStellar, 128, 1, 0,
         "<190> Flood <192> <194> <181> Medical Supplies <60> Meridia."},
        {"news everywhere counts as local", kOtherStellar, -2, 1, 3,
         "<190> Flood <192> <194> <181> Medical Supplies <60> Meridia."},
        {"a disaster without a stellar", -1, 128, 1, 0, "Quiet day."},
    };
    // Disasters 0, 1 and 2 are all set up again for each case. A disaster with one day remaining
    // is passed over although it is active: that is how Glut, here at the bar, yields to Flood in
    // the second case. In the third, the configured stellar of -2 puts Flood ahead of Fire, which
    // also has time left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Disaster& far = Running(0, c.farStellar, "Flood");
        far.configuredStellar = c.farConfigured;
        Running(1, kBarStellar, "Glut").remaining = c.remaining;
        Running(2, kOtherStellar, "Fire").remaining = c.fireRemaining;
        PrepareNewsTexts();
        EXPECT_EQ(Text(NewsTexts.item), c.item);
    }
    // Running puts remaining back to 3, after the last case left it at 1, so this disaster is news
    // again. A price change of 1 instead of -40 turns <194> into <193>.
    Running(1, kBarStellar, "Shortage").priceDelta = 1;
    Disasters[0].active = 0;
    Disasters[2].active = 0;
    PrepareNewsTexts();
    EXPECT_EQ(Text(NewsTexts.item), "<190> Shortage <192> <193> <181> Medical Supplies <60> Aurelis.");
}

TEST_F(NewsTextsTest, EventNewsReplacesTheDisasterTheLastAlliedPositionWinning)
{
    WriteTexts(true, true);
    Running(1, kBarStellar, "Glut");
    Cron& cron = RunningCron(40);
    // Position 0 names a government not allied with the bar's, so list 601 is passed over.
    // Positions 1 and 3 both match, and the later one gives list 604.
    cron.newsGovernments[0] = kOtherGovernment;
    cron.newsLists[0] = 601;
    cron.newsGovernments[1] = kBarGovernment;
    cron.newsLists[1] = 602;
    cron.newsGovernments[3] = kBarGovernment;
    cron.newsLists[3] = 604;
    cron.independentNews = 603;
    PrepareNewsTexts();
    EXPECT_EQ(Text(NewsTexts.item), "news 4");

    // Another event with only independent news is never drawn while one has
    // government news.
    RunningCron(41).independentNews = 603;
    // Several seeds, because a draw that included event 41 could still happen to pick event 40
    // under a single one.
    for (int seed = 1; seed <= 20; ++seed) {
        RandomSeed = static_cast<uint32_t>(seed);
        PrepareNewsTexts();
        ASSERT_EQ(Text(NewsTexts.item), "news 4");
    }

    // Without an allied government the independent news runs; an event
    // counting down or stopped gives none.
    cron.newsGovernments[1] = cron.newsGovernments[3] = kOtherGovernment;
    // Both events now have just list 603 to offer, so the result is the same whichever is drawn.
    PrepareNewsTexts();
    EXPECT_EQ(Text(NewsTexts.item), "news 3");
    cron.countdown = 1;
    Crons[41].active = 0;
    // With both events silent, the disaster started at the top of the test shows through again.
    PrepareNewsTexts();
    EXPECT_EQ(Text(NewsTexts.item), "<190> Glut <192> <194> <181> Medical Supplies <60> Aurelis.");
}

TEST_F(NewsTextsTest, WithoutNewsTheFallbackListThenTheGameText)
{
    WriteTexts(true, false);
    PrepareNewsTexts();
    // No disaster or event is started here and list 8101 is missing, which leaves the placeholder
    // from the game texts.
    EXPECT_EQ(Text(NewsTexts.item), "<191>");
    WriteTexts(true, true);
    RunningCron(7).newsGovernments[2] = kBarGovernment;  // allied, but its list is none
    PrepareNewsTexts();
    EXPECT_EQ(Text(NewsTexts.item), "Quiet day.");
}

}  // namespace
