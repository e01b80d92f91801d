/*
 * Takes the player from the new-pilot dialog to a fresh game saved as that pilot's file. NewPilot
 * gathers the answers in the shared NewPilot buffers and EnteredText, and each cancel returns
 * before any game state is touched. Only when the pilot's file is locked does StartNewGame run,
 * which resets the player and the universe in place, so from there on the previous game is gone.
 * Its steps depend on their order: the character is applied before the ship is equipped, the ship
 * is equipped before shield, armour and fuel are filled, and the save follows the character's
 * second pass.
 */
#include "game/flow/NewPilot.h"

#include <algorithm>
#include <cstring>

#include "game/data/Characters.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WorldReset.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotIntro.h"
#include "game/flow/PilotLock.h"
#include "game/flow/PilotSaving.h"
#include "game/missions/StoryState.h"
#include "game/player/Exploration.h"
#include "game/player/FlightHints.h"
#include "game/player/GameDate.h"
#include "game/player/LegalStatus.h"
#include "game/player/Systems.h"
#include "game/player/TargetSelection.h"
#include "game/player/Util.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/StarMapCenter.h"
#include "game/ships/AsteroidField.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/Population.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/StellarSprites.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

PilotIntro NewPilotIntro = {-1, {-1, -1, -1, -1}, {0, 0, 0, 0}};

namespace {

constexpr int16_t kSuggestionsList = 128;
constexpr int16_t kErrorStrings = 140;
constexpr int16_t kOverwriteQuestion = 9;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kShipNamePrompt = 121;
// ShipName's own limit: its field holds 63 characters and the length.
constexpr int16_t kMaxShipNameLength = kPilotTextSize - 1;

bool InSystems(int16_t i) { return i >= 0 && i < kSystemCount; }

void RedrawMainScreen()
{
    DrawMainAnimations();
    DrawMainScreen(1);
}

// Pilot name from 1-3, nickname from 4-6, ship name from 7-9, drawn in that
// order.
void DrawSuggestions(uint8_t* shipName)
{
    GetIndString(NewPilotName, kSuggestionsList, static_cast<int16_t>(1 + RandomInt(3)));
    GetIndString(NewPilotNickname, kSuggestionsList, static_cast<int16_t>(4 + RandomInt(3)));
    GetIndString(shipName, kSuggestionsList, static_cast<int16_t>(7 + RandomInt(3)));
}

// The same two steps, in the same order, as the dialog's test for an empty name, so an accepted
// pilot name still has text here. A nickname may end up empty.
void StripName(uint8_t* name)
{
    StripLeadingThe(name);
    StripNameComment(name);
}

// Takes the first resource even if its name begins with a dot, which the dialog would hide. With
// no such resource the name is left as it was.
void FirstCharacterName(uint8_t* name)
{
    Handle h = GetIndResource(kResTypeChar, 1);
    if (h == nullptr) return;
    GetResInfo(h, nullptr, nullptr, name);
    ReleaseResource(h);
}

// "Name your <class>: ", at most 255 characters.
void ShipNamePrompt(uint8_t* prompt, int16_t shipClass)
{
    GetIndString(prompt, kGameTexts, kShipNamePrompt);
    const uint8_t* className = ShipClasses[shipClass].name;
    for (const uint8_t* part : {className, reinterpret_cast<const uint8_t*>("\x02: ")}) {
        // Each part gets only the room that is left: a 10-character prompt and a 7-letter class
        // give 17, then 19 with the colon and space; at 250 characters only 5 more would fit.
        const int length = std::min<int>(part[0], 255 - prompt[0]);
        std::memcpy(prompt + 1 + prompt[0], part + 1, static_cast<size_t>(length));
        prompt[0] = static_cast<uint8_t>(prompt[0] + length);
    }
}

// The capacity includes the length byte: at 64, a name of 100 characters is cut to 63.
void CopyName(uint8_t* to, int capacity, const uint8_t* from)
{
    to[0] = static_cast<uint8_t>(std::min<int>(from[0], capacity - 1));
    std::memcpy(to + 1, from + 1, to[0]);
}

// The ship as its class comes: default weapons and ammunition (on the
// ammunition's own weapon when the weapon names one) and default outfits.
void EquipFromClass(ShipObject& ship)
{
    const ShipClass& c = ShipClasses[ship.shipClass];
    // Ammunition is set, not added: if weapons 2 and 5 both use weapon 5's ammunition, with 10 and
    // 20, the ship gets 20. Entries without default ammunition are skipped, so the caller must
    // have cleared the old amounts.
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        ship.weapons[w].count = c.defaultWeaponCounts[w];
        if (c.defaultAmmo[w] <= 0) continue;
        const int16_t ammoWeapon = Weapons[w].ammoType;
        const int target = ammoWeapon >= 0 && ammoWeapon < kShipWeaponEntries ? ammoWeapon : w;
        ship.weapons[target].ammo = c.defaultAmmo[w];
    }
    SyncOutfitsFromWeapons();
    // These add to the counts already there, so an outfit listed twice, with 1 and 2, gives 3.
    // StartNewGame clears PlayerOutfitCounts first for this reason.
    for (int k = 0; k < 8; ++k) {
        const int16_t outfit = c.defaultOutfits[k];
        if (c.defaultOutfitCounts[k] > 0 && outfit >= 0 && outfit < kOutfitCount)
            PlayerOutfitCounts[outfit] = static_cast<int16_t>(PlayerOutfitCounts[outfit] + c.defaultOutfitCounts[k]);
    }
}

