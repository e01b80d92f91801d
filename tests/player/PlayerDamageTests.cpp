// The player's ship in trouble in the sample universe's flight: bombs,
// self-destruct, ejection, the pod's flight and rescue, and death.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotFile.h"
#include "game/flow/Preferences.h"
#include "game/player/Exploration.h"
#include "game/player/FlightText.h"
#include "game/player/KeyBindings.h"
#include "game/player/LegalStatus.h"
#include "game/player/OutfitEffects.h"
#include "game/player/PlayerDamage.h"
#include "game/player/ShipState.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/player/MessageLineText.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// Drives the damage handlers directly, one call per frame, and checks the ship, the globals and
// the message line after chosen numbers of calls. Ships[0] is the ship under test, and the
// fixture's helpers put it in the needed state before a handler runs. The handlers keep their
// progress in shared globals and ship fields, such as SelfDestructTimer, podCountdown and
// deathTimer, so the number and order of calls decide each result. Attributes must be recomputed
// after an outfit changes, which Own does. Tests that loop over cases either reset what the last
// case touched or rebuild the whole fixture.
constexpr int16_t kAltKey = 56;
// An index into GameKeys, like the self-destruct slot below, so the tests press whatever key is
// bound there; kAltKey is passed to SetKey directly as a key code.
constexpr int16_t kEjectKeySlot = 27;
constexpr int16_t kSelfDestructKeySlot = 28;
constexpr int16_t kBombOutfit = 500;
constexpr int16_t kEjectOutfit = 501;
constexpr int16_t kPodClass = 767;

class PlayerDamage : public FlightTest {
protected:
    // Puts the globals these handlers use into a known idle state; -1 in SelfDestructTimer means
    // no countdown is running. The text "before" is a marker: finding it later proves that a
    // handler wrote nothing to the message line.
    void SetUp() override
    {
        FlightTest::SetUp();
        Prefs.skipFades = 1;
        FlightEnded = false;
        FlightKeyUsed = false;
        SelfDestructTimer = -1.0f;
        ShowFlightText("before", 10);
    }

    // Writes a Pascal string: the length in byte 0, then the characters with no terminating zero.
    // An empty text gives length 0, which the nameless bomb case relies on.
    static void SetLabel(uint8_t* label, const char* text)
    {
        label[0] = static_cast<uint8_t>(std::strlen(text));
        std::memcpy(label + 1, text, label[0]);
    }
    // An outfit whose first effect is the modifier, held count times.
    static void Own(int16_t outfit, int16_t modifier, int16_t value, int16_t count)
    {
        OutfitType& o = Outfits[outfit];
        // Clears all four effect slots first, so that nothing the record held before can add to
        // the one effect being tested.
        for (int k = 0; k < 4; ++k) o.modifierType[k] = o.modifierValue[k] = -1;
        o.modifierType[0] = modifier;
        o.modifierValue[0] = value;
        // With 0 here the outfit is lost when the pilot changes ships, which the ejection test
        // checks by expecting a count of 0.
        o.keptOnShipChange = 0;
        PlayerOutfitCounts[outfit] = count;
        UpdatePlayerAttributes();
        ResetPlayerShipCaches();
    }
    // Low enough for HandleEject to accept the ship; at full armour it refuses. The ejection test
    // also finds this 1.0 again on the abandoned hull.
    static void Disable() { Ships[0].armour = 1.0f; }
    // The bare pod as the sample universe would give it.
    static void MakePodClass()
    {
        ShipClass& pod = ShipClasses[kPodClass];
        // Starts from a copy of class 0 so the remaining fields hold usable values, then overrides
        // the shield and armour and strips the default weapons, ammunition and outfits. The 10 and
        // 20 set here are what the ejection test expects on the pod.
        pod = ShipClasses[0];
        pod.maxShield = 10;
        pod.maxArmour = 20;
        std::fill(std::begin(pod.defaultWeaponCounts), std::end(pod.defaultWeaponCounts), int16_t{0});
        std::fill(std::begin(pod.defaultAmmo), std::end(pod.defaultAmmo), int16_t{0});
        std::fill(std::begin(pod.defaultOutfitCounts), std::end(pod.defaultOutfitCounts), int16_t{0});
    }
};

