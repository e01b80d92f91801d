/*
 * Checks how stellar and system records are turned into the game's tables, and which warnings are
 * given on the way. Each test builds records in memory, writes them as resources, runs the loaders
 * and then compares table entries and the exact list of warnings. Stellars are loaded before
 * systems, because loading the systems also settles which stellars belong to one. Resource id 128
 * becomes index 0 throughout, so an expected value is usually the id less 128, with -1 for none.
 * The last two tests run the checks that follow loading, after setting up by hand the records they
 * refer to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/game/UniverseFixture.h"
#include "toolbox/RecordFieldsStellar.h"

#include "platform/Forbidden.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Supplies a smallest valid universe, one stellar in one system, so that a test changes just the
// field it is about and any warning comes from that change.
class StellarLoadingTest : public UniverseTest {
protected:
    // A starSystem 128 at (x, y) listing stellar 128, so the stellar belongs somewhere.
    static RecordBytes HomeSystem()
    {
        RecordBytes starSystem(kSystemLayout);
        starSystem.Set("stellars", 128);
        // The list has sixteen entries. The fifteen unused ones are set to -1, so that the system
        // refers to stellar 128 and nothing else.
        for (int i = 1; i < 16; ++i) starSystem.Set("stellars", -1, i);
        return starSystem;
    }

    // Both records may have id 128 because they are of different resource types. The names Alpha
    // and Home are the ones the expected warnings quote.
    void LoadOne(const RecordBytes& stellar, const RecordBytes& starSystem)
    {
        ResourceWriter writer;
        AddRecord(&writer, 128, stellar, "Alpha");
        AddRecord(&writer, 128, starSystem, "Home");
        OpenResources(writer);
        LoadStellars();
        LoadSystems();
    }
};

TEST_F(StellarLoadingTest, RepairsAndDerivedValues)
{
    // Each row alters one default record. Tribute is 1000 per tech level, so level 3 gives 3000,
    // while level 40 would give 40000 and is held at 32767, the largest 16-bit value.
    const struct {
        const char* what;
        // Changes the record before it is written. The 255 letters fill their text field with no
        // terminator, so reading on past the field would run into the next one.
        std::function<void(RecordBytes&)> set;
        // Looks at the loaded entry. Government 130 becomes index 2. An alternate type of 256
        // falls back to the main type 7, and a stellar that starts destroyed has strength -1 and a
        // countdown of at least 1, even when regenDays is -3.
        std::function<bool(const Stellar&)> holds;
        // The whole warning with its newline. Some accented letters in the type names are octal
        // escapes because a hex escape would also swallow a following a, b, d or e as a digit.
        const char* warning;  // null: none
    } cases[] = {
        {"negative tech level becomes 0", [](RecordBytes& r) { r.Set("techLevel", -5); },
         [](const Stellar& s) { return s.techLevel == 0 && s.tribute == 0; }, nullptr},
        {"tribute from the tech level", [](RecordBytes& r) { r.Set("techLevel", 3); },
         [](const Stellar& s) { return s.tribute == 3000; }, nullptr},
        {"tribute of a high tech level stays in 16 bits", [](RecordBytes& r) { r.Set("techLevel", 40); },
         [](const Stellar& s) { return s.tribute == 32767; }, nullptr},
        {"government below 128 is none", [](RecordBytes& r) { r.Set("government", 100); },
         [](const Stellar& s) { return s.government == -1; }, nullptr},
        {"government past its table", [](RecordBytes& r) { r.Set("government", 500); },
         [](const Stellar& s) { return s.government == -1; },
         "warning: Alpha (128) refers to government ID 500 past its table\n"},
        {"government in range", [](RecordBytes& r) { r.Set("government", 130); },
         [](const Stellar& s) { return s.government == 2; }, nullptr},
        {"defence dude past its table", [](RecordBytes& r) { r.Set("defenceDude", 700); },
         [](const Stellar& s) { return s.defenceDude == -1; },
         "warning: Alpha (128) refers to d\237de ID 700 past its table\n"},
        {"defence link past the stellars", [](RecordBytes& r) { r.Set("gateLinks", 3000, 2); },
         [](const Stellar& s) { return s.gateLinks[2] == -1; },
         "warning: Alpha (128) refers to sp\232b ID 3000 past its table\n"},
        {"defence weapon past its table", [](RecordBytes& r) { r.Set("weapon", 400); },
         [](const Stellar& s) { return s.weapon == -1; },
         "warning: Alpha (128) refers to w\221ap ID 400 past its table\n"},
        {"defence count 1053: 5 ships", [](RecordBytes& r) { r.Set("defenceSetting", 1053); },
         [](const Stellar& s) { return s.defenceCount == 5 && s.defenceSetting == 1053; }, nullptr},
        {"defence count 20005: 1000 ships", [](RecordBytes& r) { r.Set("defenceSetting", 20005); },
         [](const Stellar& s) { return s.defenceCount == 1000; }, nullptr},
        {"stellar type outside the graphics", [](RecordBytes& r) { r.Set("graphic", 300); },
         [](const Stellar& s) { return s.graphic == 0; }, "warning: Alpha (128) has stellar type 300 outside 0..255\n"},
        {"alternate type outside 0..255 is the type",
         [](RecordBytes& r) { r.Set("graphic", 7).Set("altGraphic", 256); },
         [](const Stellar& s) { return s.altGraphic == 7; }, nullptr},
        {"negative explosion is none", [](RecordBytes& r) { r.Set("explosionType", -5); },
         [](const Stellar& s) { return s.explosionType == -1; }, nullptr},
        {"explosion past its table", [](RecordBytes& r) { r.Set("explosionType", 64); },
         [](const Stellar& s) { return s.explosionType == -1; },
         "warning: Alpha (128) has destruction explosion 64 outside 0..63\n"},
        {"full strength", [](RecordBytes& r) { r.Set("maxStrength", 5000); },
         [](const Stellar& s) { return s.strength == 5000 && s.maxStrength == 5000; }, nullptr},
        {"starts destroyed",
         [](RecordBytes& r) { r.Set("maxStrength", 5000).Set("flags2", 0x40).Set("regenDays", -3); },
         [](const Stellar& s) { return s.strength == -1 && s.regenCountdown == 1; }, nullptr},
        {"an unterminated expression is read within its field",
         [](RecordBytes& r) { r.Text("onDominate", std::string(255, 'b')).Text("onRelease", "r1"); },
         [](const Stellar& s) { return std::strlen(s.onDominate) == 255 && std::string(s.onRelease) == "r1"; },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share the global tables and the warning list, so each one begins with a fresh
        // start.
        StartRow();
        RecordBytes stellar(kStellarLayout);
        c.set(stellar);
        // The home system lists this stellar; without it every row would also warn that the
        // stellar exists in no system.
        LoadOne(stellar, HomeSystem());
        EXPECT_TRUE(c.holds(StellarAt(0)));
        // A bad field is repaired or dropped, but the stellar itself has to survive.
        EXPECT_TRUE(StellarAt(0).exists);
        if (c.warning != nullptr) {
            EXPECT_THAT(Warnings(), ElementsAre(c.warning));
        } else {
            // Repairs without a warning text must be silent, so the list is checked for being
            // empty rather than skipped.
            EXPECT_THAT(Warnings(), IsEmpty());
        }
    }
}

TEST_F(StellarLoadingTest, LandableStellarsNeedTheirPicturesAndDescriptions)
{
    ResourceWriter writer;
    // 128: custom picture missing, bar without description; 129: type picture present, descriptions present.
    AddRecord(&writer, 128, RecordBytes(kStellarLayout).Set("flags", 0x41).Set("landscapePicture", 200), "Alpha");
    // With no custom picture, the type decides: graphic 3 needs picture 10003. The bar description
    // is 10000 plus the stellar's index, so 129 needs 10001.
    AddRecord(&writer, 129, RecordBytes(kStellarLayout).Set("flags", 0x41).Set("graphic", 3), "Beta");
    // This stellar has the landing flag but neither picture nor description. The 0x1000 in flags2
    // exempts it, so no warning about Gate is expected.
    AddRecord(&writer, 130, RecordBytes(kStellarLayout).Set("flags", 0x1).Set("flags2", 0x1000), "Gate");
    Add(&writer, kResTypePict, 10003, "p");
    Add(&writer, kResTypeDesc, 129, "d");
    Add(&writer, kResTypeDesc, 10001, "bar");
    OpenResources(writer);
    // Systems are not loaded here, so the warnings about stellars outside every system cannot mix
    // with the ones being tested.
    LoadStellars();
    EXPECT_THAT(Warnings(), ElementsAre("warning: Alpha (128) custom landing picture not found\n",
                                        "warning: Alpha (128) lacks landing description\n",
                                        "warning: Alpha (128) has a bar but no bar description\n"));
}

TEST_F(StellarLoadingTest, NoStellarsAtAll)
{
    ResourceWriter writer;
    // An unrelated picture gives the resource file some content while leaving it without a single
    // stellar.
    Add(&writer, kResTypePict, 128, "p");
    OpenResources(writer);
    LoadStellars();
    EXPECT_THAT(Warnings(), ElementsAre("warning: no sp\232b resources found\n"));
    EXPECT_FALSE(StellarAt(0).exists);
}

TEST_F(StellarLoadingTest, SystemRules)
{
    // Each row alters the home system. Persons end at index 1022: id 1150 is accepted, but 1151
    // would be index 1023 and is refused. Haze of 7 becomes 0, 150 becomes 100 and any negative
    // haze tested becomes -1.
    const struct {
        const char* what;
        std::function<void(RecordBytes&)> set;
        // Screen width during loading. The asteroid count grows with it from a base of 640: 10 *
        // 1024 / 640 = 16, and at 640 it stays 10.
        int32_t width;
        // The 15-bit colour has five bits for each part. 0x043F is red 1, green 1 and blue 31; one
        // more step of blue would carry into the green bits and give 0x0440.
        std::function<bool(const StarSystem&)> holds;
        // A reinforcement fleet past its table is reported and its interval stays 0, while a valid
        // fleet has its interval raised to 1. A government of 384 is dropped without a word.
        const char* warning;
    } cases[] = {
        {"asteroids at 1024 pixels", [](RecordBytes& r) { r.Set("asteroids", 10); }, 1024,
         [](const StarSystem& s) { return s.asteroids == 16; }, nullptr},
        {"asteroids at 640 pixels", [](RecordBytes& r) { r.Set("asteroids", 10); }, 640,
         [](const StarSystem& s) { return s.asteroids == 10; }, nullptr},
        {"dude chances scaled to 100",
         [](RecordBytes& r) {
             // The weights add up to 50, so each is doubled to reach a total of 100: 20 becomes 40
             // and 30 becomes 60.
             r.Set("dudes", 130, 0).Set("dudeWeights", 20, 0).Set("dudes", 131, 1).Set("dudeWeights", 30, 1);
         },
         640, [](const StarSystem& s) { return s.dudes[0] == 2 && s.dudeWeights[0] == 40 && s.dudeWeights[1] == 60; },
         nullptr},
        {"dude chances above 100 scale down",
         [](RecordBytes& r) {
             // The total is 200 here, so the weights are halved to 75 and 25 instead of being cut
             // off at 100.
             r.Set("dudes", 130, 0).Set("dudeWeights", 150, 0).Set("dudes", 131, 1).Set("dudeWeights", 50, 1);
         },
         640, [](const StarSystem& s) { return s.dudeWeights[0] == 75 && s.dudeWeights[1] == 25; }, nullptr},
        {"a fleet entry moves to the fleet list",
         [](RecordBytes& r) { r.Set("dudes", -130, 3).Set("dudeWeights", 40, 3); }, 640,
         [](const StarSystem& s) {
             // The minus sign marks a fleet, so -130 becomes fleet index 2 and takes its weight of
             // 40 along. The dude slot it leaves has to be emptied, weight included.
             return s.dudes[3] == -1 && s.dudeWeights[3] == 0 && s.fleetCount == 1 && s.fleets[0] == 2 &&
                    s.fleetWeights[0] == 40 && s.fleetChanceSum == 40;
         },
         nullptr},
        {"the last person slot is refused", [](RecordBytes& r) { r.Set("persons", 1151, 0).Set("persons", 1150, 1); },
         640, [](const StarSystem& s) { return s.persons[0] == -1 && s.persons[1] == 1022; }, nullptr},
        {"person chances clamped", [](RecordBytes& r) { r.Set("personChances", 150, 0).Set("personChances", -4, 1); },
         640, [](const StarSystem& s) { return s.personChances[0] == 100 && s.personChances[1] == 0; }, nullptr},
        {"white background stays white", [](RecordBytes& r) { r.Set("backColor", 0xFFFFFF); }, 640,
         [](const StarSystem& s) { return s.backColor555 == 0x7FFF && s.backColor.red == 0xFF00; }, nullptr},
        {"a bright blue background does not spill into green", [](RecordBytes& r) { r.Set("backColor", 0x0000F8); },
         640, [](const StarSystem& s) { return s.backColor555 == 0x043F; }, nullptr},
        {"haze above 100", [](RecordBytes& r) { r.Set("obscurity", 150); }, 640,
         [](const StarSystem& s) { return s.obscurity == 100; }, nullptr},
        {"faint haze is none", [](RecordBytes& r) { r.Set("obscurity", 7); }, 640,
         [](const StarSystem& s) { return s.obscurity == 0; }, nullptr},
        {"negative haze", [](RecordBytes& r) { r.Set("obscurity", -20); }, 640,
         [](const StarSystem& s) { return s.obscurity == -1; }, nullptr},
        {"reinforcement interval raised for a valid fleet", [](RecordBytes& r) { r.Set("reinforcementFleet", 130); },
         640, [](const StarSystem& s) { return s.reinforcementFleet == 2 && s.reinforcementInterval == 1; }, nullptr},
        {"reinforcement fleet past its table", [](RecordBytes& r) { r.Set("reinforcementFleet", 400); }, 640,
         [](const StarSystem& s) { return s.reinforcementFleet == -1 && s.reinforcementInterval == 0; },
         "warning: Home (128) refers to fl\x91t ID 400 past its table\n"},
        {"government outside 128..383", [](RecordBytes& r) { r.Set("government", 384); }, 640,
         [](const StarSystem& s) { return s.government == -1; }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRow();
        // Set in every row before loading, so the 1024 of the first row cannot affect the later
        // ones.
        LoadScreenSize = {c.width, 16};
        RecordBytes starSystem = HomeSystem();
        c.set(starSystem);
        LoadOne(RecordBytes(kStellarLayout), starSystem);
        EXPECT_TRUE(c.holds(SystemAt(0)));
        if (c.warning != nullptr) {
            EXPECT_THAT(Warnings(), ElementsAre(c.warning));
        } else {
            EXPECT_THAT(Warnings(), IsEmpty());
        }
    }
}

// Systems 128 (0,0), 129 and 130 at (5,5) (equivalent), 131 (9,9). 128 links to
// 130 (stored as its base 129), to 131 twice and to the missing 140; 129 links
// back to 128; 131 links to 128 and one-way to 129.
TEST_F(StellarLoadingTest, LinksAreRepaired)
{
    // Builds a system from its position and links. Unused links are filled with -1, and no
    // stellars are listed, which is what leaves both stellars below without a home.
    auto starSystem = [](int16_t x, int16_t y, std::vector<int16_t> links) {
        RecordBytes r(kSystemLayout);
        r.Set("x", x).Set("y", y);
        for (int i = 0; i < 16; ++i) r.Set("links", i < static_cast<int>(links.size()) ? links[i] : -1, i);
        for (int i = 0; i < 16; ++i) r.Set("stellars", -1, i);
        return r;
    };
    ResourceWriter writer;
    AddRecord(&writer, 128, starSystem(0, 0, {130, 131, 131, 140}), "A");
    AddRecord(&writer, 129, starSystem(5, 5, {128}), "B");
    AddRecord(&writer, 130, starSystem(5, 5, {}), "C");
    AddRecord(&writer, 131, starSystem(9, 9, {128, 129}), "D");
    RecordBytes stellar(kStellarLayout);
    AddRecord(&writer, 128, stellar, "Lost");
    // The empty name shows how a nameless stellar is reported, as a pair of quotes before the id.
    AddRecord(&writer, 129, stellar, "");
    OpenResources(writer);
    LoadStellars();
    LoadSystems();

    // Systems at the same place form a chain: the lowest index, 1, is the base of both, 1 points
    // on to 2, and 2 ends the chain with -1. System 3 stands alone and is its own base.
    EXPECT_EQ(SystemAt(1).baseSystem, 1);
    EXPECT_EQ(SystemAt(2).baseSystem, 1);
    EXPECT_EQ(SystemAt(1).nextEquivalent, 2);
    EXPECT_EQ(SystemAt(2).nextEquivalent, -1);
    EXPECT_EQ(SystemAt(3).baseSystem, 3);
    // Of the links 130, 131, 131 and 140, the first is stored as base index 1, the second as 3,
    // the repeat is dropped and the missing system is reported.
    EXPECT_THAT(std::vector<int16_t>(SystemAt(0).links, SystemAt(0).links + 4), ElementsAre(1, 3, -1, -1));
    // The 0 was in the record; the 3 was added because D links to B without a link back. D's link
    // to A needs nothing, as A already links to D.
    EXPECT_THAT(std::vector<int16_t>(SystemAt(1).links, SystemAt(1).links + 2), ElementsAre(0, 3));
    EXPECT_THAT(Warnings(), ElementsAre("warning: ignoring link from A (128) to nonexistent system 140\n",
                                        "warning: assuming implicit reciprocal link from D (131) to B (129)\n",
                                        "warning: stellar Lost (128) does not exist in any system\n",
                                        "warning: stellar \"\" (129) does not exist in any system\n"));
    // Belonging to no system costs a stellar its place in the table, unlike the field repairs
    // above.
    EXPECT_FALSE(StellarAt(0).exists);
    EXPECT_FALSE(StellarAt(1).exists);
}

TEST_F(StellarLoadingTest, AFullLinkListGetsNoReciprocalLink)
{
    // System 128 uses all sixteen links, for 130 to 145. System 129 links to it, but there is no
    // free entry left for a link back.
    RecordBytes full(kSystemLayout), oneWay(kSystemLayout);
    for (int i = 0; i < 16; ++i) {
        full.Set("links", 130 + i, i).Set("stellars", -1, i);
        oneWay.Set("links", i == 0 ? 128 : -1, i).Set("stellars", -1, i);
    }
    // Systems at one position count as equivalent, so this one is moved to x 1 and the sixteen
    // others to 10 through 25.
    full.Set("x", 1);
    ResourceWriter writer;
    AddRecord(&writer, 128, full, "Full");
    AddRecord(&writer, 129, oneWay, "One");
    for (int16_t i = 0; i < 16; ++i) {
        RecordBytes r(kSystemLayout);
        // Each of these links back to 128, so that the only one-way link in the test is the one
        // from 129.
        r.Set("x", static_cast<int16_t>(10 + i)).Set("links", 128);
        for (int k = 0; k < 16; ++k) r.Set("stellars", -1, k);
        AddRecord(&writer, static_cast<int16_t>(130 + i), r, "N");
    }
    OpenResources(writer);
    LoadSystems();
    EXPECT_THAT(Warnings(), ElementsAre("warning: assuming implicit reciprocal link from One (129) to Full (128)\n"));
    // Index 1 is system 129. The warning is still given, but the full list must not have one of
    // its links overwritten to make room.
    EXPECT_EQ(std::count(SystemAt(0).links, SystemAt(0).links + 16, int16_t{1}), 0);
}

TEST_F(StellarLoadingTest, ReferencesToMissingRecordsAreDropped)
{
    // Each list gets one reference to a missing record. Dudes and persons also get one that
    // exists, to show that good entries are kept.
    RecordBytes starSystem = HomeSystem();
    starSystem.Set("stellars", 131, 1).Set("dudes", 130, 0).Set("dudeWeights", 100, 0);
    starSystem.Set("dudes", 131, 1).Set("persons", 140, 0).Set("persons", 141, 1);
    LoadOne(RecordBytes(kStellarLayout), starSystem);
    // No dude or person records are loaded, so these two are marked as present by hand: dude 131
    // is index 3 and person 141 is index 13. It has to happen before CheckSystemTraffic looks them
    // up.
    Dudes[3].exists = 1;
    PersonAt(13).exists = 1;
    CheckSystemTraffic();
    EXPECT_EQ(SystemAt(0).stellars[1], -1);
    EXPECT_EQ(SystemAt(0).dudes[0], -1);
    EXPECT_EQ(SystemAt(0).dudes[1], 3);
    EXPECT_EQ(SystemAt(0).persons[0], -1);
    EXPECT_EQ(SystemAt(0).persons[1], 13);
    // The stellar warning names the system, while those for dudes and persons give its id only.
    EXPECT_THAT(Warnings(),
                ElementsAre("warning: ignoring reference to nonexistent stellar ID 131 in system Home (128)\n",
                            "warning: system 128 makes reference to nonexistent d\237de resource 130\n",
                            "warning: system 128 makes reference to nonexistent p\x91rs resource 140\n"));
}

TEST_F(StellarLoadingTest, ATradeCenterWithoutGoodsLosesItsExchange)
{
    RecordBytes stellar(kStellarLayout);
    stellar.Set("flags", 0x3).Set("flags2", 0x3000);  // no landing checks
    LoadOne(stellar, HomeSystem());
    // The bits in flags2 kept the landing checks quiet during loading. They are cleared before the
    // trade check, so that it sees an ordinary stellar.
    StellarAt(0).flags2 = 0;
    CheckTradeCenters();
    // Only the trade bit 0x2 is taken away; the landing bit 0x1 stays.
    EXPECT_EQ(StellarAt(0).flags, 0x1u);
    EXPECT_THAT(Warnings(), ElementsAre("warning: Alpha (128) has a trade center but trades no goods\n"));

    Warnings().clear();
    // The first check removed the trade bit, so it is put back before the second one, and the old
    // warning is cleared as well.
    StellarAt(0).flags = 0x3;
    JunkTypes[0].exists = 1;
    // Zero is a valid stellar index, so unused places have to hold -1 or they would all point at
    // the stellar under test.
    std::fill(JunkTypes[0].soldAt, JunkTypes[0].soldAt + 8, int16_t{-1});
    std::fill(JunkTypes[0].boughtAt, JunkTypes[0].boughtAt + 8, int16_t{-1});
    // One purchase is enough to keep the exchange, even in the middle of the list and with nothing
    // sold there.
    JunkTypes[0].boughtAt[4] = 0;
    CheckTradeCenters();
    EXPECT_EQ(StellarAt(0).flags, 0x3u);
    EXPECT_THAT(Warnings(), IsEmpty());
}

}  // namespace
