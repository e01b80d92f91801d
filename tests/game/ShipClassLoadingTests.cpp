/*
 * Feeds hand-built outfit, weapon and ship class records to the loaders and checks the ShipClass
 * entries and the warnings that come out. A table-driven test covers how single fields are
 * clamped, split or derived; the others build several records together to check links between
 * classes, weapons and outfits, and which IDs are tried. Records are opened as resources before
 * the loaders run, and results are read from the global ShipClasses table and from Warnings().
 * Outfits and weapons are loaded ahead of the ship classes that refer to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/data/RecordTexts.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/RecordFieldsOutfit.h"
#include "toolbox/RecordFieldsShip.h"

#include "platform/Forbidden.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Converted values such as 0.91 have no exact binary form, so a difference below 0.00001 counts as
// equal.
bool Near(float a, float b) { return std::abs(a - b) < 1e-5f; }

// Adds the loading steps to UniverseTest. Load opens a filled writer and then runs the loaders;
// LoadAll alone serves the rows that have already opened their record in another way.
class ShipClassLoadingTest : public UniverseTest {
protected:
    void Load(ResourceWriter& writer)
    {
        OpenResources(writer);
        LoadAll();
    }
    static void LoadAll()
    {
        // Ship classes come last because their loading draws on the other two: the masses, prices
        // and modifiers of default outfits, and the outfits that mount default weapons, go into a
        // class's totals and warnings.
        LoadOutfits();
        LoadWeapons();
        LoadShipClasses();
    }
};

// Each row changes a few fields of a default record, loads it as ID 128 and checks both the
// resulting class and the complete list of warnings.
TEST_F(ShipClassLoadingTest, RecordRules)
{
    // Governments split by range: 1135 is 1128 + 7 and fills commGovernment alone, 2130 is 2128 +
    // 2 and fills government alone, 383 is 128 + 255 and fills both, and 384 is one past that, so
    // both are -1. A negative cargo space keeps its size but clears cargoToOutfits: -20 gives 20
    // and 0. For -32768 the size would be 32768, one more than a signed 16-bit field holds, so
    // 32767 is expected.
    const struct {
        const char* what;
        // Edits the record before it is loaded. Rows with an empty function test what an untouched
        // record gives, such as a hyperSpeed of 1.3 and a scaleSpread of 1.
        std::function<void(RecordBytes&)> set;
        // For the escort rows, a stored group of 1 is kept, while 7 and -1 are replaced by one
        // derived from AI type and mass: type 2 gives group 3, type 4 with mass 250 gives 2, and
        // type 4 with mass 49 gives 0.
        std::function<bool(const ShipClass&)> holds;
        // A warning does not imply a corrected value: bay class 2000 and explosion 64 are reported
        // and become -1, but the gun maximum of -1 is reported and stays -1. A negative upgrade
        // cost becomes 0 without a warning.
        std::vector<std::string> warnings;
    } cases[] = {
        {"negative shield",
         [](RecordBytes& r) { r.Set("maxShield", -100); },
         [](const ShipClass& c) { return c.maxShield == 500; },
         {}},
        {"negative cargo space",
         [](RecordBytes& r) { r.Set("cargoSpace", -20); },
         [](const ShipClass& c) { return c.cargoSpace == 20 && c.cargoToOutfits == 0; },
         {}},
        {"cargo space",
         [](RecordBytes& r) { r.Set("cargoSpace", 20); },
         [](const ShipClass& c) { return c.cargoSpace == 20 && c.cargoToOutfits == 1; },
         {}},
        {"the lowest cargo space stays in 16 bits",
         [](RecordBytes& r) { r.Set("cargoSpace", -32768); },
         [](const ShipClass& c) { return c.cargoSpace == 32767; },
         {}},
        {"second government only",
         [](RecordBytes& r) { r.Set("government", 1135); },
         [](const ShipClass& c) { return c.government == -1 && c.commGovernment == 7; },
         {}},
        {"first government only",
         [](RecordBytes& r) { r.Set("government", 2130); },
         [](const ShipClass& c) { return c.government == 2 && c.commGovernment == -1; },
         {}},
        {"both governments",
         [](RecordBytes& r) { r.Set("government", 383); },
         [](const ShipClass& c) { return c.government == 255 && c.commGovernment == 255; },
         {}},
        {"no government",
         [](RecordBytes& r) { r.Set("government", 384); },
         [](const ShipClass& c) { return c.government == -1 && c.commGovernment == -1; },
         {}},
        {"escort type from a low AI type",
         [](RecordBytes& r) { r.Set("escortGroup", 7).Set("aiType", 2); },
         [](const ShipClass& c) { return c.escortGroup == 3 && c.interceptValue == 100; },
         {}},
        {"escort type from a heavy mass",
         [](RecordBytes& r) { r.Set("escortGroup", 7).Set("aiType", 4).Set("mass", 250); },
         [](const ShipClass& c) { return c.escortGroup == 2 && c.interceptValue == 100; },
         {}},
        {"escort type from a light mass",
         [](RecordBytes& r) { r.Set("escortGroup", -1).Set("aiType", 4).Set("mass", 49); },
         [](const ShipClass& c) { return c.escortGroup == 0 && c.interceptValue == 80; },
         {}},
        {"stored escort type",
         [](RecordBytes& r) { r.Set("escortGroup", 1); },
         [](const ShipClass& c) { return c.escortGroup == 1 && c.interceptValue == 90; },
         {}},
        {"hyperspace factor",
         [](RecordBytes& r) { r.Set("flags", 0x5); },
         [](const ShipClass& c) { return Near(c.hyperSpeed, 0.91f); },
         {}},
        {"plain hyperspace factor",
         [](RecordBytes&) {},
         [](const ShipClass& c) { return Near(c.hyperSpeed, 1.3f); },
         {}},
        {"scale variance 0", [](RecordBytes&) {}, [](const ShipClass& c) { return c.scaleSpread == 1; }, {}},
        {"scale variance 80",
         [](RecordBytes& r) { r.Set("scaleSpread", 80); },
         [](const ShipClass& c) { return c.scaleSpread == 50; },
         {}},
        {"sale value from the cost",
         [](RecordBytes& r) { r.Set("price", 5005); },
         [](const ShipClass& c) { return c.escortSaleValue == 500 && c.price == 5005; },
         {}},
        {"crew and strength",
         [](RecordBytes& r) { r.Set("crew", -5); },
         [](const ShipClass& c) { return c.crew == 0 && c.strength == 1; },
         {}},
        {"units",
         [](RecordBytes& r) {
             // The divisors differ by field: 500 / 10000 = 0.05, 300 / 100 = 3, 30 / 10 = 3 and
             // 2000 / 1000 = 2.
             r.Set("acceleration", 500).Set("topSpeed", 300).Set("turnRate", 30).Set("shieldRecharge", 2000);
         },
         [](const ShipClass& c) {
             return Near(c.acceleration, 0.05f) && Near(c.topSpeed, 3.0f) && Near(c.turnRate, 3.0f) &&
                    Near(c.shieldRecharge, 2.0f) && c.armourRecharge == 0.0f && c.chargeDecay == 1.0f;
         },
         {}},
        {"availabilities above 100",
         [](RecordBytes& r) { r.Set("hireAvailability", 0xFFFF); },
         [](const ShipClass& c) { return c.hireAvailability == 100 && c.shipyardAvailability == 0; },
         {"warning: Scout (128) lacks hiring description\n"}},
        {"bay class past its table",
         [](RecordBytes& r) { r.Set("bayShipClass", 2000).Set("upgradeTo", 129); },
         [](const ShipClass& c) { return c.bayShipClass == -1 && c.upgradeTo == 1; },
         {"warning: Scout (128) refers to bay sh\x95p ID 2000 past its table\n"}},
        {"explosion past its table",
         [](RecordBytes& r) { r.Set("finalExplosion", 64).Set("smallExplosion", 3); },
         [](const ShipClass& c) { return c.finalExplosion == -1 && c.smallExplosion == 3; },
         {"warning: Scout (128) has explosion type 64 outside 0..63\n"}},
        {"negative upgrade cost",
         [](RecordBytes& r) { r.Set("upgradePrice", -50); },
         [](const ShipClass& c) { return c.upgradePrice == 0; },
         {}},
        {"negative gun and turret maxima",
         [](RecordBytes& r) { r.Set("slotLimit1", -1).Set("slotLimit2", -2); },
         [](const ShipClass& c) { return c.slotLimit1 == -1; },
         {"warning: Scout (128) has a maximum gun count of -1\n",
          "warning: Scout (128) has a maximum turret count of -2\n"}},
        {"texts within their fields",
         [](RecordBytes& r) { r.Text("hailName", std::string(32, 'h')).Text("subtitle", "Panel"); },
         [](const ShipClass& c) { return ShipHailNames[0][0] == 31 && c.subtitle[0] == 5; },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRow();
        RecordBytes shipClass(kShipClassLayout);
        c.set(shipClass);
        OpenRecord(shipClass, "Scout");
        LoadAll();
        // ID 128 is class 0. In the sale value row, a tenth of the cost 5005 is 500.5, and the
        // expected 500 drops the fraction.
        EXPECT_TRUE(c.holds(ShipClasses[0]));
        // ID 129 has no record in these rows, so class 1 must carry the tech level -9999 that
        // marks a class without one.
        EXPECT_EQ(ShipClasses[1].techLevel, -9999);
        // The whole list is compared, so a row with no warnings also fails when an unexpected one
        // appears.
        EXPECT_EQ(Warnings(), c.warnings);
    }
}

// Weapon 128 mounted as a gun by outfit 128 (mass 5, price 1000), its
// ammunition weapon 129 held by outfit 129 (mass 1, price 10, kept); outfit
// 130 adds 2 to the maximum guns (price 2000).
TEST_F(ShipClassLoadingTest, DefaultEquipment)
{
    ResourceWriter writer;
    AddRecord(&writer, 128, RecordBytes(kWeaponLayout).Set("guidance", 1).Set("ammoType", 1), "Launcher");
    AddRecord(&writer, 129, RecordBytes(kWeaponLayout).Set("guidance", 1).Set("ammoType", 1), "Missile");
    AddRecord(&writer, 128,
              RecordBytes(kOutfitLayout)
                  .Set("modifierType1", 1)
                  .Set("modifierValue1", 128)
                  .Set("mass", 5)
                  .Set("flags", 0x1)
                  .Set("price", 1000),
              "Mount");
    AddRecord(&writer, 129,
              RecordBytes(kOutfitLayout)
                  .Set("modifierType1", 3)
                  .Set("modifierValue1", 129)
                  .Set("mass", 1)
                  .Set("flags", 0x4)
                  .Set("price", 10),
              "Rack");
    AddRecord(
        &writer, 130,
        RecordBytes(kOutfitLayout).Set("modifierType2", 45).Set("modifierValue2", 2).Set("mass", 3).Set("price", 2000),
        "Hardpoint");
    RecordBytes scout(kShipClassLayout);
    scout.Set("outfitSpace", 10).Set("slotLimit1", 1).Set("price", 1000).Set("shipyardAvailability", 50);
    // The last argument is the index within the field. Weapon 128 is entered here with a count of
    // 2 and again below with 1, in the separate field for entries five to eight, so the class must
    // end with 3.
    scout.Set("defaultWeapons", 128, 0).Set("defaultWeaponCounts", 2, 0).Set("defaultAmmo", 6, 0);
    scout.Set("defaultWeapons5To8", 128, 1).Set("defaultWeaponCounts5To8", 1, 1);
    // Weapon 500 has no record. Its four pieces must add nothing to the space or the trade-in
    // value, and no warning is expected for them.
    scout.Set("defaultWeapons", 500, 1).Set("defaultWeaponCounts", 4, 1);
    scout.Set("defaultOutfits", 130, 0).Set("defaultOutfitCounts", 1, 0);
    // Index 2 of the second field is entry 4 + 2 = 6 of the class. No outfit 700 is loaded, so the
    // entry must be emptied to -1 with a count of 0.
    scout.Set("defaultOutfits5To8", 700, 2).Set("defaultOutfitCounts5To8", 3, 2);
    // Entry 4 + 3 = 7 names a valid outfit with a negative count: the outfit stays, as 129 - 128 =
    // 1, and the count becomes 0.
    scout.Set("defaultOutfits5To8", 129, 3).Set("defaultOutfitCounts5To8", -2, 3);
    AddRecord(&writer, 128, scout, "Scout");
    // The class is offered in shipyards, so this text keeps the missing purchase description out
    // of the warnings compared below.
    Add(&writer, kResTypeDesc, 13000, "for sale");
    Load(writer);

    const ShipClass& c = ShipClasses[0];
    EXPECT_EQ(c.defaultWeaponCounts[0], 3) << "two entries of one weapon add up";
    EXPECT_EQ(c.defaultAmmo[0], 6);
    // The record's space is what remains with the default equipment fitted, so the masses are
    // added back: three mounts of 5, six rounds of 1 and one hardpoint of 3 make 10 + 15 + 6 + 3 =
    // 34.
    EXPECT_EQ(c.outfitSpace, 10 + 3 * 5 + 6 * 1 + 3);
    EXPECT_EQ(c.slotLimit1, 3) << "the default outfit's kind 45 applies with the log closed";
    EXPECT_EQ(c.defaultOutfits[0], 2);
    EXPECT_EQ(c.defaultOutfits[6], -1);
    EXPECT_EQ(c.defaultOutfitCounts[6], 0);
    EXPECT_EQ(c.defaultOutfits[7], 1);
    EXPECT_EQ(c.defaultOutfitCounts[7], 0);
    // Trade-in: 250 + 3 x 500 (mount) + 1000 (hardpoint); the kept rack adds nothing.
    EXPECT_THAT(Warnings(), ElementsAre("warning: Scout (128) has a trade-in value of 2750 but costs only 1000\n"));
}

// Checks the warnings that need weapons and outfits together: too many turrets for the class, and
// default weapons that no outfit holds.
TEST_F(ShipClassLoadingTest, MountAndDescriptionChecks)
{
    ResourceWriter writer;
    AddRecord(&writer, 128, RecordBytes(kWeaponLayout).Set("guidance", 0), "Beam");
    AddRecord(&writer, 129, RecordBytes(kWeaponLayout).Set("guidance", 0), "Turret");
    // The weapon is in the third modifier pair, so the search for its outfit has to go past the
    // first.
    AddRecord(&writer, 129,
              RecordBytes(kOutfitLayout).Set("modifierType3", 1).Set("modifierValue3", 129).Set("flags", 0x2), "T");
    // A second outfit that mounts the same weapon. The expected turret count stays 2, not 4, so a
    // weapon must be counted once however many outfits offer it.
    AddRecord(&writer, 130,
              RecordBytes(kOutfitLayout).Set("modifierType1", 1).Set("modifierValue1", 129).Set("flags", 0x2), "T2");
    RecordBytes shipClass(kShipClassLayout);
    shipClass.Set("shipyardAvailability", 1).Set("price", 100000).Set("slotLimit2", 1);
    // Weapons without an outfit are reported in weapon order, once each.
    shipClass.Set("defaultWeapons", 131, 0).Set("defaultWeaponCounts", 1, 0);
    shipClass.Set("defaultWeapons", 129, 1).Set("defaultWeaponCounts", 2, 1);
    shipClass.Set("defaultWeapons", 128, 2).Set("defaultWeaponCounts", 1, 2);
    // Repeats weapon 131 from the first entry. With 128 entered between the two, the expected
    // order follows weapon IDs, not entries.
    shipClass.Set("defaultWeapons", 131, 3).Set("defaultWeaponCounts", 1, 3);
    AddRecord(&writer, 128, shipClass, "Cruiser");
    Load(writer);
    EXPECT_THAT(Warnings(),
                ElementsAre("warning: Cruiser (128) has 2 turreted weapons but its maximum is 1\n",
                            "warning: Cruiser (128) lacks purchase description\n",
                            "warning: weapon ID 128 on ship type 128 lacks corresponding o\237tf resource\n",
                            "warning: weapon ID 131 on ship type 128 lacks corresponding o\237tf resource\n"));
}

TEST_F(ShipClassLoadingTest, EveryIDIsTriedAndNoneFoundIsWarned)
{
    ResourceWriter writer;
    // IDs 128 and 129 are left empty, so a loader that stopped at the first missing ID would not
    // reach this record.
    AddRecord(&writer, 130, RecordBytes(kShipClassLayout).Set("techLevel", 4), "Late");
    // ID 1000 would be class 872. It is expected to be passed over without a warning.
    Add(&writer, kResTypeShip, 1000, RecordBytes(kShipClassLayout).FileOrder(), "Beyond");
    OpenResources(writer);
    LoadShipClasses();
    EXPECT_EQ(ShipClasses[2].techLevel, 4);
    EXPECT_EQ(ShipClasses[0].techLevel, -9999);
    EXPECT_EQ(ShipClasses[0].available, 0);
    EXPECT_EQ(ShipClasses[2].available, 1);
    EXPECT_THAT(Warnings(), IsEmpty());

    // The second half needs a run that finds no records: the files are closed, and the objects are
    // initialised again so that the class loaded above does not carry over.
    CloseAllResFiles();
    InitObjects();
    LoadShipClasses();
    EXPECT_THAT(Warnings(), ElementsAre("warning: no sh\x95p resources found\n"));
}

}  // namespace
