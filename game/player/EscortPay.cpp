/*
 * Trades, refits and pays the escorts that follow the player, in passes over the ship slots from 1
 * up; slot 0 is the player's own ship and purse. A landing at a shipyard runs the sale pass first,
 * so its proceeds can pay for the upgrades, and then reports both in one dialog. The days the
 * trading costs pass after that, and a day's pay comes last, at a shipyard or not. A sold or
 * unpaid escort has its active flag and leader cleared, which hides the slot from the later
 * passes.
 */
#include "game/player/EscortPay.h"

#include <cmath>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Calendar.h"
#include "game/player/Cargo.h"
#include "game/player/Credits.h"
#include "game/player/GameDate.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/screens/MessageDialog.h"
#include "platform/Text.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

namespace {

// Classes flying as freighters or below carry a share of the fleet's cargo.
constexpr uint32_t kStellarShipyard = 0x00000008;
// The product is cut to whole credits: a class priced 12,550 costs 125 a day, and one priced 50
// costs nothing.
constexpr double kDailyPayFactor = 0.01;

constexpr int16_t kGameTexts = 2002;
constexpr int16_t kCreditText = 32;
constexpr int16_t kCreditsText = 33;
constexpr int16_t kEscortSoldText = 298;
constexpr int16_t kEscortsSoldText = 299;
constexpr int16_t kSaleText = 300;
constexpr int16_t kUpgradeText = 301;
constexpr int16_t kEscortLeftText = 302;
constexpr int16_t kEscortsLeftText = 303;

// A live ship that follows the player as a hired escort.
bool FollowsPlayer(const ShipObject& s) { return s.active && s.leader == 0 && s.aiType == kAIEscort; }

// The -1 test comes first, so the mission lookup is never asked about a ship without a mission.
bool IsMissionEscort(const ShipObject& s) { return s.missionSlot != -1 && MissionShipEscortsPlayer(s.missionSlot); }

// Pays one escort for a day; false when it left instead.
bool PayEscort(ShipObject& s)
{
    // A class outside the table has no price to read, so its pay is 0.
    const int32_t pay = ShipClassInTable(s.shipClass)
                            ? static_cast<int32_t>(std::trunc(ShipClasses[s.shipClass].price * kDailyPayFactor))
                            : 0;
    CargoPanelDirty = true;
    if (Ships[0].credits >= pay) {
        ChangePlayerCredits(-pay);
        return true;
    }
    // The share moves while the slot still reads as an active escort, before the lines below clear
    // that. Mission ships and classes that do not fly as traders leave without one.
    if (s.missionSlot == -1 && ShipClassInTable(s.shipClass) && IsTraderAIType(ShipClasses[s.shipClass].aiType))
        TransferCargoShare(s.slot);
    // Once these are cleared FollowsPlayer is false, so later days of the same PayEscorts call
    // skip the slot and the departure is counted once.
    s.active = 0;
    s.leader = -1;
    s.aiType = kAITrader;
    return false;
}

// The number of escorts sold or upgraded in one pass and the credits that changed hands; the sum
// saturates instead of wrapping.
struct Trade {
    int32_t count = 0;
    int32_t sum = 0;
};

// "Three escorts sold for 12,000 credits."
void AppendTrade(const Trade& t, int16_t oneText, int16_t severalText, int16_t verbText)
{
    // Each step appends to what the dialog text already holds, so the caller must empty it before
    // the first sentence.
    char* text = MessageDialogText;
    AppendCountWord(t.count, text, kMessageDialogTextSize, true);
    Platform_StrNCat(text, " ", kMessageDialogTextSize);
    AppendIndString(text, kMessageDialogTextSize, kGameTexts, t.count == 1 ? oneText : severalText);
    Platform_StrNCat(text, " ", kMessageDialogTextSize);
    AppendIndString(text, kMessageDialogTextSize, kGameTexts, verbText);
    Platform_StrNCat(text, " ", kMessageDialogTextSize);
    AppendNumber(t.sum, text, kMessageDialogTextSize);
    Platform_StrNCat(text, " ", kMessageDialogTextSize);
    // Sums of 0 and 1 take the singular text, 2 and above the plural.
    AppendIndString(text, kMessageDialogTextSize, kGameTexts, t.sum < 2 ? kCreditText : kCreditsText);
    Platform_StrNCat(text, ".", kMessageDialogTextSize);
}

Trade SellEscorts()
{
    Trade sales;
    for (int16_t i = 1; i < kShipSlots; ++i) {
        ShipObject& s = Ships[i];
        // Disabled ships and ships on a mission stay unsold, even when marked for sale.
        if (!FollowsPlayer(s) || IsShipDisabled(i) || !s.sellAtShipyard || s.missionSlot != -1) continue;
        // An escort of a class outside the table is still sold, for 0 credits.
        const int32_t value = ShipClassInTable(s.shipClass) ? ShipClasses[s.shipClass].escortSaleValue : 0;
        ChangePlayerCredits(value);
        s.active = 0;
        s.leader = -1;
        ++sales.count;
        sales.sum = SatAdd32(sales.sum, value);
    }
    return sales;
}

// The new class's weapons come with the refit at take-off: until then the
// upgraded escort carries none.
bool Upgrade(ShipObject& s)
{
    // The class is checked here because its record is read just below.
    if (!FollowsPlayer(s) || !s.upgradeAtShipyard || s.missionSlot != -1 || !ShipClassInTable(s.shipClass))
        return false;
    const ShipClass& c = ShipClasses[s.shipClass];
    // The whole price must be in hand. On a refusal nothing has changed yet, and the mark stays
    // set for a later landing.
    if (!ShipClassInTable(c.upgradeTo) || Ships[0].credits < c.upgradePrice) return false;
    // The price is widened to 64 bits before the minus, so negating it cannot overflow.
    ChangePlayerCredits(-int64_t{c.upgradePrice});
    s.shipClass = c.upgradeTo;
    for (ShipWeaponEntry& w : s.weapons) w.count = w.ammo = 0;
    // Without this the next shipyard landing would upgrade the ship again, from its new class.
    s.upgradeAtShipyard = 0;
    return true;
}

// Only the player's own hired escorts are repaired and rearmed: other slots
// hold enemies or nothing.
void Refit(ShipObject& s)
{
    if (!FollowsPlayer(s) || s.missionSlot != -1 || !ShipClassInTable(s.shipClass)) return;
    const ShipClass& c = ShipClasses[s.shipClass];
    s.shield = static_cast<float>(c.maxShield);
    s.armour = static_cast<float>(c.maxArmour);
    // Just after an upgrade the weapon counts are still 0, while the ammunition is already the new
    // class's default.
    for (int w = 0; w < kShipWeaponEntries; ++w) s.weapons[w].ammo = c.defaultAmmo[w];
}

// Slot order decides who is upgraded when cash is short: with 10,000 credits and prices of 8,000
// and then 5,000, the first escort is upgraded and the second finds 2,000 left.
Trade UpgradeAndRefit()
{
    Trade upgrades;
    for (int16_t i = 1; i < kShipSlots; ++i) {
        ShipObject& s = Ships[i];
        // The price is read before Upgrade changes the ship's class; afterwards the same lookup
        // would give the new class's own upgrade price.
        const int32_t price = ShipClassInTable(s.shipClass) ? ShipClasses[s.shipClass].upgradePrice : 0;
        if (Upgrade(s)) {
            ++upgrades.count;
            upgrades.sum = SatAdd32(upgrades.sum, price);
        }
        // Refitting after the upgrade gives the shield and armour of the new class. It runs for
        // escorts that were not upgraded too.
        Refit(s);
    }
    return upgrades;
}

void ReportTrades(const Trade& sales, const Trade& upgrades)
{
    // AppendTrade only adds to the text, so an earlier message would otherwise stay in front.
    MessageDialogText[0] = 0;
    if (sales.count > 0) AppendTrade(sales, kEscortSoldText, kEscortsSoldText, kSaleText);
    // The two line breaks are needed only between two sentences; a lone sale or upgrade stands
    // without them.
    if (sales.count > 0 && upgrades.count > 0) Platform_StrNCat(MessageDialogText, "\r\r", kMessageDialogTextSize);
    if (upgrades.count > 0) AppendTrade(upgrades, kEscortSoldText, kEscortsSoldText, kUpgradeText);
    ShowMessageDialog(false, false, false);
}

void SpendTradingDays(int32_t traded)
{
    // Whole pairs count: 1 escort traded costs no day, 3 cost one and 5 cost two.
    const int32_t days = traded / 2;
    if (days <= 0) return;
    DebugLogDate(CurrentGameDate);
    DebugLogString(": incrementing date ");
    DebugLogNumber(days);
    DebugLogString(" days for upgrade/sale of ");
    DebugLogNumber(traded);
    DebugLogString(" escorts\n");
    for (int32_t d = 0; d < days; ++d) NewDay();
}

bool LandedAtShipyard()
{
    // The player's navigation target is taken as the stellar landed on, and its range is checked
    // before the record is read.
    const int16_t stellar = Ships[0].navTarget;
    return stellar >= 0 && stellar < kStellarCount && (StellarAt(stellar).flags & kStellarShipyard) != 0;
}

}  // namespace

