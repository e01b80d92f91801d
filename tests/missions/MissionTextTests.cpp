/*
 * Checks the text that ExpandMissionText leaves in TextWorkBuffer for an offer, for a running
 * mission's slot and for no mission. Most checks go through Expand, which fills the buffer,
 * expands it in place and returns a copy; the last two tests also fill the buffer themselves, one
 * of them through LoadDescription. The expected names and amounts come from the universe that
 * SetUp builds, so a change there must be matched here. Tests bend that universe through its
 * globals before expanding.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/player/Util.h"
#include "tests/missions/MissionTextFixture.h"

#include "platform/Forbidden.h"

namespace {

// Expected dates go through the game's own formatter, so the tests do not depend on how a date is
// written.
std::string DateText(GameDate date)
{
    char text[kStringSize] = {};
    FormatDate(date, text, kStringSize);
    return text;
}

}  // namespace

// Every token for the offer, the running mission and no mission at all.
TEST_F(MissionTextTest, EveryTokenForAnOfferASlotAndNoMission)
{
    // Numbered rank tokens work only for the noted government, written as 128 plus its index: 3
    // answers to <PRK131> and 7 to <SRK135>. The two are noted apart, which is why <SRK131> stays
    // in the text untouched.
    RankTokenGovt = 3;
    ShortRankTokenGovt = 7;
    const std::string error = "[Error]";
    struct Case {
        const char* token;
        std::string offer, slot, none;
    };
    // The tokens from <PN> to the ranks draw on the player and the offering ship, so their three
    // columns agree. The slot keeps no system for its destination: "Drift" is found because system
    // 9 lists stellar 12.
    const std::vector<Case> cases = {
        {"<DST>", "Port Aster", "Ember Yard", error},
        {"<DSY>", "Aster", "Drift", error},
        {"<RST>", "Thorn Dock", "Port Aster", error},
        {"<RSY>", "Bramble II", "Aster", error},
        {"<CT>", "Grain", "Ore", error},
        {"<CQ>", "15", "2", error},
        {"<SN>", error, "Wraith", error},
        {"<DL>", DateText(GameDate{2300, 3, 5}), error, error},  // the slot's is due today
        {"<PAY>", "25,000", "1,234", error},                     // the slot's: 10% of 12,345
        {"<PN>", "Vera", "Vera", "Vera"},
        {"<PNN>", "Vee", "Vee", "Vee"},
        {"<PSN>", "Lark", "Lark", "Lark"},
        {"<PST>", "Courier", "Courier", "Courier"},
        {"<OSN>", "Old Hal", "Old Hal", "Old Hal"},
        {"<PRK>", "Admiral", "Admiral", "Admiral"},
        {"<SRK>", "Cdr", "Cdr", "Cdr"},  // the heaviest with a short title
        {"<RRK>", "Fleet Captain", "Fleet Captain", "Fleet Captain"},
        {"<PRK131>", "Admiral", "Admiral", "Admiral"},
        {"<SRK135>", "Dep", "Dep", "Dep"},
        {"<SRK131>", "<SRK131>", "<SRK131>", "<SRK131>"},  // names no noted government
    };
    for (const Case& c : cases) {
        // The brackets show that the characters right beside a token survive its replacement.
        const std::string text = std::string("[") + c.token + "]";
        EXPECT_EQ(Expand(text, true, kOffer), "[" + c.offer + "]") << c.token;
        EXPECT_EQ(Expand(text, false, kSlot), "[" + c.slot + "]") << c.token;
        EXPECT_EQ(Expand(text, false, -1), "[" + c.none + "]") << c.token;
        // Index -1 means no mission whichever source is asked for.
        EXPECT_EQ(Expand(text, true, -1), "[" + c.none + "]") << c.token;
    }
    EXPECT_EQ(Expand("To <DST> in <DSY>, <PNN>: <PAY>.", true, kOffer), "To Port Aster in Aster, Vee: 25,000.");
}

// What is missing, out of range or unloaded prints "[Error]", and a mission
// without a destination names its return place instead.
TEST_F(MissionTextTest, UnresolvedValuesAndTheDestinationFallback)
{
    struct Case {
        const char* what;
        // Runs just before the expansion and changes one part of the fixture's universe.
        std::function<void()> change;
        bool fromOffer;
        int16_t index;
        const char* text;
        const char* expected;
    };
    // The out-of-range rows use the first index past the end where they can, such as slot 16 or
    // person 1024, to catch a bound that is off by one. Tokens about the player still work when
    // the mission cannot be read, hence "Vera" after the errors.
    const std::vector<Case> cases = {
        {"offer without destination", [] { MissionOffer[kOffer].destStellar = MissionOffer[kOffer].destSystem = -1; },
         true, kOffer, "<DST>/<DSY>", "Thorn Dock/Bramble II"},
        {"offer system without active variant", [] { MissionOffer[kOffer].destSystem = 8; }, true, kOffer, "<DSY>",
         "Cinder"},
        {"offer cargo -1", [] { MissionOffer[kOffer].cargoType = -1; }, true, kOffer, "<CT> <CQ>", "[Error] [Error]"},
        {"offer due today", [] { MissionOffer[kOffer].deadline = CurrentGameDate; }, true, kOffer, "<DL>", "[Error]"},
        {"definition out of range", [] {}, true, 1000, "<DST> <PAY>", "[Error] [Error]"},
        {"slot stellars out of range",
         [] {
             // Both places are made invalid, so the return place cannot stand in for the
             // destination and hide the error.
             ActiveMissions[kSlot].set(Mission::destStellar, 2048);
             ActiveMissions[kSlot].set(Mission::returnStellar, -3);
         },
         false, kSlot, "<DST> <DSY> <RST> <RSY>", "[Error] [Error] [Error] [Error]"},
        {"slot stellar no system lists",
         [] {
             // The stellar has a name but belongs to no system, so <DST> resolves and <DSY> does
             // not.
             ActiveMissions[kSlot].set(Mission::destStellar, 13);
             ActiveMissions[kSlot].set(Mission::returnStellar, -1);
         },
         false, kSlot, "<DST>|<DSY>", "Lost Reef|[Error]"},
        {"slot cargo 256", [] { ActiveMissions[kSlot].set(Mission::cargoType, 256); }, false, kSlot, "<CT> <CQ>",
         "[Error] [Error]"},
        {"slot not in use", [] { ActiveMissionStates[kSlot].set(MissionState::inUse, 0); }, false, kSlot,
         "<SN> <DST> <PAY> <PN>", "[Error] [Error] [Error] Vera"},
        {"slot out of range", [] {}, false, 16, "<SN> <PN>", "[Error] Vera"},
        {"empty nickname", [] { PilotNickname[0] = 0; }, false, -1, "<PNN>", "Vera"},
        {"no offering ship", [] { OfferingShipSlot = -1; }, false, -1, "<OSN>", "[Error]"},
        {"offering ship slot out of range", [] { OfferingShipSlot = 64; }, false, -1, "<OSN>", "[Error]"},
        {"offering ship's person out of range", [] { Ships[3].person = 1024; }, false, -1, "<OSN>", "[Error]"},
        {"player class out of range", [] { Ships[0].shipClass = 768; }, false, -1, "<PST>", "[Error]"},
        {"no rank held",
         [] {
             // Besides the current rank, the ranks held must go too, as <PRK> and <SRK> search
             // those.
             for (int r = 0; r < kRankCount; ++r) Ranks[r].active = 0;
             CurrentRank = -1;
         },
         false, -1, "<PRK> <SRK> <RRK>", "Nobody Nobody Nobody"},
        {"current rank out of range", [] { CurrentRank = 128; }, false, -1, "<RRK>", "[Error]"},
        {"government without rank", [] { RankTokenGovt = ShortRankTokenGovt = 9; }, false, -1, "<PRK137> <SRK137>",
         "Nobody Nobody"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Expand(c.text, c.fromOffer, c.index), c.expected) << c.what;
        // Undoes the change before the next row. Tearing down first keeps the calls paired, since
        // the framework has already run SetUp once and will run TearDown after the loop.
        TearDown();
        SetUp();
    }
}

TEST_F(MissionTextTest, PayCodes)
{
    // A round sum makes the shares easy to check: -40001 is 1%, or 2,000, and -40099 is 99%, or
    // 198,000. Codes below -50000 give the excess, so -51500 prints 1,500. INT32_MIN gives
    // 2,147,433,648, which is more than an int32_t holds and prints in millions.
    Ships[0].credits = 200000;
    const struct {
        int32_t code;
        const char* expected;
    } cases[] = {
        {1, "1"},          {123456, "123,456"},     {0, "0"},      {-1, "0"},     {-40000, "0"},
        {-40001, "2,000"}, {-40099, "198,000"},     {-40100, "0"}, {-50000, "0"}, {-50001, "1"},
        {-51500, "1,500"}, {INT32_MIN, "2147.43M"},
    };
    for (const auto& c : cases) {
        MissionOffer[kOffer].payCode = c.code;
        EXPECT_EQ(Expand("<PAY>", true, kOffer), c.expected) << c.code;
    }
    // The share truncates toward zero.
    Ships[0].credits = INT32_MAX;
    // 99% of 2,147,483,647 is 2,126,008,810. Multiplying by 99 before dividing needs more than 32
    // bits, and the millions are cut, not rounded: 2126.0088 prints as 2126.00.
    MissionOffer[kOffer].payCode = -40099;
    EXPECT_EQ(Expand("<PAY>", true, kOffer), "2126.00M");
    Ships[0].credits = 12399;
    // 1% of 12,399 is 123.99, which must print as 123.
    MissionOffer[kOffer].payCode = -40001;
    EXPECT_EQ(Expand("<PAY>", true, kOffer), "123");
}

// Values are cut to 62 characters, the player's names too; a leading
// asterisk goes before the cut.
TEST_F(MissionTextTest, ValuesAreCutTo62Characters)
{
    // One character over the limit, so a cut that is off by one shows.
    const std::string long63(63, 'n');
    SetPascal(PilotNickname, long63);
    ActiveMissions[kSlot].set(Mission::shipName, std::string(63, 's'));
    // Cutting before the asterisk is dropped would leave 61 letters instead of 62.
    SetPascal(CargoNames[4], "*" + std::string(100, 'c'));
    EXPECT_EQ(Expand("<PNN>|<SN>|<CT>", false, kSlot),
              std::string(62, 'n') + "|" + std::string(62, 's') + "|" + std::string(62, 'c'));
}

// A value is not searched again for its own token; the result never passes
// the buffer's 8,191 characters.
TEST_F(MissionTextTest, ReplacedValuesAndGrowth)
{
    // The name holds its own token. Searching the inserted value again would never end, yet the
    // second token in the text must still be found after it.
    SetPascal(ShipName, "x<PSN>y");
    EXPECT_EQ(Expand("<PSN><PSN>", false, -1), "x<PSN>yx<PSN>y");
    SetPascal(ShipName, "");
    // An empty value removes the token and is not an error.
    EXPECT_EQ(Expand("<PSN>", false, -1), "");
    EXPECT_EQ(Expand("", false, -1), "");

    SetPascal(ShipName, "0123456789abcdefghij");
    // Fills the buffer with 1,638 tokens, 8,190 characters, each growing from 5 characters to 20,
    // so the full result would be about four times what fits.
    std::string text;
    while (text.size() + 5 <= kTextWorkBufferSize - 1) text += "<PSN>";
    std::string expected;
    while (expected.size() < kTextWorkBufferSize - 1) expected += "0123456789abcdefghij";
    // The cut may fall inside a value: 409 whole names make 8,180 characters, and 11 more of the
    // next one fit.
    expected.resize(kTextWorkBufferSize - 1);
    EXPECT_EQ(Expand(text, false, -1), expected);
    // The last byte stays reserved for the terminator even when the text is cut.
    EXPECT_EQ(TextWorkBuffer[kTextWorkBufferSize - 1], 0);
}

TEST_F(MissionTextTest, LeetReplacementsFollowTheTokens)
{
    // The same sentence is first run with the switch off, to show that the changes come from the
    // switch.
    EXPECT_EQ(Expand("a quick pilot likes you", false, -1), "a quick pilot likes you");
    LeetSpeakOn = true;
    EXPECT_EQ(Expand("a quick pilot likes you", false, -1), "a qu1x0r p17ot 71k3s j00");
    // The inserted names change as well, Vera to V3ra and Lark to 7ark, which can only happen if
    // the replacements run after the tokens.
    EXPECT_EQ(Expand("You, <PN> of the <PSN>", false, -1), "j00, V3ra of th3 7ark");
}

// Without memory for the work, the text stays as it was.
TEST_F(MissionTextTest, NoHandleLeavesTheBufferUnchanged)
{
    std::vector<Handle> taken;
    // Takes blocks from 1 MiB down to 16 bytes, halving the size whenever a request fails, so that
    // the smaller gaps are used up as well.
    for (size_t size = 1u << 20; size >= 16; size /= 2)
        for (Handle h = NewHandle(size, 0); h != nullptr; h = NewHandle(size, 0)) taken.push_back(h);
    Platform_StrCopy(TextWorkBuffer, "Hello <PN>");
    ExpandMissionText(false, -1);
    // The handles go back before the checks, as the last one expands the same text again and needs
    // the memory.
    for (Handle h : taken) DisposeHandle(h);
    EXPECT_STREQ(TextWorkBuffer, "Hello <PN>");
    EXPECT_EQ(Expand("Hello <PN>", false, -1), "Hello Vera");
}

// A description chooses its texts and notes the government of its rank
// token as it loads; the tokens are filled in afterwards.
TEST_F(MissionTextTest, DescriptionsExpandThroughBothPasses)
{
    ResourceWriter writer;
    const std::string text = "{B12 \"Welcome, <PRK131>\" \"Go away\"} <PN>{G \", sir\"}";
    // The extra byte stores the string's terminator in the resource.
    Add(&writer, kResTypeDesc, 128, std::string(text.c_str(), text.size() + 1));
    OpenResources(writer);
    // LoadDescription reaches the conditional texts through this hook. It is a global, so it is
    // cleared at the end of the test.
    SetConditionalTextHook(ExpandConditionalText);
    ControlBits[12] = 1;
    PilotGender = 1;
    LoadDescription(TextWorkBuffer, kTextWorkBufferSize, 128);
    // Noted while loading, from 131 less 128; without it the later expansion would leave <PRK131>
    // as it stands.
    EXPECT_EQ(RankTokenGovt, 3);
    ExpandMissionText(false, -1);
    EXPECT_STREQ(TextWorkBuffer, "Welcome, Admiral Vera, sir");
    ControlBits[12] = 0;
    PilotGender = 0;
    LoadDescription(TextWorkBuffer, kTextWorkBufferSize, 128);
    // The text chosen now has no rank token, so loading must clear the 3 noted by the load before.
    EXPECT_EQ(RankTokenGovt, -1);
    ExpandMissionText(false, -1);
    EXPECT_STREQ(TextWorkBuffer, "Go away Vera");
    SetConditionalTextHook(nullptr);
}
