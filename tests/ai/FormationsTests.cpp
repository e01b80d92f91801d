// Formations: the side-formation link, the arrowhead of slot points around a
// parent, and the bounded pull of a member toward its point.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ai/AIGoals.h"
#include "game/ai/Formations.h"
#include "game/data/SpriteTables.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/ai/AIShipFixture.h"

#include "platform/Forbidden.h"

namespace {

// Sets up ships by hand in the shared ship and class tables and checks three steps of formation
// flying apart from each other: the link a ship keeps to a lower slot of its side, the points laid
// out around a parent, and the movement of a member to its point. The parent has index 1 and its
// members follow from 2 in slot order. The layout stores a point in each member's formationPoint,
// and AIMoveToFormationSlot reads it from there. The link (wingLink) and the parent
// (formationLeader) are separate fields with separate rules.
constexpr int16_t kSideClass = 3;
constexpr int16_t kParentClass = 4;
constexpr int16_t kMemberClass = 5;
constexpr float kParentX = 1000.0f;
constexpr float kParentY = 2000.0f;

// A ship sprite of one frame of the given height.
struct FakeSprite {
    // The rectangle's third value is the height, the size the spacing is worked out from. The
    // sprite points into this object's own table, and the table to its own frame, so a copy would
    // still point into the original. Keep each instance in place while ShipMasterSprites refers to
    // it.
    explicit FakeSprite(int16_t height)
    {
        frame.frameRect = Rect{0, 0, height, 10};
        table[0] = &frame;
        sprite.frames = table;
        sprite.frameCount = 1;
    }
    SpriteFrame frame{};
    SpriteFrame* table[1]{};
    Sprite sprite{};
};

// Gives each test three classes copied from kAIClass: one that flies side formations, and a parent
// and a member class whose sprites can be set independently. The helpers return references so that
// a test can change single fields after placing a ship.
class Formation : public AIShipTest {
protected:
    void SetUp() override
    {
        AIShipTest::SetUp();
        MakeTrigTables();
        ShipClasses[kSideClass] = ShipClasses[kAIClass];
        // This bit is what makes a class fly side formations. kAIClass serves as the class without
        // it in the link and search tests.
        ShipClasses[kSideClass].flags2 = 0x0001;
        for (const int16_t c : {kParentClass, kMemberClass}) {
            ShipClasses[c] = ShipClasses[kAIClass];
            // Each class looks up its sprite under its own number, so the parent's and the
            // member's sizes can differ in one case.
            ShipClasses[c].spriteSourceClass = c;
        }
    }
    void TearDown() override
    {
        // The tests store pointers to sprites that live on their own stack. Those are gone once
        // the test body ends, so the entries are cleared before another test could follow them.
        ShipMasterSprites[kShipBaseSprite][kParentClass] = ShipMasterSprites[kShipBaseSprite][kMemberClass] = nullptr;
        AIShipTest::TearDown();
    }
    static ShipObject& Parent(int16_t slot, float heading)
    {
        ShipObject& parent = Place(slot, kParentClass);
        parent.x = kParentX;
        parent.y = kParentY;
        parent.heading = heading;
        return parent;
    }
    static ShipObject& Member(int16_t slot, int16_t parent)
    {
        ShipObject& member = Place(slot, kMemberClass);
        member.formationLeader = parent;
        return member;
    }
    static void ExpectPoint(int16_t slot, float x, float y, const char* what)
    {
        EXPECT_NEAR(Ships[slot].formationPoint[0], x, 0.01f) << what;
        EXPECT_NEAR(Ships[slot].formationPoint[1], y, 0.01f) << what;
    }
};

// Index 2 lies one spacing behind and one to the left, index 3 mirrors it on the right. From index
// 4 on, the place also depends on whether the count is even or odd: with spacing 30, index 4 of 4
// is at (1000, 2060), but index 4 of 3 is at (940, 2060).
TEST_F(Formation, SlotPointsFollowTheParentsHeading)
{
    // Spacing 30 around (1000, 2000). Heading 0 is up the screen: behind is
    // +y and left is -x.
    struct Case {
        const char* what;
        float heading;
        int16_t index;
        int16_t count;
        float x;
        float y;
    };
    // The count includes the parent. The heading 270.5 must give the same point as 270, since half
    // a degree over 150 units would miss the tolerance of 0.01 by far; its right-hand direction is
    // 270 + 90 = 360, which has to become 0. Indexes outside 2 to 21 yield the parent's own
    // position.
    const Case cases[] = {
        {"pair: behind and left", 0.0f, 2, 2, 970.0f, 2030.0f},
        {"even count, index 4 straight behind", 0.0f, 4, 4, 1000.0f, 2060.0f},
        {"odd count, index 4 behind left", 0.0f, 4, 3, 940.0f, 2060.0f},
        {"odd count, index 8", 0.0f, 8, 9, 1000.0f, 2060.0f},
        {"even count, index 8", 0.0f, 8, 10, 1030.0f, 2090.0f},
        {"odd count, index 9 as even", 0.0f, 9, 9, 910.0f, 2090.0f},
        {"heading right", 90.0f, 3, 3, 970.0f, 2030.0f},
        {"heading down", 180.0f, 5, 6, 1060.0f, 1940.0f},
        {"heading left, lateral wraps to 0", 270.5f, 21, 22, 1150.0f, 1850.0f},
        {"index 1 is the parent", 0.0f, 1, 5, 1000.0f, 2000.0f},
        {"beyond index 21", 0.0f, 22, 30, 1000.0f, 2000.0f},
        {"index 0", 0.0f, 0, 30, 1000.0f, 2000.0f},
    };
    for (const Case& c : cases) {
        Parent(1, c.heading);
        Member(6, 1);
        AIFormationSlot(6, 1, c.index, c.count, 30);
        ExpectPoint(6, c.x, c.y, c.what);
    }
}

TEST_F(Formation, ArrangementSpacesMembersByTheLargestSprite)
{
    struct Case {
        int16_t parentSize;  // -1: the parent's class names no sprite
        int16_t memberSize;
        int16_t spacing;
    };
    // The larger of the two sizes decides, whichever ship has it: 50 with 40 gives 30, which is
    // six tenths of 50. At that ratio 30 would give 18 and 120 would give 72, but 24 and 60 are
    // expected, so the spacing is bounded at both ends. A parent without a sprite still widens the
    // spacing to 38, where the member's 30 alone would give 24.
    const Case cases[] = {
        {30, 30, 24}, {120, 30, 60}, {30, 120, 60}, {0, 0, 24}, {-1, 30, 38}, {50, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sizes " << c.parentSize << ", " << c.memberSize);
        FakeSprite parentSprite(c.parentSize < 0 ? int16_t{0} : c.parentSize);
        FakeSprite memberSprite(c.memberSize);
        ShipClasses[kParentClass].spriteSourceClass = c.parentSize < 0 ? int16_t{-1} : kParentClass;
        ShipMasterSprites[kShipBaseSprite][kParentClass] = &parentSprite.sprite;
        ShipMasterSprites[kShipBaseSprite][kMemberClass] = &memberSprite.sprite;
        Parent(2, 0.0f);
        Member(5, 2);
        Member(9, 2);
        Member(12, 2);
        // Neither a freed slot nor the parent itself counts.
        Member(7, 2).active = 0;
        // If the parent counted as its own member it would take index 2, and if freed slot 7
        // counted it would push slot 9 from index 3 to 4. Either one would also make the count 5,
        // and the last ship would no longer sit straight behind.
        Ships[2].formationLeader = 2;
        ArrangeFormation(2, false);
        const float s = c.spacing;
        ExpectPoint(5, kParentX - s, kParentY + s, "index 2");
        ExpectPoint(9, kParentX + s, kParentY + s, "index 3");
        ExpectPoint(12, kParentX, kParentY + 2 * s, "index 4 of an even count");
        EXPECT_FLOAT_EQ(Ships[5].x, 0.0f) << "no snap";
    }
}

// Slots 4, 8 and 9 become indexes 2, 3 and 4 of a count of 4. Size 40 gives spacing 24, so slot 9
// belongs 48 straight behind the parent.
TEST_F(Formation, ArrangementSnapsMembersButNotALaunchingOne)
{
    FakeSprite sprite(40);
    ShipMasterSprites[kShipBaseSprite][kParentClass] = ShipMasterSprites[kShipBaseSprite][kMemberClass] =
        &sprite.sprite;
    Parent(0, 90.0f);
    Member(4, 0);
    // A launching ship still takes up an index and receives its point, but its position is left
    // alone. That is why its x stays 0 while its formationPoint is checked.
    Member(8, 0).aiGoal = kGoalEmerge;
    Member(9, 0).jumpTimer = 3.0f;
    ArrangeFormation(0, true);
    // Spacing 24; heading right, so behind is -x and left is -y.
    EXPECT_NEAR(Ships[4].x, kParentX - 24.0f, 0.01f);
    EXPECT_NEAR(Ships[4].y, kParentY - 24.0f, 0.01f);
    EXPECT_FLOAT_EQ(Ships[8].x, 0.0f);
    EXPECT_NEAR(Ships[8].formationPoint[1], kParentY + 24.0f, 0.01f);
    // A snap moves even a ship in its hyperspace run.
    EXPECT_NEAR(Ships[9].x, kParentX - 48.0f, 0.01f);

    // A parent alone has no points to give.
    Ships[4].formationPoint[0] = 5.0f;
    // With every member released, the marker value 5 must survive, which shows that no stale point
    // is rewritten for a former member.
    Ships[4].formationLeader = Ships[8].formationLeader = Ships[9].formationLeader = -1;
    ArrangeFormation(0, true);
    EXPECT_FLOAT_EQ(Ships[4].formationPoint[0], 5.0f);
    // The first invalid slot on either side of the table. Nothing is compared afterwards; the
    // calls only have to return.
    ArrangeFormation(-1, true);
    ArrangeFormation(kShipSlots, true);
}

TEST_F(Formation, MemberIsPulledTowardItsPointOutsideTheDeadZone)
{
    ShipClasses[kAIClass].chargeCapacity = 100;
    struct Case {
        const char* what;
        float dx;
        float dy;
        float jumpTimer;
        int16_t parent;
        float charge;
        double step;
        bool snap;
        int xSign;  // -1, 0 or 1 pull per axis
        int ySign;
        float slowdown;
    };
    // The two axes are judged separately, and a distance of exactly 8 already pulls. The pull has
    // the same size at 8 as at 300. Charge weakens it: 50 of 100 leaves half, and 300 of 100
    // leaves 0.2 rather than turning the pull around. The last row asks for a snap and still must
    // not move, so a valid parent is required even for that.
    const Case cases[] = {
        {"edge of the dead zone", 8.0f, -8.0f, 0.0f, 1, 0.0f, 1.0, false, 1, -1, 1.0f},
        {"inside the dead zone", 7.9f, -7.9f, 0.0f, 1, 0.0f, 1.0, false, 0, 0, 1.0f},
        {"far off", -300.0f, 300.0f, 0.0f, 1, 0.0f, 1.0, false, -1, 1, 1.0f},
        {"double step", 50.0f, 0.0f, 0.0f, 1, 0.0f, 2.0, false, 1, 0, 1.0f},
        {"half charged", 50.0f, 0.0f, 0.0f, 1, 50.0f, 1.0, false, 1, 0, 0.5f},
        {"overcharged", 50.0f, 0.0f, 0.0f, 1, 300.0f, 1.0, false, 1, 0, 0.2f},
        {"in its jump run", 50.0f, 50.0f, 2.0f, 1, 0.0f, 1.0, false, 0, 0, 1.0f},
        {"no parent", 50.0f, 50.0f, 0.0f, -1, 0.0f, 1.0, false, 0, 0, 1.0f},
        {"parent beyond the table", 50.0f, 50.0f, 0.0f, 64, 0.0f, 1.0, true, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        ShipObject& ship = Place(6);
        ship.x = 100.0f;
        ship.y = 200.0f;
        ship.formationPoint[0] = 100.0f + c.dx;
        ship.formationPoint[1] = 200.0f + c.dy;
        ship.jumpTimer = c.jumpTimer;
        ship.formationLeader = c.parent;
        ship.charge = c.charge;
        FrameStep = c.step;
        // Worked out after the case has set the charge and the frame step. The slowdown comes from
        // the table instead of the game's own charge function, so an error there cannot cancel
        // itself out.
        const float pull = GetAcceleration(6) * 10.0f * c.slowdown * static_cast<float>(c.step);
        AIMoveToFormationSlot(6, c.snap);
        EXPECT_NEAR(ship.x, 100.0f + c.xSign * pull, 0.001f) << c.what;
        EXPECT_NEAR(ship.y, 200.0f + c.ySign * pull, 0.001f) << c.what;
    }
    ShipObject& jumping = Place(6);
    jumping.jumpTimer = 2.0f;
    jumping.formationLeader = 1;
    jumping.formationPoint[0] = 500.0f;
    jumping.formationPoint[1] = -500.0f;
    // The jump timer holds back the gradual pull but not a snap, so the same kind of ship that
    // stood still in the table now lands exactly on its point.
    AIMoveToFormationSlot(6, true);
    EXPECT_FLOAT_EQ(jumping.x, 500.0f);
    EXPECT_FLOAT_EQ(jumping.y, -500.0f);
}

// A link holds only if the linked ship is in use, flies side formations, has a slot above 0 and
// below the ship's own, shares its target and is on its side. As links point only to lower slots,
// a chain of them cannot close into a loop.
TEST_F(Formation, SideLinkNamesALowerShipOfTheSameSideAndTarget)
{
    constexpr int16_t kOwn = 10;
    struct Case {
        const char* what;
        int16_t link;
        int16_t linkClass;
        bool linkActive;
        int16_t linkTarget;
        int16_t linkGovernment;
        int16_t linkLeader;
        int16_t ownTarget;
        int16_t ownGovernment;
        int16_t ownLeader;
        bool holds;
    };
    // One shared value is enough for a side, government or leader: governments 2 and 4 with leader
    // 3 in common hold. The value -1 counts as equal for targets, so two idle ships match, but two
    // ships without government and leader are not a side.
    const Case cases[] = {
        {"same government and target", 5, kSideClass, true, 7, 4, -1, 7, 4, -1, true},
        {"both without target", 5, kSideClass, true, -1, 4, -1, -1, 4, -1, true},
        {"same leader", 5, kSideClass, true, 7, 2, 3, 7, 4, 3, true},
        {"other target", 5, kSideClass, true, 8, 4, -1, 7, 4, -1, false},
        {"no government, no leader", 5, kSideClass, true, 7, -1, -1, 7, -1, -1, false},
        {"other side", 5, kSideClass, true, 7, 2, 3, 7, 4, 1, false},
        {"link not in use", 5, kSideClass, false, 7, 4, -1, 7, 4, -1, false},
        {"link flies no side formation", 5, kAIClass, true, 7, 4, -1, 7, 4, -1, false},
        {"link above own slot", 12, kSideClass, true, 7, 4, -1, 7, 4, -1, false},
        {"link to the player", 0, kSideClass, true, 7, 4, -1, 7, 4, -1, false},
        {"no link", -1, kSideClass, true, 7, 4, -1, 7, 4, -1, false},
        {"link beyond the table", 70, kSideClass, true, 7, 4, -1, 7, 4, -1, false},
    };
    for (const Case& c : cases) {
        // Clears the ships of the previous case, so that a link placed there cannot satisfy the
        // next one.
        for (int16_t slot = 0; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        ShipObject& own = Place(kOwn, kSideClass);
        own.target = c.ownTarget;
        own.government = c.ownGovernment;
        own.leader = c.ownLeader;
        own.wingLink = c.link;
        // Links of -1 and 70 have no ship to place and are passed on only as numbers.
        if (c.link >= 0 && c.link < kShipSlots && c.link != kOwn) {
            ShipObject& link = Place(c.link, c.linkClass);
            link.active = c.linkActive ? 1 : 0;
            link.target = c.linkTarget;
            link.government = c.linkGovernment;
            link.leader = c.linkLeader;
        }
        EXPECT_EQ(AIFormationLinkHolds(kOwn), c.holds) << c.what;
    }
    // A class that flies no side formation always keeps its link.
    ShipObject& loner = Place(kOwn, kAIClass);
    // Slot 40 is empty and above the ship's own, so this link would fail on two counts if the
    // class flew side formations.
    loner.wingLink = 40;
    EXPECT_TRUE(AIFormationLinkHolds(kOwn));
    EXPECT_FALSE(AIFormationLinkHolds(-1));
    EXPECT_EQ(AIFindFormationLeader(kShipSlots), -1);
}

TEST_F(Formation, SearchTakesTheFirstLowerShipOfTheSide)
{
    constexpr int16_t kOwn = 10;
    ShipObject& own = Place(kOwn, kSideClass);
    own.target = 7;
    own.government = 4;
    // Starts from a link that no longer holds, because slot 3 has another target, so the search
    // has to replace it.
    own.wingLink = 3;
    const struct {
        int16_t slot;
        int16_t shipClass;
        // Slot 2 fails by class and slot 3 by target. Slots 6 and 8 both fit and the lower one
        // wins; slot 11 fits in everything except its position above the searcher.
        int16_t target;
    } others[] = {{2, kAIClass, 7}, {3, kSideClass, 8}, {6, kSideClass, 7}, {8, kSideClass, 7}, {11, kSideClass, 7}};
    for (const auto& o : others) {
        ShipObject& ship = Place(o.slot, o.shipClass);
        ship.target = o.target;
        ship.government = 4;
    }
    EXPECT_EQ(AIFindFormationLeader(kOwn), 6);
    EXPECT_EQ(own.wingLink, 6);
    EXPECT_TRUE(AIFormationLinkHolds(kOwn));
    Ships[6].active = Ships[8].active = 0;
    // Only higher slots are left: none.
    EXPECT_EQ(AIFindFormationLeader(kOwn), -1);
    // A failed search also clears the old link, so the ship does not go on following slot 6.
    EXPECT_EQ(own.wingLink, -1);
}

}  // namespace
