// The dossier's status pane: a table of the pilot's and the ship's figures,
// light grey labels and white values, and the daily upkeep below it.
#include <cmath>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/player/FlightText.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/PlayerInfoPanes.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Truncate.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kLabelColour{0xC000, 0xC000, 0xC000};
constexpr RGBColor kValueColour{65535, 65535, 65535};
constexpr int16_t kLeftLabel = 5;
constexpr int16_t kLeftValue = 80;
constexpr int16_t kRightLabel = 205;
constexpr int16_t kRightValue = 280;
// Offsets from the pane's top, 16 apart. Rows 0 to 7 hold the table and row 8 the upkeep line; a
// new row needs an entry here.
constexpr int16_t kRowBaselines[] = {12, 28, 44, 60, 76, 92, 108, 124, 140};
constexpr int32_t kDateSize = 64;
// These factors turn the flight's internal rates into the figures shown: a turn rate of 2.5 reads
// as 75.
constexpr double kTurnScale = 30.0;
constexpr double kAccelerationScale = 2500.0;
constexpr double kSpeedScale = 100.0;
// The speeds the player reads are two thirds of the flight's own, except
// under strict play.
constexpr double kShownSpeedFactor = 0.6666666666666666;

constexpr int16_t kPilotText = 251;
constexpr int16_t kDateText = 252;
constexpr int16_t kSystemText = 253;
constexpr int16_t kRatingText = 254;
constexpr int16_t kShipText = 255;
constexpr int16_t kClassText = 256;
constexpr int16_t kTurningText = 257;
constexpr int16_t kDegreesText = 258;
constexpr int16_t kAccelerationText = 259;
constexpr int16_t kSpeedText = 260;
constexpr int16_t kDestroyedText = 261;
constexpr int16_t kPlusPartialText = 262;
constexpr int16_t kOneJumpText = 239;
constexpr int16_t kJumpsText = 240;
constexpr int16_t kPartialJumpText = 9;
constexpr int16_t kNoJumpText = 263;
constexpr int16_t kUpkeepText = 264;
constexpr int16_t kIncomeText = 265;
constexpr int16_t kNetText = 266;
constexpr int16_t kPerDayText = 267;
constexpr int16_t kShieldLabel = 12;
constexpr int16_t kArmourLabel = 17;
constexpr int16_t kFuelLabel = 8;
constexpr int16_t kCreditsText = 33;
constexpr int16_t kLegalText = 326;
constexpr int16_t kNoFuelText = 335;
constexpr int16_t kNotApplicable = 396;
constexpr double kFuelPerJump = 100.0;

// Positions are summed in 32 bits and cut to the 16 bits that the pen takes.
void DrawAt(const std::string& text, const RGBColor& colour, int32_t h, int32_t v)
{
    RGBForeColor(&colour);
    MoveTo(Wrap16(h), Wrap16(v));
    DrawCString(text.c_str());
}

void Label(const Rect& pane, int16_t column, int row, const std::string& text)
{
    DrawAt(text, kLabelColour, pane.left + column, pane.top + kRowBaselines[row]);
}

void Value(const Rect& pane, int16_t column, int row, const std::string& text)
{
    DrawAt(text, kValueColour, pane.left + column, pane.top + kRowBaselines[row]);
}

// Places the pen for the value drawers that draw at it.
void PenAtValue(const Rect& pane, int16_t column, int row)
{
    RGBForeColor(&kValueColour);
    MoveTo(Wrap16(pane.left + column), Wrap16(pane.top + kRowBaselines[row]));
}

// Cuts towards zero and does not round: 74.9 shows as "74".
std::string Figure(double value) { return std::to_string(TruncToInt32(value)); }

// A place outside the table gives an empty name, so the row keeps its label and shows no value.
std::string SystemName(int16_t place)
{
    return SystemInTable(place) ? std::string(PascalField(SystemAt(place).name, sizeof SystemAt(place).name))
                                : std::string();
}

