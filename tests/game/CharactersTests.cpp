// Starting characters: the values a chär gives a new pilot, its introduction,
// the default character, and the defaults for a name no chär carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/Characters.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/RecordFieldsOther.h"

#include "platform/Forbidden.h"

namespace {

// Names pass as Pascal strings, a length byte and then the characters. P and N are no hex digits,
// so they end the escapes and may follow them directly.
const uint8_t kPilot[] = "\x05Pilot";
const uint8_t kNobody[] = "\x06Nobody";

// Each test builds a record from the blank one, opens it with OpenCharacter and applies it by
// name. OpenCharacter calls StartRow before it builds the file, so a test can call it again for
// the next row of its table.
class CharactersTest : public UniverseTest {
protected:
    static RecordBytes Character() { return RecordBytes(kCharacterLayout); }

    // Opens a file holding the one character, named Pilot.
    void OpenCharacter(const RecordBytes& record)
    {
        StartRow();
        ResourceWriter writer;
        AddRecord(&writer, 128, record, "Pilot");
        OpenResources(writer);
    }
};

// IDs below 128 and past their tables alike name nothing: no class, no start
// system, no government.
TEST_F(CharactersTest, ShipClassOutsideItsTableIsClassZero)
{
    // An index is the ID less 128: 130 gives 2 and 895 gives 767, the last that is accepted. 896
    // would be 768 and falls back to 0, as do the IDs below 128.
    const struct {
        int16_t id;
        int16_t index;
    } cases[] = {{0, 0}, {127, 0}, {128, 0}, {130, 2}, {895, 767}, {896, 0}, {32767, 0}};
    for (const auto& c : cases) {
        OpenCharacter(Character().Set("shipClassId", c.id));
        EXPECT_EQ(GetCharacterShipClass(kPilot), c.index) << c.id;
        // The class is worked out on two paths, the query above and the values given to the
        // pilot's ship, and both have to agree on the fallback.
        ApplyStartingCharacter(kPilot, true);
        EXPECT_EQ(Ships[0].shipClass, c.index) << c.id;
    }
}

// Four slots may name a start system, and slots that name none must not be drawn. Rows with at
// most one usable slot have one right answer whatever the seed, so each is run with several seeds.
TEST_F(CharactersTest, StartSystemIsDrawnAmongTheNamedEntries)
{
    // 2175 is the last system ID accepted, 2175 - 128 = 2047, and 2176 is the first one past the
    // table. In the last row the sole usable entry is in the last slot, behind two zeros and an ID
    // that is too high.
    const struct {
        int16_t ids[4];
        int16_t systemIndex;
    } cases[] = {
        {{0, 0, 0, 0}, 0},          {{127, -5, 100, 0}, 0}, {{2176, 2200, 32767, 0}, 0},  // all past the system table
        {{130, 0, 0, 0}, 2},  // redrawn until the first entry comes up
        {{0, 0, 2176, 2175}, 2047},
    };
    for (const auto& c : cases) {
        RecordBytes record = Character();
        for (int k = 0; k < 4; ++k) record.Set("startSystemIds", c.ids[k], k);
        OpenCharacter(record);
        for (uint32_t seed : {1u, 2u, 77u, 123456u}) {
            RandomSeed = seed;
            ApplyStartingCharacter(kPilot, true);
            EXPECT_EQ(Ships[0].systemIndex, c.systemIndex) << c.ids[0] << " seed " << seed;
        }
    }
}

TEST_F(CharactersTest, TwoNamedSystemsAreBothDrawn)
{
    // The last argument of Set is the slot: slots 1 and 3 are filled, 0 and 2 stay at their
    // defaults. 129 and 133 are system indices 1 and 5.
    OpenCharacter(Character().Set("startSystemIds", 129, 1).Set("startSystemIds", 133, 3));
    bool seen[6] = {};
    // Seeded once, before the loop: seeding inside it would repeat the same first draw fifty times
    // and show one system at most.
    RandomSeed = 42;
    for (int i = 0; i < 50; ++i) {
        ApplyStartingCharacter(kPilot, true);
        // This must be the fatal kind of check, since the index is used on the six-element array
        // right after it.
        ASSERT_TRUE(Ships[0].systemIndex == 1 || Ships[0].systemIndex == 5) << Ships[0].systemIndex;
        seen[Ships[0].systemIndex] = true;
    }
    EXPECT_TRUE(seen[1] && seen[5]);
}

// Governments 0 and 1 are allies, 2 is 0's enemy. Systems 0..3 belong to 0,
// 1, 2 and none; every record starts at 7.
TEST_F(CharactersTest, StandingsGoToAlliesAndNegatedToEnemies)
{
    // Row 128 with 50: system 0 is the government's own and system 1 its ally's, so both get 50,
    // system 2 gets -50, and system 3 has no government and keeps 7. In the row with -32768 the
    // negated value, 32768, does not fit and wraps back to -32768.
    const struct {
        int16_t govtId;
        int16_t standing;
        int16_t records[4];
    } cases[] = {
        {128, 50, {50, 50, -50, 7}}, {129, -20, {-20, -20, 7, 7}},
        {130, 9, {-9, 7, 9, 7}},     {128, -32768, {-32768, -32768, -32768, 7}},  // negated in 16 bits
        {127, 50, {7, 7, 7, 7}},     {384, 50, {7, 7, 7, 7}},                     // past the government table
    };
    for (const auto& c : cases) {
        OpenCharacter(Character().Set("governmentIds", c.govtId).Set("standings", c.standing));
        // Governments 0, 1 and 2 are in classes 1, 2 and 3. Government 0 lists 1's class as an
        // ally, and 2 lists 0's class as an enemy. The rows for 128 and 129 expect the alliance to
        // work from both sides, those for 128 and 130 the enmity, so one side's list is enough.
        Governments[0].classes[0] = 1;
        Governments[0].allyClasses[0] = 2;
        Governments[1].classes[0] = 2;
        Governments[2].classes[0] = 3;
        Governments[2].enemyClasses[0] = 1;
        for (int s = 0; s < 4; ++s) SystemAt(s).government = static_cast<int16_t>(s < 3 ? s : -1);
        // No row writes 7 or -7, so a 7 afterwards means that the record was left alone.
        std::fill(PlayerLegalRecord, PlayerLegalRecord + kSystemCount, int16_t{7});
        ApplyStartingCharacter(kPilot, true);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(PlayerLegalRecord[s], c.records[s]) << c.govtId << " system " << s;
    }
}

TEST_F(CharactersTest, LaterStandingOverwritesEarlier)
{
    // Slots 0 and 2 name the same government with slot 1 unset between them. The slots are taken
    // in order and each replaces the record: -3 is expected, neither the first value 40 nor the
    // sum 37.
    OpenCharacter(Character()
                      .Set("governmentIds", 128, 0)
                      .Set("standings", 40, 0)
                      .Set("governmentIds", 128, 2)
                      .Set("standings", -3, 2));
    SystemAt(5).government = 0;
    ApplyStartingCharacter(kPilot, true);
    EXPECT_EQ(PlayerLegalRecord[5], -3);
}

TEST_F(CharactersTest, ValuesOfTheCharacter)
{
    // The two texts are Pascal strings in the record and come out as C strings. The suffix's
    // length of 3 counts its leading space, which has to survive.
    OpenCharacter(Character()
                      .Set("startingMoney", 25000)
                      .Set("startingKillScore", 12)
                      .Set("startDay", 14)
                      .Set("startMonth", 7)
                      .Set("startYear", 2301)
                      .Text("datePrefix", "\x04Year")
                      .Text("dateSuffix", "\x03 CE"));
    ApplyStartingCharacter(kPilot, true);
    EXPECT_EQ(Ships[0].credits, 25000);
    EXPECT_EQ(KillScore, 12);
    EXPECT_EQ(StartingDate.day, 14);
    EXPECT_EQ(StartingDate.month, 7);
    EXPECT_EQ(StartingDate.year, 2301);
    EXPECT_STREQ(DatePrefix, "Year");
    EXPECT_STREQ(DateSuffix, " CE");

    // A negative sum is raised to 0. The credits are 25000 from the first character at this point,
    // so the 0 has to be written.
    OpenCharacter(Character().Set("startingMoney", -5));
    ApplyStartingCharacter(kPilot, true);
    EXPECT_EQ(Ships[0].credits, 0);
}

// A length byte past the field's 15 characters would read into the next
// field, or past the record for the suffix.
TEST_F(CharactersTest, DateTextsAreCutToTheirField)
{
    const std::string fifteen = "ABCDEFGHIJKLMNO";
    // The length bytes claim 200 and 255 characters where 15 fit. They are joined to the text at
    // run time because A to F are hex digits: written in one literal, the escape would take them
    // in.
    OpenCharacter(Character().Text("datePrefix", "\xC8" + fifteen).Text("dateSuffix", "\xFF" + fifteen));
    ApplyStartingCharacter(kPilot, true);
    EXPECT_EQ(std::string(DatePrefix), fifteen);
    EXPECT_EQ(std::string(DateSuffix), fifteen);
}

// Running the start expression changes none of the values.
TEST_F(CharactersTest, WithoutSetValuesNothingIsSet)
{
    OpenCharacter(Character().Set("startingMoney", 500).Text("startExpression", "b1"));
    // Neither the character's 500 nor the 10000 that a missing character gives, so a write from
    // either path would show.
    Ships[0].credits = 3;
    ApplyStartingCharacter(kPilot, false);
    EXPECT_EQ(Ships[0].credits, 3);
}

// The open file does hold a character, but under another name, so it is the lookup by name that
// fails. The defaults are then set even when setValues is false; the flag matters for a character
// that is found.
TEST_F(CharactersTest, MissingCharacterGivesTheDefaults)
{
    OpenCharacter(Character().Set("startingMoney", 500));
    for (bool setValues : {true, false}) {
        // Dirtied again on each pass, or the second pass would succeed on what the first one left
        // behind.
        Ships[0].credits = 3;
        Ships[0].shipClass = Ships[0].systemIndex = 4;
        KillScore = 9;
        StartingDate = {1999, 3, 3};
        DatePrefix[0] = DateSuffix[0] = 'x';
        ApplyStartingCharacter(kNobody, setValues);
        EXPECT_EQ(Ships[0].credits, 10000);
        EXPECT_EQ(Ships[0].shipClass, 0);
        EXPECT_EQ(Ships[0].systemIndex, 0);
        EXPECT_EQ(KillScore, 0);
        EXPECT_EQ(StartingDate.year, 2250);
        EXPECT_EQ(StartingDate.month, 1);
        EXPECT_EQ(StartingDate.day, 1);
        EXPECT_EQ(DatePrefix[0], 0);
        EXPECT_EQ(DateSuffix[0], 0);
    }
    EXPECT_EQ(GetCharacterShipClass(kNobody), 0);
}

TEST_F(CharactersTest, Introduction)
{
    // Seconds are held to 0 to 300: -5 becomes 0 and 500 becomes 300. A picture ID below 128
    // becomes -1, and its time becomes 0 even though 20 was given.
    const struct {
        int16_t picture;
        int16_t seconds;
        int16_t pictureOut;
        int16_t secondsOut;
    } cases[] = {
        {200, 20, 200, 20}, {200, -5, 200, 0}, {200, 500, 200, 300}, {127, 20, -1, 0}, {-3, 20, -1, 0},
    };
    for (const auto& c : cases) {
        // Slot 2 is filled and slot 0 is not, so the results also show that a picture keeps its
        // slot and is not moved to the front.
        OpenCharacter(Character()
                          .Set("introTextId", 4000)
                          .Set("introPictureIds", c.picture, 2)
                          .Set("introPictureSeconds", c.seconds, 2));
        int16_t text = 0;
        int16_t pictures[4] = {};
        int16_t seconds[4] = {};
        GetCharacterIntro(kPilot, &text, pictures, seconds);
        EXPECT_EQ(text, 4000);
        EXPECT_EQ(pictures[0], -1);
        EXPECT_EQ(pictures[2], c.pictureOut) << c.picture;
        EXPECT_EQ(seconds[2], c.secondsOut) << c.seconds;
    }

    // The last row's file is still open and holds Pilot alone. An unknown name gets the default
    // text and a single picture, 8200 for 10 seconds.
    int16_t text = 0;
    int16_t pictures[4] = {};
    int16_t seconds[4] = {};
    GetCharacterIntro(kNobody, &text, pictures, seconds);
    EXPECT_EQ(text, 32765);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<int16_t>(pictures, pictures + 4)), (std::vector<int16_t>{8200, -1, -1, -1}));
    EXPECT_EQ((std::vector<int16_t>(seconds, seconds + 4)), (std::vector<int16_t>{10, 0, 0, 0}));
}

