// Buying a ship (the name question, then the trade itself) and hiring an
// escort.
#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/DebugLog.h"
#include "game/flow/PilotFile.h"
#include "game/missions/Parser.h"
#include "game/player/Credits.h"
#include "game/player/Cargo.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/Util.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/Shipyard.h"
#include "game/screens/Spaceport.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCreation.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNamePromptText = 120;
// Cuts the class name before the prompt is joined, leaving 55 of the 255 characters for the
// question and the closing colon.
constexpr size_t kLongNameInPrompt = 200;
constexpr size_t kMostTextChars = 255;
constexpr int16_t kMostNameChars = 64;
constexpr int16_t kRefusalPriority = 1;
constexpr int16_t kWeaponEffect = 1;

// Writes a length byte and then the characters, with no terminator. The buffer needs most + 1
// bytes, and most may not exceed 255, the largest length one byte can hold.
void StorePascal(const std::string& text, size_t most, uint8_t* out)
{
    const size_t n = std::min(text.size(), most);
    out[0] = static_cast<uint8_t>(n);
    std::memcpy(out + 1, text.data(), n);
}

// Logs the expression under the class's name and record ID before it runs. The class must be in
// the table.
void RunClassExpression(const char* what, int16_t shipClass, const char* expression)
{
    DebugLogControlBitTest(what, ShipClasses[shipClass].name, 1, shipClass + kFirstRecordID, expression);
    SetControlBits(expression);
}

// Some outfit that stays with the pilot (owned or not) mounts the weapon.
bool WeaponKeptOnShipChange(int16_t weapon)
{
    for (int o = 0; o < kOutfitCount; ++o) {
        const OutfitType& outfit = Outfits[o];
        if (outfit.keptOnShipChange != 0 && outfit.modifierType[0] == kWeaponEffect &&
            outfit.modifierValue[0] == weapon) {
            return true;
        }
    }
    return false;
}

void RemoveLaunchedFighters()
{
    // Starts at 1 because slot 0 is the player, whose number is also the leader looked for.
    // Escorts with another AI type stay.
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& s = Ships[slot];
        if (s.active != 0 && s.leader == 0 && s.aiType == kAIFighter) s.active = 0;
    }
}

// The outfits and weapons that belong to the ship give way to the class's.
void FitClassDefaults(int16_t shipClass)
{
    ShipObject& player = Ships[0];
    // Counts and ammunition are cleared first, so that what the old ship carried cannot survive
    // the maximum taken against the defaults further down.
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        if (!WeaponKeptOnShipChange(w)) player.weapons[w].count = player.weapons[w].ammo = 0;
    }
    for (int o = 0; o < kOutfitCount; ++o) {
        if (Outfits[o].keptOnShipChange == 0) PlayerOutfitCounts[o] = 0;
    }
    const ShipClass& c = ShipClasses[shipClass];
    for (int i = 0; i < 8; ++i) {
        const int16_t outfit = c.defaultOutfits[i];
        if (c.defaultOutfitCounts[i] < 1 || outfit < 0 || outfit >= kOutfitCount) continue;
        // Defaults add to what the pilot kept: 2 kept and 1 default make 3. The sum is formed in
        // 32 bits and capped, so a full count stays at 32,767 instead of wrapping negative.
        PlayerOutfitCounts[outfit] =
            static_cast<int16_t>(std::min<int32_t>(PlayerOutfitCounts[outfit] + c.defaultOutfitCounts[i], INT16_MAX));
    }
    // Runs once the outfit counts are final; the class's built-in weapons are merged into its
    // result afterwards.
    RebuildPlayerWeapons();
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        // The larger count wins and the two are not added: 2 mounted and a default of 1 stay 2,
        // while a default of 3 makes 3.
        player.weapons[w].count = std::max(player.weapons[w].count, c.defaultWeaponCounts[w]);
        if (c.defaultAmmo[w] < 1) continue;
        const int16_t ammoType = Weapons[w].ammoType;
        // Ammunition is held in the slot of the weapon named by ammoType, so weapon 9 with
        // ammoType 5 fills slot 5. Fighter bays and weapons without a valid ammoType use their own
        // slot. Where several share one slot, the largest default counts, not the sum.
        const bool ownAmmo = Weapons[w].guidance == kFighterBay || ammoType < 0 || ammoType >= kWeaponCount;
        int16_t& ammo = player.weapons[ownAmmo ? w : ammoType].ammo;
        ammo = std::max(ammo, c.defaultAmmo[w]);
    }
}

