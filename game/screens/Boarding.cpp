/*
 * Carries out the boarding of the player's target. DoBoarding rolls the starting self-destruct
 * chance, has the plunder worked out and hands over any booty before the dialog opens; RunBoarding
 * then passes answered items to AnswerBoardingItem. Taking cargo, money, ammunition or fuel uses
 * up that part of BoardingPlunder, so asking again is refused, and it raises Boarding.selfDestruct
 * and sets Boarding.plundered, on which the loop rolls for the ship blowing up. Boarding.closes is
 * the shared signal that ends the loop.
 */
#include "game/screens/Boarding.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PilotFile.h"
#include "game/missions/Parser.h"
#include "game/player/Credits.h"
#include "game/player/Cargo.h"
#include "game/player/ContactRules.h"
#include "game/player/FlightText.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/Util.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/DialogStep.h"
#include "game/screens/HailState.h"
#include "game/screens/OpenDialogs.h"
#include "game/ships/Capture.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipEquipment.h"
#include "platform/Truncate.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"
#include "toolbox/Strings.h"
#include "game/screens/FlightDialogs.h"

#include "platform/Forbidden.h"

BoardingState Boarding{nullptr, nullptr, -1, 0, false, false};

namespace {

constexpr int16_t kFramePicture = 8515;
constexpr int16_t kMessageFrames = 240;
constexpr int16_t kAmmunitionModifier = 3;
constexpr int16_t kCountWords = 137;
// Nothing taken, the tank now full, fuel taken.
constexpr int16_t kFuelPlunderTexts = 2003;
constexpr int16_t kNameLength = 64;
constexpr uint16_t kUncapturable = 0x800;

std::string Text(int16_t n) { return GameTextString(n); }
void Post(const std::string& text) { ShowFlightText(text, kMessageFrames); }
ShipObject& BoardedShip() { return Ships[Boarding.boarded]; }

// Leaves the ship in its slot with shield, armour and death timer at zero, and only asks the
// dialog to close; the caller must stop using the boarding after it.
void SelfDestruct()
{
    ShipObject& ship = BoardedShip();
    ship.shield = 0.0f;
    ship.armour = 0.0f;
    ship.deathTimer = 0.0f;
    Post(Text(113));
    Boarding.closes = true;
}

bool StartsWithVowel(const uint8_t* name)
{
    // Byte 0 is the length and byte 1 the first letter, so an empty name counts as having no
    // vowel.
    return name[0] > 0 && std::string("aeiouAEIOU").find(static_cast<char>(name[1])) != std::string::npos;
}

std::string OutfitName(int16_t outfit, int32_t n)
{
    return PascalText(n == 1 ? OutfitSingularNames[outfit] : OutfitPluralNames[outfit]);
}

// A person's booty outfit, found when the boarding opens.
void TakeBooty(const ShipObject& ship)
{
    const Person* person = ShipPerson(ship);
    if (person == nullptr || person->bootyGroup < 1 || person->bootyChance < 1 || person->bootyCount < 1 ||
        Outfits == nullptr)
        return;
    // The draw is 1 to 100: a chance of 30 passes on 1 to 30, and 100 cannot fail.
    if (RandomInt(100) + 1 > person->bootyChance) return;
    auto qualifies = [&](int16_t o) {
        return Outfits[o].group == person->bootyGroup && !OutfitAtMaximum(o, nullptr, nullptr);
    };
    // Looks for at least one qualifying outfit first, because the random draw below would
    // otherwise never end.
    bool any = false;
    for (int16_t o = 0; o < kOutfitCount && !any; ++o) any = qualifies(o);
    if (!any) return;
    int16_t outfit = 0;
    // Drawing again until one qualifies gives the qualifying outfits equal odds, wherever they sit
    // in the table.
    do {
        outfit = RandomInt(kOutfitCount);
    } while (!qualifies(outfit));
    // Takes 50 to 100 percent of the count, rounded down but at least 1: a count of 5 at 50
    // percent gives 250 / 100 = 2, and a count of 1 still gives 1.
    const int32_t drawn = std::max<int32_t>(person->bootyCount * (RandomInt(51) + 50) / 100, 1);
    const int16_t n = BootyFits(outfit, drawn);
    if (n < 1) return;
    for (int16_t i = 0; i < n; ++i) AddPlayerOutfit(outfit);
    // Once after the loop is enough, as the outfits are only counted up inside it.
    RebuildPlayerWeapons();
    std::string text = Text(106) + " ";
    if (n == 1)
        text += Text(StartsWithVowel(OutfitSingularNames[outfit]) ? 394 : 393);
    else if (n <= 10)
        text += [&] {
            uint8_t word[kStringSize];
            // Counts from 2 to 10 are spelled out from entry n + 28, so 3 uses entry 31; larger
            // counts are written in figures.
            GetIndString(word, kCountWords, static_cast<int16_t>(n + 28));
            return PascalText(word);
        }();
    else
        text += NumberText(n);
    Post(text + " " + OutfitName(outfit, n) + " " + Text(108));
    PlayHailSound(kHailDoneSound);
}

void TakeCargo()
{
    const int16_t c = BoardingPlunder.cargoCommodity;
    if (c < 0) {
        PlayHailSound(kHailRefusalSound);
        return;
    }
    PlayHailSound(kHailDoneSound);
    const int32_t room = GetFleetCargoSpace() - GetCargoUsed(0);
    // With 20 tons aboard and room for 12, 12 are taken. An overfull hold makes the room negative,
    // which ends in the no-room message below.
    const int32_t amount = std::min<int32_t>(BoardingPlunder.cargoAmount, room);
    if (amount < 1) {
        Post(Text(114));
    } else {
        Post(Text(115) + " " + NumberText(amount) + " " + PascalText(amount == 1 ? TonLabel : TonsLabel) + " " +
             Text(391) + " " + PascalText(CommodityNames[c]) + " " + Text(108));
        Ships[0].cargo[c] = static_cast<int16_t>(Ships[0].cargo[c] + amount);
        StatusBarDirty = true;
    }
    // Reached even when nothing fitted: what was left behind is given up, and the attempt still
    // doubles the risk, say from 20 to 40.
    BoardingPlunder.cargoCommodity = -1;
    Boarding.selfDestruct *= 2;
    Boarding.plundered = true;
}

void TakeMoney()
{
    if (BoardingPlunder.money <= 0) {
        PlayHailSound(kHailRefusalSound);
        return;
    }
    PlayHailSound(kHailDoneSound);
    Post(Text(116) + " " + CreditsLabelText + " " + Text(108));
    ChangePlayerCredits(BoardingPlunder.money);
    // The fraction is dropped: 15 x 1.25 = 18.75 becomes 18.
    Boarding.selfDestruct = TruncToInt32(Boarding.selfDestruct * 1.25);
    DrawStatus();
    // Cleared only after the credits are paid, since the payment reads this amount.
    BoardingPlunder.money = 0;
    Boarding.plundered = true;
}

void TakeAmmunition()
{
    const int16_t w = BoardingPlunder.ammunitionWeapon;
    // Ammunition is owned as an outfit, so the weapon is matched to the outfit that supplies it;
    // without one there is no mass or maximum to test, and the request is refused.
    const int16_t outfit = w >= 0 ? FirstOutfitWithEffect(kAmmunitionModifier, w) : int16_t{-1};
    if (outfit < 0) {
        PlayHailSound(kHailRefusalSound);
        return;
    }
    PlayHailSound(kHailDoneSound);
    int32_t taken = 0;
    // Free mass and the maximum are tested anew for each round, because the round just taken may
    // have used up either.
    while (taken < BoardingPlunder.ammunitionCount && GetFreeMass() >= Outfits[outfit].mass &&
           !OutfitAtMaximum(outfit, nullptr, nullptr)) {
        Ships[0].weapons[w].ammo = static_cast<int16_t>(Ships[0].weapons[w].ammo + 1);
        // Kept inside the loop so that the outfit counts the next test relies on include this
        // round.
        SyncOutfitsFromWeapons();
        ++taken;
    }
    if (taken == 0) {
        Post(Text(117));
    } else {
        char count[kStringSize] = {};
        AppendCountWord(taken, count, kStringSize, false);
        Post(Text(115) + " " + count + " " + OutfitName(outfit, taken) + " " + Text(108));
    }
    UpdatePlayerAttributes();
    Boarding.selfDestruct *= 2;
    BoardingPlunder.ammunitionWeapon = -1;
    Boarding.plundered = true;
}

void TakeFuel()
{
    if (BoardingPlunder.fuel <= 0) {
        PlayHailSound(kHailRefusalSound);
        return;
    }
    PlayHailSound(kHailDoneSound);
    ShipObject& player = Ships[0];
    // Only whole units move. A tank of 300 holding 250.5 has room for 49 and ends at 299.5, which
    // reports fuel taken; from 250 it takes 50 and reports a full tank.
    const int32_t room = TruncToInt32(GetMaxFuel(0) - player.fuel);
    const int32_t amount = std::min<int32_t>(BoardingPlunder.fuel, room);
    int16_t message = 1;
    if (amount > 0) {
        player.fuel += static_cast<float>(amount);
        message = player.fuel >= static_cast<float>(GetMaxFuel(0)) ? 2 : 3;
    }
    uint8_t text[kStringSize];
    GetIndString(text, kFuelPlunderTexts, message);
    Post(PascalText(text));
    FuelPanelDirty = true;
    DrawStatus();
    Boarding.selfDestruct = TruncToInt32(Boarding.selfDestruct * 1.5);
    BoardingPlunder.fuel = 0;
    Boarding.plundered = true;
}

// Turns the boarded ship into an escort where it lies, keeping its slot. The old government,
// person, target and defended stellar are cleared so that no former tie steers it.
void KeepAsEscort()
{
    const int16_t slot = Boarding.boarded;
    ShipObject& ship = Ships[slot];
    if (ShipClassInTable(ship.shipClass)) {
        ShipClass& c = ShipClasses[ship.shipClass];
        DebugLogControlBitTest("capturing", c.name, 1, ship.shipClass + 128, c.onCapture);
        SetControlBits(c.onCapture);
    }
    ship.aiType = kAIEscort;
    // Slot 0 is the player, so the ship now follows the player.
    ship.leader = 0;
    ship.hiredEscort = 0;
    ship.armour = GetMaxArmor(slot) * 0.5f;
    ship.government = -1;
    ship.person = -1;
    ship.target = -1;
    ship.defendedStellar = -1;
    ship.beingBoarded = 1;
    ship.cloakLevel = 0.0f;
    ship.cloakDirection = 0;
    ship.provocation = 0.0f;
    ship.sellAtShipyard = 0;
    ship.upgradeAtShipyard = 0;
    // Comes after the new role and leader are set, so the AI starts over from those and not from
    // the old ones.
    ResetShipAI(slot);
    AIPacifyShip(slot);
    Post(Text(123));
    StatusBarDirty = true;
}

void TakeOver()
{
    const ShipObject& ship = BoardedShip();
    std::string name = ShipClassInTable(ship.shipClass) ? PascalText(ShipClasses[ship.shipClass].name) : "";
    name += " ";
    // RandomInt(9) gives 0 to 8, so the three digits run from 1 to 9 and a suggested name never
    // holds a zero.
    for (int i = 0; i < 3; ++i) name += static_cast<char>('1' + RandomInt(9));
    uint8_t initial[256];
    // The length has to fit in one byte, and the buffer has room for 255 characters after it.
    initial[0] = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
    std::copy_n(name.data(), initial[0], initial + 1);
    uint8_t prompt[kStringSize];
    GetIndString(prompt, 2002, 119);
    // Capture has already set Boarding.closes, so cancelling the name gives up the ship and ends
    // the boarding as well.
    if (!AskForText(prompt, initial, kNameLength)) {
        Post(Text(122));
        return;
    }
    // Copies the length byte along with the text: a name of 5 letters moves 6 bytes.
    std::copy_n(EnteredText, EnteredText[0] + 1, ShipName);
    CaptureOrRetireShip(Boarding.boarded, false);
    LoadStatusBarInterface();
}

void Capture()
{
    ShipObject& ship = BoardedShip();
    // A government with this flag overrides the computed odds; -1 fails the test below on any
    // draw.
    if (GovernmentInTable(ship.government) && Governments != nullptr &&
        (Governments[ship.government].flags & kUncapturable) != 0)
        BoardingPlunder.captureOdds = -1;
    // The draw is 0 to 99, so odds of 40 succeed on 0 to 40. Odds below 1 need their own test, or
    // a draw of 0 would pass at odds of 0.
    if (RandomInt(100) > BoardingPlunder.captureOdds || BoardingPlunder.captureOdds < 1) {
        Post(Text(125));
        PlayHailSound(kHailRefusalSound);
        Boarding.closes = true;
        return;
    }
    // One in ten of the captures that succeed still ends with the ship blowing up.
    if (RandomInt(10) == 0) {
        SelfDestruct();
        return;
    }
    PlayHailSound(kHailDoneSound);
    // Tested before the choice is offered, so a full escort list also rules out taking the ship
    // over. The dialog stays open and the plunder can still be taken.
    if (!CanHireEscort()) {
        Post(Text(124));
        PlayHailSound(kHailRefusalSound);
        return;
    }
    // The question is put only if the player's present ship class has crew; otherwise the capture
    // becomes an escort without asking.
    const bool takeOver =
        ShipClassInTable(Ships[0].shipClass) && ShipClasses[Ships[0].shipClass].crew >= 1 && AskCaptureChoice();
    Boarding.closes = true;
    if (takeOver)
        TakeOver();
    else
        KeepAsEscort();
}

void RunBoarding()
{
    int16_t item = 0;
    while (!Boarding.closes && !QuitConfirmed) {
        ModalDialogStep(Boarding.dialog, BoardingFilter, &item, nullptr);
        if (Boarding.plundered) {
            // Cleared before the roll, so that one taking costs one roll and idle passes cost
            // none.
            Boarding.plundered = false;
            // The draw is 0 to 99, so a chance of 20 is met by 0 to 20. Starting at 40, cargo
            // makes it 80 and ammunition then 160, which is certain.
            if (RandomInt(100) <= Boarding.selfDestruct) {
                SelfDestruct();
                break;
            }
        }
        // Only an answered item redraws: a repaint on every idle pass would
        // present a whole frame each time round.
        if (item == 0) continue;
        AnswerBoardingItem(item);
        // Leaves before the redraw, since the dialog is about to be disposed of.
        if (Boarding.closes) break;
        InvalDialog(Boarding.dialog);
        RedrawDialogs(false);
    }
}

}  // namespace

