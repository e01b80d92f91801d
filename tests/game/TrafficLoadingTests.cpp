// Dudes, governments, persons and fleets: each defect in a record and the
// warning and repaired value it must give, with the debug log closed.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "tests/game/RecordDefects.h"
#include "toolbox/RecordFieldsPeople.h"

#include "platform/Forbidden.h"

namespace {

// Byte 0 is the length and the text follows without a terminator, so the result shows exactly what
// the loader counted as the name.
std::string PascalText(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p) + 1, p[0]); }

class TrafficLoadingTest : public RecordDefectTest {
protected:
    // IDs start at 128, so 128 to 130 name loaded classes and 131 is the first that lies inside
    // the table but is missing. The cases below use it to tell "nonexistent" from "past its
    // table".
    void SetUp() override
    {
        RecordDefectTest::SetUp();
        // Classes 0..2 are loaded; every other class is missing.
        for (int c = 0; c < 3; ++c) ShipClasses[c].techLevel = 1;
    }
};

// RecordBytes starts zero-filled, so a field that a case does not set is read as 0, not as unused.
RecordBytes Dude() { return RecordBytes(kDudeLayout); }
// Unused class slots hold -1: a class number of 0 is a class like any other.
RecordBytes Govt()
{
    RecordBytes r(kGovernmentLayout);
    for (int k = 0; k < 4; ++k) r.Set("classes", -1, k).Set("allyClasses", -1, k).Set("enemyClasses", -1, k);
    return r;
}
RecordBytes Pers() { return RecordBytes(kPersonLayout); }
RecordBytes Fleet_() { return RecordBytes(kFleetLayout); }