// Needs the new class and its outfits in place, since shield, armour and fuel are filled to the
// maxima of the ship as it now stands. The target and secondary weapon are cleared because they
// may refer to a removed fighter or weapon.
void RefitShip()
{
    ShipObject& player = Ships[0];
    player.target = player.secondaryWeapon = -1;
    WeaponPanelDirty = NavPanelDirty = TargetPanelDirty = CargoPanelDirty = true;
    player.shield = GetMaxShield(0);
    player.armour = GetMaxArmor(0);
    player.fuel = static_cast<float>(GetMaxFuel(0));
    const int16_t stellar = LandedStellarIndex();
    if (StellarInTable(stellar)) {
        player.x = StellarAt(stellar).x;
        player.y = StellarAt(stellar).y;
    }
    LoadStatusBarInterface();
    DrawStatus();
}

// Returns false when the question is cancelled. A confirmed answer is read from EnteredText by
// ShipyardBuyOrHire; the local name buffer only supplies the default.
bool AskShipName(int16_t shipClass)
{
    uint8_t prompt[256];
    uint8_t name[256];
    ShipNamePrompt(shipClass, prompt);
    DefaultShipName(shipClass, name);
    // The pilot keeps the ship's name in a smaller field than the question allows.
    const auto most = static_cast<int16_t>(std::min<size_t>(kMostNameChars, sizeof ShipName - 1));
    return AskForText(prompt, name, most);
}

}  // namespace

void ShipNamePrompt(int16_t shipClass, uint8_t* prompt)
{
    std::string text = GameTextString(kNamePromptText) + " ";
    text += PascalText(ShipLongNames[shipClass]).substr(0, kLongNameInPrompt);
    text += ": ";
    StorePascal(text, kMostTextChars, prompt);
}

void DefaultShipName(int16_t shipClass, uint8_t* name)
{
    std::string text = PascalText(ShipClasses[shipClass].name) + " ";
    // Adds three digits, none of them 0: a draw of 4 becomes the digit 5.
    for (int i = 0; i < 3; ++i) text += static_cast<char>('0' + RandomInt(9) + 1);
    StorePascal(text, kMostTextChars, name);
}

void PurchaseShip(int16_t shipClass, const uint8_t* name)
{
    ShipObject& player = Ships[0];
    const int16_t oldClass = player.shipClass;
    // Both amounts are taken before anything changes, because the trade-in is reckoned from the
    // class the player still flies.
    const int32_t tradeIn = ShipyardTradeIn();
    const int32_t price = ShipyardPrice(shipClass);
    ShipBought = true;
    // Credited before the price is charged, so the balance does not dip below zero on the way.
    // With 2,000 credits, a trade-in of 9,000 and a price of 10,000 it goes to 11,000 and then
    // 1,000.
    ChangePlayerCredits(tradeIn);
    // The retiring expression runs while the player still has the old class.
    if (ShipClassInTable(oldClass)) RunClassExpression("retiring ship", oldClass, ShipClasses[oldClass].onRetire);
    player.shipClass = shipClass;
    ChangePlayerCredits(-int64_t{price});
    uint8_t entered[kPStrCopySize];
    // The name is edited in a local copy, since the caller's text is const, and is then cut to
    // what ShipName can hold after its length byte.
    PStrCopy(entered, name);
    StripLeadingThe(entered);
    StorePascal(PascalText(entered), sizeof ShipName - 1, ShipName);
    RemoveLaunchedFighters();
    FitClassDefaults(shipClass);
    TransferCargoShare(0);
    // Runs after the defaults are fitted, so that FitClassDefaults cannot wipe out an outfit
    // granted by the expression, and before RefitShip takes the maxima.
    RunClassExpression("purchasing ship", shipClass, ShipClasses[shipClass].onPurchase);
    RefitShip();
}

bool HireEscort(int16_t shipClass)
{
    // The fee shown is the fee charged, and only once the escort exists.
    const int32_t fee = ShipyardHireFee(shipClass);
    if (CreateShipNearPlayer(shipClass, Ships[0].navTarget) < 0) return false;
    ChangePlayerCredits(-int64_t{fee});
    CargoPanelDirty = true;
    // Only a successful hire redraws this roll, from 1 to 100.
    ShipClasses[shipClass].hireRoll = static_cast<int16_t>(RandomInt(100) + 1);
    return true;
}

void PlayShipyardRefusal() { PlayFlightSound(kRefusalSound, kRefusalPriority); }

// Relies on canBuy being current for the selection. A refusal, a failed hire or a cancelled name
// question returns false and keeps the shipyard open.
bool ShipyardBuyOrHire()
{
    const int16_t c = Shipyard.selection;
    if (!ShipClassInTable(c) || !Shipyard.canBuy) {
        PlayShipyardRefusal();
        return false;
    }
    if (ShipyardMode == kShipyardHireMode) {
        if (HireEscort(c)) return true;
        PlayShipyardRefusal();
        return false;
    }
    const bool confirmed = AskShipName(c);
    if (confirmed) PurchaseShip(c, EnteredText);
    // Redrawn after the name question whether it was confirmed or cancelled.
    ShipClasses[c].shipyardRoll = static_cast<int16_t>(RandomInt(100) + 1);
    return confirmed;
}
