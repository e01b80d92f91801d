// Boarding from flight: docking with a disabled target, and what the player
// finds there: a mission's cargo or ship, a former escort or fighter of his
// own, a person's mission, or the boarding screen.
#include <cmath>
#include <string>

#include "game/ai/AIGoals.h"
#include "game/ai/CombatOdds.h"
#include "game/ai/AIWeapons.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionOfferDialog.h"
#include "game/missions/MissionRecords.h"
#include "game/player/Cloaking.h"
#include "game/player/Contact.h"
#include "game/player/ContactRules.h"
#include "game/player/Crime.h"
#include "game/player/Fighters.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/KeyLatches.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/ships/Geometry.h"
#include "game/ships/Persons.h"
#include "game/ships/ShipAttributes.h"
#include "toolbox/Description.h"
#include "toolbox/QuickDraw.h"
#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kMaxRelativeSpeed = 0.5f;
constexpr int16_t kMaxHeadingDiff = 30;
constexpr int16_t kHalfTurn = 180;
constexpr int16_t kFullTurn = 360;
constexpr int16_t kPickupByBoarding = 2;
constexpr int16_t kGoalBoardShip = 2;
constexpr int16_t kGoalBoardShipAlt = 5;
constexpr uint16_t kMissionAbortsWhenDone = 0x0001;
constexpr uint16_t kMissionNamesPlayerShip = 0x0008;
constexpr uint16_t kPersonGoneAfterOffer = 0x100;
constexpr uint16_t kPersonOffersOnBoarding = 0x200;
constexpr uint16_t kClassDisabledAtTenth = 0x10;
constexpr int16_t kCrimeBoarding = 2;
constexpr float kBoardedCountdown = 100.0f;
constexpr uint16_t kRefusalPriority = 1;
constexpr uint16_t kBoardingSoundPriority = 8;
constexpr int16_t kRefusalFrames = 360;
constexpr int16_t kLabelText = 3;
constexpr int16_t kFoundText = 106;
constexpr int16_t kCargoArticleText = 107;
constexpr int16_t kAboardText = 108;
constexpr int16_t kShipBoardedText = 126;
constexpr int16_t kEscortRejoinsText = 127;
constexpr int16_t kFighterReturnsText = 128;
constexpr int16_t kFighterRecoveredText = 129;
constexpr int16_t kCannotBoardText = 130;
constexpr int16_t kTooFarText = 131;
constexpr int16_t kTooFastText = 132;

// Gives null for a class outside the table, so callers must test the result before using it.
const ShipClass* ClassOf(const ShipObject& ship)
{
    return ship.shipClass >= 0 && ship.shipClass < kShipClassCount ? &ShipClasses[ship.shipClass] : nullptr;
}

bool MissionFailed(int16_t m) { return ActiveMissionStates[m].get(MissionState::failed) != 0; }
int16_t Field(int16_t m, SlotWord field) { return ActiveMissions[m].get(field); }

void CountBoarded(int16_t m)
{
    if (MissionSlotInUse(ActiveMissionStates[m]))
        ActiveMissions[m].set(Mission::shipsBoarded, Wrap16(Field(m, Mission::shipsBoarded) + 1));
}

// The flag makes Boardable turn the ship down next time, unless it has no mission slot and a
// captureKind of 0 or more.
void MarkBoarded(ShipObject& ship)
{
    ship.beingBoarded = 1;
    AIDropAsTarget(ship.slot);
}

bool Boardable(const ShipObject& ship)
{
    const bool mayBoardAgain = ship.beingBoarded == 0 || (ShipMissionSlot(ship) == -1 && ship.captureKind >= 0);
    return mayBoardAgain && IsShipDisabled(ship.slot) && ship.active != 0 && ship.systemIndex == Ships[0].systemIndex &&
           !IsShipDestroyed(0);
}

