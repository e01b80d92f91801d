// The target panel: the player's target ship, its picture and its state.
#include <cmath>
#include <cstring>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/ScreenRects.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/StatusPanels.h"
#include "game/player/Util.h"
#include "game/ships/ShipAttributes.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
// These text constants are entry indices into STR# 2002, fetched through kStatusStrings.
constexpr int16_t kNoTargetText = 349;
constexpr int16_t kShieldText = 13;
constexpr int16_t kNoShieldsText = 14;
constexpr int16_t kShieldsDownText = 15;
constexpr int16_t kArmourText = 16;
constexpr int16_t kDisabledText = 347;
constexpr int16_t kAwaitsBoardingText = 348;
constexpr int16_t kNotApplicableText = 396;
constexpr int16_t kEscortText = 168;
constexpr int16_t kFighterText = 169;
constexpr uint16_t kTenthArmourClass = 0x10;
constexpr uint16_t kShowsArmourClass = 0x100;
constexpr uint16_t kHidesStateClass = 0x200;
constexpr int16_t kBoardGoal = 5;
constexpr int16_t kFighterMass = 100;
constexpr int16_t kPictureWidth = 128;
constexpr int16_t kPictureHeight = 64;

// The running mission the ship belongs to, or null.
const ActiveMission* MissionOf(const ShipObject& ship)
{
    const int16_t m = ship.missionSlot;
    // The range is tested before the slot's state is read. Callers that get a mission back may
    // therefore index with missionSlot themselves.
    if (m < 0 || m >= kActiveMissionCount || !MissionSlotInUse(ActiveMissionStates[m])) return nullptr;
    return &ActiveMissions[m];
}

const Person* PersonOf(const ShipObject& ship)
{
    return ship.person >= 0 && ship.person < kPersonCount ? &PersonAt(ship.person) : nullptr;
}

const Government* GovernmentOf(const ShipObject& ship)
{
    return GovernmentInTable(ship.government) ? &Governments[ship.government] : nullptr;
}

// A mission's text field when it is not empty, else null.
const uint8_t* MissionText(const ActiveMission* mission, SlotText field)
{
    // A first byte of 0 means an empty text, and the callers then fall back to another name.
    if (mission == nullptr || mission->bytes[field.offset] == 0) return nullptr;
    return &mission->bytes[field.offset];
}

const uint8_t* TargetName(const ShipObject& ship, const ShipClass& cls)
{
    // The first name found wins: the mission's ship name, then the person's ship name, then the
    // person's own name. The class name serves only ships without a person.
    if (const uint8_t* name = MissionText(MissionOf(ship), Mission::shipName)) return name;
    const Person* person = PersonOf(ship);
    if (person == nullptr) return cls.name;
    return person->shipName[0] != 0 ? person->shipName : person->name;
}

void DrawPictureBox(const Rect& whole, const Rect& panel, int16_t shipClass)
{
    // Centred on the uncut panel. A panel from 839 to 1014 gives h 926 and a box from 862 to 990,
    // 128 wide.
    const int16_t h = static_cast<int16_t>((whole.left + whole.right) / 2);
    const int16_t v = static_cast<int16_t>((whole.top + whole.bottom) / 2);
    const Rect box{Wrap16(v - kPictureHeight / 2), Wrap16(h - kPictureWidth / 2), Wrap16(v + kPictureHeight / 2),
                   Wrap16(h + kPictureWidth / 2)};
    Rect cut;
    if (!SectRect(&box, &panel, &cut)) return;
    // The black box is painted even when the class has no picture to go on it.
    FillRectRGB(&cut, &kBlack);
    // The class names which picture to use, and this may be another class's, so the index is
    // checked again.
    const int16_t index = ShipClasses[shipClass].targetPictureClass;
    if (index < 0 || index >= kShipClassCount || TargetPictures[index] == nullptr) return;
    // The picture is centred in the full box, not the cut one, so it does not shift when the panel
    // reaches beyond the bar.
    Rect where = box;
    CenterRectIn(TargetPictures[index], &where);
    DrawPicture(TargetPictures[index], &where);
}