std::string ClassName(int16_t shipClass)
{
    if (!ShipClassInTable(shipClass)) return {};
    return std::string(PascalField(ShipClasses[shipClass].name, sizeof ShipClasses[shipClass].name));
}

// Fills rows 0 to 4 on the left; DrawShipState continues the same column from row 5.
void DrawPilotColumn(const Rect& pane)
{
    const int16_t here = GetCurrentSystem();
    Label(pane, kLeftLabel, 0, GameTextString(kPilotText));
    Value(pane, kLeftValue, 0, std::string(PascalField(PilotName, sizeof PilotName)));
    Label(pane, kLeftLabel, 1, GameTextString(kDateText));
    char date[kDateSize] = {};
    FormatDateAlt(CurrentGameDate, date, kDateSize);
    Value(pane, kLeftValue, 1, date);
    Label(pane, kLeftLabel, 2, GameTextString(kSystemText));
    Value(pane, kLeftValue, 2, SystemName(here));
    Label(pane, kLeftLabel, 3, GameTextString(kLegalText));
    // Legal status is shown just for systems with a planet; elsewhere the row reads as not
    // applicable.
    if (SystemHasPlanet(here)) {
        PenAtValue(pane, kLeftValue, 3);
        DrawLegalStatus(here);
    } else {
        Value(pane, kLeftValue, 3, GameTextString(kNotApplicable));
    }
    Label(pane, kLeftLabel, 4, GameTextString(kRatingText));
    // DrawCombatRating takes no position, so the pen and colour must be set right before it.
    PenAtValue(pane, kLeftValue, 4);
    DrawCombatRating();
}

// The right-hand column. Class and credits come from the ship record, while the getters are asked
// for slot 0, the player's ship.
void DrawShipColumn(const Rect& pane, const ShipObject& player)
{
    Label(pane, kRightLabel, 0, GameTextString(kShipText));
    Value(pane, kRightValue, 0, std::string(PascalField(ShipName, sizeof ShipName)));
    Label(pane, kRightLabel, 1, GameTextString(kClassText));
    Value(pane, kRightValue, 1, ClassName(player.shipClass));
    Label(pane, kRightLabel, 2, GameTextString(kTurningText));
    Value(pane, kRightValue, 2, Figure(GetTurnRate(0) * kTurnScale) + GameTextString(kDegreesText));
    Label(pane, kRightLabel, 3, GameTextString(kAccelerationText));
    Value(pane, kRightValue, 3, Figure(GetAcceleration(0) * kAccelerationScale));
    Label(pane, kRightLabel, 4, GameTextString(kSpeedText));
    const double speed = GetTopSpeed(0) * kSpeedScale;
    // A top speed of 4.0 becomes 400 under strict play and 266 otherwise. The factor is applied
    // before the cut to a whole number, so no second rounding creeps in.
    Value(pane, kRightValue, 4, Figure(StrictPlay != 0 ? speed : speed * kShownSpeedFactor));
    // The same word stands in the middle of the upkeep line, where it needs no capital; here it
    // opens a label.
    std::string credits = GameTextString(kCreditsText);
    UpperFirst(credits);
    Label(pane, kRightLabel, 5, credits + ":");
    PenAtValue(pane, kRightValue, 5);
    DrawNumber(player.credits);
}

void DrawShipState(const Rect& pane, const ShipObject& player)
{
    Label(pane, kLeftLabel, 5, GameTextString(kShieldLabel));
    // Shields are floored at 0%, while armour below passes false and may show a negative
    // percentage: -5 of 50 reads "-10%".
    Value(pane, kLeftValue, 5, PercentText(player.shield, GetMaxShield(0), true));
    Label(pane, kLeftLabel, 6, GameTextString(kArmourLabel));
    // Destruction is tested first, so the word replaces the percentage whatever armour is left.
    Value(pane, kLeftValue, 6,
          IsShipDestroyed(0) ? GameTextString(kDestroyedText) : PercentText(player.armour, GetMaxArmor(0), false));
    Label(pane, kLeftLabel, 7, GameTextString(kFuelLabel));
    Value(pane, kLeftValue, 7, FuelText(player.fuel, GetMaxFuel(0)));
}