// Both limits are inclusive and taken from the target's sprite alone: a frame 40 wide and 60 high
// allows 30 in x and 20 in y.
bool WithinReach(const ShipObject& ship)
{
    const ShipObject& player = Ships[0];
    // Height against x and width against y, as the docking rule has always
    // measured; the same for the square frames of most ships.
    return std::fabs(ship.x - player.x) <= GetSpriteHeight(ship.baseSprite) / 2.0 &&
           std::fabs(ship.y - player.y) <= GetSpriteWidth(ship.baseSprite) / 2.0;
}

bool Aligned(const ShipObject& ship)
{
    const auto player = static_cast<int16_t>(Ships[0].heading);
    const auto other = static_cast<int16_t>(ship.heading);
    // Docking works nose to nose as well as side by side. For a target heading 200 the player may
    // be within 30 degrees of 200 or of (200 + 180) % 360 = 20.
    return AngleDiff(player, other) <= kMaxHeadingDiff ||
           AngleDiff(player, static_cast<int16_t>((other + kHalfTurn) % kFullTurn)) <= kMaxHeadingDiff;
}

// The cargo's name without its leading "*"; a starred name takes no article.
std::string CargoPickupText(int16_t cargoType)
{
    // A cargo type outside 0 to 255 gives an empty name, which still takes the article.
    std::string name = cargoType >= 0 && cargoType < 256 ? PascalText(CargoNames[cargoType]) : std::string();
    std::string text = GameTextString(kFoundText) + " ";
    if (!name.empty() && name[0] == '*')
        name.erase(0, 1);
    else
        text += GameTextString(kCargoArticleText) + " ";
    return text + name + " " + GameTextString(kAboardText);
}

// The special ship carries the mission's cargo: it comes aboard when there is
// room for it.
bool CollectMissionCargo(ShipObject& ship, int16_t m)
{
    const int16_t cargoType = Field(m, Mission::cargoType);
    const int16_t quantity = Field(m, Mission::cargoQuantity);
    // When this gives false nothing has been changed yet: the ship is neither counted nor marked,
    // and the mission's cargo is not aboard.
    if (!RunContactScreen(true, [=] { return CheckMissionCargoSpace(cargoType, quantity); })) return false;
    CountBoarded(m);
    MarkBoarded(ship);
    ActiveMissions[m].set(Mission::cargoAboard, 1);
    CargoPanelDirty = true;
    ShowContactNotice(CargoPickupText(cargoType));
    return true;
}

void BoardMissionShip(ShipObject& ship, int16_t m)
{
    const ShipClass* shipClass = ClassOf(ship);
    if ((ActiveMissions[m].get(Mission::flags) & kMissionNamesPlayerShip) != 0) {
        const std::string name = shipClass != nullptr ? PascalText(shipClass->name) : std::string();
        ShowContactNotice(name + ":  " + GameTextString(kLabelText) + ", " + PascalText(ShipName) + ".");
    } else {
        ShowContactNotice(GameTextString(kShipBoardedText));
    }
    CountBoarded(m);
    ship.waitTimer = kBoardedCountdown;
    MarkBoarded(ship);
}

// Whether the docking goes ahead; refused is set when the mission cargo found
// no room.
bool Proceeds(ShipObject& ship, bool& refused)
{
    const int16_t m = ShipMissionSlot(ship);
    if (m == -1) {
        const ShipClass* shipClass = ClassOf(ship);
        // A ship without a mission needs a crew of at least one; a crewless hull is turned away
        // with the cannot-board text, without setting refused.
        return shipClass != nullptr && shipClass->crew >= 1;
    }
    // Dock does no more than match velocities for a slot that is not in use.
    if (!MissionSlotInUse(ActiveMissionStates[m])) return true;
    if (Field(m, Mission::pickupMode) == kPickupByBoarding) {
        refused = !CollectMissionCargo(ship, m);
        return !refused;
    }
    const int16_t goal = Field(m, Mission::shipGoal);
    // Only a boarding goal with a single ship and the kMissionAbortsWhenDone flag is counted and
    // announced here. Other mission ships still go on to Dock.
    if ((goal == kGoalBoardShip || goal == kGoalBoardShipAlt) &&
        (ActiveMissions[m].get(Mission::flags) & kMissionAbortsWhenDone) != 0 && Field(m, Mission::shipCount) == 1)
        BoardMissionShip(ship, m);
    return true;
}