// The player handler's dimming of the screen during a jump is not a state of
// this game: departures change nothing on the screen but the message.
void PayEscorts(int16_t days)
{
    int32_t departed = 0;
    // All escorts are paid for one day before the next begins. With 250 credits and two escorts at
    // 100 each, the first day leaves 50, and on the second day both depart.
    for (int16_t d = 0; d < days; ++d) {
        for (int16_t i = 1; i < kShipSlots; ++i) {
            ShipObject& s = Ships[i];
            if (!FollowsPlayer(s) || IsShipDisabled(i) || IsMissionEscort(s) || !s.hiredEscort) continue;
            if (!PayEscort(s)) ++departed;
        }
    }
    // The departures of all the days are gathered into one message, and nothing is shown or
    // redrawn when everybody was paid.
    if (departed == 0) return;
    ShowListedMessage(kGameTexts, departed == 1 ? kEscortLeftText : kEscortsLeftText);
    DrawStatus();
}

void ProcessEscortSales()
{
    if (LandedAtShipyard()) {
        const Trade sales = SellEscorts();
        const Trade upgrades = UpgradeAndRefit();
        if (sales.count > 0 || upgrades.count > 0) {
            ReportTrades(sales, upgrades);
            SpendTradingDays(sales.count + upgrades.count);
        }
    }
    PayEscorts(1);
}
