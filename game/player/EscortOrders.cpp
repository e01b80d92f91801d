/*
 * Turns key presses into orders for the player's escorts and runs the panel that picks which group
 * they go to. Once per call HandleEscortPanelKeys settles opening, closing and timeout, then group
 * choice, then orders, then upkeep of the stored group orders. IssueEscortOrder applies an order
 * ship by ship and gathers the outcome in one Answer, from which a single message and voice reply
 * are made. The stored group orders are kept apart from the orders on the ships, and GroupUpkeep
 * brings them back in line.
 */
#include "game/player/EscortOrders.h"

#include <string>

#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/EscortPanel.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/KeyTests.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Overlays.h"
#include "game/ships/VoiceCues.h"
#include "platform/Ticks.h"
#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kAttackOrder = 2;
constexpr int16_t kFollowerOrder = 3;     // kept by fighters alone
constexpr uint16_t kQuietClass = 0x0010;  // the class's second flags: never answers

constexpr int16_t kEscortKeySlot = 18;
constexpr int16_t kEnterKeySlot = 24;
constexpr int kFirstGroupKey = 14;  // the fixed keys' digits "1".."5"

constexpr uint32_t kPanelIdleTicks = 480;
constexpr int16_t kMessageFrames = 250;
constexpr int16_t kNoEscortsText = 51;
constexpr int16_t kAnswerText = 134;
constexpr int16_t kGroupWords[] = {135, 136, 137, 138};
constexpr int16_t kAllGroupsWord = 139;
// Both tables are indexed by order number, 0 to 4: order 3 reads 150 here and 155 in the next one.
constexpr int16_t kJumpingOrderTexts[kEscortOrderCount] = {151, 153, 154, 150, 152};
constexpr int16_t kOrderTexts[kEscortOrderCount] = {156, 158, 159, 155, 157};
constexpr int16_t kAttackOwnText = 154;  // order 2 with no target to attack

constexpr uint16_t kPanelSoundPriority = 1;

struct OrderKey {
    int16_t keySlot;
    FlightLatch latch;
    int16_t order;
};
constexpr OrderKey kOrderKeys[] = {
    {19, FlightLatch::OrderF, 2},
    {20, FlightLatch::OrderD, 1},
    {21, FlightLatch::OrderV, 4},
    {22, FlightLatch::OrderC, 0},
};
// One latch per digit key: the first stands for all groups, the other four for groups 0 to 3.
constexpr FlightLatch kGroupLatches[] = {FlightLatch::EscortGroup1, FlightLatch::EscortGroup2,
                                         FlightLatch::EscortGroup3, FlightLatch::EscortGroup4,
                                         FlightLatch::EscortGroup5};

const ShipClass* ClassOf(const ShipObject& ship)
{
    if (ship.shipClass < 0 || ship.shipClass >= kShipClassCount) return nullptr;
    return &ShipClasses[ship.shipClass];
}

// Leader 0 is the player's own slot. The loops over escorts start at slot 1, so the player is
// never tested as his own escort.
bool IsEscort(const ShipObject& ship) { return ship.active != 0 && ship.leader == 0; }

bool InGroup(const ShipObject& ship, int16_t group)
{
    // A negative group means all escorts, including a ship whose class is not in the table; such a
    // ship belongs to no single group.
    if (group < 0) return true;
    const ShipClass* c = ClassOf(ship);
    return c != nullptr && c->escortGroup == group;
}

bool IsQuiet(const ShipObject& ship)
{
    const ShipClass* c = ClassOf(ship);
    return c == nullptr || (c->flags2 & kQuietClass) != 0;
}

bool PanelOpen() { return EscortPanelTime > 0; }

// The player's target when it is a live ship that is not one of his escorts.
bool TargetIsStranger()
{
    const int16_t target = Ships[0].target;
    return ShipSlotInTable(target) && Ships[target].active != 0 && Ships[target].leader != 0;
}

// Gathered over all the escorts one order reaches. reportedOrder is what the message will name,
// and voiceSlot stays -1 when nobody replies.
struct Answer {
    bool changed = false;
    int16_t reportedOrder = 0;
    int16_t voiceSlot = -1;
};

