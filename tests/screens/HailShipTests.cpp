// A hailed ship's answers: the request's decision over its AI type, its
// attitude, its government's flags and the player's free service; the
// quiet government's request key; the bribe that grows with each decline;
// the quote picked after a stellar hail; and the disaster the news tells of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/ai/AIGoals.h"
#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/Util.h"
#include "game/screens/HailDrawing.h"
#include "game/screens/HailShip.h"
#include "game/screens/HailState.h"
#include "game/screens/Payment.h"
#include "tests/screens/BarFixture.h"

#include "platform/Forbidden.h"

namespace {

// Slot 0 is the player, so the hailed ship and its attackers use slots of their own. The request
// scenes also take slot 7, for a ship that attacks the hailed one.
constexpr int16_t kHailed = 5;
constexpr int16_t kAttacker = 6;
constexpr int16_t kShipGovernment = 1;
constexpr int16_t kEnemyGovernment = 2;
constexpr int16_t kHailedClass = 2;
constexpr int16_t kQuoteDude = 4;

// Ship message m in wording v reads "m.v"; the later list goes on from 38.
std::string CommTexts(int first, int count)
{
    // The list is flat, with five wordings to a message, so wording v of message m stands at (m -
    // first) * 5 + v, counted from 0. Message 19 in wording 4 is entry 99 of the first list;
    // message 38 in wording 0 is entry 0 of the second.
    std::vector<std::string> texts;
    for (int m = first; m < first + count; ++m)
        for (int v = 0; v < 5; ++v) texts.push_back(std::to_string(m) + "." + std::to_string(v));
    return StringList(texts);
}

// The text is length-prefixed: byte 0 holds the count and the characters start at byte 1, with no
// reliance on a terminating zero.
std::string Shown() { return std::string(HailState.commText + 1, HailState.commText + 1 + HailState.commText[0]); }

class HailShipTest : public BarTest {
protected:
    // The player's record has to be complete before the hailed ship is copied from it. The copy
    // shares the player's system and armour, and the fields set after it turn it into a separate,
    // unattached ship with no target.
    void SetUp() override
    {
        BarTest::SetUp();
        ShipObject& player = Ships[0];
        player.shipClass = 1;
        player.systemIndex = 0;
        player.leader = -1;
        player.armour = 1.0e6f;
        SystemAt(0).government = -1;
        // The player starts with a full tank, 300 of 300, so no test meets the low fuel answers
        // unless it lowers the fuel itself.
        ShipClasses[1].fuel = 300;
        player.fuel = 300.0f;
        ShipObject& ship = Ships[kHailed];
        ship = Ships[0];
        ship.slot = kHailed;
        ship.shipClass = kHailedClass;
        ship.government = -1;
        ship.person = -1;
        ship.missionSlot = -1;
        ship.defendedStellar = -1;
        ship.target = -1;
        ship.aiType = 1;
        ship.aiGoal = kGoalGoStel;
        ShipClasses[kHailedClass].commGovernment = -1;
        // The enemy government lists class 1, the ship government's own class, among its enemies.
        // That link is what separates an attacker of government 2 from one of government -1 in the
        // request scenes.
        Governments[kShipGovernment].classes[0] = 1;
        Governments[kEnemyGovernment].classes[0] = 2;
        Governments[kEnemyGovernment].enemyClasses[0] = 1;
    }
    // Message numbers run on across the two lists: 0 to 37 make 190 entries in 3000, and 38 and 39
    // make 10 more in 3001. Call this before OpenResources, which takes the filled writer.
    void Fill(ResourceWriter* writer)
    {
        Add(writer, kResTypeStrList, 3000, CommTexts(0, 38));
        Add(writer, kResTypeStrList, 3001, CommTexts(38, 2));
        Add(writer, kResTypeStrList, 2002, PlaceholderTexts());
    }
    // A ship of the given government flying at the player, or at nobody.
    static void Attack(int16_t slot, int16_t government)
    {
        ShipObject& a = Ships[slot];
        // Copying the hailed ship brings over its class, system and AI type as they are at this
        // moment, so a case must set up the hailed ship before it calls Attack. Slot, government,
        // target and goal are then replaced.
        a = Ships[kHailed];
        a.slot = slot;
        a.government = government;
        a.target = 0;
        a.aiGoal = kGoalFightSh;
    }
};

// Each case builds one scene around the same hailed ship and compares both the kind of plan and
// its message number. Several cases differ in one flag only: with low fuel, 0x10 in flags2 turns
// OfferService into FreeService while the message stays 28.
TEST_F(HailShipTest, TheRequestTakesTheFirstMatchingAnswer)
{
    enum class Scene : uint8_t { Calm, Hostile, Attacked, AttackedByEnemy, UnderFire, LowFuel };
    const struct {
        const char* name;
        Scene scene;
        int16_t aiType;
        int16_t government;
        uint16_t flags, flags2;
        int16_t person;
        RequestKind kind;
        int16_t message;
    } cases[] = {
        {"nobody needs anything", Scene::Calm, 1, -1, 0, 0, -1, RequestKind::Say, 14},
        {"a quiet government", Scene::LowFuel, 1, kShipGovernment, 0x1, 0, -1, RequestKind::Say, 19},
        {"a government that refuses requests", Scene::Hostile, 3, kShipGovernment, 0x200, 0x8, -1, RequestKind::Say,
         -1},
        {"hostile without a government: bribable", Scene::Hostile, 3, -1, 0, 0, -1, RequestKind::OfferBribe, 18},
        {"hostile warship, traders bribable only", Scene::Hostile, 3, kShipGovernment, 0x2000, 0, -1, RequestKind::Say,
         19},
        {"hostile warship, warships bribable", Scene::Hostile, 3, kShipGovernment, 0x200, 0, -1,
         RequestKind::OfferBribe, 18},
        {"hostile person 1022", Scene::Hostile, 3, -1, 0, 0, kDominationPersonSlot, RequestKind::Say, 19},
        {"on duty, a trader", Scene::UnderFire, 1, -1, 0, 0, -1, RequestKind::Say, 16},
        {"on duty, a follower", Scene::UnderFire, 5, -1, 0, 0, -1, RequestKind::Say, 22},
        {"the player attacked, no enemy of the ship near", Scene::Attacked, 3, kShipGovernment, 0, 0, -1,
         RequestKind::Say, 19},
        {"the player attacked by its enemy: a trader", Scene::AttackedByEnemy, 1, kShipGovernment, 0, 0, -1,
         RequestKind::Say, 17},
        {"the player attacked by its enemy: a warship", Scene::AttackedByEnemy, 3, kShipGovernment, 0, 0, -1,
         RequestKind::OfferDefence, 18},
        {"warships of no help", Scene::AttackedByEnemy, 3, kShipGovernment, 0x1000, 0, -1, RequestKind::Say, 19},
        {"the player attacked by its enemy: a follower", Scene::AttackedByEnemy, 5, kShipGovernment, 0, 0, -1,
         RequestKind::DefendAtRandom, 29},
        {"low fuel, paid service", Scene::LowFuel, 1, kShipGovernment, 0, 0, -1, RequestKind::OfferService, 28},
        {"low fuel, free service", Scene::LowFuel, 1, kShipGovernment, 0, 0x10, -1, RequestKind::FreeService, 28},
        {"low fuel, a follower cannot serve", Scene::LowFuel, 5, -1, 0, 0, -1, RequestKind::Say, 25},
    };
    // The cases share the same global records, so every field that a scene or an earlier case may
    // have changed is set again here, before the scene is built.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = Ships[kHailed];
        ship.aiType = c.aiType;
        ship.government = c.government;
        ship.person = c.person;
        ship.target = -1;
        ship.aiGoal = kGoalGoStel;
        Governments[kShipGovernment].flags = c.flags;
        Governments[kShipGovernment].flags2 = c.flags2;
        // Both attacker slots are emptied so that an attacker from an earlier case cannot change
        // this answer. Attack overwrites the field with the hailed ship's own value when a scene
        // needs the slot.
        Ships[kAttacker].active = 0;
        Ships[7].active = 0;
        Ships[0].fuel = 300.0f;
        switch (c.scene) {
            case Scene::Calm: break;
            case Scene::Hostile:
                ship.target = 0;
                ship.aiGoal = kGoalFightSh;
                break;
            case Scene::Attacked: Attack(kAttacker, -1); break;
            case Scene::AttackedByEnemy: Attack(kAttacker, kEnemyGovernment); break;
            case Scene::UnderFire:
                // Attack aims its ship at the player, so the target is moved to the hailed ship
                // afterwards. Swapping the two lines would leave the player as the one attacked.
                Attack(7, -1);
                Ships[7].target = kHailed;
                break;
            case Scene::LowFuel: Ships[0].fuel = 50.0f; break;
        }
        // The order matters: the scene is complete before the hail is prepared, and the rank
        // privileges are applied for this ship's government, -1 included, before the plan is asked
        // for.
        PrepareShipHail(kHailed);
        ApplyRankPrivileges(ship.government);
        const RequestPlan plan = PlanShipRequest(kHailed);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.message, c.message);
    }
}