void BoardingScreen()
{
    PlayFlightSound(kBoardingSound, kBoardingSoundPriority);
    RunContactScreen(false, DoBoarding);
}

void RallyAndBoard(const ShipObject& ship)
{
    AIRallyDefenders(ship.slot, 0);
    BoardingScreen();
}

void ReturnToBay(ShipObject& ship, int16_t text)
{
    ShowContactNotice(GameTextString(text));
    // The ship is made the player's fighter again before RecoverFighter gets its slot: leader 0 is
    // the player's own slot, the armour is full and the shield is empty.
    ship.captureKind = -1;
    ship.aiType = kAIFighter;
    ship.leader = 0;
    ship.shield = 0.0f;
    ship.armour = GetMaxArmor(ship.slot);
    ship.navTarget = -1;
    RecoverFighter(ship.slot);
}

void RejoinAsEscort(ShipObject& ship)
{
    const ShipClass* shipClass = ClassOf(ship);
    const bool tenth = shipClass != nullptr && (shipClass->flags & kClassDisabledAtTenth) != 0;
    ship.aiType = kAIEscort;
    ship.leader = 0;
    ship.beingBoarded = 0;
    // captureKind must be read before the next line clears it; only the value 1 marks a hired
    // escort.
    if (ship.captureKind == 1) ship.hiredEscort = 1;
    ship.captureKind = -1;
    // One point above a third of the maximum, or above a tenth for flagged classes: a maximum of
    // 300 gives about 101 or 31.
    ship.armour = GetMaxArmor(ship.slot) * (tenth ? 0.1f : 0.3333f) + 1.0f;
    ResetShipAI(ship.slot);
    for (int i = 0; i < 6; ++i) Ships[0].cargo[i] = Wrap16(Ships[0].cargo[i] + ship.cargo[i]);
    CargoPanelDirty = true;
    ShowContactNotice(GameTextString(kEscortRejoinsText));
}

// The person offers the mission now; refusing it leaves the ship to be
// boarded again.
void OfferOnBoarding(int16_t slot, Person& person, bool& refused)
{
    // Set before the availability test and held through the offer; both branches reach the reset
    // to -1 at the end.
    SetOfferingShip(slot);
    if (!IsMissionAvailable(person.linkedMission, true)) {
        BoardingScreen();
    } else {
        const int16_t mission = person.linkedMission;
        const int16_t answer = RunContactScreen(true, [mission] {
            PlayFlightSound(kBoardingSound, kBoardingSoundPriority);
            return OfferMission(mission);
        });
        // Any answer but 1 counts as a refusal, which keeps BoardTarget from marking the ship as
        // boarded.
        if (answer != 1) refused = true;
        RedrawGameScreen();
        // Applies whatever the answer was, so a person with this flag becomes unavailable even
        // after a refusal.
        if ((person.flags & kPersonGoneAfterOffer) != 0) person.available = 0;
    }
    SetOfferingShip(-1);
}