// One escort's part of an order; true when its orders or target changed.
bool OrderEscort(int16_t slot, int16_t order, Answer& answer)
{
    ShipObject& escort = Ships[slot];
    bool changed = false;
    // formationLink holds the order the escort is following now.
    if (escort.formationLink != order) {
        escort.hasOrders = 1;
        if (escort.aiType == kAIFighter || order != kFollowerOrder) {
            escort.formationLink = order;
            // Below, a ship that is not a fighter cannot keep order 3 and drops to order 0
            // instead. The message then names order 0 for the whole group, even if fighters in it
            // took order 3.
            changed = true;
        } else if (escort.formationLink != 0) {
            escort.formationLink = 0;
            answer.reportedOrder = 0;
            changed = true;
        }
    }
    // Done even when the order itself is unchanged, so repeating the attack order moves escorts on
    // to the player's new target. A ship on the player's side is not taken as a target.
    const int16_t target = Ships[0].target;
    if (escort.formationLink == kAttackOrder && target >= 0 && target != escort.target && !IsPlayerSide(target)) {
        escort.target = target;
        changed = true;
    }
    // An order other than 3 calls back an escort that is heading home by clearing both of its
    // targets, and counts as a change even if it already had that order.
    if (order != kFollowerOrder && AIIsHeadingHome(slot)) {
        escort.target = escort.navTarget = -1;
        if (!IsQuiet(escort)) answer.voiceSlot = slot;
        changed = true;
    }
    // The first escort able to reply is taken, and each later one replaces it half of the time.
    // With three, the last speaks with chance 1/2 and the other two with 1/4 each.
    if (changed && !IsQuiet(escort) && (answer.voiceSlot < 0 || RandomInt(2) == 0)) answer.voiceSlot = slot;
    return changed;
}

void ShowAnswer(int16_t group, const Answer& answer)
{
    const int16_t order = answer.reportedOrder;
    const bool attackStranger = order == kAttackOrder && TargetIsStranger();
    int16_t orderText = 0;
    // While the player's jump timer runs, the other set of texts is used, whatever the target.
    if (Ships[0].jumpTimer > 0.0f) {
        orderText = kJumpingOrderTexts[order];
    } else {
        orderText = order == kAttackOrder && !attackStranger ? kAttackOwnText : kOrderTexts[order];
    }
    const int16_t groupWord = group >= 0 && group < kEscortSizeClasses ? kGroupWords[group] : kAllGroupsWord;
    ShowFlightText(GameTextString(kAnswerText) + GameTextString(groupWord) + " " + GameTextString(orderText),
                   kMessageFrames);
    PlayFlightSound(kCancelSound, kPanelSoundPriority);
    if (answer.voiceSlot < 0) return;
    const ShipObject& voice = Ships[answer.voiceSlot];
    const ShipClass* c = ClassOf(voice);
    const int16_t voiceSet = c != nullptr ? c->commGovernment : int16_t{-1};
    // Cue 1 is for an attack on a ship that is not an escort, cue 0 for any other order.
    SetVoiceCue(attackStranger ? int16_t{1} : int16_t{0}, voiceSet, voice.voice);
}

int16_t CountEscorts(bool ableOnly)
{
    int16_t count = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (!IsEscort(Ships[slot])) continue;
        // The panel's live count leaves out disabled and destroyed escorts; the test for opening
        // the panel counts them too.
        if (ableOnly && (IsShipDisabled(slot) || IsShipDestroyed(slot))) continue;
        ++count;
    }
    return count;
}

bool GroupHasEscort(int16_t group)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (IsEscort(Ships[slot]) && InGroup(Ships[slot], group)) return true;
    }
    return false;
}

// An escort of the group that was given orders, of AI type 5 when followers
// is set.
bool GroupHasOrderedEscort(int16_t group, bool followers)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& s = Ships[slot];
        if (!IsEscort(s) || !InGroup(s, group) || s.hasOrders == 0) continue;
        if (!followers || s.aiType == kAIFighter) return true;
    }
    return false;
}

void StampPanel() { EscortPanelStamp = TickCount(); }

void WipeMessageLine()
{
    // An empty text shown for one frame replaces the current one; a line that is already empty is
    // left alone.
    if (StatusMessageLine.text[0] == 0) return;
    ShowFlightText(std::string(), 1);
}

void OpenPanel()
{
    if (CountEscorts(false) == 0) {
        ShowGameText(kNoEscortsText, kMessageFrames);
        PlayFlightSound(kRefusalSound, kPanelSoundPriority);
        return;
    }
    PlayFlightSound(kClickSound, kPanelSoundPriority);
    // A newly opened panel addresses all groups until a digit key picks one.
    SelectedEscortGroup = -1;
    if (MessageLineShows(kNoEscortsText)) WipeMessageLine();
    ShowEscortOrdersPanel();
    StampPanel();
}

// The count kept current while the panel is open, and the timeout after it
// was last used; true when the panel ran out this frame.
bool PanelUpkeep()
{
    if (!PanelOpen()) {
        // No real count is -1, so the first upkeep after opening sees a difference and draws the
        // panel.
        EscortPanelCount = -1;
        return false;
    }
    const int16_t count = CountEscorts(true);
    if (count != EscortPanelCount) {
        EscortPanelCount = count;
        if (count == 0) {
            // With no able escort left, a zero stamp makes the panel look long unused, so it
            // starts to run out without waiting for the idle time.
            EscortPanelStamp = 0;
            SelectedEscortGroup = -1;
        }
        DrawEscortOrdersPanel();
    }
    // Unsigned subtraction keeps the elapsed time right across a wrap of the tick counter. Past
    // 480 idle ticks the panel time drops by one per call until it reaches 0; a new stamp pauses
    // that.
    if (TickCount() - EscortPanelStamp <= kPanelIdleTicks) return false;
    --EscortPanelTime;
    return EscortPanelTime == 0;
}

