// Selling at the outfitter: the refusals that keep the ship's mass, its
// dependent outfits and its ammunition possible, and the refund.
#include <algorithm>
#include <string>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/Parser.h"
#include "game/player/Credits.h"
#include "game/player/FlightText.h"
#include "game/player/OutfitEffects.h"
#include "game/player/OutfitRules.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/Outfitter.h"
#include "game/screens/QuantityDialog.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipEquipment.h"

#include "platform/Forbidden.h"

namespace {

// Sells the selection unit by unit. SellOutfit settles the quantity, SellOutfitUnits loops, and
// SellOneUnit checks the refusals before it changes anything, then takes the unit, pays, runs the
// outfit's sale expression and rebuilds the weapons and the offer list. Units sold before a
// refusal stay sold. Since the rebuilt list can clear the selection, or turn out empty, each unit
// reports how it ended and the loop goes on only after a plain sale.
constexpr int32_t kMostAtOnce = 32000;
constexpr int16_t kWeaponEffect = 1;
constexpr int16_t kAmmunitionEffect = 3;
constexpr int16_t kRaisesMaximumEffect = 27;
constexpr int16_t kFighterBayGuidance = 99;

enum : int16_t {
    kMassRefusalText = 207,
    kRefusalOpening = 208,
    kUnnamedRoundText = 209,
    kUnnamedRoundsText = 210,
    kUnnamedAmmunitionText = 211,
    kRefusalMiddle = 212,
};

// What stops a unit's sale: the excess and the name of what it strands.
struct Stranded {
    // Above 0 whenever one of the checks below reports a strand; exactly 1 picks the singular
    // name.
    int32_t excess;
    std::string name;
};

std::string OutfitName(int16_t outfit, bool singular)
{
    return PascalText(singular ? OutfitSingularNames[outfit] : OutfitPluralNames[outfit]);
}

// Counts below 4 are written as words, larger ones as digits.
std::string CountText(int32_t count)
{
    char text[64] = {};
    if (count < 4) {
        AppendCountWord(count, text, sizeof text, false);
    } else {
        AppendNumber(count, text, sizeof text);
    }
    return text;
}

// Outfits whose maximum this one raises may not outnumber what the units
// left after the whole action allow.
bool StrandsDependent(const OutfitType& o, int32_t unitsLeft, Stranded* stranded)
{
    for (int k = 0; k < 4; ++k) {
        const int16_t v = o.modifierValue[k];
        if (o.modifierType[k] != kRaisesMaximumEffect || v < kFirstRecordID || v >= kFirstRecordID + kOutfitCount) {
            continue;
        }
        const auto p = static_cast<int16_t>(v - kFirstRecordID);
        // With 2 units left, a maximum of 4 each and 9 owned, 9 - 2 * 4 gives an excess of 1. With
        // no units left, each one owned is in excess.
        const int32_t excess = PlayerOutfitCounts[p] - unitsLeft * Outfits[p].maximum;
        if (excess > 0) {
            *stranded = Stranded{excess, OutfitName(p, excess == 1)};
            return true;
        }
    }
    return false;
}

// Counts the player's fighters of a class now in flight: active ships led by slot 0. Disabled ones
// are left out, so they do not hold back the sale of a bay.
int32_t FightersOut(int16_t fighterClass)
{
    int32_t n = 0;
    for (int16_t i = 0; i < kShipSlots; ++i) {
        const ShipObject& s = Ships[i];
        if (s.active != 0 && s.leader == 0 && s.aiType == kAIFighter && s.shipClass == fighterClass &&
            !IsShipDisabled(i)) {
            ++n;
        }
    }
    return n;
}

// Named after the first outfit, in table order, that supplies the weapon's ammunition in any slot;
// general wording is used when none does.
std::string AmmunitionName(int16_t weapon, int32_t excess)
{
    for (int16_t a = 0; a < kOutfitCount; ++a) {
        const OutfitType& o = Outfits[a];
        for (int k = 0; k < 4; ++k) {
            if (o.modifierType[k] == kAmmunitionEffect && o.modifierValue[k] == weapon) {
                return OutfitName(a, excess == 1);
            }
        }
    }
    return GameTextString(excess == 1 ? kUnnamedRoundText : kUnnamedRoundsText) + " " +
           GameTextString(kUnnamedAmmunitionText);
}

// The launchers left after this unit must hold the ammunition aboard.
bool StrandsAmmunition(const OutfitType& o, int32_t launchersLeft, Stranded* stranded)
{
    const int slot = OutfitEffectSlot(o, kWeaponEffect);
    if (slot < 0) return false;
    const int16_t w = o.modifierValue[slot];
    if (w < 0 || w >= kWeaponCount || Weapons[w].ammoPerLauncher <= 0) return false;
    const WeaponType& weapon = Weapons[w];
    const bool bay = weapon.guidance == kFighterBayGuidance;
    // A weapon may draw on another weapon's ammunition, and then that weapon's count is the one to
    // check. A bay's ammoType names a ship class instead, so a bay uses its own count.
    const int16_t source = !bay && weapon.ammoType >= 0 && weapon.ammoType < kWeaponCount ? weapon.ammoType : w;
    int32_t held = Ships[0].weapons[source].ammo;
    // Fighters in flight need a place to return to, so they count as aboard.
    if (bay) held += FightersOut(static_cast<int16_t>(weapon.ammoType - kFirstRecordID));
    // With 50 rounds held, 20 per launcher and 2 launchers left, 10 rounds are in excess.
    const int32_t excess = held - launchersLeft * weapon.ammoPerLauncher;
    if (excess <= 0 || held <= 0) return false;
    *stranded = Stranded{excess, AmmunitionName(w, excess)};
    return true;
}

void ShowText(const std::string& text)
{
    // Text too long for the dialog's buffer is cut, leaving room for the closing zero.
    const size_t length = std::min<size_t>(text.size(), kMessageDialogTextSize - 2);
    std::copy_n(text.data(), length, MessageDialogText);
    MessageDialogText[length] = '\0';
    ShowMessageDialog(false, false, false);
}

// The outfit's name is singular when the refused unit is the last of the action, plural when more
// were to follow.
void RefuseSale(const Stranded& stranded, int16_t outfit, bool moreToCome)
{
    ShowText(GameTextString(kRefusalOpening) + " " + CountText(stranded.excess) + " " + stranded.name + " " +
             GameTextString(kRefusalMiddle) + " " + OutfitName(outfit, !moreToCome) + ".");
}

// Must run before the unit is taken off the count. With 2 on entry and 3 now, the first sale pays
// the full price and the next half. Halves are cut: a price of 101 pays 50.
int32_t Refund(int16_t outfit)
{
    const int32_t price = GetOutfitPrice(outfit, Ships[0].shipClass);
    const bool boughtThisVisit = PlayerOutfitCounts[outfit] > OutfitEntryCounts[outfit];
    return boughtThisVisit ? price : static_cast<int32_t>(price * 0.5);
}

// A last unit that carried the secondary weapon takes the selection with it.
void DropSecondaryWeapon(const OutfitType& o)
{
    for (int k = 0; k < 4; ++k) {
        if (o.modifierType[k] == kWeaponEffect && o.modifierValue[k] == Ships[0].secondaryWeapon) {
            Ships[0].secondaryWeapon = -1;
            WeaponPanelDirty = true;
            return;
        }
    }
}

// Stopped is a refusal with nothing changed for that unit. The last two come after a completed
// sale: the selection was cleared, or nothing is left on offer.
enum class SaleEnd : uint8_t { Sold, Stopped, ListChanged, ListEmpty };

SaleEnd SellOneUnit(int16_t outfit, int32_t ownedAtStart, int32_t n, int32_t k)
{
    const OutfitType& o = Outfits[outfit];
    const int32_t mass = GetOutfitMass(outfit, Ships[0].shipClass);
    // An outfit of negative mass gives free mass that goes with it: at -10 with 6 free, the ship
    // would be 4 over, so the sale is refused.
    if (mass < 0 && mass + GetFreeMass() < 0) {
        ShowText(GameTextString(kMassRefusalText));
        return SaleEnd::Stopped;
    }
    Stranded stranded{};
    // Dependents are tested against the end of the whole action, ammunition against this unit
    // alone. Selling 3 of 5 tests dependents against 2 each time, but ammunition against 4, 3 and
    // 2.
    if (StrandsDependent(o, ownedAtStart - n, &stranded) || StrandsAmmunition(o, ownedAtStart - (k + 1), &stranded)) {
        RefuseSale(stranded, outfit, k < n - 1);
        return SaleEnd::Stopped;
    }
    const int32_t refund = Refund(outfit);
    --PlayerOutfitCounts[outfit];
    ChangePlayerCredits(refund);
    if (PlayerOutfitCounts[outfit] == 0) DropSecondaryWeapon(o);
    DebugLogControlBitTest("selling outfit", o.name, 1, outfit + kFirstRecordID, o.onSell);
    // The expression runs after the count and the cash have changed, and before the weapons and
    // the offer list are rebuilt, so both rebuilds follow whatever it alters.
    SetControlBits(o.onSell);
    RebuildPlayerWeapons();
    if (RenewOutfitterList()) return SaleEnd::ListEmpty;
    // RenewOutfitterList clears the selection when the list changed, so a missing selection is the
    // sign of it.
    return OutfitSelection < 0 ? SaleEnd::ListChanged : SaleEnd::Sold;
}

}  // namespace

