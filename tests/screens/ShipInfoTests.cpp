// The ship information sheet: its performance words, range, free mass and
// armament, and the layout a description's picture chooses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/RecordTexts.h"
#include "game/player/FlightText.h"
#include "game/screens/ShipInfo.h"
#include "tests/screens/ShipyardFixture.h"

#include "platform/Forbidden.h"

namespace {

// Fills ship class, outfit and weapon records by hand and checks the words, numbers and layout
// that the information sheet derives from them, without opening the sheet. The game texts name
// their own numbers, so a result such as "3 <240>" shows which entry was picked. Fields that a
// test does not set keep what the base fixture's initialisation gave them.
constexpr int16_t kClass = 5;

class ShipInfoTest : public ShipyardTest {
protected:
    void SetUp() override
    {
        ShipyardTest::SetUp();
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, GameTexts());
        // Picture 200 is the only one supplied, which is what makes ID 128 in the layout test a
        // picture that is named but missing.
        Add(&writer, kResTypePict, 200, PictOf(4, 4, std::vector<uint16_t>(16, 0x7FFF)));
        OpenResources(writer);
    }
    // Writes a length byte followed by the characters, with no terminator: "Gnat" becomes 4 and
    // four letters. Nothing checks the size, so the text must fit the field and stay within 255
    // characters.
    static void Name(uint8_t* field, const std::string& text)
    {
        field[0] = static_cast<uint8_t>(text.size());
        std::memcpy(field + 1, text.data(), text.size());
    }
};

TEST_F(ShipInfoTest, PerformanceWordsFollowTheirThresholds)
{
    // Values close to each other pin a threshold from both sides: 0.074 still gets word 245 while
    // 0.073 drops to 246. Zero and negative values share word 396.
    const struct {
        float acceleration;
        int16_t word;
    } accelerations[] = {
        {0.1f, 245},  {0.074f, 245}, {0.073f, 246}, {0.04f, 247}, {0.03f, 248},
        {0.02f, 249}, {0.01f, 250},  {0.0f, 396},   {-0.5f, 396},
    };
    for (const auto& c : accelerations) {
        SCOPED_TRACE(c.acceleration);
        EXPECT_EQ(AccelerationWord(c.acceleration), c.word);
    }
    // 5.0 itself gets the second word, 246, so reaching 5.0 is not enough for the top one.
    const struct {
        float turn;
        int16_t word;
    } turns[] = {
        {5.5f, 245}, {5.0f, 246}, {4.5f, 246}, {3.5f, 247}, {2.5f, 248}, {1.5f, 249}, {0.5f, 250}, {0.0f, 396},
    };
    for (const auto& c : turns) {
        SCOPED_TRACE(c.turn);
        EXPECT_EQ(TurnWord(c.turn), c.word);
    }
}

TEST_F(ShipInfoTest, ThresholdsAreDoublesAgainstTheSinglePrecisionValue)
{
    // Stored as floats, 0.025 and 0.013 come out a little above themselves in
    // double precision, and so already pass their own threshold.
    ASSERT_GT(static_cast<double>(0.025f), 0.025);
    // The assertion above is the premise of this line: if the float were not above the double, the
    // next word down, 249, could be the right answer.
    EXPECT_EQ(AccelerationWord(0.025f), 248);
    ASSERT_GT(static_cast<double>(0.013f), 0.013);
    EXPECT_EQ(AccelerationWord(0.013f), 249);
}