// Each row gives a name, the records to write, the loader to run, the warnings expected from it
// and the checks on the tables afterwards. An empty warning list is a check too: those repairs are
// made silently.
const DefectCase kCases[] = {
    {"DudeClassesAndGovernment",
     [](ResourceWriter* w) {
         // The four slots are the four outcomes of a class ID: 128 becomes index 0, 900 is past
         // the table, 131 is in range but not loaded, and -1 is an unused slot, which gives no
         // warning.
         AddOne(w, Dude()
                       .Set("government", 999)
                       .Set("shipClasses", 128, 0)
                       .Set("shipClasses", 900, 1)
                       .Set("shipClasses", 131, 2)
                       .Set("shipClasses", -1, 3)
                       .Set("classWeights", 10, 0)
                       .Set("classWeights", 20, 1)
                       .Set("classWeights", 30, 2)
                       .Set("classWeights", 40, 3));
     },
     LoadDudes,
     {"warning: Rec (128) refers to government ID 999 past its table\n",
      "warning: Rec (128) refers to ship class ID 900 past its table\n",
      "warning: d\237de resource 128 refers to nonexistent ship type 131\n"},
     [] {
         const DudeType& d = Dudes[0];
         EXPECT_TRUE(d.exists);
         EXPECT_EQ(d.government, -1);
         EXPECT_EQ(std::vector<int16_t>(d.shipClasses, d.shipClasses + 4), (std::vector<int16_t>{0, -1, -1, -1}));
         // A slot that loses its class loses its weight as well. Of 10, 20, 30 and 40 only the 10
         // stays, so no weight is left on a slot that names no ship.
         EXPECT_EQ(std::vector<int16_t>(d.classWeights, d.classWeights + 4), (std::vector<int16_t>{10, 0, 0, 0}));
     }},
    {"GovernmentRepairs",
     [](ResourceWriter* w) {
         // Each field here is out of range, at a limit or in need of conversion, and none of them
         // warns. The second record holds values for the other branches and lands in
         // Governments[1], since 129 - 128 = 1.
         AddOne(w, Govt()
                       .Set("voice", 1003)
                       .Set("retreatOdds", 0)
                       .Set("speedFactor", 0)
                       .Set("jamming", -5, 0)
                       .Set("jamming", 150, 1)
                       .Set("jamming", 50, 2)
                       .Set("interfaceId", 100)
                       .Set("newsPicture", 9000)
                       .Set("color1", 0x00FF8040)
                       .Set("shipColor", 0x00102030));
         AddOne(w, Govt().Set("voice", 8).Set("retreatOdds", 250).Set("speedFactor", 90), 129);
     },
     LoadGovernments,
     {},
     [] {
         const Government& g = Governments[0];
         // 1003 splits into voice 3 and modifier 1, the thousands. The 8 in the second record is
         // no valid voice, and there both fields become -1.
         EXPECT_EQ(g.voice, 3);
         EXPECT_EQ(g.voiceModifier, 1);
         // Odds and speed are percentages stored as fractions: 250 becomes 2.5 and 90 becomes 0.9.
         // A zero is replaced, by 1 percent for the odds and by full speed for the factor.
         EXPECT_FLOAT_EQ(g.retreatOdds, 0.01f);
         EXPECT_FLOAT_EQ(g.speedFactor, 1.0f);
         // Jamming is held to 0 through 100: -5 becomes 0, 150 becomes 100, and 50 passes
         // unchanged.
         EXPECT_EQ(std::vector<int16_t>(g.jamming, g.jamming + 4), (std::vector<int16_t>{0, 100, 50, 0}));
         EXPECT_EQ(g.interfaceId, -1);
         EXPECT_EQ(g.newsPicture, 9000);
         // Each 8-bit part of 0x00FF8040 becomes the high byte of a 16-bit one, so 0x80 gives
         // 0x8000. The color array keeps the 8-bit value beside it.
         EXPECT_EQ(g.color1.red, 0xFF00);
         EXPECT_EQ(g.color1.green, 0x8000);
         EXPECT_EQ(g.color1.blue, 0x4000);
         EXPECT_EQ(g.color[0], 0xFF);
         EXPECT_EQ(g.shipColor.blue, 0x3000);
         const Government& h = Governments[1];
         EXPECT_EQ(h.voice, -1);
         EXPECT_EQ(h.voiceModifier, -1);
         EXPECT_FLOAT_EQ(h.retreatOdds, 2.5f);
         EXPECT_FLOAT_EQ(h.speedFactor, 0.9f);
     }},
    // The panel name is 16 bytes: a full one ends before the require bits.
    {"GovernmentNamesStayInTheirFields",
     [](ResourceWriter* w) {
         // Both names are exactly 16 characters, and Text adds no terminator to a field it fills.
         // No byte of the require bits is zero, so a copy that looked for a terminator would run
         // on into them and the panel name would come out too long.
         AddOne(w, Govt()
                       .Text("hailName", "Hail name fills!")
                       .Text("panelName", "Panel name fills")
                       .Set("requireBits", 0x41424344, 0)
                       .Text("longName", std::string(64, 'L')));
     },
     LoadGovernments,
     {},
     [] {
         const Government& g = Governments[0];
         EXPECT_EQ(PascalText(g.hailName), "Hail name fills!");
         EXPECT_EQ(PascalText(g.panelName), "Panel name fills");
         EXPECT_EQ(g.requireBits[0], 0x41424344u);
         EXPECT_EQ(PascalText(g.longName), std::string(64, 'L'));
     }},
    // A class of either government in the other's lists counts, in both
    // directions; a government naming its own class is no pair; the warnings
    // come in index order.
    {"GovernmentsBothAlliesAndEnemies",
     [](ResourceWriter* w) {
         // Government 128 holds classes 5 and 7. The next record lists 7 and the one after it
         // lists 5, each as both ally and enemy, so 128 pairs with 129 and with 130. Which slot a
         // class stands in makes no difference.
         AddOne(w, Govt().Set("classes", 5, 0).Set("classes", 7, 1));
         AddOne(w, Govt().Set("allyClasses", 7, 2).Set("enemyClasses", 7, 3), 129);
         AddOne(w, Govt().Set("classes", 9, 0).Set("allyClasses", 5, 0).Set("enemyClasses", 5, 1), 130);
         // It names class 9 as ally and enemy and holds class 9 itself, which gives no warning
         // about 131 alone. The warning it does give is with 130, which also holds 9.
         AddOne(w, Govt().Set("classes", 9, 3).Set("allyClasses", 9, 0).Set("enemyClasses", 9, 0), 131);
         // Only allied with 128, and only enemies of 131: no warning.
         AddOne(w, Govt().Set("allyClasses", 5, 1), 132);
         // Class 9 belongs to 130 as well as 131. Both are plain enemies of this one, with no
         // allied side to conflict.
         AddOne(w, Govt().Set("enemyClasses", 9, 1), 133);
         // Allied one way, enemies the other.
         AddOne(w, Govt().Set("classes", 4, 0).Set("allyClasses", 2, 0), 134);
         // 134 counts 135 as an ally through class 2, and 135 counts 134 as an enemy through class
         // 4. Neither record contradicts itself; the conflict appears only when both directions
         // are joined.
         AddOne(w, Govt().Set("classes", 2, 0).Set("enemyClasses", 4, 0), 135);
         // Unused slots match nothing.
         AddOne(w, Govt(), 136);
     },
     LoadGovernments,
     {"warning: govts 128 and 129 are simultaneously allies and enemies\n",
      "warning: govts 128 and 130 are simultaneously allies and enemies\n",
      "warning: govts 130 and 131 are simultaneously allies and enemies\n",
      "warning: govts 134 and 135 are simultaneously allies and enemies\n"},
     [] { EXPECT_TRUE(Governments[8].exists); }},
    {"PersonShipClasses",
     [](ResourceWriter* w) {
         AddOne(w, Pers().Set("shipClass", 50), 128, "Low");
         AddOne(w, Pers().Set("shipClass", 1000), 129, "Past");
         AddOne(w, Pers().Set("shipClass", 131), 130, "Missing");
         AddOne(w, Pers().Set("shipClass", 130), 131, "Good");
     },
     LoadPersons,
     {"warning: Past (129) refers to ship class ID 1000 past its table\n",
      "warning: p\x91rs resource 130 refers to nonexistent ship type 131\n"},
     [] {
         // An ID below 128 becomes class 0 without a warning, and one past the table becomes class
         // 0 with one. An ID in range whose class is missing becomes -1, so 0 and -1 are different
         // results here.
         EXPECT_EQ(PersonAt(0).shipClass, 0);
         EXPECT_EQ(PersonAt(1).shipClass, 0);
         EXPECT_EQ(PersonAt(2).shipClass, -1);
         EXPECT_EQ(PersonAt(3).shipClass, 2);
     }},
    // A weapon ID past the table must not write outside the weapon arrays.
    {"PersonWeaponsAndReferences",
     [](ResourceWriter* w) {
         // The record lists weapons by slot, while the loaded person has counts and ammunition
         // indexed by weapon: 128 goes to entry 0 and 383 to entry 255, the last one.
         AddOne(w, Pers()
                       .Set("shipClass", 128)
                       .Set("weapons", 128, 0)
                       .Set("weapons", 1000, 1)
                       .Set("weapons", 0, 2)
                       .Set("weapons", 383, 3)
                       .Set("weaponCounts", 2, 0)
                       .Set("weaponCounts", 5, 1)
                       .Set("weaponCounts", 7, 2)
                       .Set("weaponCounts", 1, 3)
                       .Set("weaponAmmo", 10, 0)
                       .Set("weaponAmmo", 6, 1)
                       .Set("weaponAmmo", 8, 2)
                       .Set("weaponAmmo", 3, 3)
                       .Set("government", 400)
                       .Set("linkedMission", 2000)
                       .Set("commPicture", 5));
     },
     LoadPersons,
     {"warning: Rec (128) refers to government ID 400 past its table\n",
      "warning: Rec (128) refers to weapon ID 1000 past its table\n",
      "warning: Rec (128) refers to mission ID 2000 past its table\n"},
     [] {
         const Person& p = PersonAt(0);
         EXPECT_EQ(p.weaponCounts[0], 2);
         EXPECT_EQ(p.weaponAmmo[0], 10);
         EXPECT_EQ(p.weaponCounts[255], 1);
         EXPECT_EQ(p.weaponAmmo[255], 3);
         // The sums show that nothing else was written: 2 + 1 = 3 and 10 + 3 = 13. The amounts in
         // the slots with IDs 1000 and 0 were dropped, the first with a warning and the second
         // without.
         EXPECT_EQ(std::accumulate(p.weaponCounts, p.weaponCounts + 256, 0), 3);
         EXPECT_EQ(std::accumulate(p.weaponAmmo, p.weaponAmmo + 256, 0), 13);
         EXPECT_EQ(p.government, -1);
         EXPECT_EQ(p.linkedMission, -1);
         EXPECT_EQ(p.commPicture, -1);
         EXPECT_TRUE(PersonAt(1).exists == 0);
         // A loaded person may appear until the story state says otherwise.
         EXPECT_EQ(p.enabled, 1);
         EXPECT_EQ(PersonAt(1).enabled, 0);
     }},
    {"PersonLootAndColour",
     [](ResourceWriter* w) {
         // Group 0 means no loot, so the otherwise valid count of 5 and chance of 50 are cleared
         // with it.
         AddOne(w, Pers().Set("shipClass", 128).Set("bootyGroup", 0).Set("bootyCount", 5).Set("bootyChance", 50));
         AddOne(w,
                Pers()
                    .Set("shipClass", 128)
                    .Set("bootyGroup", 2)
                    .Set("bootyCount", -3)
                    .Set("bootyChance", 150)
                    .Set("shipColor", 0x00FF8040)
                    .Set("multiplier", 150)
                    .Set("linkedMission", 130)
                    .Text("shipName", std::string(64, 'S')),
                129);
     },
     LoadPersons,
     {},
     [] {
         EXPECT_EQ(PersonAt(0).bootyGroup, -1);
         EXPECT_EQ(PersonAt(0).bootyCount, 0);
         EXPECT_EQ(PersonAt(0).bootyChance, 0);
         const Person& p = PersonAt(1);
         EXPECT_EQ(p.bootyGroup, 2);
         // With a valid group the amounts are limited instead: -3 is raised to 0 and 150 is
         // lowered to 100.
         EXPECT_EQ(p.bootyCount, 0);
         EXPECT_EQ(p.bootyChance, 100);
         // The ship colour is reduced to five bits a part, the 8-bit value divided by 8: 0xFF
         // gives 31, 0x80 gives 16 and 0x40 gives 8.
         EXPECT_EQ(p.shipColor[0], 31);
         EXPECT_EQ(p.shipColor[1], 16);
         EXPECT_EQ(p.shipColor[2], 8);
         EXPECT_FLOAT_EQ(p.multiplier, 1.5f);
         EXPECT_EQ(p.linkedMission, 2);
         EXPECT_EQ(PascalText(p.shipName), std::string(64, 'S'));
     }},
    // A shorter earlier name is not a match, and only group heads are.
    {"PersonNameGroups",
     [](ResourceWriter* w) {
         // A person joins the first earlier group head whose name begins with the person's own
         // name. "Kestrel" joins "Kestrel Vane", but "Kestrel Vane" does not join the shorter
         // "Ke". A person who finds no such head becomes one, with its own index as the group.
         const RecordBytes p = Pers().Set("shipClass", 128);
         AddOne(w, p, 128, "Ke");
         AddOne(w, p, 130, "Kestrel Vane");
         AddOne(w, p, 131, "Kesa");
         AddOne(w, p, 133, "Kes");
         AddOne(w, p, 134, "Kestrel");
         AddOne(w, p, 135, "Ke;second of that name");
         // The reserved last slot is never filled.
         AddOne(w, p, 1151, "Hunter");
     },
     LoadPersons,
     {},
     [] {
         EXPECT_EQ(PersonAt(0).nameGroup, 0);
         EXPECT_EQ(PersonAt(2).nameGroup, 2);
         EXPECT_EQ(PersonAt(3).nameGroup, 3);
         EXPECT_EQ(PersonAt(5).nameGroup, 2);  // the earliest head, not the first by name
         EXPECT_EQ(PersonAt(6).nameGroup, 2);
         // The text from the semicolon on is cut before names are compared, so this one is "Ke"
         // and joins entry 0.
         EXPECT_EQ(PersonAt(7).nameGroup, 0);
         EXPECT_EQ(PersonAt(1023).exists, 0);
     }},
    {"FleetClassesAndGovernment",
     [](ResourceWriter* w) {
         // Leader class 0 is accepted as it is. Of the escorts, 129 becomes index 1, 50 is dropped
         // silently and 900 with a warning, and a dropped escort has its minimum and maximum set
         // to 0.
         AddOne(w, Fleet_()
                       .Set("leaderClass", 0)
                       .Set("escortClasses", 129, 0)
                       .Set("escortMin", 1, 0)
                       .Set("escortMax", 3, 0)
                       .Set("escortClasses", 50, 1)
                       .Set("escortMin", 2, 1)
                       .Set("escortMax", 4, 1)
                       .Set("escortClasses", 900, 2)
                       .Set("escortMin", 2, 2)
                       .Set("escortMax", 4, 2)
                       .Set("government", 300)
                       .Set("quoteList", 7000)
                       .Set("flags", 1));
         AddOne(w, Fleet_().Set("leaderClass", 1000).Set("government", 500).Text("activation", std::string(256, 'b')),
                129);
     },
     LoadFleets,
     {"warning: Rec (128) refers to escort ship class ID 900 past its table\n",
      "warning: Rec (129) refers to lead ship class ID 1000 past its table\n",
      "warning: Rec (129) refers to government ID 500 past its table\n"},
     [] {
         const Fleet& f = Fleets[0];
         EXPECT_EQ(f.leaderClass, 0);
         EXPECT_EQ(std::vector<int16_t>(f.escortClasses, f.escortClasses + 3), (std::vector<int16_t>{1, -1, -1}));
         EXPECT_EQ(std::vector<int16_t>(f.escortMin, f.escortMin + 3), (std::vector<int16_t>{1, 0, 0}));
         EXPECT_EQ(std::vector<int16_t>(f.escortMax, f.escortMax + 3), (std::vector<int16_t>{3, 0, 0}));
         // 300 - 128 = 172. No government record is written in this case, so the ID is checked
         // against the size of the table and not for a loaded government.
         EXPECT_EQ(f.government, 172);
         EXPECT_EQ(f.quoteList, 7000);
         EXPECT_EQ(Fleets[1].leaderClass, 0);
         EXPECT_EQ(Fleets[1].government, -1);
         // The string is built up to the first zero byte, so the loaded field must have room for a
         // terminator after all 256 characters.
         EXPECT_EQ(std::string(Fleets[1].activation), std::string(256, 'b'));
     }},
};

TEST_P(TrafficLoadingTest, RepairsAndWarns) { Run(); }

INSTANTIATE_TEST_SUITE_P(Records, TrafficLoadingTest, testing::ValuesIn(kCases), DefectCaseName);

// A plug-in opened after the base file replaces the base record of the same
// ID; the base file's other records stay.
TEST_F(UniverseTest, PlugInReplacesBaseGovernment)
{
    // The base is opened first, because the file opened last is searched first.
    ResourceWriter base;
    AddRecord(&base, 128, Govt().Set("tolerance", 10), "Old Order");
    AddRecord(&base, 129, Govt().Set("tolerance", 20), "Kept");
    OpenResources(base);
    ResourceWriter plugIn;
    AddRecord(&plugIn, 128, Govt().Set("tolerance", 30), "New Order; from a plug-in");
    OpenResources(plugIn);
    LoadGovernments();
    // The replacing record brings its own name, cut at the semicolon like any other.
    EXPECT_EQ(PascalText(Governments[0].name), "New Order");
    EXPECT_EQ(Governments[0].tolerance, 30);
    EXPECT_EQ(Governments[1].tolerance, 20);
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
