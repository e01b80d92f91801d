// Hailing and boarding from flight on the sample flight: the refusals, the
// ships that answer, and what boarding a disabled ship brings. The screens
// themselves are not built yet; a screen shows itself here by its sound (the
// boarding screen) or by the keys it latches on closing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Contact.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/KeyLatches.h"
#include "game/player/ShipState.h"
#include "game/ships/ShipAttributes.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/player/MessageLineText.h"
#include "tests/player/PlayerFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kAltKey = 56;
constexpr int16_t kT = 3;  // the target's slot
// The entry of InterfaceSounds that the fixture fills so that kBoardingSound has something to
// play.
constexpr int kBoardingSoundIndex = 8;
constexpr int16_t kBayWeapon = 250;
constexpr int16_t kBayAmmunition = 511;

// Tests prepare the target with Derelict, act through Board or HailTarget, and read the outcome
// from the message line, the sounds playing and the key latches. These outlast a call, so cases
// run in a loop have to reset them between attempts.
class ContactTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Heard asks whether a voice is playing the sound, so the boarding sound needs a sample of
        // its own.
        InterfaceSounds[kBoardingSoundIndex] = MakeTestSample(std::vector<uint8_t>(4096, 7), 22050);
        ShipObject& player = Ships[0];
        // The player starts with no target and no navigation goal, at rest and heading 0, and the
        // cases measure drift and angles against that.
        player.target = -1;
        player.navMode = -1;
        player.navTarget = -1;
        player.heading = 0.0f;
        player.vx = player.vy = 0.0f;
        // All slots are emptied so that the mission a test puts in slot 0 is the only one running.
        for (int16_t m = 0; m < kActiveMissionCount; ++m) ClearMissionSlot(m);
        system_ = GetCurrentSystem();
        government_ = SystemAt(system_).government;
        // The crime checks read the legal record in this system, so it needs a government from the
        // table.
        ASSERT_TRUE(GovernmentInTable(government_));
        // A penalty above zero is what lets the legal record fall below 0 when a ship of this
        // government is boarded.
        Governments[government_].crimePenalty[2] = 20;
        // This text is the marker for an untouched message line: ExpectMessage with 0 looks for it
        // again.
        ShowFlightText("before", 10);
    }

    // The target: a disabled ship of the player's class (crewed) beside him,
    // of the system's government, nobody's, no person, no mission.
    static ShipObject& Derelict(float dx = 10.0f, float dy = 0.0f)
    {
        ShipObject& t = PlaceBeside(kT, dx, dy);
        // One point of armour leaves the ship disabled; the hailing tests raise it to 100 to get a
        // working ship.
        t.armour = 1.0f;
        t.government = SystemAt(GetCurrentSystem()).government;
        t.person = -1;
        t.missionSlot = -1;
        t.captureKind = -1;
        t.beingBoarded = 0;
        t.hiredEscort = 0;
        t.aiType = 3;
        // With no sprite there is no frame to measure the reach by; the default distance of 10 is
        // then within reach, and 17 is not.
        t.baseSprite = nullptr;
        // Crew belongs to the class, which the player's ship shares. Setting it on each call
        // undoes the case that takes the crew away.
        ShipClasses[t.shipClass].crew = 1;
        Ships[0].target = kT;
        return t;
    }

    // One attempt: a fresh press of the board key.
    static void Board()
    {
        // A latch left from the last attempt would make the key count as still held down.
        KeyLatchState(FlightLatch::Board) = false;
        BoardTarget();
    }

    static bool Heard(int16_t id) { return FlightSoundPlaying(id); }
    // A sound can outlast the case that started it, and Heard would then report it for the next
    // one.
    static void Silence() { Sound_Stop(kSoundAllVoices); }

    // The message line shows game text n for the frames; 0: it was left alone.
    static void ExpectMessage(int16_t n, int16_t frames)
    {
        // The frames argument is ignored here, as the marker text keeps its own time.
        if (n == 0) {
            EXPECT_EQ(MessageLineText(), "before");
            return;
        }
        EXPECT_EQ(MessageLineText(), GameTextString(n));
        EXPECT_EQ(StatusMessageLine.remainingFrames, frames);
    }

    // The player's first bay carries fighters of the class, with room left.
    static void GiveBayFor(int16_t fighterClass)
    {
        WeaponType& bay = Weapons[kBayWeapon];
        bay.guidance = 99;
        // Ammunition types for a bay hold the class index plus 128, so class 5 is stored as 133.
        bay.ammoType = static_cast<int16_t>(fighterClass + 128);
        // Two fighters per launcher, one launcher and none aboard leave room for two.
        bay.ammoPerLauncher = 2;
        Ships[0].weapons[kBayWeapon].count = 1;
        Ships[0].weapons[kBayWeapon].ammo = 0;
        OutfitType& fighters = Outfits[kBayAmmunition];
        // All four modifier pairs are blanked first, so that the ammunition pair set below is the
        // outfit's only effect. Its value is the plain weapon index, without the 128 added to the
        // class above.
        for (int k = 0; k < 4; ++k) fighters.modifierType[k] = fighters.modifierValue[k] = -1;
        fighters.modifierType[0] = 3;
        fighters.modifierValue[0] = kBayWeapon;
        fighters.techLevel = 1;
    }

    // The mission in slot 0 runs (or has failed), with the fields given.
    static void RunMission(bool failed, std::initializer_list<std::pair<SlotWord, int16_t>> words)
    {
        // Only the words listed are written. The slot is cleared in SetUp and not between the
        // cases of a test, so a case has to give every field that an earlier one changed.
        ActiveMissionStates[0].set(MissionState::inUse, 1);
        ActiveMissionStates[0].set(MissionState::failed, failed ? 1 : 0);
        for (const auto& [offset, value] : words) ActiveMissions[0].set(offset, value);
    }

    int16_t system_ = -1;
    int16_t government_ = -1;
};