TEST_F(PlayerDamage, ABombGoesOffWithItsName)
{
    struct Case {
        const char* name;
        int16_t modifier;
        int16_t held;
        const char* singular;
        const char* plural;
        std::string message;
    };
    // The number held picks the name and the ending: 3 held uses the plural with string 41, 1 held
    // the singular with string 40. With 2 held and an empty plural, the message falls back to
    // string 38 alone.
    const Case cases[] = {
        {"a hull bomb held three times", 50, 3, "Charge", "Charges",
         GameTextString(39) + " Charges " + GameTextString(41)},
        {"a hull bomb held once", 50, 1, "Charge", "Charges", GameTextString(39) + " Charge " + GameTextString(40)},
        {"a ship bomb held once", 47, 1, "Device", "Devices", GameTextString(39) + " Device " + GameTextString(40)},
        {"a ship bomb without a name", 47, 2, "Device", "", GameTextString(38)},
    };
    for (const Case& c : cases) {
        // Restored for each case, because a ship bomb leaves the ship destroyed and the fixture is
        // not rebuilt in this loop.
        Ships[0].armour = GetMaxArmor(0);
        Ships[0].shield = GetMaxShield(0);
        SetLabel(OutfitSingularNames[kBombOutfit], c.singular);
        SetLabel(OutfitPluralNames[kBombOutfit], c.plural);
        Own(kBombOutfit, c.modifier, 0, c.held);
        ASSERT_NE(PlayerAttributes.bombState, 0) << c.name;
        // Set just short of the end: the first call from 299 must stay silent and the second must
        // set the bomb off.
        PlayerAttributes.bombTimer = 299.0f;
        HandleBombs(Ships[0]);
        EXPECT_EQ(MessageLineText(), "before") << c.name << ": not yet";
        HandleBombs(Ships[0]);
        EXPECT_EQ(MessageLineText(), c.message) << c.name;
        if (c.modifier == 47) EXPECT_TRUE(IsShipDestroyed(0)) << c.name;
        // The hull bomb uses up the whole stack, even when three are held, and the recomputed
        // attributes no longer report a bomb.
        if (c.modifier == 50) {
            EXPECT_EQ(PlayerOutfitCounts[kBombOutfit], 0) << c.name;
            EXPECT_EQ(PlayerAttributes.bombState, 0) << c.name;
        }
        // Takes the outfit away and recomputes, so no armed bomb carries over into the next case.
        PlayerOutfitCounts[kBombOutfit] = 0;
        UpdatePlayerAttributes();
        ShowFlightText("before", 10);
    }
}

TEST_F(PlayerDamage, SelfDestructRunsOnlyWhileTheKeysAreHeld)
{
    struct Case {
        const char* name;
        int framesHeld;
        bool destroyed;
        std::string message;
    };
    const std::string lead = GameTextString(385) + " ";
    // The limit lies between 148 and 149 held calls: after 148 the release still cancels, while
    // the 149th destroys the ship.
    const Case cases[] = {
        {"released at once", 1, false, lead + GameTextString(387)},
        {"released just before the end", 148, false, lead + GameTextString(387)},
        {"held to the end", 149, true, GameTextString(390)},
    };
    for (const Case& c : cases) {
        Ships[0].armour = GetMaxArmor(0);
        Ships[0].shield = GetMaxShield(0);
        Ships[0].target = 3;
        SetKey(kAltKey, true);
        SetKey(GameKeys[kSelfDestructKeySlot], true);
        for (int frame = 0; frame < c.framesHeld; ++frame) HandleSelfDestruct(Ships[0]);
        EXPECT_TRUE(FlightKeyUsed) << c.name;
        SetKey(GameKeys[kSelfDestructKeySlot], false);
        // This call sees the key up. In the first two cases it cancels the countdown; in the last
        // the countdown is already over, so it must leave the destruction message and the timer's
        // -1 alone.
        HandleSelfDestruct(Ships[0]);
        EXPECT_EQ(MessageLineText(), c.message) << c.name;
        EXPECT_FLOAT_EQ(SelfDestructTimer, -1.0f) << c.name;
        EXPECT_EQ(IsShipDestroyed(0), c.destroyed) << c.name;
        // Only destruction clears the target; a cancelled countdown keeps target 3.
        EXPECT_EQ(Ships[0].target, c.destroyed ? -1 : 3) << c.name;
        SetKey(kAltKey, false);
    }
}

TEST_F(PlayerDamage, SelfDestructCountsDownAloud)
{
    SetKey(kAltKey, true);
    SetKey(GameKeys[kSelfDestructKeySlot], true);
    const auto warning = [](const char* seconds) {
        return GameTextString(385) + " " + GameTextString(395) + " " + seconds + " " + GameTextString(389) + ".";
    };
    // Each call takes one frame off, so 30 calls leave 120 and 60 leave 90. Divided by 30 frames a
    // second, these give the spoken 4 and 3. After 29 calls the opening message still stands.
    for (int frame = 0; frame < 29; ++frame) HandleSelfDestruct(Ships[0]);
    EXPECT_EQ(MessageLineText(), GameTextString(385) + " " + GameTextString(386));
    HandleSelfDestruct(Ships[0]);  // 120 frames to go
    EXPECT_EQ(MessageLineText(), warning("4"));
    for (int frame = 0; frame < 30; ++frame) HandleSelfDestruct(Ships[0]);
    EXPECT_EQ(MessageLineText(), warning("3"));
}