TEST_F(CharactersTest, DefaultIsTheFirstFlaggedByPosition)
{
    // The buffer starts with a valid nine-letter name, so an empty result has to be written and
    // cannot be what was there before.
    uint8_t name[256] = {9, 'l', 'e', 'f', 't', 'o', 'v', 'e', 'r', 's'};
    FindDefaultStartingCharacter(name);
    EXPECT_EQ(name[0], 0);  // no chär at all

    ResourceWriter writer;
    AddRecord(&writer, 128, Character(), "Plain");
    // Bit 0x0001 marks the default. This record has another bit set as well and still counts,
    // while 0x0002 alone, further down, does not.
    AddRecord(&writer, 129, Character().Set("flags", 0x0003), "First");
    AddRecord(&writer, 130, Character().Set("flags", 0x0001), "Second");
    OpenResources(writer);
    FindDefaultStartingCharacter(name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "First");

    // The buffer holds "First" from the search above, so this search too has to clear it.
    StartRow();
    ResourceWriter none;
    AddRecord(&none, 128, Character().Set("flags", 0x0002), "Plain");
    OpenResources(none);
    FindDefaultStartingCharacter(name);
    EXPECT_EQ(name[0], 0);
}

// The sample universe's two characters, one of them the default, with an
// introduction whose pictures and text exist.
TEST_F(CharactersTest, SampleCharactersLoad)
{
    const std::filesystem::path sample = std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files" / "Universe.rez";
    std::filesystem::copy_file(sample, folder_ / "Universe.rez");
    ASSERT_EQ(OpenResFile("9:Universe.rez"), 0);
    EXPECT_EQ(CountResources(kResTypeChar), 2);
    EXPECT_TRUE(HasResource(kResTypeDesc, kDefaultIntroText));
    EXPECT_TRUE(HasResource(kResTypePict, kDefaultIntroPicture));

    uint8_t name[256] = {};
    FindDefaultStartingCharacter(name);
    ASSERT_GT(name[0], 0);
    int16_t text = 0;
    int16_t pictures[4] = {};
    int16_t seconds[4] = {};
    GetCharacterIntro(name, &text, pictures, seconds);
    EXPECT_TRUE(HasResource(kResTypeDesc, text)) << text;
    ASSERT_GE(pictures[0], 128);
    EXPECT_TRUE(HasResource(kResTypePict, pictures[0])) << pictures[0];
    EXPECT_GT(seconds[0], 0);

    // The start system is drawn at random, so a fixed seed keeps the run repeatable. The checks
    // below give bounds, not exact values.
    RandomSeed = 5;
    ApplyStartingCharacter(name, true);
    EXPECT_GT(Ships[0].credits, 0);
    EXPECT_GE(Ships[0].systemIndex, 0);
    EXPECT_LT(Ships[0].systemIndex, 8);
    EXPECT_LT(Ships[0].shipClass, 5);
}

}  // namespace
