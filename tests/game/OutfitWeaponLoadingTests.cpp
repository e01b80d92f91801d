/*
 * Writes outfit and weapon records into a resource file, loads both tables and checks the repaired
 * values and the warnings. The table-driven tests build one record a row as ID 128, change only
 * the fields the row is about, and look at slot 0. The other tests write several records at once,
 * because grouping, sub-munition chains and ammunition checks depend on how records refer to each
 * other. Resources have to be opened before the loaders run, and the results are read from the
 * global tables afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/data/RecordTexts.h"
#include "game/player/Util.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/RecordFieldsOutfit.h"

#include "platform/Forbidden.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Adds to the universe fixture the one step these tests share, loading outfits and weapons
// together.
class OutfitWeaponLoadingTest : public UniverseTest {
protected:
    void Load(const ResourceWriter& writer)
    {
        OpenResources(writer);
        LoadBoth();
    }
    static void LoadBoth()
    {
        // Both tables are loaded even when a test looks at one, since the ammunition warnings
        // compare outfits with weapons.
        LoadOutfits();
        LoadWeapons();
    }
};

TEST_F(OutfitWeaponLoadingTest, OutfitRules)
{
    // Each row changes an empty record, then tests the loaded outfit and lists its exact warnings.
    // Whether a modifier's value is a weapon ID depends on its type: with type 1, 130 becomes
    // index 2, and with type 21, 500 is past the table and becomes -1, but with type 2, 500 is a
    // plain number. Availability 150 is clamped to 100 and the outfit is then checked for a
    // picture and description; -3 becomes 0 and is not. The 64-character name is cut to 63, the
    // count in its Pascal length byte.
    const struct {
        const char* what;
        std::function<void(RecordBytes&)> set;
        std::function<bool(const OutfitType&)> holds;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a weapon ID becomes an index",
         [](RecordBytes& r) { r.Set("modifierType1", 1).Set("modifierValue1", 130); },
         [](const OutfitType& o) { return o.modifierType[0] == 1 && o.modifierValue[0] == 2; },
         {}},
        {"a weapon ID past the table is none",
         [](RecordBytes& r) { r.Set("modifierType3", 21).Set("modifierValue3", 500); },
         [](const OutfitType& o) { return o.modifierValue[2] == -1; },
         {"warning: Pod (128) refers to w\221ap ID 500 past its table\n"}},
        {"other kinds keep their value",
         [](RecordBytes& r) { r.Set("modifierType2", 2).Set("modifierValue2", 500); },
         [](const OutfitType& o) { return o.modifierValue[1] == 500; },
         {}},
        {"government code with a condition",
         [](RecordBytes& r) { r.Set("govtRule", 1200); },
         [](const OutfitType& o) { return o.govtRule == 1200; },
         {}},
        {"government code outside the ranges",
         [](RecordBytes& r) { r.Set("govtRule", 900); },
         [](const OutfitType& o) { return o.govtRule == -1; },
         {}},
        {"kept flag",
         [](RecordBytes& r) { r.Set("flags", 0x4); },
         [](const OutfitType& o) { return o.keptOnShipChange == 1; },
         {}},
        {"availability clamped, and checked for picture and description",
         [](RecordBytes& r) { r.Set("availability", 150); },
         [](const OutfitType& o) { return o.availability == 100; },
         {"warning: Pod (128) lacks outfit picture\n", "warning: Pod (128) lacks description\n"}},
        {"negative availability",
         [](RecordBytes& r) { r.Set("availability", -3); },
         [](const OutfitType& o) { return o.availability == 0; },
         {}},
        {"texts read within their fields",
         [](RecordBytes& r) { r.Text("singularName", std::string(64, 's')).Text("onSell", "b1"); },
         [](const OutfitType& o) { return OutfitSingularNames[0][0] == 63 && std::string(o.onSell) == "b1"; },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRow();
        // A fresh record for each row keeps one row's fields from leaking into the next.
        RecordBytes outfit(kOutfitLayout);
        c.set(outfit);
        // The name given here is the one the expected warnings quote, as in "Pod (128)".
        OpenRecord(outfit, "Pod");
        LoadBoth();
        EXPECT_TRUE(c.holds(Outfits[0]));
        // The whole list is compared, so a row with an empty list also demands that its repair is
        // silent.
        EXPECT_EQ(Warnings(), c.warnings);
    }
}

TEST_F(OutfitWeaponLoadingTest, OutfitsWithOneSingularNameFormAGroup)
{
    ResourceWriter writer;
    AddRecord(&writer, 128, RecordBytes(kOutfitLayout).Text("singularName", "X"), "a");
    AddRecord(&writer, 129, RecordBytes(kOutfitLayout).Text("singularName", "Y"), "b");
    AddRecord(&writer, 130, RecordBytes(kOutfitLayout).Text("singularName", "X"), "c");
    // This record and the next have no singular name. Two blank names must not count as equal, so
    // each stays listed as itself.
    AddRecord(&writer, 131, RecordBytes(kOutfitLayout), "d");
    AddRecord(&writer, 132, RecordBytes(kOutfitLayout), "e");
    Load(writer);
    EXPECT_EQ(Outfits[0].listedAs, 0);
    EXPECT_EQ(Outfits[1].listedAs, 1);
    // The third outfit shares the name X with the first and is listed under the lowest index of
    // the group, 0, although another outfit lies between them.
    EXPECT_EQ(Outfits[2].listedAs, 0);
    EXPECT_EQ(Outfits[3].listedAs, 3);
    EXPECT_EQ(Outfits[4].listedAs, 4);
    EXPECT_EQ(Outfits[5].techLevel, 0x7FFF) << "past the last resource";
}

TEST_F(OutfitWeaponLoadingTest, WeaponRulesAndRanges)
{
    // These rows have no warning column, because every repair here must be silent. Fields a row
    // leaves alone are zero, which is why the burst count and default charge colour rows set
    // nothing. A shot's range is lifetime times speed over 100, so 30 and 500 give 150; a beam's
    // is its length.
    const struct {
        const char* what;
        std::function<void(RecordBytes&)> set;
        std::function<bool(const WeaponType&)> holds;
    } cases[] = {
        {"guidance 2", [](RecordBytes& r) { r.Set("guidance", 2).Set("flags2", 3); },
         [](const WeaponType& w) { return w.guidance == 1 && w.flags2 == 12542; }},
        {"segment density 1",
         [](RecordBytes& r) { r.Set("segmentDensity", 1).Set("beamLength", 100).Set("glowStep", 5); },
         [](const WeaponType& w) {
             // A density of 1 is raised to 2 and turns the glow step off, whatever was stored.
             // Width and jitter were left at zero and come out as 1.
             return w.segmentDensity == 2 && w.glowStep == 0 && w.beamWidth == 1 && w.beamJitter == 1;
         }},
        {"glow step of a beam", [](RecordBytes& r) { r.Set("beamLength", 100).Set("glowStep", -2); },
         [](const WeaponType& w) { return w.glowStep == 16 && w.range == 100.0f; }},
        {"beam colours at depth 16",
         [](RecordBytes& r) { r.Set("guidance", 3).Set("beamColor", 0xFF8000).Set("glowColor", 0x0000FF); },
         [](const WeaponType& w) { return w.colors[0] == 0x7E00 && w.colors[1] == 0x001F; }},
        {"colours of shots stay as colours", [](RecordBytes& r) { r.Set("guidance", 1).Set("beamColor", 0xFF8000); },
         [](const WeaponType& w) {
             // Only the beam's colour is packed to 16 bits, where 0xFF8000 becomes 0x7E00. With
             // guidance 1 the packed slot stays 0 and the colour keeps its wide channels.
             return w.colors[0] == 0 && w.beamColor.red == 0xFF00 && w.beamColor.green == 0x8000;
         }},
        {"default charge colour", [](RecordBytes&) {}, [](const WeaponType& w) { return w.colors[3] == 0x001F; }},
        {"smoke above 7", [](RecordBytes& r) { r.Set("smokeGraphic", 9); },
         [](const WeaponType& w) { return w.smokeGraphic == 0; }},
        {"negative smoke", [](RecordBytes& r) { r.Set("smokeGraphic", -1); },
         [](const WeaponType& w) { return w.smokeGraphic == 0; }},
        {"burst count 0", [](RecordBytes&) {}, [](const WeaponType& w) { return w.burstCount == -1; }},
        {"inaccuracy -1 and angle -1", [](RecordBytes& r) { r.Set("inaccuracy", -1).Set("subAngle", -1); },
         [](const WeaponType& w) { return w.inaccuracy == 0 && w.subAngle == 0; }},
        {"jamming clamped", [](RecordBytes& r) { r.Set("jamming", 300, 1).Set("jamming", -5, 2); },
         [](const WeaponType& w) { return w.jamming[1] == 100 && w.jamming[2] == 0; }},
        {"sub-munition of no weapon", [](RecordBytes& r) { r.Set("subCount", 3).Set("subType", 100); },
         [](const WeaponType& w) { return w.subCount == 0 && w.subType == -1; }},
        {"a shot's range", [](RecordBytes& r) { r.Set("guidance", 4).Set("lifetime", 30).Set("speed", 500); },
         [](const WeaponType& w) { return w.range == 150.0f; }},
        {"its own sub-munition with a limit of 3",
         [](RecordBytes& r) {
             // The weapon releases itself, up to 3 times. Its own flight of 30 * 500 / 100 = 150
             // is followed by three more, which makes 150 * 4 = 600.
             r.Set("guidance", 1).Set("lifetime", 30).Set("speed", 500).Set("subCount", 1);
             r.Set("subType", 128).Set("subLimit", 3);
         },
         [](const WeaponType& w) { return w.range == 600.0f; }},
        {"range of other guidances", [](RecordBytes& r) { r.Set("guidance", 5).Set("lifetime", 30).Set("speed", 500); },
         [](const WeaponType& w) { return w.range == 0.0f; }},
        {"hit sparks", [](RecordBytes& r) { r.Set("hitSparkLife", 9).Set("hitSparkSpeed", 250); },
         [](const WeaponType& w) { return w.hitSparkLife == 9 && std::abs(w.hitSparkSpeed - 2.5f) < 1e-5f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRow();
        RecordBytes weapon(kWeaponLayout);
        c.set(weapon);
        OpenRecord(weapon, "Gun");
        LoadBoth();
        EXPECT_TRUE(c.holds(Weapons[0]));
        EXPECT_THAT(Warnings(), IsEmpty());
        // Only record 128 exists, so the next slot must still carry the guidance that marks an
        // empty weapon.
        EXPECT_EQ(Weapons[1].guidance, -9999);
    }
}

TEST_F(OutfitWeaponLoadingTest, ASubMunitionCycleEnds)
{
    // Builds a shot with a range of 10 * 100 / 100 = 10 that releases one sub-munition, named by
    // its resource ID.
    auto chained = [](int16_t next) {
        RecordBytes r(kWeaponLayout);
        r.Set("guidance", 1).Set("lifetime", 10).Set("speed", 100).Set("subCount", 1).Set("subType", next);
        return r;
    };
    ResourceWriter writer;
    AddRecord(&writer, 128, chained(129), "A");
    AddRecord(&writer, 129, chained(130), "B");
    // Closes the ring back to the first weapon. A range that followed the links without a stop
    // would never finish.
    AddRecord(&writer, 130, chained(128), "C");
    Load(writer);
    // Each weapon of the ring counts once, 10 + 10 + 10 = 30, and starting from the second gives
    // the same sum.
    EXPECT_EQ(Weapons[0].range, 30.0f);
    EXPECT_EQ(Weapons[1].range, 30.0f);
}

TEST_F(OutfitWeaponLoadingTest, ParticleShadesStayInTheirChannel)
{
    // The shades are drawn at random, so a fixed seed makes each run check the same ones.
    RandomSeed = 12345;
    ResourceWriter writer;
    AddRecord(&writer, 128, RecordBytes(kWeaponLayout).Set("particleColor", 0x0000FF).Set("particleSpeed", 200),
              "Blue");
    Load(writer);
    for (const auto& shade : Weapons[0].particleShades) {
        // The mask covers the red and green bits of a 16-bit colour. Pure blue packs to 31, the
        // top of its channel, so brightening it further would carry into green.
        EXPECT_EQ(shade.color & 0x7FE0, 0) << "blue spilled into green: " << shade.color;
        EXPECT_GE(shade.color & 0x1F, 19);
        // The stored 200 stands for a speed of 2.0, and the shades may vary from it by 40 percent:
        // 1.2 up to 2.8.
        EXPECT_GE(shade.speed, 1.2f);
        EXPECT_LE(shade.speed, 2.8f);
    }
}

TEST_F(OutfitWeaponLoadingTest, AmmunitionChecks)
{
    ResourceWriter writer;
    // 128 draws from 129, which uses its own; 130 draws from 131, which does not;
    // 132 is a fighter bay that 133 draws from.
    AddRecord(&writer, 128, RecordBytes(kWeaponLayout).Set("guidance", 1).Set("ammoType", 1), "w0");
    // The ammunition type is a weapon index and not an ID, so 1 names this very weapon, 129. That
    // makes it a proper source for the one before it.
    AddRecord(&writer, 129, RecordBytes(kWeaponLayout).Set("guidance", 1).Set("ammoType", 1), "w1");
    AddRecord(&writer, 130, RecordBytes(kWeaponLayout).Set("guidance", 1).Set("ammoType", 3), "w2");
    AddRecord(&writer, 131, RecordBytes(kWeaponLayout).Set("guidance", 1).Set("ammoType", -1), "w3");
    AddRecord(&writer, 132, RecordBytes(kWeaponLayout).Set("guidance", 99).Set("ammoType", 4), "w4");
    // Its source does draw from itself, index 4 being weapon 132, yet a warning is still expected
    // because of that weapon's guidance of 99.
    AddRecord(&writer, 133, RecordBytes(kWeaponLayout).Set("guidance", 1).Set("ammoType", 4), "w5");
    // Outfits granting ammunition to: weapon 1 (fine), 3 (uses none), 2 (not its own), 200 (none).
    auto ammo = [](int16_t weapon) {
        // Modifier type 3 grants ammunition, and its value is a resource ID, unlike the index in a
        // weapon's ammunition type.
        return RecordBytes(kOutfitLayout).Set("modifierType1", 3).Set("modifierValue1", weapon);
    };
    AddRecord(&writer, 128, ammo(129), "o0");
    AddRecord(&writer, 129, ammo(131), "o1");
    AddRecord(&writer, 130, ammo(130), "o2");
    // 200 draws only the warning about a weapon that does not exist, not the one about an ID past
    // the table that 500 gives in the outfit rules.
    AddRecord(&writer, 131, ammo(200), "o3");
    Load(writer);
    // The match is exact and in order: warnings about weapons come first, then those about
    // outfits, each by rising ID. Weapon 128 and outfit 128 are the correct cases and must add
    // nothing.
    EXPECT_THAT(Warnings(),
                ElementsAre("warning: weapon 130 probably shouldn't draw ammo from weapon 131\n",
                            "warning: weapon 133 probably shouldn't draw ammo from weapon 132\n",
                            "warning: outfit item 129 grants ammo to weapon 131, which doesn't use ammo\n",
                            "warning: outfit item 130 grants ammo to weapon 130, which doesn't use its own ammo\n",
                            "warning: outfit item 131 grants ammo to nonexisent weapon\n"));
}

}  // namespace