bool SellOutfitUnits(int32_t n)
{
    // Kept in a local because the selection may be cleared during the loop.
    const int16_t outfit = OutfitSelection;
    if (outfit < 0 || outfit >= kOutfitCount) return false;
    const int32_t ownedAtStart = PlayerOutfitCounts[outfit];
    // CanSellOutfit is worked out again after each unit, so the loop ends when the units run out,
    // even if n is larger.
    for (int32_t k = 0; k < n && CanSellOutfit; ++k) {
        const SaleEnd end = SellOneUnit(outfit, ownedAtStart, n, k);
        // Returns without showing the trade, as the caller is to close the outfitter.
        if (end == SaleEnd::ListEmpty) return true;
        if (end != SaleEnd::Sold) break;
        UpdateOutfitterFlags();
    }
    ShowOutfitTrade();
    return false;
}

bool SellOutfit(bool askQuantity)
{
    const int16_t outfit = OutfitSelection;
    if (outfit < 0 || outfit >= kOutfitCount) return false;
    int32_t n = 1;
    // With a single unit there is nothing to ask, so the option key then sells it at once.
    if (askQuantity && PlayerOutfitCounts[outfit] > 1) {
        n = AskQuantity(std::min<int32_t>(PlayerOutfitCounts[outfit], kMostAtOnce), QuantityMode::Selling);
        if (OutfitterDialog != nullptr) InvalDialog(OutfitterDialog);
        RedrawDialogs(false);
    }
    return SellOutfitUnits(n);
}