// The ship stays hostile to the player through all three steps, since target and goal are set once
// and never reset. The answers for a disabled ship and for an escort must therefore win over the
// hostile ones.
TEST_F(HailShipTest, DisabledShipsAndEscortsAnswerBeforeAnythingElse)
{
    ShipClasses[kHailedClass].maxArmour = 100;
    ShipObject& ship = Ships[kHailed];
    // An armour of 1 out of 100 counts as disabled here; the later step restores the full 100 so
    // that the escort answer is not hidden behind this one.
    ship.armour = 1.0f;
    ship.target = 0;
    ship.aiGoal = kGoalFightSh;
    PrepareShipHail(kHailed);
    EXPECT_EQ(PlanShipRequest(kHailed).message, 1) << "disabled";
    Governments[kShipGovernment].flags2 = 0x1;
    ship.government = kShipGovernment;
    PrepareShipHail(kHailed);
    EXPECT_EQ(PlanShipRequest(kHailed).message, -1) << "disabled and never talks";

    ship.armour = 100.0f;
    // Going back to no government drops the 0x1 in flags2, which would otherwise still apply to
    // the escort step. Leader 0 makes the player its leader.
    ship.government = -1;
    ship.leader = 0;
    ship.aiType = 6;
    PrepareShipHail(kHailed);
    const RequestPlan plan = PlanShipRequest(kHailed);
    EXPECT_EQ(plan.kind, RequestKind::Dismiss);
    EXPECT_EQ(plan.message, 38);
}

