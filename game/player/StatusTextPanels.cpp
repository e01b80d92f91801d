// The navigation, secondary weapon and cargo panels.
#include <cstring>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Cargo.h"
#include "game/player/Hyperspace.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/StatusPanels.h"
#include "game/player/Util.h"
#include "toolbox/Description.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// The text constants are entry indices into STR# 2002; kLandingNav and kHyperspaceNav are values
// of the player's navMode.
constexpr int16_t kIdleText = 342;
constexpr int16_t kLandingText = 343;
constexpr int16_t kNoNavTargetText = 344;
constexpr int16_t kHyperspaceText = 345;
constexpr int16_t kUnexploredText = 346;
constexpr int16_t kNoWeaponText = 350;
constexpr int16_t kFreeText = 19;
constexpr int16_t kSpecialCargoText = 20;
constexpr int16_t kVariousCargoText = 21;
constexpr int16_t kLandingNav = 2;
constexpr int16_t kHyperspaceNav = 3;
constexpr float kFuelPerJump = 100.0f;
constexpr uint16_t kNoAmmoCount = 0x40;
// An ammoType at or below this shows no count, as the test in DrawWeaponPanel asks for more than
// -1000.
constexpr int16_t kFuelAmmo = -1000;
constexpr int16_t kBayGuidance = 99;

void DrawCentered(const uint8_t* text, const RGBColor* colour, const Rect& r, int16_t baseline)
{
    RGBForeColor(colour);
    DrawCenteredString(text, r.left, r.right, baseline);
}

void DrawHyperspaceLines(const ShipObject& player, const Rect& r)
{
    const int16_t top = r.top;
    const RGBColor* jumpColour = player.jumpTimer > 0.0f ? StatusColors.brightText : StatusColors.dimText;
    DrawCenteredStatusString(kHyperspaceText, jumpColour, r.left, r.right, static_cast<int16_t>(top + 12));
    const int16_t systemIndex = GetCurrentSystem();
    const int16_t link = player.navTarget;
    // In hyperspace mode navTarget is a link number from 0 to 15 within the current system, not a
    // system index.
    if (systemIndex < 0 || systemIndex >= kSystemCount || link < 0 || link >= 16) {
        DrawCenteredStatusString(kNoNavTargetText, StatusColors.dimText, r.left, r.right,
                                 static_cast<int16_t>(top + 29));
        return;
    }
    // Bright means the jump can go ahead: 100 fuel past the jump distance is ready, 99 is not. A
    // running jumpTimer keeps it bright whatever the fuel and distance.
    const bool ready = (PastJumpDistance(player) && player.fuel >= kFuelPerJump) || player.jumpTimer > 0.0f;
    const RGBColor* colour = ready ? StatusColors.brightText : StatusColors.dimText;
    const int16_t destination = SystemAt(systemIndex).links[link];
    // An unexplored destination shares the text of an invalid one, so its name is not given away.
    if (destination < 0 || destination >= kSystemCount || SystemAt(destination).explored < 1) {
        DrawCenteredStatusString(kUnexploredText, colour, r.left, r.right, static_cast<int16_t>(top + 29));
    } else {
        DrawCentered(SystemAt(destination).name, colour, r, static_cast<int16_t>(top + 29));
    }
}

// The name of the one kind of cargo aboard beyond the commodities, or
// "various"; false when there is none of it.
bool SpecialCargoName(uint8_t* name)
{
    // Counts both sorts of cargo and remembers the last of each, which is the only one when the
    // count is 1.
    int missions = 0, goods = 0;
    int16_t cargoType = -1, good = -1;
    for (int16_t m = 0; m < kActiveMissionCount; ++m) {
        if (!MissionCargoHeld(m, false)) continue;
        ++missions;
        cargoType = ActiveMissions[m].get(Mission::cargoType);
    }
    for (int16_t j = 0; j < kJunkCount; ++j) {
        if (JunkTypes[j].held <= 0) continue;
        ++goods;
        good = j;
    }
    if (missions == 0 && goods == 0) return false;
    // The cargo of a single mission is named ahead of any junk aboard. A cargoType outside 0 to
    // 255 has no entry to copy and ends at the "various" text.
    if (missions == 1 && cargoType >= 0 && cargoType < 256) {
        std::memcpy(name, CargoNames[cargoType], kStringSize);
    } else if (missions != 1 && goods == 1) {
        std::memcpy(name, JunkTypes[good].name, sizeof JunkTypes[good].name);
    } else {
        // Also the result for two or more kinds of junk with no mission cargo.
        GetIndString(name, kStatusStrings, kVariousCargoText);
    }
    return true;
}

// Takes 32-bit positions so callers can add offsets freely; they are brought to 16 bits once,
// here.
void DrawAt(const uint8_t* text, const RGBColor* colour, int32_t h, int32_t v)
{
    RGBForeColor(colour);
    MoveTo(Wrap16(h), Wrap16(v));
    DrawString(text);
}

void DrawNumberAt(int32_t value, const RGBColor* colour, int32_t h, int32_t v)
{
    RGBForeColor(colour);
    MoveTo(Wrap16(h), Wrap16(v));
    DrawNumber(value);
}

}  // namespace