TEST_F(ContactTest, BoardingRefusalsAndDocking)
{
    struct Case {
        const char* name;
        std::function<void(ShipObject&)> setup;
        int16_t text;  // the refusal shown, 0 none
        bool boarded;
        bool latched;
    };
    // Drift is allowed up to and including 0.5. The headings must be roughly parallel or opposite,
    // and a ship at right angles is passed over with no message or sound although the key is
    // latched. A cloaked player is turned away before the latch is set, so there the latch stays
    // false.
    const Case cases[] = {
        {"drifting at 0.6", [](ShipObject& t) { t.vx = 0.6f; }, 132, false, true},
        {"drifting at 0.5 exactly", [](ShipObject& t) { t.vy = -0.5f; }, 0, true, true},
        {"facing the other way", [](ShipObject& t) { t.heading = 180.0f; }, 0, true, true},
        {"nearly opposite across north", [](ShipObject& t) { t.heading = 170.5f; }, 0, true, true},
        {"at right angles", [](ShipObject& t) { t.heading = 90.0f; }, 0, false, true},
        {"no crew", [](ShipObject& t) { ShipClasses[t.shipClass].crew = 0; }, 130, false, true},
        {"not disabled", [](ShipObject& t) { t.armour = 100.0f; }, 130, false, true},
        {"in another system", [](ShipObject& t) { t.systemIndex = static_cast<int16_t>(t.systemIndex + 1); }, 130,
         false, true},
        {"beyond reach", [](ShipObject& t) { t.x += 7.0f; }, 131, false, true},
        {"player cloaked", [](ShipObject&) { Ships[0].cloakLevel = 20.0f; }, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFlightText("before", 10);
        Ships[0].cloakLevel = 0.0f;
        // Docking gives the player the target's speed, so a boarded case would leave him moving in
        // the next one.
        Ships[0].vx = Ships[0].vy = 0.0f;
        ShipObject& t = Derelict();
        c.setup(t);
        Board();
        ExpectMessage(c.text, 360);
        // A refusal sound goes with each refusal text and with nothing else, so the silent cases
        // must not play it.
        EXPECT_EQ(Heard(kRefusalSound), c.text != 0);
        EXPECT_EQ(Heard(kBoardingSound), c.boarded);
        EXPECT_EQ(t.beingBoarded, c.boarded ? 1 : 0);
        EXPECT_EQ(KeyLatchState(FlightLatch::Board), c.latched);
        if (c.boarded) {
            EXPECT_EQ(Ships[0].vy, t.vy);  // docked: the player moves with it
        }
        Silence();
    }
}

// Each limit is half of the frame's other side, and the limit itself still counts: a frame 40 wide
// and 20 high is reached from 20 / 2 = 10 across and 40 / 2 = 20 down.
TEST_F(ContactTest, ReachIsMeasuredByTheFrameHeightAcrossAndItsWidthDown)
{
    SpriteFrame frame{};
    // Rect lists top, left, bottom and right, so the height comes before the width.
    frame.frameRect = Rect{0, 0, 20, 40};  // 40 wide, 20 high
    SpriteFrame* frames[] = {&frame};
    Sprite sprite{};
    sprite.frames = frames;
    sprite.frameCount = 1;
    struct Case {
        float dx, dy;
        bool reached;
    };
    for (const Case c :
         {Case{10.0f, 0.0f, true}, Case{10.5f, 0.0f, false}, Case{0.0f, 20.0f, true}, Case{0.0f, 20.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        ShowFlightText("before", 10);
        // The sprite is set after Derelict, which clears it.
        Derelict(c.dx, c.dy).baseSprite = &sprite;
        Board();
        ExpectMessage(c.reached ? 0 : 131, 360);
        Silence();
    }
    // The sprite and its frames live on this function's stack, so the ship must not keep pointing
    // at them.
    Ships[kT].baseSprite = nullptr;
}

TEST_F(ContactTest, ABoardedShipIsNotBoardedAgainButAFormerEscortIs)
{
    ShipObject& t = Derelict();
    Board();
    ASSERT_EQ(t.beingBoarded, 1);
    Silence();
    // The ship still carries its boarded mark, so the second attempt gets the same text as a ship
    // that cannot be boarded.
    Board();
    ExpectMessage(130, 360);

    // A disabled ship that dropped out of the player's fleet may be boarded again.
    ShowFlightText("before", 10);
    // Kind 2 marks the former escort and overrides the boarded mark, which is set again here to
    // prove it.
    t.captureKind = 2;
    t.beingBoarded = 1;
    for (int16_t k = 10; k < 16; ++k) {  // no room for another hired escort
        PlaceBeside(k, 500.0f, 0.0f).leader = 0;
        Ships[k].aiType = 6;
        Ships[k].missionSlot = -1;
    }
    Silence();
    // With six escorts in the fleet the ship cannot rejoin. It is searched like a stranger's
    // instead, so the boarding sound plays and the leader stays -1, where the rejoining test gets
    // 0.
    Board();
    ExpectMessage(0, 0);
    EXPECT_TRUE(Heard(kBoardingSound));
    EXPECT_EQ(t.leader, -1);
}

TEST_F(ContactTest, FightersOfTheBayComeBackAfterTheCrime)
{
    struct Case {
        int16_t captureKind;
        int16_t text;
    };
    // A ship of nobody's fleet (-1) gives text 129 and one of kind 0 gives text 128; apart from
    // the text both cases end alike.
    for (const Case c : {Case{-1, 129}, Case{0, 128}}) {
        SCOPED_TRACE(c.captureKind);
        // The record starts from 0 in each case, so a negative value can only come from this
        // boarding.
        PlayerLegalRecord[system_] = 0;
        ShipObject& t = Derelict();
        t.captureKind = c.captureKind;
        // Called in each pass because it also empties the bay, so that one fighter is the right
        // count both times.
        GiveBayFor(t.shipClass);
        Board();
        EXPECT_LT(PlayerLegalRecord[system_], 0);
        ExpectMessage(c.text, 250);
        EXPECT_TRUE(Heard(kNoticeSound));
        // The fighter goes straight into the bay, so no boarding screen opens and only the notice
        // is heard.
        EXPECT_FALSE(Heard(kBoardingSound));
        EXPECT_EQ(t.captureKind, -1);
        // Back in the player's bay: one fighter more, and the ship leaves play.
        EXPECT_EQ(Ships[0].weapons[kBayWeapon].ammo, 1);
        EXPECT_EQ(t.active, 0);
        EXPECT_EQ(t.leader, -1);
        EXPECT_EQ(t.aiType, -1);
        Silence();
    }
}

TEST_F(ContactTest, FormerEscortsRejoinWithTheirCargo)
{
    struct Case {
        int16_t captureKind;
        uint8_t hired;
        uint16_t classFlags;
        float armourShare;
    };
    // Kind 1 comes back as a hired escort and kind 2 does not. Class flag 0x10 lowers the share of
    // armour restored: a maximum of 100 would give 34.33 without the flag and 11 with it.
    for (const Case c : {Case{1, 1, 0x00, 0.3333f}, Case{2, 0, 0x10, 0.1f}}) {
        SCOPED_TRACE(c.captureKind);
        PlayerLegalRecord[system_] = 0;
        Ships[0].cargo[0] = 5;
        Ships[0].cargo[5] = 0;
        ShipObject& t = Derelict();
        t.captureKind = c.captureKind;
        t.cargo[0] = 3;
        t.cargo[5] = 7;
        // The class record is shared with the player's ship and the next case, so its flags are
        // kept here and put back at the end of the pass.
        const uint16_t flags = ShipClasses[t.shipClass].flags;
        ShipClasses[t.shipClass].flags = static_cast<uint16_t>((flags & ~0x10) | c.classFlags);
        // Worked out before Board, while the ship is still as the case set it up.
        const float expectedArmour = GetMaxArmor(kT) * c.armourShare + 1.0f;
        Board();
        EXPECT_LT(PlayerLegalRecord[system_], 0);
        EXPECT_EQ(t.aiType, 6);
        EXPECT_EQ(t.leader, 0);
        EXPECT_EQ(t.hiredEscort, c.hired);
        EXPECT_EQ(t.captureKind, -1);
        EXPECT_FLOAT_EQ(t.armour, expectedArmour);
        // The cargo is added type by type to what the player holds: 5 + 3 here, and 0 + 7 for the
        // type below.
        EXPECT_EQ(Ships[0].cargo[0], 8);
        EXPECT_EQ(Ships[0].cargo[5], 7);
        ExpectMessage(127, 250);
        EXPECT_FALSE(Heard(kBoardingSound));
        ShipClasses[t.shipClass].flags = flags;
        Silence();
    }
}

TEST_F(ContactTest, RunningMissionShipsAreNeverSearched)
{
    struct Case {
        const char* name;
        bool failed;
        int16_t pickupMode;
        int16_t text;
        bool searched;
        uint8_t beingBoarded;
    };
    // While the mission runs, its ship is marked as boarded, but no screen opens and the message
    // line stays as it was. Once the mission has failed, the ship is searched like any other
    // derelict.
    const Case cases[] = {
        {"running", false, 0, 0, false, 1},
        {"failed", true, 0, 0, true, 1},
        // The hold has no room for the mission's cargo: the cargo stays, and
        // so may the ship be tried again.
        {"cargo without room", false, 2, 130, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFlightText("before", 10);
        ShipObject& t = Derelict();
        t.missionSlot = 0;
        RunMission(c.failed,
                   {{Mission::pickupMode, c.pickupMode}, {Mission::shipGoal, 0}, {Mission::cargoQuantity, 500}});
        Board();
        ExpectMessage(c.text, 360);
        EXPECT_EQ(Heard(kBoardingSound), c.searched);
        EXPECT_EQ(t.beingBoarded, c.beingBoarded);
        // Neither a mode without pickup nor a hold too small for 500 tons may put the cargo
        // aboard.
        EXPECT_EQ(ActiveMissions[0].get(Mission::cargoAboard), 0);
        Silence();
    }
}

TEST_F(ContactTest, BoardingTheMissionShipCountsOnceAndNamesThePlayersShip)
{
    // The name is a length byte followed by its characters, as is the class name read below.
    ShipName[0] = 7;
    std::memcpy(ShipName + 1, "Sparrow", 7);
    struct Case {
        uint16_t flags;
        std::string message;
    };
    const std::string className(reinterpret_cast<const char*>(ShipClasses[Ships[0].shipClass].name + 1),
                                ShipClasses[Ships[0].shipClass].name[0]);
    // Flag 0x0001 alone shows text 126. Adding 0x0008 builds the line from the class name, text 3
    // and the ship's name instead.
    for (const Case& c :
         {Case{0x0001, GameTextString(126)}, Case{0x0009, className + ":  " + GameTextString(3) + ", Sparrow."}}) {
        SCOPED_TRACE(c.flags);
        ShipObject& t = Derelict();
        t.missionSlot = 0;
        // The boarded count goes back to 0 for each case, as the one before leaves it at 1. The
        // flags are passed through their offset as a plain word, because the list takes int16_t
        // values.
        RunMission(false, {{Mission::shipGoal, 2},
                           {Mission::shipCount, 1},
                           {Mission::shipsBoarded, 0},
                           {SlotWord{Mission::flags.offset}, static_cast<int16_t>(c.flags)}});
        Board();
        EXPECT_EQ(MessageLineText(), c.message);
        EXPECT_EQ(StatusMessageLine.remainingFrames, 250);
        EXPECT_TRUE(Heard(kNoticeSound));
        EXPECT_EQ(ActiveMissions[0].get(Mission::shipsBoarded), 1);
        EXPECT_EQ(t.waitTimer, 100.0f);
        EXPECT_EQ(t.beingBoarded, 1);
        Silence();
        // The ship is already marked as boarded, so another attempt is refused and the mission's
        // count does not rise to 2.
        Board();
        EXPECT_EQ(ActiveMissions[0].get(Mission::shipsBoarded), 1);
        EXPECT_TRUE(Heard(kRefusalSound));
        Silence();
    }
}

// HailTarget either refuses with a text and a sound or opens the ship's screen, which shows itself
// by the Jump latch. The two outcomes exclude each other, and each case checks both.
TEST_F(ContactTest, HailRefusals)
{
    struct Case {
        const char* name;
        std::function<void(ShipObject&)> setup;
        int16_t text;  // 0: the ship answers (its screen latches the keys)
    };
    const auto ignoresHails = [](int16_t g) {
        Governments[g].flags = static_cast<uint16_t>(Governments[g].flags | 0x400);
    };
    // Being disabled outranks jumping, so a ship that is both gives text 53. An escort of the
    // player answers despite its government's flag, unless it belongs to a mission. A ship without
    // a government is judged by the commGovernment of its class.
    const Case cases[] = {
        {"answers", [](ShipObject&) {}, 0},
        {"jumping", [](ShipObject& t) { t.jumpTimer = 5.0f; }, 54},
        {"jumping while disabled",
         [](ShipObject& t) {
             t.jumpTimer = 5.0f;
             t.armour = 1.0f;
         },
         53},
        {"disabled", [](ShipObject& t) { t.armour = 1.0f; }, 53},
        {"government ignores hails", [&](ShipObject& t) { ignoresHails(t.government); }, 53},
        {"the player's escort of such a government",
         [&](ShipObject& t) {
             ignoresHails(t.government);
             t.leader = 0;
         },
         0},
        {"the player's escort on a mission",
         [&](ShipObject& t) {
             ignoresHails(t.government);
             t.leader = 0;
             t.missionSlot = 0;
         },
         53},
        {"speaks for a government that ignores hails",
         [&](ShipObject& t) {
             t.government = -1;
             ShipClasses[t.shipClass].commGovernment = government_;
             ignoresHails(government_);
         },
         53},
    };
    // The setups write into the shared government and class tables, so both values are kept here
    // and restored after each case.
    const uint16_t flags = Governments[government_].flags;
    const int16_t commGovernment = ShipClasses[Ships[0].shipClass].commGovernment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFlightText("before", 10);
        KeyLatchState(FlightLatch::Jump) = false;
        ShipObject& t = Derelict();
        // Derelict leaves the ship disabled, which would refuse by itself; the setup runs
        // afterwards so that it can disable the ship again.
        t.armour = 100.0f;
        c.setup(t);
        HailTarget();
        ExpectMessage(c.text, 240);
        EXPECT_EQ(Heard(kRefusalSound), c.text != 0);
        EXPECT_EQ(KeyLatchState(FlightLatch::Jump), c.text == 0);
        Governments[government_].flags = flags;
        ShipClasses[t.shipClass].commGovernment = commGovernment;
        Silence();
    }
}

TEST_F(ContactTest, HailingTheNavigationStellar)
{
    int16_t s = -1;
    // The last active stellar without flag 0x20 is kept. Should the system have none, s stays -1
    // and the ASSERT stops the test before it is used as an index.
    for (int16_t i : SystemAt(system_).stellars)
        if (i >= 0 && StellarAt(i).active != 0 && (StellarAt(i).flags & 0x20) == 0) s = i;
    ASSERT_NE(s, -1);
    StellarAt(s).flags2 = 0x2000;  // a wormhole
    // Mode 2 makes navTarget the number of a stellar.
    Ships[0].navMode = 2;
    Ships[0].navTarget = s;
    Derelict().armour = 100.0f;  // a ship target that Alt passes over
    SetKey(kAltKey, true);
    HailTarget();
    ExpectMessage(53, 240);
    EXPECT_TRUE(Heard(kRefusalSound));
    EXPECT_FALSE(KeyLatchState(FlightLatch::Jump));
    Silence();

    // The same stellar answers once its flag is gone, so the flag alone caused the refusal above.
    StellarAt(s).flags2 = 0;
    HailTarget();
    EXPECT_FALSE(Heard(kRefusalSound));
    EXPECT_TRUE(KeyLatchState(FlightLatch::Jump));  // the stellar's screen ran
}

// Here the player's own state stops the hail and the target is fit to answer. The sound is the
// only sign: unlike the refusals that depend on the target, these leave the message line alone.
TEST_F(ContactTest, AShipThatCannotSpeakOnlyHearsTheRefusal)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"cloaked", [] { Ships[0].cloakLevel = 20.0f; }},
        {"jumping", [] { Ships[0].jumpTimer = 3.0f; }},
        {"dying", [] { Ships[0].deathTimer = 10.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each setup changes one of these three and leaves it changed, so all are cleared before
        // the next.
        Ships[0].cloakLevel = 0.0f;
        Ships[0].jumpTimer = 0.0f;
        Ships[0].deathTimer = 0.0f;
        Derelict().armour = 100.0f;
        c.setup();
        HailTarget();
        EXPECT_TRUE(Heard(kRefusalSound));
        ExpectMessage(0, 0);
        EXPECT_FALSE(KeyLatchState(FlightLatch::Jump));
        Silence();
    }
}

}  // namespace