TEST_F(HailShipTest, AQuietGovernmentIgnoresTheRequestKey)
{
    ResourceWriter writer;
    Fill(&writer);
    AddDialog(&writer, kHailShipDialog, {0, 0, 300, 400}, {{kUserItem, {10, 10, 30, 100}, ""}});
    OpenResources(writer);
    DialogRecord* dialog = GetNewDialog(kHailShipDialog, nullptr, HailShipFilter);
    ASSERT_NE(dialog, nullptr);
    // 0x1 in flags is the same bit that gives the quiet government its message 19 in the request
    // table. The hail is prepared again on each pass, after the flags have changed.
    for (const uint16_t flags : {uint16_t{0}, uint16_t{0x1}}) {
        SCOPED_TRACE(flags);
        Ships[kHailed].government = kShipGovernment;
        Governments[kShipGovernment].flags = flags;
        PrepareShipHail(kHailed);
        for (const char key : {'r', 'R'}) {
            EventRecord event{};
            event.what = kKeyDownEvent;
            event.message = TypedKey(key);
            // The item starts at 0, so a filter that refuses the key must also leave it untouched.
            // Both the small and the capital letter count as the request key.
            int16_t item = 0;
            EXPECT_EQ(HailShipFilter(dialog, &event, &item), flags == 0);
            EXPECT_EQ(item, flags == 0 ? kHailRequestItem : 0);
        }
    }
    DisposeDialog(dialog);
}

