/*
 * Puts ships of named persons into a system and shows their hails. A person is chosen first, then
 * a ship slot is taken and filled from the person's record and its ship class, with persons of
 * neutral-flagged governments turned into drifting wrecks. SpawnReservedPerson uses the same path
 * for one fixed record, sets that ship on the player and sends its hail through the shared text
 * buffers to the message line.
 */
#include "game/ships/Fleets.h"
#include "game/ships/Persons.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionRecords.h"
#include "game/data/Setup.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/Parser.h"
#include "game/player/Governments.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipPicks.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/missions/MissionText.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipSlots.h"
#include "toolbox/Description.h"
#include "platform/Text.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// Records 0 to 1022 can be candidates, the last of them only when it is asked for by number.
constexpr int kPickablePersons = kDominationPerson + 1;
constexpr int16_t kMissionDefinitions = 1000;
constexpr uint16_t kPersonForcesTrait = 0x0002;
constexpr uint16_t kPersonStartsEmpty = 0x0001;
constexpr uint16_t kClassFragile = 0x0010;
constexpr uint16_t kClassFoldingAnimation = 0x0002;
constexpr uint16_t kStellarOutOfReach = 0x0020;
constexpr int16_t kKeepFree = 8;
constexpr int kHailSound = 4;  // snd 154
constexpr uint16_t kHailPriority = 1;
constexpr int16_t kFirstHailString = 4999;
constexpr int16_t kHailList = 7101;
constexpr int16_t kHailFrames = 420;
constexpr int16_t kHailFont = 0;
constexpr int16_t kHailSize = 12;

using Candidates = std::array<bool, kPickablePersons>;

// A government outside the table counts as not standing apart, so the table is never read out of
// range here.
bool StandsApart(int16_t government)
{
    return GovernmentInTable(government) && (Governments[government].flags & kGovtFlagNeutral) != 0;
}

// A record that can be flown at all: loaded, with a loaded class.
bool Flyable(const Person& p) { return p.exists != 0 && ShipClassLoaded(p.shipClass); }

// These conditions hold only for a random choice; a person asked for by number needs just Flyable
// and a name group that is not in flight.
bool MayAppear(const Person& p, int16_t systemIndex, bool excludeSpecial)
{
    return Flyable(p) && p.available != 0 && p.enabled != 0 && p.aiType >= kAITrader &&
           SystemCodeMatches(p.systemCode, systemIndex) && !(excludeSpecial && StandsApart(p.government)) &&
           TestControlBits(p.activation);
}

// Only one ship of each name flies at a time.
void DropFlyingNames(Candidates& candidates)
{
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        // Ships on a mission slot do not block a name. The bound is kPersonCount, not
        // kPickablePersons, because a flying person outside the pickable range can still share a
        // name group with one inside it.
        if (ship.active == 0 || ship.missionSlot != -1 || ship.person < 0 || ship.person >= kPersonCount) continue;
        const int16_t group = PersonAt(ship.person).nameGroup;
        for (int i = 0; i < kPickablePersons; ++i) {
            if (PersonAt(i).nameGroup == group) candidates[i] = false;
        }
    }
}

int16_t ChoosePerson(int16_t systemIndex, bool excludeSpecial, int16_t person)
{
    // All entries start false, so a person number that is neither -1 nor in range leaves no
    // candidate and gives -1.
    Candidates candidates{};
    if (person == -1) {
        for (int i = 0; i < kPickablePersons; ++i) candidates[i] = MayAppear(PersonAt(i), systemIndex, excludeSpecial);
    } else if (person >= 0 && person < kPickablePersons) {
        candidates[person] = Flyable(PersonAt(person));
    }
    DropFlyingNames(candidates);
    if (std::none_of(candidates.begin(), candidates.end(), [](bool c) { return c; })) return -1;
    if (person != -1) {
        // Asking for a person by number also makes it available again, and this stands even if no
        // ship slot is found afterwards.
        PersonAt(person).available = 1;
        return person;
    }
    // The last record is never drawn: it is the domination person's.
    const int16_t drawn = RandomInt(kDominationPerson);
    // There is one draw over the whole table and no second try, so persons appear more often when
    // more of them qualify: 50 candidates fill 50 of the 1022 places, and a draw on another place
    // yields nobody.
    return candidates[drawn] ? drawn : int16_t{-1};
}

// Yields only 1, 2 or 4: 0 becomes 1, and 3 or more becomes 4.
int16_t PersonTemperament(int16_t temperament)
{
    if (temperament < 1) return 1;
    if (temperament > 2) return 4;
    return temperament;
}

// Reads the class through ship.shipClass, so TakeShipClass has to come first. Weapons and
// ammunition are the class's defaults plus the person's own, entry by entry.
void FitOut(ShipObject& ship, const Person& p)
{
    const ShipClass& c = ShipClasses[ship.shipClass];
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        ship.weapons[w].count = static_cast<int16_t>(c.defaultWeaponCounts[w] + p.weaponCounts[w]);
        ship.weapons[w].ammo = static_cast<int16_t>(c.defaultAmmo[w] + p.weaponAmmo[w]);
    }
    ship.shield = static_cast<float>(c.maxShield);
    ship.armour = static_cast<float>(c.maxArmour);
    ship.fuel = (p.flags2 & kPersonStartsEmpty) != 0 ? 0.0f : static_cast<float>(c.fuel);
    // Scales shield and armour but not fuel: a class shield of 200 with a multiplier of 1.5 gives
    // 300. Zero or a negative multiplier leaves the class values.
    if (p.multiplier > 0.0f) {
        ship.shield *= p.multiplier;
        ship.armour *= p.multiplier;
    }
}

