// Disasters, nebulae, explosion kinds, special commodities, crons, ranks,
// asteroid kinds and the interface colours: each defect in a record and the
// warning and repaired value it must give, with the debug log closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "tests/game/RecordDefects.h"
#include "toolbox/Fonts.h"
#include "toolbox/RecordFieldsOther.h"

#include "platform/Forbidden.h"

namespace {

// Gives the shared defect fixture a name of its own, so the parameterised test and its table can
// be instantiated under it. It adds no state and no set-up.
class OtherRecordLoadingTest : public RecordDefectTest {};

// bööm has no byte-order template: its bytes are written as they are stored.
void AddExplosion(ResourceWriter* w, int16_t id, const std::string& bytes) { Add(w, kResTypeBoom, id, bytes); }

// Each row gives a name, a function that writes the defective records, the loader to run, the
// warnings it expects and the checks on the global table filled from them. Warning texts are
// spelled out whole, with the record's name and resource ID. A repair made silently is a row whose
// values change while its warning list lacks a line for them. A new row has to keep that order.
const DefectCase kCases[] = {
    {"DisasterCommodityAndStellar",
     [](ResourceWriter* w) {
         AddOne(w,
                RecordBytes(kDisasterLayout).Set("commodity", 9).Set("configuredStellar", 130).Text("startTest", "b1"));
         AddOne(w, RecordBytes(kDisasterLayout).Set("commodity", -3).Set("configuredStellar", 3000), 129);
         AddOne(w, RecordBytes(kDisasterLayout).Set("commodity", 2).Set("configuredStellar", -1), 130);
     },
     LoadDisasters,
     {"warning: Rec (129) refers to stellar ID 3000 past its table\n"},
     [] {
         // The commodity is clamped at both ends without a warning: 9 comes down to 5, -3 goes up
         // to -1, and 2 is kept.
         EXPECT_EQ(Disasters[0].commodity, 5);
         // The stellar stays a resource ID here, 130 and not index 2 as in a junk type's places.
         // 3000 lies past the table, so it warns and becomes -1, while a stored -1 passes
         // silently.
         EXPECT_EQ(Disasters[0].configuredStellar, 130);
         EXPECT_STREQ(Disasters[0].startTest, "b1");
         EXPECT_EQ(Disasters[1].commodity, -1);
         EXPECT_EQ(Disasters[1].configuredStellar, -1);
         EXPECT_EQ(Disasters[2].commodity, 2);
         EXPECT_EQ(Disasters[2].configuredStellar, -1);
         EXPECT_TRUE(Disasters[2].active);
     }},
    {"NebulaeEveryID",
     [](ResourceWriter* w) {
         // The slot comes from the resource ID and not from the order of loading: 159 - 128 = 31.
         // The record after it, 160, must load without a warning too.
         AddOne(w, RecordBytes(kNebulaLayout).Set("mapX", -40).Set("mapHeight", 90).Text("onExplore", "b7"), 159);
         AddOne(w, RecordBytes(kNebulaLayout).Set("mapWidth", 5), 160);
     },
     LoadNebulae,
     {},
     [] {
         EXPECT_TRUE(Nebulae[31].defined);
         EXPECT_EQ(Nebulae[31].mapX, -40);
         EXPECT_EQ(Nebulae[31].mapHeight, 90);
         EXPECT_STREQ(Nebulae[31].onExplore, "b7");
         // No record 128 was written, so slot 0 has to stay undefined even though other nebulae
         // were loaded.
         EXPECT_FALSE(Nebulae[0].defined);
     }},
    // A short bööm is read as if zero-filled, never past its end.
    {"ExplosionTypesShortAndMissing",
     [](ResourceWriter* w) {
         // The explicit length is needed because the bytes begin with a zero, which would
         // otherwise end the string at once. Big-endian 0x0032 is 50, giving a frame advance of
         // 0.5. The lone 0x01 is the high byte of the sound, so with a zero after it the sound
         // reads 0x0100 = 256, and the graphic reads 0.
         AddExplosion(w, 128, std::string("\x00\x32\x01", 3));
         // A full record of three signed big-endian words: 0xFF38 is -200, giving a frame advance
         // of -2.0, then sound 7 and graphic 5.
         AddExplosion(w, 129, std::string("\xFF\x38\x00\x07\x00\x05", 6));
     },
     LoadExplosionTypes,
     {},
     [] {
         EXPECT_FLOAT_EQ(ExplosionTypes[0].frameAdvance, 0.5f);
         EXPECT_EQ(ExplosionTypes[0].sound, 256);
         EXPECT_EQ(ExplosionTypes[0].graphic, 0);
         EXPECT_FLOAT_EQ(ExplosionTypes[1].frameAdvance, -2.0f);
         EXPECT_EQ(ExplosionTypes[1].sound, 7);
         EXPECT_EQ(ExplosionTypes[1].graphic, 5);
         // No record 130 exists, so slot 2 shows the defaults of a missing explosion kind. They
         // differ from the zeros that a short record is filled with.
         EXPECT_FLOAT_EQ(ExplosionTypes[2].frameAdvance, 0.25f);
         EXPECT_EQ(ExplosionTypes[2].sound, -1);
         EXPECT_EQ(ExplosionTypes[2].graphic, 2);
     }},
    {"JunkPriceAndPlaces",
     [](ResourceWriter* w) {
         AddOne(w, RecordBytes(kJunkLayout)
                       .Set("basePrice", -5)
                       .Set("soldAt", 130, 0)
                       .Set("soldAt", 5000, 1)
                       .Set("soldAt", 0, 2)
                       .Set("boughtAt", 2175, 0)
                       .Text("messageName", std::string(64, 'A'))
                       .Text("boughtAtTest", "b3"));
     },
     LoadJunkTypes,
     {"warning: Rec (128) refers to stellar ID 5000 past its table\n",
      "warning: junk type 128 has invalid base price\n"},
     [] {
         const JunkType& j = JunkTypes[0];
         EXPECT_EQ(j.basePrice, 0);
         // Places become indexes from 128 up: 130 gives 2. 5000 is past the table and warns,
         // whereas 0 means no place and becomes -1 silently, so only one stellar warning is
         // expected.
         EXPECT_EQ(std::vector<int16_t>(j.soldAt, j.soldAt + 3), (std::vector<int16_t>{2, -1, -1}));
         // 2175 - 128 = 2047 is still accepted without a warning.
         EXPECT_EQ(j.boughtAt[0], 2047);
         // All 64 characters must survive, and reading them back as a C string must stop right
         // after them, so the loaded copy needs a terminator beyond the 64.
         EXPECT_EQ(std::string(j.messageName), std::string(64, 'A'));
         EXPECT_STREQ(j.boughtAtTest, "b3");
     }},
    {"CronNewsGovernments",
     [](ResourceWriter* w) {
         AddOne(w,
                RecordBytes(kCronLayout)
                    .Set("newsGovernments", 130, 0)
                    .Set("newsGovernments", 0, 1)
                    .Set("newsGovernments", 999, 2)
                    .Set("newsGovernments", 131, 3)
                    .Set("newsLists", 7, 0)
                    .Set("newsLists", 8, 1)
                    .Set("newsLists", 9, 2)
                    .Set("newsLists", -5, 3)
                    .Set("preHoldoff", 4)
                    .Set("independentNews", 300)
                    .Set("requireBits", 0x80000001, 1),
                639);
     },
     LoadCrons,
     {"warning: Rec (639) refers to government ID 999 past its table\n"},
     [] {
         const Cron& c = Crons[511];
         EXPECT_TRUE(c.defined);
         // Governments turn into indexes in place, without closing gaps: 130 gives 2 and 131 gives
         // 3 in their own positions. 0 is dropped silently and 999 with a warning.
         EXPECT_EQ(std::vector<int16_t>(c.newsGovernments, c.newsGovernments + 4),
                   (std::vector<int16_t>{2, -1, -1, 3}));
         // A news list counts only beside a valid government. Lists 8 and 9 go because their
         // governments became -1; the last has a valid government, but its own -5 is no list.
         EXPECT_EQ(std::vector<int16_t>(c.newsLists, c.newsLists + 4), (std::vector<int16_t>{7, -1, -1, -1}));
         EXPECT_EQ(c.preHoldoff, 4);
         EXPECT_EQ(c.independentNews, 300);
         // The top bit is set on purpose: the value must come through as unsigned 32 bits.
         EXPECT_EQ(c.requireBits[1], 0x80000001u);
     }},
    {"RankPriceAndName",
     [](ResourceWriter* w) {
         AddOne(w,
                RecordBytes(kRankLayout)
                    .Set("priceModifier", 0)
                    .Set("government", 128)
                    .Set("salary", -70000)
                    .Text("shortTitle", "Cpt."),
                140, std::string(200, 'R').c_str());
     },
     LoadRanks,
     {},
     [] {
         const Rank& r = Ranks[12];
         // A stored modifier of 0 is replaced by 100, again without a warning.
         EXPECT_EQ(r.priceModifier, 100);
         EXPECT_EQ(r.government, 0);
         // -70000 does not fit in 16 bits, so this fails if the salary is narrowed on the way.
         EXPECT_EQ(r.salary, -70000);
         EXPECT_EQ(r.index, 12);
         // The 200-character resource name is cut to 127 characters and still terminated.
         EXPECT_EQ(std::string(r.name), std::string(127, 'R'));
         EXPECT_STREQ(r.shortTitle, "Cpt.");
     }},
    {"AsteroidKinds",
     [](ResourceWriter* w) {
         AddOne(w, RecordBytes(kAsteroidLayout)
                       .Set("strength", 0)
                       .Set("spinFactor", 250)
                       .Set("cargoKind", 500)
                       .Set("cargoAmount", 4)
                       .Set("debrisCount", -4)
                       .Set("debrisColor", 0x00FF8040)
                       .Set("fragmentKinds", 130, 0)
                       .Set("fragmentKinds", 20, 1)
                       .Set("fragmentCount", -1)
                       .Set("explosionType", 1064));
         AddOne(w,
                RecordBytes(kAsteroidLayout)
                    .Set("strength", 30)
                    .Set("cargoKind", 3)
                    .Set("cargoAmount", -2)
                    .Set("fragmentKinds", 15, 0)
                    .Set("fragmentKinds", -1, 1)
                    .Set("explosionType", 1063),
                129);
         AddOne(w, RecordBytes(kAsteroidLayout).Set("cargoKind", 1127).Set("cargoAmount", 2).Set("explosionType", 63),
                143);
     },
     LoadAsteroidTypes,
     {"warning: Rec (128) has invalid cargo kind 500\n", "warning: Rec (128) has invalid fragment kind 20\n",
      "warning: Rec (128) has invalid explosion kind 1064\n"},
     [] {
         const AsteroidType& a = AsteroidTypes[0];
         EXPECT_EQ(a.strength, 1);
         EXPECT_FLOAT_EQ(a.spinFactor, 2.5f);
         // An invalid cargo kind takes its amount along: the stored 4 becomes 0 with it.
         EXPECT_EQ(a.cargoKind, -1);
         EXPECT_EQ(a.cargoAmount, 0);
         EXPECT_EQ(a.debrisCount, 0);
         // The colour is packed to five bits a channel: red 0xFF gives 31, green 0x80 gives 16 and
         // blue 0x40 gives 8, so 0x7C00 + 0x200 + 8 = 0x7E08.
         EXPECT_EQ(a.debrisColor, 0x7E08);
         // A fragment kind may be stored as an ID, 130 giving 2, or as a plain index, like the 15
         // kept in the next record. 20 is neither, so it warns and becomes -1.
         EXPECT_EQ(a.fragmentKinds[0], 2);
         EXPECT_EQ(a.fragmentKinds[1], -1);
         EXPECT_EQ(a.fragmentCount, 0);
         // 1064 is the first value refused here; the next record shows that 1063 is kept as
         // stored.
         EXPECT_EQ(a.explosionType, -1);
         const AsteroidType& b = AsteroidTypes[1];
         // Cargo kind 3 is valid, but an amount of -2 empties both fields, this time without a
         // warning.
         EXPECT_EQ(b.cargoKind, -1);
         EXPECT_EQ(b.cargoAmount, 0);
         EXPECT_EQ(b.fragmentKinds[0], 15);
         EXPECT_EQ(b.explosionType, 1063);
         // Record 143 lands in slot 15. Its cargo kind 1127 is kept as stored and not turned into
         // an index.
         EXPECT_EQ(AsteroidTypes[15].cargoKind, 1127);
         EXPECT_EQ(AsteroidTypes[15].explosionType, 63);
         // An asteroid kind without a resource keeps its empty values.
         EXPECT_EQ(AsteroidTypes[2].strength, 100);
         EXPECT_EQ(AsteroidTypes[2].debrisColor, 0x1CE7);
     }},
    // Only the first cölr by position counts, whatever its ID.
    {"InterfaceColorsFirstByPosition",
     [](ResourceWriter* w) {
         AddOne(w,
                RecordBytes(kInterfaceColorLayout)
                    .Set("color1", 0x00112233)
                    .Set("fontSizeA", 12)
                    .Text("fontA", "Geneva")
                    .Set("color15", 0x00FFFFFF)
                    .Set("values6", -7, 5),
                200);
         // This record has the lower ID but was added second, so its color1 must not show up in
         // the checks below.
         AddOne(w, RecordBytes(kInterfaceColorLayout).Set("color1", 0x00445566), 128);
     },
     LoadInterfaceColors,
     {},
     [] {
         const InterfaceColorSet& c = InterfaceColors;
         // Each 8-bit channel moves to the high byte of a 16-bit one: 0x11 becomes 0x1100.
         EXPECT_EQ(c.colors[0].red, 0x1100);
         EXPECT_EQ(c.colors[0].blue, 0x3300);
         EXPECT_EQ(c.colors[14].green, 0xFF00);
         EXPECT_EQ(c.fontSizeA, 12);
         EXPECT_EQ(c.values6[5], -7);
         int16_t geneva = -1;
         // The font is compared by the number the toolbox gives for its name. The name is a Pascal
         // string, whose leading octal 006 is its length.
         GetFNum(reinterpret_cast<const uint8_t*>("\006Geneva"), &geneva);
         EXPECT_EQ(c.fontA, geneva);
     }},
};

TEST_P(OtherRecordLoadingTest, RepairsAndWarns) { Run(); }

// The last argument names each case's test. GoogleTest needs those names to be unique and free of
// spaces and punctuation, which the case names above keep to.
INSTANTIATE_TEST_SUITE_P(Records, OtherRecordLoadingTest, testing::ValuesIn(kCases), DefectCaseName);

}  // namespace