void AnswerBoardingItem(int16_t item)
{
    switch (item) {
        case kBoardingLeaveItem: Boarding.closes = true; break;
        case kBoardingCargoItem: TakeCargo(); break;
        case kBoardingMoneyItem: TakeMoney(); break;
        case kBoardingAmmoItem: TakeAmmunition(); break;
        case kBoardingFuelItem: TakeFuel(); break;
        case kBoardingCaptureItem: Capture(); break;
        default: break;
    }
}

void DoBoarding()
{
    const int16_t slot = ShipSlotInTable(0) ? Ships[0].target : int16_t{-1};
    if (!ShipSlotInUse(slot)) return;
    Boarding.boarded = slot;
    Boarding.closes = false;
    Boarding.plundered = false;
    // Starts the chance at 15 to 40; the takings multiply it from there.
    Boarding.selfDestruct = 15 + RandomInt(26);
    ComputeBoardingPlunder(slot);
    // Booty is handed over before the dialog is made, so the player keeps it even if the dialog
    // cannot open.
    TakeBooty(Ships[slot]);
    Boarding.dialog = GetNewDialog(kBoardingDialog, DrawBoarding, BoardingFilter);
    if (Boarding.dialog == nullptr) return;
    OpenDialogs.boarding = Boarding.dialog;
    Boarding.frame = GetPicture(kFramePicture);
    InvalDialog(Boarding.dialog);
    RedrawDialogs(false);
    FlushEvents(0, 0);
    RunBoarding();
    KillPicture(Boarding.frame);
    Boarding.frame = nullptr;
    DisposeDialog(Boarding.dialog);
    Boarding.dialog = nullptr;
    OpenDialogs.boarding = nullptr;
    // Plunder or a capture may have changed what the player owns or flies, so the attributes are
    // worked out afresh once the dialog is gone.
    UpdatePlayerAttributes();
}