// A person of a government that stands apart flies a drifting wreck.
void MakeDerelict(ShipObject& ship)
{
    const ShipClass& c = ShipClasses[ship.shipClass];
    ship.shield = 0.0f;
    // Leaves the hull one point under a fixed share of its maximum: with 100 armour that is 32, or
    // 9 for a fragile class.
    ship.armour = static_cast<float>(c.maxArmour) * ((c.flags & kClassFragile) != 0 ? 0.1f : 0.33f) - 1.0f;
    ship.vx = ship.vy = ship.speed = 0.0f;
}

int DominatedStellars()
{
    int count = 0;
    for (int i = 0; i < kStellarCount; ++i) {
        const Stellar& s = StellarAt(i);
        if (s.active != 0 && s.dominated != 0 && (s.flags & kStellarOutOfReach) == 0) ++count;
    }
    return count;
}

}  // namespace

int16_t CreatePersonShip(int16_t systemIndex, bool excludeSpecial, int16_t person)
{
    // The person is settled before a slot is taken, so a failed choice uses up no slot; after the
    // allocation nothing returns early.
    const int16_t chosen = ChoosePerson(systemIndex, excludeSpecial, person);
    if (chosen < 0) return -1;
    const int16_t slot = AllocShipSlot(systemIndex, kKeepFree);
    if (slot < 0) return -1;
    const Person& p = PersonAt(chosen);
    ShipObject& ship = Ships[slot];
    ship.person = chosen;
    TakeShipClass(slot, p.shipClass);
    ship.government = p.government;
    ship.aiType = p.aiType;
    ship.aggression = PersonTemperament(p.aggression);
    ship.dude = -1;
    ship.hailedOnce = 0;
    ship.trait = DecideShipTrait(slot) ? 1 : 0;
    // Comes after DecideShipTrait so that the person's flag wins over its answer.
    if ((p.flags & kPersonForcesTrait) != 0) ship.trait = 1;
    ship.scoopEnabled = HasCargoScoop(slot) ? 1 : 0;
    ship.formationLink = -1;
    FitOut(ship, p);
    const bool apart = StandsApart(p.government);
    // Has to follow FitOut, which would otherwise fill the shield and armour again.
    if (apart) MakeDerelict(ship);
    ResetShipAI(slot);
    if (p.linkedMission >= 0 && p.linkedMission < kMissionDefinitions) PrepareMissionOffer(p.linkedMission);
    if (apart) {
        ship.heading = RandomInt(360);
        // Stopped a second time after ResetShipAI and the mission offer, so the wreck ends at rest
        // whatever those calls did to its motion.
        ship.vx = ship.vy = ship.speed = 0.0f;
        ship.engineGlow = 0;
        const ShipClass& c = ShipClasses[ship.shipClass];
        // Shows the last base set in use: with 4 sets, foldSet is 3.
        if ((c.animFlags & kClassFoldingAnimation) != 0) ship.foldSet = static_cast<int16_t>(c.baseSetsInUse - 1);
    }
    return slot;
}

void SpawnReservedPerson()
{
    const Person& hunter = PersonAt(kDominationPerson);
    // Availability is checked here because ChoosePerson, given a number, does not test it but sets
    // it.
    if (hunter.available == 0 || hunter.exists == 0) return;
    const int dominated = DominatedStellars();
    if (dominated == 0) return;
    // With one dominated stellar the hunter comes one time in ten, with two or more one time in
    // five.
    if (RandomInt(dominated == 1 ? 10 : 5) != 0) return;
    const int16_t slot = CreatePersonShip(GetCurrentSystem(), true, kDominationPerson);
    if (slot < 0) return;
    // The map panel would cover the hunter's arrival.
    NavMapPanelCounter = -1;
    AIAttackPlayer(slot);
    // The hunter is the offering ship only while its hail is put together; -1 ends that
    // afterwards.
    SetOfferingShip(slot);
    ShowPersonHail(hunter.hailText);
    SetOfferingShip(-1);
}

void ShowPersonHail(int16_t quote)
{
    PlayGameSound(EffectSounds[kHailSound], kHailPriority, EffectsVolume, EffectsVolume);
    uint8_t text[256] = {};
    // Quote 1 looks for string 5000 first; only if that fails is entry 1 of the hail list used.
    if (!GetString(static_cast<int16_t>(quote + kFirstHailString), text)) GetIndString(text, kHailList, quote);
    // The text is a Pascal string: its first byte is the length, so the characters start at text +
    // 1 and the closing zero has to be added.
    std::memcpy(ExpressionBuffer, text + 1, text[0]);
    ExpressionBuffer[text[0]] = 0;
    ExpandConditionalText();
    // The two expansions work on different buffers, so the result of the first is carried over
    // before the second runs.
    Platform_StrNCopy(TextWorkBuffer, ExpressionBuffer, kTextWorkBufferSize);
    ExpandMissionText(false, -1);
    // The expansion may have grown past what a length byte can count.
    char line[256] = {};
    // The buffer is zeroed and one byte longer than the copy, so a text of 300 characters is cut
    // to 255 and still ends in a zero for CtoPstr.
    std::strncpy(line, TextWorkBuffer, 255);
    ShowStatusMessage(CtoPstr(line), kHailFrames, kHailFont, kHailSize, White, false, false);
}