void ClosePanel()
{
    EscortPanelTime = 0;
    // The click belongs to the escort key alone: closing by Enter or by timeout is silent unless
    // that key is down.
    if (IsGameKeyDown(GameKeys[kEscortKeySlot])) PlayFlightSound(kClickSound, kPanelSoundPriority);
}

void HandleGroupKeys()
{
    for (int16_t k = 0; k < kEscortSizeClasses + 1; ++k) {
        if (!LatchedPress(kGroupLatches[k], IsGameKeyDownAlways(KeyBindings.fixedKeys[kFirstGroupKey + k]))) continue;
        // Digit 1 gives -1, all groups; digit 3 gives group 1.
        const int16_t group = static_cast<int16_t>(k - 1);
        if (group < 0 || GroupHasEscort(group)) {
            SelectedEscortGroup = group;
            ShowEscortOrdersPanel();
            PlayFlightSound(kSelectSound, kPanelSoundPriority);
        }
        // A digit for an empty group leaves the selection as it was but still counts as use of the
        // panel.
        StampPanel();
    }
}

void HandleOrderKeys()
{
    for (const OrderKey& key : kOrderKeys) {
        if (!LatchedPress(key.latch, IsGameKeyDown(GameKeys[key.keySlot]))) continue;
        int16_t order = key.order;
        // Alt turns the key for order 0 into order 3, which has no key of its own.
        if (key.latch == FlightLatch::OrderC && AltHeld()) order = kFollowerOrder;
        const bool open = PanelOpen();
        if (!open || SelectedEscortGroup < 0) {
            // With the panel closed, or all groups selected, the order is stored for every group,
            // matching the escorts it is issued to below.
            for (int16_t& stored : EscortGroupOrder) stored = order;
        } else if (SelectedEscortGroup < kEscortSizeClasses) {
            EscortGroupOrder[SelectedEscortGroup] = order;
        }
        if (!open) {
            IssueEscortOrder(-1, order, false);
        } else if (IssueEscortOrder(SelectedEscortGroup, order, false) != 0) {
            ShowEscortOrdersPanel();
            StampPanel();
        }
    }
}

void FallBack(int16_t group)
{
    EscortGroupOrder[group] = 0;
    if (PanelOpen()) ShowEscortOrdersPanel();
}

void GroupUpkeep()
{
    for (int16_t group = 0; group < kEscortSizeClasses; ++group) {
        // Order 3 stands only while the group has a fighter with orders. Given to a group without
        // one, it is stored by HandleOrderKeys and set back to 0 here in the same frame, as
        // OrderEscort did for the ships.
        if (EscortGroupOrder[group] == kFollowerOrder && !GroupHasOrderedEscort(group, true)) FallBack(group);
    }
    for (int16_t group = 0; group < kEscortSizeClasses; ++group) {
        // Any other stored order lapses once no escort left in the group has been given orders,
        // for example after the last one is lost.
        if (EscortGroupOrder[group] != 0 && !GroupHasOrderedEscort(group, false)) FallBack(group);
    }
}

}  // namespace

uint8_t IssueEscortOrder(int16_t group, int16_t order, bool silent)
{
    // The order later indexes the message tables, so a number outside them is refused before any
    // ship is touched.
    if (order < 0 || order >= kEscortOrderCount) return 0;
    Answer answer;
    answer.reportedOrder = order;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (!IsEscort(Ships[slot]) || !InGroup(Ships[slot], group)) continue;
        if (OrderEscort(slot, order, answer)) answer.changed = true;
    }
    // Returning 0 means no escort took anything new, and then no message or sound is given.
    if (!answer.changed) return 0;
    if (!silent) ShowAnswer(group, answer);
    return 1;
}

void HandleEscortPanelKeys(ShipObject&)
{
    bool close = false;
    if (LatchedPress(FlightLatch::Enter, IsGameKeyDown(GameKeys[kEnterKeySlot]))) {
        WipeMessageLine();
        if (NavMapPanelCounter > 0) NavMapPanelCounter = 0;
        // Recorded rather than acted on, so that the three ways to close meet in one ClosePanel
        // call below.
        close = PanelOpen();
    }
    if (LatchedPress(FlightLatch::EscortPanel, IsGameKeyDown(GameKeys[kEscortKeySlot]))) {
        if (PanelOpen()) {
            close = true;
        } else {
            OpenPanel();
        }
    }
    // Runs even when a key has already asked to close, and in the same frame that OpenPanel
    // succeeds, so a new panel gets its count at once.
    if (PanelUpkeep()) close = true;
    if (close) {
        ClosePanel();
    } else if (PanelOpen()) {
        HandleGroupKeys();
    }
    // Comes after the group keys, so a group and an order pressed in the same frame go together.
    // It runs with the panel closed too, and then addresses all escorts.
    HandleOrderKeys();
    GroupUpkeep();
}