// Marks the base system that GetBaseSystem gives for the index, which need not be the system
// passed in.
void Explore(int16_t systemIndex)
{
    const int16_t base = GetBaseSystem(systemIndex);
    if (InSystems(base)) SystemAt(base).explored = 1;
}

void ExploreStartSystem(int16_t systemIndex)
{
    if (!InSystems(systemIndex)) return;
    StarSystem& s = SystemAt(systemIndex);
    for (int16_t link : s.links)
        if (InSystems(link) && SystemAt(link).active != 0) Explore(link);
    Explore(systemIndex);
    StarMapCenter = Point{s.y, s.x};
    s.reinforcementTimer = -1.0f;
    s.reinforcementCounter = 0;
}

// When nothing landable is found, the system's first listed stellar serves, landable or not. The
// result is -1 only if there is none either, and StartNewGame then skips the save.
int16_t StartStellar(int16_t systemIndex)
{
    const int16_t nearest = FindNearestLandable(0);
    if (nearest != -1 || !InSystems(systemIndex)) return nearest;
    for (int16_t stellar : SystemAt(systemIndex).stellars)
        if (stellar != -1) return stellar;
    return -1;
}

// The fresh game of the chosen character, stored as the pilot's file.
void StartNewGame(const uint8_t* character, const uint8_t* shipName, bool strict)
{
    CreatingPilot = true;
    // Setting bit 0x20 turns 'M' (0x4D) into 'm' (0x6D), so either case gives 1. An empty answer
    // gives 0.
    PilotGender = NewPilotGender[0] > 0 && (NewPilotGender[1] | 0x20) == 'm' ? 1 : 0;
    RedrawMainScreen();

    PlayerLanded = false;
    InitPlayer(true);
    HintStage = kNewPilotHintStage;
    InitLegalStatus(true);
    ResetUniverse();
    ShipObject& player = Ships[0];
    std::fill(PlayerOutfitCounts, PlayerOutfitCounts + kOutfitCount, int16_t{0});
    for (ShipWeaponEntry& entry : player.weapons) entry.count = entry.ammo = 0;
    // The ship class and the system index are read after this call, so it must stay ahead of
    // EquipFromClass and ExploreStartSystem.
    ApplyStartingCharacter(character, true);
    for (int i = 0; i < kSystemCount; ++i) SystemAt(i).explored = 0;
    EquipFromClass(player);
    const int16_t systemIndex = player.systemIndex;
    ExploreStartSystem(systemIndex);
    player.shield = GetMaxShield(0);
    player.armour = GetMaxArmor(0);
    player.fuel = static_cast<float>(GetMaxFuel(0));

    LoadObjectData();
    ClearSystemShips(1, 1);
    ExploreNebulae(systemIndex);
    if (InSystems(systemIndex)) StarMapCenter = Point{SystemAt(systemIndex).y, SystemAt(systemIndex).x};

    QueuedSoundID = -1;
    for (bool& hold : HoldFlags) hold = true;
    // shipName points into EnteredText, so nothing before this line may ask for another text.
    // Unlike the pilot's names, the ship's keeps a ";comment".
    CopyName(ShipName, kPilotTextSize, shipName);
    StripLeadingThe(ShipName);
    CopyName(PilotName, kPilotNameSize, NewPilotName);
    CopyName(PilotNickname, kPilotTextSize, NewPilotNickname);
    CurrentGameDate = StartingDate;
    PilotLoaded = true;
    StrictPlay = strict ? 1 : 0;
    player.deathTimer = -1.0f;
    player.charge = 0;
    player.ionColor = 0;
    player.bank = 0;
    player.bankFrame = 0;
    player.deathExplosions = -1;

    EnsureActiveSystem();
    const int16_t start = StartStellar(systemIndex);
    ResetStellarStates();
    ApplyStartingCharacter(character, false);
    if (start != -1) SavePilot(start);
    PopulateSystem(systemIndex, true);
    UpdateStellarStates();
    CreateAsteroidField();
    GetCharacterIntro(character, &NewPilotIntro.textId, NewPilotIntro.pictureIds, NewPilotIntro.seconds);

    // The main screen is composed in this same sprite world, so the sprites are hidden before it
    // is drawn again.
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
    CreatingPilot = false;
    DrawMainBackground();
    RedrawMainScreen();
}

}  // namespace

void NewPilot()
{
    DrawIntoScreenFrame(GameWorld);
    FullRedrawPending = true;
    bool strict = false;
    uint8_t shipName[256];
    DrawSuggestions(shipName);

    if (!NewPilotDialog(&strict)) return;
    RedrawMainScreen();
    StripName(NewPilotName);
    StripName(NewPilotNickname);

    char path[2 * kStringSize + 8];
    // The path comes from the stripped name, so "The Ann;2" is checked against the file of "Ann".
    PilotFilePath(path, sizeof path, NewPilotName);
    if (PilotFileExists(path)) {
        RedrawMainScreen();
        uint8_t question[256];
        GetIndString(question, kErrorStrings, kOverwriteQuestion);
        if (!AskYesNo(question)) return;
        RedrawMainScreen();
    }
    // The dialog leaves this empty when it has no character entry to read.
    if (NewPilotCharacter[0] == 0) FirstCharacterName(NewPilotCharacter);

    uint8_t prompt[256];
    ShipNamePrompt(prompt, GetCharacterShipClass(NewPilotCharacter));
    // The lock is tried only after the ship's name is given, so a cancel here takes none.
    if (!AskForText(prompt, shipName, kMaxShipNameLength) || !LockPilot(path)) return;
    StartNewGame(NewPilotCharacter, EnteredText, strict);
}