TEST_F(PlayerDamage, EjectIsRefusedSilentlyWhileTheShipIsSound)
{
    // The outfit is owned and both keys are down, so the ship's sound state is the one thing left
    // to refuse the ejection. The refusal must not count as a used key either.
    Own(kEjectOutfit, 11, 0, 1);
    const int16_t shipClass = Ships[0].shipClass;
    SetKey(kAltKey, true);
    SetKey(GameKeys[kEjectKeySlot], true);
    HandleEject(Ships[0]);
    EXPECT_EQ(Ships[0].shipClass, shipClass);
    EXPECT_FALSE(FlightKeyUsed);
    EXPECT_EQ(MessageLineText(), "before");
}

TEST_F(PlayerDamage, EjectLeavesTheHullAndFliesThePod)
{
    struct Case {
        const char* name;
        bool podClassLoaded;
        float shield, armour;
    };
    const Case cases[] = {
        {"into the bare pod", true, 10.0f, 20.0f},
        {"a universe without the pod class", false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // The first case uses the setup the framework has already run; later ones rebuild the
        // fixture by hand, since an ejection changes the ship, its class and other slots. The
        // framework's own teardown then closes the last case.
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        if (c.podClassLoaded) {
            MakePodClass();
        } else {
            // An all-zero record stands for an absent class. The ejection still goes through, but
            // the pod has 0 shield and 0 armour.
            ShipClasses[kPodClass] = ShipClass{};
        }
        Own(kEjectOutfit, 11, 0, 1);
        Disable();
        ShipObject& attacker = PlaceBeside(20, 300.0f, 0.0f);
        attacker.target = 0;
        // Class and position are read before ejecting, because afterwards Ships[0] is the pod and
        // the old hull has to be found in another slot.
        const int16_t oldClass = Ships[0].shipClass;
        const float x = Ships[0].x;
        SetKey(kAltKey, true);
        SetKey(GameKeys[kEjectKeySlot], true);
        HandleEject(Ships[0]);
        ReleaseInput();

        const ShipObject& p = Ships[0];
        EXPECT_TRUE(FlightKeyUsed) << c.name;
        EXPECT_EQ(p.shipClass, kPodClass) << c.name;
        EXPECT_EQ(p.podCountdown, 350) << c.name;
        EXPECT_FLOAT_EQ(p.shield, c.shield) << c.name;
        EXPECT_FLOAT_EQ(p.armour, c.armour) << c.name;
        EXPECT_EQ(p.target, -1) << c.name;
        EXPECT_EQ(attacker.target, -1) << c.name;
        EXPECT_EQ(PlayerOutfitCounts[kEjectOutfit], 0) << c.name << ": not kept with the pilot";
        // Looks for the hull by its old class. Slot 0 is skipped as the pod and slot 20 as the
        // attacker, which could otherwise be mistaken for it.
        int16_t hull = -1;
        for (int16_t slot = 1; slot < kShipSlots; ++slot)
            if (slot != 20 && Ships[slot].active != 0 && Ships[slot].shipClass == oldClass) hull = slot;
        ASSERT_GE(hull, 0) << c.name;
        EXPECT_EQ(Ships[hull].aiType, -1) << c.name;
        EXPECT_FLOAT_EQ(Ships[hull].x, x) << c.name;
        EXPECT_FLOAT_EQ(Ships[hull].armour, 1.0f) << c.name;
    }
}

TEST_F(PlayerDamage, PodFliesStraightOnThenThePilotIsRescued)
{
    struct Case {
        const char* name;
        uint8_t strictPlay;
    };
    const Case cases[] = {{"strict play saves the pilot", 1}, {"other pilots are not saved", 0}};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "halcyra-rescue-test";
    for (const Case& c : cases) {
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        // Emptied before each case, so a pilot file found at the end can only come from that
        // case's rescue.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        char* mac = WindowsPathToMac(folder.string().c_str());
        ASSERT_NE(mac, nullptr);
        // Maps volume 7 to the temporary folder, so the pilot path "7:" set below writes there and
        // not among real pilots. The converted path is this test's to free.
        ASSERT_EQ(SetPathPrefix(7, mac), 0);
        DisposePtr(mac);
        std::strcpy(PilotFolderPath, "7:");
        NoPilotSaving = NoPilotWriting = false;
        SetLabel(PilotName, "Rescued");
        StrictPlay = c.strictPlay;

        MakePodClass();
        Own(kEjectOutfit, 11, 0, 1);
        Disable();
        SetKey(kAltKey, true);
        SetKey(GameKeys[kEjectKeySlot], true);
        HandleEject(Ships[0]);
        ReleaseInput();
        ASSERT_EQ(Ships[0].podCountdown, 350) << c.name;
        const int16_t heading = static_cast<int16_t>(Ships[0].heading);
        // Looked up before the flight, since the rescue moves the player to another system and the
        // search starts from the current one.
        const int16_t rescue = FindRescueStellar(Ships[0].systemIndex);

        // 349 calls bring the countdown from 350 to 1 with the heading unchanged in whole degrees.
        // The 350th call still returns true as the rescue's frame, and the 351st returns false
        // because no pod is flying.
        for (int frame = 1; frame < 350; ++frame) {
            ASSERT_TRUE(HandlePodFlight(Ships[0])) << frame;
            ASSERT_EQ(static_cast<int16_t>(Ships[0].heading), heading) << frame;
        }
        EXPECT_EQ(Ships[0].podCountdown, 1);
        EXPECT_EQ(Ships[0].shipClass, kPodClass);
        EXPECT_TRUE(HandlePodFlight(Ships[0])) << c.name << ": the rescue's frame";
        EXPECT_FALSE(HandlePodFlight(Ships[0])) << c.name;

        const ShipObject& p = Ships[0];
        EXPECT_EQ(p.shipClass, 0) << c.name;
        // Without a rescue stellar (a negative index) the player ends up in system 0.
        EXPECT_EQ(p.systemIndex, rescue >= 0 ? StellarAt(rescue).systemIndex : 0) << c.name;
        EXPECT_FLOAT_EQ(p.armour, GetMaxArmor(0)) << c.name;
        const std::string className(reinterpret_cast<const char*>(ShipClasses[0].name + 1), ShipClasses[0].name[0]);
        const std::string shipName(reinterpret_cast<const char*>(ShipName + 1), ShipName[0]);
        // The new ship is named after its class, followed by a space and four digits from 1 to 9,
        // never 0.
        EXPECT_TRUE(std::regex_match(shipName, std::regex(className + " [1-9]{4}"))) << shipName;
        for (int16_t s = 0; s < kSystemCount; ++s) ASSERT_EQ(PlayerLegalRecord[s], InitialLegalRecord(s)) << s;
        EXPECT_EQ(std::filesystem::exists(folder / "Rescued.plt"), c.strictPlay != 0) << c.name;
        std::filesystem::remove_all(folder);
    }
}

TEST_F(PlayerDamage, DeadPlayerCountsToTheEnd)
{
    struct Case {
        const char* name;
        float start;
        int framesToEnd;
    };
    // The cases fit a timer that falls by 1 a call and ends the flight at -240 or below. From
    // -0.5, 239 calls give -239.5, which is not enough, and the 240th gives -240.5.
    const Case cases[] = {
        {"from 0", 0.0f, 240},
        {"a fraction off whole steps", -0.5f, 240},
        {"just short of the end", -239.0f, 1},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since the previous one left it set.
        FlightEnded = false;
        Ships[0].active = 0;
        Ships[0].deathTimer = c.start;
        Ships[0].target = 4;
        for (int frame = 1; frame < c.framesToEnd; ++frame) HandleDeadPlayer(Ships[0]);
        EXPECT_FALSE(FlightEnded) << c.name;
        HandleDeadPlayer(Ships[0]);
        EXPECT_TRUE(FlightEnded) << c.name;
        EXPECT_EQ(Ships[0].target, -1) << c.name;
    }
}

TEST_F(PlayerDamage, HomeStartsOverWhileDead)
{
    Ships[0].active = 0;
    Ships[0].deathTimer = -10.0f;
    // A weapon is selected so that the -1 afterwards shows the restart cleared the choice, not
    // just that the ship is active again.
    Ships[0].secondaryWeapon = 2;
    SetKey(96, true);
    HandleDeadPlayer(Ships[0]);
    EXPECT_EQ(Ships[0].active, 1);
    EXPECT_EQ(Ships[0].secondaryWeapon, -1);
    EXPECT_FALSE(FlightEnded);
}

TEST_F(PlayerDamage, DisabledShipDriftsAndTheLockoutRunsDown)
{
    Disable();
    Ships[0].vx = 2.0f;
    // Half a step is left, so one call carries the lock-out past zero to -0.5. The second call
    // must not lower it further, while the drift slows by 0.5% a call.
    RepairLockout = 0.5f;
    HandleDisabledPlayer(Ships[0]);
    EXPECT_FLOAT_EQ(Ships[0].vx, 2.0f * 0.995f);
    EXPECT_FLOAT_EQ(RepairLockout, -0.5f);
    HandleDisabledPlayer(Ships[0]);
    EXPECT_FLOAT_EQ(RepairLockout, -0.5f) << "it stops below 0";
}

}  // namespace