// Every answer but a payment declines, a dialog that cannot open too.
TEST_F(HailShipTest, EachDeclineRaisesTheBribeByAThousandForTheRestOfTheHail)
{
    ResourceWriter writer;
    Fill(&writer);
    OpenResources(writer);
    Ships[0].credits = 100000;
    // No payment dialog was added to the resources, so each offer fails to open and counts as a
    // decline: 4000 becomes 5000, then 6000, and no credits are taken.
    HailState.bribePrice = 4000;
    EXPECT_EQ(OfferBribe(), 0);
    EXPECT_EQ(OfferBribe(), 0);
    EXPECT_EQ(HailState.bribePrice, 6000);
    EXPECT_EQ(Ships[0].credits, 100000);
    // With 5000 credits against a price of 6000 the offer ends with -1, which is distinct from the
    // 0 of a decline, and so the price stays where it is.
    Ships[0].credits = 5000;
    EXPECT_EQ(OfferBribe(), -1) << "not affordable: no raise";
    EXPECT_EQ(HailState.bribePrice, 6000);
    EXPECT_EQ(Ships[0].credits, 5000);
}

TEST_F(HailShipTest, AQuoteAfterAStellarHailIsTheFirstEntry)
{
    ResourceWriter writer;
    Fill(&writer);
    Add(&writer, kResTypeStrList, 7503, StringList({"first words", "second words", "third words"}));
    OpenResources(writer);
    Dudes[kQuoteDude].chatterFlags = 0x4000 | 3;
    Ships[kHailed].dude = kQuoteDude;
    for (uint32_t seed = 1; seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        RandomSeed = seed;
        // The seed is set back to -1 on every pass, so all 19 random seeds must lead to the first
        // entry, whatever state an earlier pass left behind.
        QuoteSeed = -1;
        ChooseHailChatter(kHailed);
        EXPECT_EQ(std::string(HailState.chatterText + 1, HailState.chatterText + 1 + HailState.chatterText[0]),
                  "first words");
    }
    // With a seed of its own the quote may be any of the three.
    QuoteSeed = 2;
    std::vector<std::string> seen;
    // Finding the last entry among 39 draws is enough to show that the pick is no longer held to
    // the first. The seeds are fixed, so the result is the same on every run.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        RandomSeed = seed;
        ChooseHailChatter(kHailed);
        seen.emplace_back(HailState.chatterText + 1, HailState.chatterText + 1 + HailState.chatterText[0]);
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), "third words"), seen.end());
}

// A person with news always tells of a disaster, without a draw for the
// kind: the draws left are the pick of the disaster and the word of #182-184.
TEST_F(HailShipTest, DisasterNewsDrawsForThePickOnlyAmongSeveralRunningDisasters)
{
    ResourceWriter writer;
    Fill(&writer);
    OpenResources(writer);
    constexpr int16_t kNewsPerson = 3;
    PersonAt(kNewsPerson).flags = 0x8000;
    PersonAt(kNewsPerson).commText = -1;
    Ships[kHailed].person = kNewsPerson;
    const struct {
        int16_t disaster, stellar;
        const char* name;
    } news[] = {{40, 10, "Alpha"}, {200, 11, "Beta"}};
    for (const auto& n : news) {
        Disaster& d = Disasters[n.disaster];
        d.active = 1;
        d.stellar = n.stellar;
        d.commodity = 0;
        d.priceDelta = 10;
        // Names are length-prefixed as well: the count goes into byte 0 and the characters follow
        // without a terminating zero.
        StellarAt(n.stellar).name[0] = static_cast<uint8_t>(std::strlen(n.name));
        std::memcpy(StellarAt(n.stellar).name + 1, n.name, std::strlen(n.name));
    }
    const auto told = [] {
        const std::string text(HailState.chatterText + 1, HailState.chatterText + 1 + HailState.chatterText[0]);
        return text.find("Alpha") != std::string::npos ? "Alpha" : text.find("Beta") != std::string::npos ? "Beta" : "";
    };
    const struct {
        const char* what;
        int16_t betaRemaining;
    } cases[] = {{"only Alpha runs", 1}, {"both run", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Disasters[40].remaining = 5;
        // A disaster with 1 remaining does not count as running, while one with 5 does, so this
        // value alone decides whether Beta can be told of.
        Disasters[200].remaining = c.betaRemaining;
        std::vector<std::string> seen;
        for (uint32_t seed = 1; seed < 40; ++seed) {
            SCOPED_TRACE(seed);
            RandomSeed = seed;
            // One draw from the seed gives the generator's state after the word alone. The seed is
            // then put back and the real call made: an equal state afterwards means no other draw
            // took place, a different one means the disaster was drawn too.
            RandomInt(3);
            const uint32_t wordDrawOnly = RandomSeed;
            RandomSeed = seed;
            ChooseHailChatter(kHailed);
            seen.emplace_back(told());
            EXPECT_EQ(RandomSeed == wordDrawOnly, c.betaRemaining <= 1);
        }
        EXPECT_NE(std::find(seen.begin(), seen.end(), "Alpha"), seen.end());
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "Beta") != seen.end(), c.betaRemaining > 1);
        // An empty entry would mean that some seed told of neither disaster.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), ""), seen.end());
    }
}