// A ship free for the taking: boarding it is a crime, then it comes back to
// the player, goes to his bay, offers its person's mission or is searched.
void TakeShip(ShipObject& ship, bool& refused)
{
    // Dock lets through only ships with no mission or a failed one, so this is -1 or a failed
    // mission's slot.
    const int16_t m = ShipMissionSlot(ship);
    CommitCrime(Ships[0].systemIndex, ship.government, kCrimeBoarding, m);
    const bool bayRoom = CanCarryMoreFighters(ship.shipClass, -1, -1);
    // Without bay room the player's own fighter is treated like any other ship and boarded.
    const bool ownFighter = bayRoom && ship.captureKind == 0;
    Person* person = ShipPerson(ship);
    if (person == nullptr) {
        // The order settles each captureKind: 1 or more rejoins if another escort can be hired, 0
        // returns to the bay, and -1 is recovered as a new fighter. A ship that finds no place
        // falls through to the boarding screen.
        if (ship.captureKind >= 1 && CanHireEscort())
            RejoinAsEscort(ship);
        else if (ownFighter)
            ReturnToBay(ship, kFighterReturnsText);
        else if (bayRoom && ship.captureKind == -1)
            ReturnToBay(ship, kFighterRecoveredText);
        else
            RallyAndBoard(ship);
    } else if (person->linkedMission == -1) {
        if (ownFighter)
            ReturnToBay(ship, kFighterReturnsText);
        else
            RallyAndBoard(ship);
    } else if ((person->flags & kPersonOffersOnBoarding) == 0) {
        // This person has a mission but does not offer it on boarding; unlike the cases above, the
        // search starts without AIRallyDefenders.
        if (ownFighter)
            ReturnToBay(ship, kFighterReturnsText);
        else
            BoardingScreen();
    } else {
        OfferOnBoarding(ship.slot, *person, refused);
    }
}

void Dock(ShipObject& ship, bool& refused)
{
    // The player takes on the target's velocity even when nothing further happens below.
    Ships[0].vx = ship.vx;
    Ships[0].vy = ship.vy;
    const int16_t m = ShipMissionSlot(ship);
    // A ship of a running mission is not free: Proceeds has already done what its mission asks,
    // and it is neither searched nor taken.
    const bool free = m == -1 || (MissionSlotInUse(ActiveMissionStates[m]) && MissionFailed(m));
    if (!free) return;
    // Returns before TakeShip, so boarding such a ship commits no crime and cannot make it an
    // escort or fighter.
    if (ship.person == kDominationPerson) {
        if (m == -1) RallyAndBoard(ship);
        return;
    }
    TakeShip(ship, refused);
}

}  // namespace

// Checks run from the target's state to speed, distance and heading, and the first failure ends
// the attempt. Proceeds then handles the mission side and Dock the rest, with refused carrying a
// declined offer or cargo without room back here.
void BoardTarget()
{
    FlightKeyUsed = true;
    bool& latch = KeyLatchState(FlightLatch::Board);
    const int16_t target = Ships[0].target;
    if (latch || !ShipSlotInTable(target) || IsShipCloaked(0)) return;
    // Set before the checks, so a failed attempt also uses up the key press and its refusal does
    // not repeat while the latch holds.
    latch = true;
    bool refused = false;
    ShipObject& ship = Ships[target];
    const ShipObject& player = Ships[0];
    if (!Boardable(ship)) {
        RefuseContact(kRefusalPriority, kCannotBoardText, kRefusalFrames);
        return;
    }
    // Each axis is tested by itself: differences of 0.4 in both x and y pass, although together
    // they come to about 0.57.
    if (std::fabs(ship.vx - player.vx) > kMaxRelativeSpeed || std::fabs(ship.vy - player.vy) > kMaxRelativeSpeed) {
        RefuseContact(kRefusalPriority, kTooFastText, kRefusalFrames);
        return;
    }
    if (!WithinReach(ship)) {
        RefuseContact(kRefusalPriority, kTooFarText, kRefusalFrames);
        return;
    }
    // A wrong heading ends the attempt silently, while the other failed checks show a text.
    if (!Aligned(ship)) return;
    if (!Proceeds(ship, refused)) {
        RefuseContact(kRefusalPriority, kCannotBoardText, kRefusalFrames);
        return;
    }
    Dock(ship, refused);
    // A refusal leaves the ship unmarked so that it can be boarded again. Marking is also skipped
    // when the docking has cleared the player's target.
    if (!refused && Ships[0].target != -1) MarkBoarded(ship);
}