TEST_F(ShipInfoTest, RangeInWholeJumps)
{
    // A jump takes 100 units of fuel, so 300 gives 3 with the plural text 240, and 100 gives 1
    // with the singular 239. With no fuel, text 335 stands alone without a number.
    const struct {
        int16_t fuel;
        const char* text;
    } cases[] = {{300, "3 <240>"}, {100, "1 <239>"}, {0, "<335>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuel);
        ShipClasses[kClass].fuel = c.fuel;
        EXPECT_EQ(ShipInfoFuelText(kClass), c.text);
    }
}

TEST_F(ShipInfoTest, FreeMassTakesOffTheDefaultEquipmentButNeverGoesBelowZero)
{
    constexpr int16_t kGun = 3, kGunOutfit = 7, kAmmoOutfit = 8, kPlate = 9, kUnsold = 10;
    ::ShipClass& c = ShipClasses[kClass];
    c.outfitSpace = 50;
    c.defaultWeaponCounts[kGun] = 2;
    c.defaultAmmo[kGun] = 5;
    for (int16_t o : {kGunOutfit, kAmmoOutfit, kPlate}) Outfits[o].techLevel = 1;
    // Effect type 1 ties an outfit to the weapon numbered in modifierValue, and type 3 ties it to
    // that weapon's ammunition. This is how the weapon counts of a class find their masses.
    Outfits[kGunOutfit].modifierType[0] = 1;
    Outfits[kGunOutfit].modifierValue[0] = kGun;
    Outfits[kGunOutfit].mass = 6;
    Outfits[kAmmoOutfit].modifierType[0] = 3;
    Outfits[kAmmoOutfit].modifierValue[0] = kGun;
    Outfits[kAmmoOutfit].mass = 1;
    Outfits[kPlate].mass = 10;
    Outfits[kUnsold].mass = 100;
    // Tech level 32767 marks an outfit that is never sold. Its mass of 100 must be left out, or
    // the result below would already be zero.
    Outfits[kUnsold].techLevel = 32767;
    c.defaultOutfits[0] = kPlate;
    c.defaultOutfitCounts[0] = 2;
    c.defaultOutfits[1] = kUnsold;
    c.defaultOutfitCounts[1] = 1;
    // Two guns of 6 make 12, five rounds of 1 make 5 and two plates of 10 make 20, leaving 13 of
    // 50.
    EXPECT_EQ(ShipInfoFreeMass(kClass), 50 - 12 - 5 - 20);

    // Four plates weigh 40, so the load is 57 against a space of 50, and the result stops at 0
    // instead of -7.
    c.defaultOutfitCounts[0] = 4;
    EXPECT_EQ(ShipInfoFreeMass(kClass), 0);
}

// Two outfits with the same first effect for the class's weapon, of masses 3
// and 6: an outfit that is never sold does not stand for the weapon.
TEST_F(ShipInfoTest, FreeMassWeighsTheFirstSoldOutfitForEachWeapon)
{
    constexpr int16_t kGun = 3, kFirst = 7, kSecond = 8, kNeverSold = 32767;
    const struct {
        const char* what;
        int16_t effect;
        int16_t firstTech, secondTech;
        // The class carries one gun and two rounds. Both outfits take the same effect in a row, so
        // either the gun or the ammunition has no outfit there and weighs nothing.
        int32_t free;
    } cases[] = {
        {"unsold launcher before a sold one", 1, kNeverSold, 1, 50 - 6},
        {"sold launcher before an unsold one", 1, 1, kNeverSold, 50 - 3},
        {"no launcher sold", 1, kNeverSold, kNeverSold, 50},
        {"unsold ammunition before a sold one", 3, kNeverSold, 1, 50 - 2 * 6},
    };
    ::ShipClass& c = ShipClasses[kClass];
    c.outfitSpace = 50;
    c.defaultWeaponCounts[kGun] = 1;
    c.defaultAmmo[kGun] = 2;
    Outfits[kFirst].mass = 3;
    Outfits[kSecond].mass = 6;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        for (int16_t o : {kFirst, kSecond}) {
            Outfits[o].modifierType[0] = t.effect;
            Outfits[o].modifierValue[0] = kGun;
        }
        Outfits[kFirst].techLevel = t.firstTech;
        Outfits[kSecond].techLevel = t.secondTech;
        EXPECT_EQ(ShipInfoFreeMass(kClass), t.free);
    }
}

TEST_F(ShipInfoTest, ArmamentNamesTheOutfitsOrTheWeaponWhereNoOutfitDoes)
{
    constexpr int16_t kGun = 3, kBay = 4, kBare = 6, kGunOutfit = 7, kFighterOutfit = 8;
    ::ShipClass& c = ShipClasses[kClass];
    EXPECT_TRUE(ShipInfoArmament(kClass).empty());

    // Guidance 99 makes the weapon a bay. Its line names the type 3 outfit, the fighter, where an
    // ordinary weapon's line names the type 1 outfit.
    Weapons[kBay].guidance = 99;
    Outfits[kGunOutfit].modifierType[0] = 1;
    Outfits[kGunOutfit].modifierValue[0] = kGun;
    Name(Outfits[kGunOutfit].name, "Pulse Gun");
    Outfits[kFighterOutfit].modifierType[0] = 3;
    Outfits[kFighterOutfit].modifierValue[0] = kBay;
    Name(Outfits[kFighterOutfit].name, "Gnat");
    Name(WeaponNames[kBare], "Flak Turret");
    c.defaultWeaponCounts[kGun] = 2;
    c.defaultAmmo[kGun] = 40;
    c.defaultWeaponCounts[kBay] = 1;
    c.defaultAmmo[kBay] = 1;
    c.defaultWeaponCounts[kBare] = 1;
    // The lines follow the weapon numbers 3, 4, 6. Two guns take the plural and have their 40
    // rounds appended; weapon 6 has no outfit, so its own name is used.
    EXPECT_EQ(ShipInfoArmament(kClass),
              (std::vector<std::string>{"2 Pulse Guns + 40 <243>", "1 Gnat", "1 Flak Turret"}));
}

TEST_F(ShipInfoTest, TheDescriptionPictureChoosesTheLayout)
{
    // IDs below 128 count as no picture. From 128 on the background changes to 8507 even if the
    // picture cannot be loaded, but dialog 1019 is chosen only when it was.
    const struct {
        int16_t pictureID;
        int16_t dialog;
        int16_t background;
        bool picture;
    } cases[] = {
        {0, 1005, 8506, false},
        {127, 1005, 8506, false},
        {128, 1005, 8507, false},  // named but missing
        {200, 1019, 8507, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictureID);
        const ShipInfoLayout layout = ChooseShipInfoLayout(c.pictureID);
        EXPECT_EQ(layout.dialogID, c.dialog);
        EXPECT_EQ(layout.backgroundID, c.background);
        EXPECT_EQ(layout.picture != nullptr, c.picture);
        // The layout hands its picture over to the caller, who has to release it; for the first
        // three rows it is null.
        KillPicture(layout.picture);
    }
}

}  // namespace