// "100%" above the maximum, else the truncated share (the shield's worked out
// as a fraction first, the armour's from the value times 100: they round
// apart at some values).
void AppendPercent(uint8_t* text, float value, float maximum, bool fractionFirst)
{
    char digits[16] = "";
    const float share = fractionFirst ? value / maximum * 100.0f : value * 100.0f / maximum;
    // 2 out of 3 gives 66, not 67. As a value above the maximum goes straight to 100, a positive
    // value over a maximum of 0 never gets its infinite share converted.
    const int32_t percent = value > maximum ? 100 : static_cast<int32_t>(std::trunc(share));
    AppendNumber(percent, digits, sizeof digits);
    AppendStatusText(text, digits);
    AppendStatusText(text, "%");
}

// Draws from the current pen position, so the caller must have moved there. The value follows the
// label because the first DrawString leaves the pen at its end.
void DrawLabelled(int16_t label, const uint8_t* value)
{
    uint8_t text[kStringSize];
    GetIndString(text, kStatusStrings, label);
    AppendStatusText(text, " ");
    RGBForeColor(StatusColors.dimText);
    DrawString(text);
    RGBForeColor(StatusColors.brightText);
    DrawString(value);
}

void DrawStatusText(int16_t index)
{
    uint8_t text[kStringSize];
    GetIndString(text, kStatusStrings, index);
    RGBForeColor(StatusColors.dimText);
    DrawString(text);
}

bool AwaitsBoarding(const ShipObject& ship, const ShipClass& cls)
{
    const ActiveMission* mission = MissionOf(ship);
    // Only a mission with goal 5 that is not yet done, and a ship not being boarded right now, can
    // qualify.
    if (mission == nullptr || mission->get(Mission::shipGoal) != kBoardGoal ||
        ActiveMissionStates[ship.missionSlot].get(MissionState::shipGoalDone) != 0 || ship.beingBoarded != 0)
        return false;
    const float share = (cls.flags & kTenthArmourClass) != 0 ? 10.0f : 33.333f;
    // Both sides are scaled by 100. With a maximum of 90 the ship needs 30 armour, as 3000 passes
    // 2999.97; for a class with flag 0x10 it needs 9.
    return ship.armour * 100.0f >= GetMaxArmor(ship.slot) * share;
}

void DrawCondition(int16_t slot, const ShipClass& cls, int16_t h, int16_t v)
{
    const ShipObject& ship = Ships[slot];
    MoveTo(h, v);
    // Starts as an empty length-prefixed text, since AppendStatusText adds to what is there.
    uint8_t value[kStringSize] = {0};
    // The order decides what is shown: any shield left hides both the disabled state and the
    // armour, and being disabled hides the armour.
    if (ship.shield > 0.0f) {
        AppendPercent(value, ship.shield, GetMaxShield(slot), true);
        DrawLabelled(kShieldText, value);
    } else if (IsShipDisabled(slot)) {
        DrawStatusText(AwaitsBoarding(ship, cls) ? kAwaitsBoardingText : kDisabledText);
    } else if ((cls.flags & kShowsArmourClass) == 0) {
        // Classes without flag 0x100 keep their armour hidden; the text only tells shields that
        // are down from a class that has none.
        DrawStatusText(cls.maxShield > 0 ? kShieldsDownText : kNoShieldsText);
    } else {
        const float maximum = GetMaxArmor(slot);
        // Tested before any percentage is worked out, so the armour is never divided by 0.
        if (maximum <= 0.0f) {
            GetIndString(value, kStatusStrings, kNotApplicableText);
        } else if (ship.armour <= 0.0f) {
            // Keeps armour below 0 from showing as a negative percentage.
            AppendStatusText(value, "0%");
        } else {
            AppendPercent(value, ship.armour, maximum, false);
        }
        DrawLabelled(kArmourText, value);
    }
}