void DrawNavStatusPanel()
{
    Rect r;
    if (!BeginStatusPanel(StatusInterface.navigationRectangle, &r)) return;
    const Rect whole = StatusPanelOnWindow(StatusInterface.navigationRectangle);
    const int16_t top = whole.top;
    UseStatusFont(false);
    const ShipObject& player = Ships[0];
    // A navMode other than -1, 2 or 3 leaves the bare background, which is still copied to the
    // window by EndStatusPanel.
    if (player.navMode == -1) {
        DrawCenteredStatusString(kIdleText, StatusColors.dimText, whole.left, whole.right,
                                 static_cast<int16_t>(top + 22));
    } else if (player.navMode == kLandingNav) {
        DrawCenteredStatusString(kLandingText, StatusColors.dimText, whole.left, whole.right,
                                 static_cast<int16_t>(top + 12));
        // While landing, navTarget is an index into the stellar table; DrawHyperspaceLines reads
        // the same field as a link number, so navMode must be tested first.
        const int16_t st = player.navTarget;
        if (st >= 0 && st < kStellarCount) {
            DrawCentered(StellarAt(st).name, StatusColors.brightText, whole, static_cast<int16_t>(top + 29));
        } else {
            DrawCenteredStatusString(kNoNavTargetText, StatusColors.dimText, whole.left, whole.right,
                                     static_cast<int16_t>(top + 29));
        }
    } else if (player.navMode == kHyperspaceNav) {
        DrawHyperspaceLines(player, whole);
    }
    EndStatusPanel(r);
}

void DrawWeaponPanel()
{
    Rect r;
    if (!BeginStatusPanel(StatusInterface.weaponRectangle, &r)) return;
    UseStatusFont(false);
    const Rect whole = StatusPanelOnWindow(StatusInterface.weaponRectangle);
    const int16_t baseline = Wrap16(whole.top + 12);
    const ShipObject& player = Ships[0];
    const int16_t w = player.secondaryWeapon;
    if (w < 0 || w >= kWeaponCount) {
        DrawCenteredStatusString(kNoWeaponText, StatusColors.dimText, whole.left, whole.right, baseline);
    } else {
        const WeaponType& weapon = Weapons[w];
        uint8_t text[kStringSize];
        // A copy, because the ammunition count is appended to it and the shared name table must
        // stay as it is.
        std::memcpy(text, WeaponNames[w], sizeof WeaponNames[w]);
        // No count follows the name for an ammoType of -1, for flag 0x40, or for ammoType -1000
        // and below.
        if (weapon.ammoType != -1 && (weapon.flags & kNoAmmoCount) == 0 && weapon.ammoType > kFuelAmmo) {
            const bool ammoWeapon = weapon.ammoType >= 0 && weapon.ammoType < kWeaponCount;
            // Says whose ammunition is counted. Weapon 12 with ammoType 30 shows the count held
            // under 30, but with guidance 99 it shows its own, under 12. An ammoType outside the
            // weapon table also falls back to the weapon itself.
            const int16_t source = ammoWeapon && weapon.guidance != kBayGuidance ? weapon.ammoType : w;
            char count[16] = "";
            AppendNumber(player.weapons[source].ammo, count, sizeof count);
            AppendStatusText(text, " - ");
            AppendStatusText(text, count);
        }
        DrawCentered(text, StatusColors.brightText, whole, baseline);
    }
    EndStatusPanel(r);
}

void DrawCargoPanel()
{
    Rect r;
    if (!BeginStatusPanel(StatusInterface.cargoRectangle, &r)) return;
    UseStatusFont(false);
    const Rect whole = StatusPanelOnWindow(StatusInterface.cargoRectangle);
    const int32_t left = whole.left;
    const int32_t top = whole.top;
    const ShipObject& player = Ships[0];
    for (int i = 0; i < kCommodityCount; ++i) {
        if (player.cargo[i] <= 0) continue;
        const int16_t nameLeft = Wrap16(left + 3);
        // Each commodity has a fixed row, 14 pixels apart: number 2 is at top + 40 whether or not
        // 0 and 1 are aboard, so missing ones leave gaps.
        DrawAt(CommodityNames[i], StatusColors.dimText, nameLeft, top + 14 * i + 12);
        const int16_t amountLeft = ColumnAfter(nameLeft, CommodityNames[i], Wrap16(left + 41));
        DrawNumberAt(player.cargo[i], StatusColors.brightText, amountLeft, top + 14 * i + 12);
    }
    uint8_t text[kStringSize];
    GetIndString(text, kStatusStrings, kFreeText);
    DrawAt(text, StatusColors.dimText, left + 77, top + 12);
    const int32_t free = GetFleetCargoSpace() - GetCargoUsed(0);
    // More cargo than space shows as 0: with 40 of space and 55 used, the -15 is not drawn.
    DrawNumberAt(free > 0 ? free : 0, StatusColors.brightText, left + 110, top + 12);
    // Reuses text, which is free again once the label above has been drawn.
    if (SpecialCargoName(text)) {
        uint8_t label[kStringSize];
        GetIndString(label, kStatusStrings, kSpecialCargoText);
        DrawAt(label, StatusColors.dimText, left + 77, top + 30);
        DrawAt(text, StatusColors.brightText, left + 87, top + 46);
    }
    // Copied because the next two lines change it, while CreditsLabel is shared.
    std::memcpy(text, CreditsLabel, kStringSize);
    // The first byte is the length, so the first letter is text[1]. A label "credits" becomes
    // "Credits:"; a first character outside a to z stays as it is.
    if (text[0] > 0 && text[1] >= 'a' && text[1] <= 'z') text[1] = static_cast<uint8_t>(text[1] - 'a' + 'A');
    AppendStatusText(text, ":");
    DrawAt(text, StatusColors.dimText, left + 77, top + 66);
    DrawNumberAt(player.credits, StatusColors.brightText, left + 87, top + 82);
    EndStatusPanel(r);
}