TEST_F(HailShipTest, MessagesComeFromTheirListInThisHailsWording)
{
    ResourceWriter writer;
    Fill(&writer);
    OpenResources(writer);
    const struct {
        int16_t message, variant;
        const char* shown;
    } cases[] = {{0, 0, "0.0"}, {19, 4, "19.4"}, {37, 2, "37.2"}, {38, 0, "38.0"}, {39, 3, "39.3"}};
    // Messages 37 and 38 straddle the change of list: 37.2 is entry 187 of list 3000, counted from
    // 0, and 38.0 is entry 0 of list 3001.
    for (const auto& c : cases) {
        HailState.commVariant = c.variant;
        SetCommText(c.message);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// The class's name stands 35 pixels right of the "hailing" label, or a
// space after it when the label reaches so far: our fonts are wider than the
// one the header was made for.
TEST_F(HailShipTest, TheHeaderKeepsTheClassNameClearOfItsLabel)
{
    struct Case {
        const char* label;
        bool atColumn;
    } const cases[] = {{"Hi:", true}, {"Hailing:", false}};
    const Rect header{40, 110, 120, 390};
    InterfaceColors.fontA = 0;
    InterfaceColors.fontSizeA = 12;
    HailState.hailedShip = -1;
    HailState.governmentName[0] = 0;
    // The five bytes are the length, 4, and the four letters.
    std::memcpy(HailState.className, "\x04Wren", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> texts(kGameTextCount, "");
        // String lists count from 1 and the vector from 0, so text 195 goes to index 194. The item
        // numbers below are shifted in the same way.
        texts[195 - 1] = c.label;
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        std::vector<DitlEntry> items(12, DitlEntry{kUserItem, {0, 0, 0, 0}, ""});
        items[kHailTextItem - 1].rect = {200, 10, 280, 390};
        items[kHailPictureItem - 1].rect = {40, 10, 120, 100};
        items[kHailHeaderItem - 1].rect = header;
        AddDialog(&writer, kHailShipDialog, {0, 0, 300, 400}, items);
        OpenResources(writer);
        HailShipDialog = GetNewDialog(kHailShipDialog, DrawHailShip, HailShipFilter);
        ASSERT_NE(HailShipDialog, nullptr);
        DrawHailShip();
        // The label is found by its mid grey and the name by its white, over the top 16 rows of
        // the header. The starting values lie outside what a drawn label or name would give, so a
        // label that was not drawn fails the first check.
        int labelRight = -1;
        int nameLeft = header.right;
        for (int v = header.top; v < header.top + 16; ++v) {
            for (int h = header.left; h < header.right; ++h) {
                const uint16_t pixel = PortPixel(HailShipDialog->buffer.port, h, v);
                if (pixel == RGBToPixel(&kHailMidGrey)) labelRight = std::max(labelRight, h);
                if (pixel == RGBToPixel(&kHailWhite)) nameLeft = std::min(nameLeft, h);
            }
        }
        EXPECT_GT(labelRight, header.left);
        // At least one pixel column must stay free between the two texts. The header starts at
        // 110, so the fixed column is 145, and the name may begin as late as 146.
        EXPECT_LT(labelRight + 1, nameLeft);
        if (c.atColumn) EXPECT_LE(nameLeft - (header.left + 35), 1);
        DisposeDialog(HailShipDialog);
        HailShipDialog = nullptr;
        // Each case opens its own list 2002 and dialog under the same numbers, so the old
        // resources are closed before the next case adds its own.
        CloseAllResFiles();
    }
}

}  // namespace