void DrawLegend(const ShipObject& ship, const ShipClass& cls, int16_t right, int16_t baseline)
{
    uint8_t text[kStringSize] = {0};
    if (const Government* g = GovernmentOf(ship)) {
        std::memcpy(text, g->name, sizeof g->name);
    } else if (ship.leader == 0 || ship.captureKind >= 0) {
        // Both conditions are needed: a ship of fighter kind with mass 100 or more is still
        // labelled as an escort.
        const bool fighter = (ship.aiType == kAIFighter || ship.captureKind == 0) && cls.mass < kFighterMass;
        GetIndString(text, kStatusStrings, fighter ? kFighterText : kEscortText);
    } else {
        return;
    }
    RGBForeColor(StatusColors.dimText);
    // Aligned to the right with a 7-pixel margin: a text 60 wide in a panel ending at 1014 starts
    // at 947. The width is measured in the current font, so the font must be chosen beforehand.
    MoveTo(static_cast<int16_t>(right - 7 - StringWidth(text)), baseline);
    DrawString(text);
}

// Texts are placed from whole, so they keep their places when the bar cuts the panel; panel only
// limits the picture box. The caller has checked the ship's class, which indexes the class table
// here.
void DrawTarget(int16_t slot, const Rect& whole, const Rect& panel)
{
    const ShipObject& ship = Ships[slot];
    const ShipClass& cls = ShipClasses[ship.shipClass];
    const int16_t left = whole.left;
    const int16_t right = whole.right;
    const int16_t bottomLine = Wrap16(whole.bottom - 6);
    UseStatusFont(false);
    RGBForeColor(StatusColors.brightText);
    DrawCenteredString(TargetName(ship, cls), left, right, Wrap16(whole.top + 16));
    DrawPictureBox(whole, panel, ship.shipClass);

    const uint8_t* subtitle = MissionText(MissionOf(ship), Mission::shipSubtitle);
    UseStatusFont(true);
    RGBForeColor(StatusColors.brightText);
    DrawCenteredString(subtitle != nullptr ? subtitle : cls.subtitle, left, right, Wrap16(whole.top + 29));
    // Back to the first size for the bottom line, whose legend is measured in it.
    UseStatusFont(false);

    const Person* person = PersonOf(ship);
    // Such a target shows no shield, armour or legend, only its government's name centred on the
    // bottom line, if it has one.
    if ((cls.flags & kHidesStateClass) != 0 || (person != nullptr && person->multiplier < 0.0f)) {
        if (const Government* g = GovernmentOf(ship)) {
            RGBForeColor(StatusColors.dimText);
            DrawCenteredString(g->name, left, right, bottomLine);
        }
        return;
    }
    DrawCondition(slot, cls, Wrap16(left + 5), bottomLine);
    DrawLegend(ship, cls, right, bottomLine);
}

}  // namespace

void DrawTargetPanel()
{
    const int16_t slot = StatusTargetSlot();
    // The slot is tested first, because it may be negative when there is no target.
    const bool known = slot >= 0 && Ships[slot].shipClass >= 0 && Ships[slot].shipClass < kShipClassCount;
    // Recorded before the panel is opened, so the values are up to date even when the panel draws
    // nothing. Both become -1 when there is no target with a valid class.
    StatusBar.cachedTargetShield = known ? CachedShieldOf(slot) : int16_t{-1};
    StatusBar.cachedTargetClass = known ? Ships[slot].shipClass : int16_t{-1};
    StatusBar.controlAtTargetDraw = StatusBar.controlHeld;
    Rect panel;
    if (!BeginStatusPanel(StatusInterface.targetRectangle, &panel)) return;
    const Rect whole = StatusPanelOnWindow(StatusInterface.targetRectangle);
    if (known) {
        DrawTarget(slot, whole, panel);
    } else {
        UseStatusFont(false);
        DrawCenteredStatusString(kNoTargetText, StatusColors.dimText, whole.left, whole.right, Wrap16(whole.top + 47));
    }
    EndStatusPanel(panel);
}