// Words in light grey and figures in white, one after the other.
void DrawUpkeep(const Rect& pane)
{
    const Upkeep upkeep = DailyUpkeep();
    // With neither cost nor earnings the row stays blank.
    if (upkeep.pay <= 0 && upkeep.income <= 0) return;
    std::string words;
    int64_t amount = 0;
    // One net amount is shown, worded by its direction. Pay 500 against income 200 reads as upkeep
    // 300; income 200 with no pay reads as income 200; pay 200 against income 500 reads as net
    // income 300. Equal sums fall to the last case and show 0.
    if (upkeep.pay > upkeep.income) {
        words = GameTextString(kUpkeepText) + "  ";
        amount = upkeep.pay - upkeep.income;
    } else if (upkeep.pay == 0) {
        words = GameTextString(kIncomeText) + "  ";
        amount = upkeep.income;
    } else {
        words = GameTextString(kNetText) + " " + GameTextString(kIncomeText) + "  ";
        amount = upkeep.income - upkeep.pay;
    }
    Label(pane, kLeftLabel, 8, words);
    // The figure starts where the words end, so the width must be measured in the font they were
    // drawn in. The call also switches the colour to white.
    PenAtValue(pane, static_cast<int16_t>(kLeftLabel + CStringWidth(words.c_str())), 8);
    DrawNumber(TruncToInt32(static_cast<double>(amount)));
    // The closing words continue from the pen position that the number left, back in the label
    // colour.
    RGBForeColor(&kLabelColour);
    DrawCString((" " + GameTextString(kCreditsText) + " " + GameTextString(kPerDayText)).c_str());
}

}  // namespace

// The test of the maximum comes first, so the division below cannot meet a zero. 199 of 200 gives
// "99%", as the fraction is cut.
std::string PercentText(double current, double maximum, bool noNegative)
{
    if (maximum <= 0.0) return GameTextString(kNotApplicable);
    if (current > maximum) return "100%";
    if (noNegative && current < 0.0) return "0%";
    return Figure(current / maximum * 100.0) + "%";
}

// Fuel 250 of 400 gives 62%, two jumps and the words for a part jump; 200 of 400 gives 50% and two
// jumps alone. With 50 there is no full jump, so only the part jump is named, and an empty tank
// says 0 jumps.
std::string FuelText(float fuel, int32_t maximum)
{
    if (maximum <= 0) return GameTextString(kNoFuelText);
    std::string text = PercentText(fuel, maximum, false);
    const int32_t jumps = TruncToInt32(fuel / kFuelPerJump);
    // Must come before the general wording, which would otherwise print a count of 0 ahead of the
    // part jump.
    if (jumps == 0 && fuel > 0.0f) {
        return text + "  (" + GameTextString(kPartialJumpText) + " " + GameTextString(kNoJumpText) + ")";
    }
    text += "  (" + std::to_string(jumps) + " " + GameTextString(jumps == 1 ? kOneJumpText : kJumpsText);
    // Works on whole units, so 200.5 counts as exactly two jumps.
    if (TruncToInt32(fuel) % 100 != 0) {
        text += " " + GameTextString(kPlusPartialText) + " " + GameTextString(kPartialJumpText);
    }
    return text + ")";
}

// Draws nothing when slot 0, the player's ship, is not in the table. The caller sets the port and
// the font beforehand, and the upkeep line measures its words in that font.
void DrawStatusPane(const Rect& pane)
{
    if (!ShipSlotInTable(0)) return;
    const ShipObject& player = Ships[0];
    DrawPilotColumn(pane);
    DrawShipColumn(pane, player);
    DrawShipState(pane, player);
    DrawUpkeep(pane);
}
