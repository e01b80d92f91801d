/*
 * Fills the two text panes of the star map dialog for the selected system. The upper pane lists
 * its stellars, a short description and the date, or a prompt while a gate choice is open; the
 * lower pane shows a status line, the name, and the facts about government, legal standing, trades
 * and services. Both take their rectangles from dialog items and place text at fixed offsets from
 * them. How much is shown depends on the system's explored value: above 0 reveals the name and
 * stellars, 2 or more the trades and services.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/GameDate.h"
#include "game/player/GateTravel.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
#include "toolbox/Description.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kLowerPaneItem = 6;
constexpr int16_t kUpperPaneItem = 2;
constexpr int16_t kHyperspaceNavMode = 3;
constexpr uint32_t kHiddenOnMap = 0x20;
constexpr int kStellarsEach = 16;
constexpr int kGateLinks = 8;
// The service names fill entries 329 to 331 and 332 is already another text, so a fourth service
// would need the entries rearranged.
constexpr int kServices = 3;

// Entries of the game texts.
enum : int16_t {
    kGateChoice = 308,
    kStellarsLabel = 309,
    kUnexplored = 310,
    kDescriptionLabel = 311,
    kGravity = 312,
    kFewAsteroids = 313,
    kAsteroidsWord = 316,
    kLowInterference = 317,
    kInterferenceWord = 320,
    kLowObscurity = 321,
    kObscurityWord = 324,
    kGovernmentLabel = 325,
    kLegalLabel = 326,
    kTradesLabel = 327,
    kServicesLabel = 328,
    kFirstService = 329,
    kNoServices = 332,
    kNoGovernment = 333,
    kNoPlanet = 334,
    kNone = 335,
    kHereStatus = 337,
    kTravelStatus = 338,
    kChosenStatus = 339,
    kGateStatus = 340,
};

constexpr RGBColor kLabelGrey{0xC000, 0xC000, 0xC000};
constexpr RGBColor kDateGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlack{0, 0, 0};

std::string Text(int16_t entry)
{
    // The first byte is the length. The buffer starts zeroed, so the result is empty if nothing is
    // written to it.
    uint8_t text[kStringSize] = {};
    GetIndString(text, kMapTexts, entry);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Pascal(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void DrawTextAt(const std::string& text, const RGBColor& colour, int32_t h, int32_t v)
{
    RGBForeColor(&colour);
    MoveTo(Wrap16(h), Wrap16(v));
    // At most 255 bytes are drawn, and Width measures with the same limit, so layout and drawing
    // agree on long texts.
    DrawText(text.data(), 0, static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
}

int16_t Width(const std::string& text)
{
    return MeasureText(text.data(), static_cast<int16_t>(std::min<size_t>(text.size(), 255)));
}

Rect ItemRect(DialogRecord* dialog, int16_t item)
{
    int16_t kind = 0;
    DialogItem* handle = nullptr;
    Rect rect{};
    GetDialogItem(dialog, item, &kind, &handle, &rect);
    return rect;
}

// The table check comes first so that a selection of -1 counts as unexplored and never indexes
// Systems.
bool Explored(int16_t sys) { return SystemInTable(sys) && Systems[sys].explored > 0; }

// Band 0 for nothing, else 1..3 by the two thresholds.
int Band(int16_t value, int16_t firstTop, int16_t secondTop)
{
    // With thresholds 3 and 6, a value of 0 gives band 0, 3 gives 1, 5 gives 2 and 7 gives 3. The
    // upper threshold still belongs to the lower band.
    if (value <= 0) return 0;
    if (value <= firstTop) return 1;
    return value <= secondTop ? 2 : 3;
}

std::string Description(int16_t sys)
{
    const StarSystem& record = Systems[sys];
    // Four parts are enough: one for gravity, since the loop stops at the first stellar that has
    // it, and one for each of the three bands.
    std::string parts[4];
    int count = 0;
    for (int k = 0; k < kStellarsEach; ++k) {
        const int16_t st = record.stellars[k];
        if (StellarInTable(st) && Stellars[st].gravity != 0) {
            parts[count++] = Text(kGravity);
            break;
        }
    }
    const struct {
        int band;
        int16_t first;
        int16_t word;
    } bands[] = {
        {Band(record.asteroids, 3, 6), kFewAsteroids, kAsteroidsWord},
        {Band(record.interference, 33, 66), kLowInterference, kInterferenceWord},
        {Band(record.obscurity, 30, 60), kLowObscurity, kObscurityWord},
    };
    for (const auto& b : bands) {
        // The band picks one of three consecutive entries. Asteroids of 5 fall in band 2, so entry
        // 313 + 2 - 1 = 314 is followed by the word in entry 316.
        if (b.band > 0) parts[count++] = Text(static_cast<int16_t>(b.first + b.band - 1)) + " " + Text(b.word);
    }
    if (count == 0) return Text(kNone);
    std::string text = parts[0];
    for (int i = 1; i < count; ++i) text += ", " + parts[i];
    // Only the first letter of the joined text is raised. The cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

void DrawStellarList(int16_t sys, const Rect& upper, int32_t edge)
{
    if (!Explored(sys)) {
        DrawTextAt(Text(kUnexplored), kWhite, upper.left + 45, upper.top + 12);
        return;
    }
    int32_t h = upper.left + 45;
    int32_t v = upper.top + 12;
    bool any = false;
    for (int k = 0; k < kStellarsEach; ++k) {
        const int16_t st = Systems[sys].stellars[k];
        if (!StellarInTable(st) || (Stellars[st].flags & kHiddenOnMap) != 0 || !StellarIsVisible(st)) continue;
        const std::string name = (any ? ", " : "") + Pascal(Stellars[st].name);
        // The width test includes the leading comma and space. A name that would pass the edge
        // moves down to the second row, and substr(2) cuts those two characters off. The first
        // name is never moved.
        if (any && h + Width(name) > edge) {
            h = upper.left + 45;
            v = upper.top + 24;
            DrawTextAt(name.substr(2), kWhite, h, v);
            h += Width(name.substr(2));
        } else {
            DrawTextAt(name, kWhite, h, v);
            h += Width(name);
        }
        any = true;
    }
    if (!any) DrawTextAt(Text(kNone), kWhite, h, v);
}

bool IsGateDestination(int16_t sys)
{
    // GateDestination returns -1 for an empty link, so without this test an empty selection would
    // match it.
    if (sys < 0) return false;
    for (int k = 0; k < kGateLinks; ++k) {
        if (GateDestination(k) == sys) return true;
    }
    return false;
}

int16_t StatusEntry(int16_t selected)
{
    const ShipObject& player = Ships[0];
    const bool here = selected == GetCurrentSystem();
    // The player's nav mode is looked at first: with a target set, the chosen status wins even if
    // the current system is selected. The gate status can appear only outside this mode.
    if (player.navMode == kHyperspaceNavMode) {
        if (player.navTarget >= 0) return kChosenStatus;
        return here ? kHereStatus : kTravelStatus;
    }
    if (here) return kHereStatus;
    return IsGateDestination(selected) ? kGateStatus : kTravelStatus;
}

void DrawPlanetFacts(int16_t sys, const Rect& lower)
{
    const int32_t left = lower.left;
    const int32_t top = lower.top;
    const StarSystem& record = Systems[sys];
    DrawTextAt(Text(kGovernmentLabel), kLabelGrey, left + 10, top + 75);
    const int16_t government = record.government;
    // A system without a valid government index gets the substitute text, so the table is read
    // only when both tests hold.
    const bool known = GovernmentInTable(government) && Governments != nullptr;
    DrawTextAt(known ? Pascal(Governments[government].name) : Text(kNoGovernment), kWhite, left + 15, top + 88);
    DrawTextAt(Text(kLegalLabel), kLabelGrey, left + 10, top + 119);
    RGBForeColor(&kWhite);
    // DrawLegalStatus is given no position or colour, so the pen is set up for it here.
    MoveTo(Wrap16(left + 15), Wrap16(top + 132));
    DrawLegalStatus(sys);
    DrawTextAt(Text(kTradesLabel), kLabelGrey, left + 10, top + 155);
    if (record.explored < 2) {
        DrawTextAt(Text(kUnexplored), kWhite, left + 15, top + 168);
    } else {
        int32_t v = top + 168;
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            if (!SystemTradesCommodity(sys, c)) continue;
            DrawTextAt(Pascal(CommodityNames[c]), kWhite, left + 15, v);
            v += 12;
        }
        // An unmoved v means that no commodity was listed. Otherwise each one took 12 pixels, the
        // third standing at top + 192.
        if (v == top + 168) DrawTextAt(Text(kNone), kWhite, left + 15, v);
    }
    DrawTextAt(Text(kServicesLabel), kLabelGrey, left + 10, top + 250);
    bool offered = false;
    for (int16_t j = 0; j < kServices; ++j) offered = offered || SystemHasService(sys, j);
    if (!offered) {
        if (record.explored >= 2) DrawTextAt(Text(kNoServices), kWhite, left + 15, top + 262);
        if (record.explored == 1) DrawTextAt(Text(kUnexplored), kWhite, left + 15, top + 262);
        return;
    }
    if (record.explored < 2) {
        DrawTextAt(Text(kUnexplored), kWhite, left + 15, top + 263);
        return;
    }
    int32_t v = top + 263;
    for (int16_t j = 0; j < kServices; ++j) {
        if (!SystemHasService(sys, j)) continue;
        DrawTextAt(Text(static_cast<int16_t>(kFirstService + j)), kWhite, left + 15, v);
        v += 12;
    }
}

}  // namespace

void DrawUpperPane(DialogRecord* dialog)
{
    const Rect upper = ItemRect(dialog, kUpperPaneItem);
    const Rect lower = ItemRect(dialog, kLowerPaneItem);
    UseMapText();
    PenSize(1, 1);
    RGBForeColor(&kBlack);
    MoveTo(Wrap16(lower.left + 1), upper.top);
    LineTo(Wrap16(lower.right - 2), upper.top);
    const int16_t selected = MapSelectedSystem;
    if (Systems == nullptr || Stellars == nullptr) return;
    // In gate mode the prompt shows while nothing, or the system the player is in, is selected.
    // Picking another system brings up its details as usual.
    if (!GateMode || (selected != GetCurrentSystem() && selected != -1)) {
        DrawTextAt(Text(kStellarsLabel), kLabelGrey, upper.left + 10, upper.top + 12);
        DrawStellarList(selected, upper, lower.right - 20);
        DrawTextAt(Text(kDescriptionLabel), kLabelGrey, upper.left + 10, upper.top + 36);
        DrawTextAt(Explored(selected) ? Description(selected) : Text(kUnexplored), kWhite, upper.left + 110,
                 upper.top + 36);
    } else {
        const std::string choice = Text(kGateChoice);
        DrawTextAt(choice, kLabelGrey, upper.left + (RectWidth(upper) - Width(choice)) / 2, upper.top + 24);
    }
    char date[kStringSize] = {};
    FormatDateAlt(CurrentGameDate, date, sizeof date);
    const std::string dateText(date);
    // The measured width is subtracted so that the date ends 5 pixels from the right edge whatever
    // its length.
    DrawTextAt(dateText, kDateGrey, upper.right - 5 - Width(dateText), upper.top + 36);
}

void DrawLowerPane(DialogRecord* dialog)
{
    const Rect lower = ItemRect(dialog, kLowerPaneItem);
    if (Systems == nullptr || Ships == nullptr) return;
    UseMapText();
    const int16_t selected = MapSelectedSystem;
    DrawTextAt(Text(StatusEntry(selected)), kLabelGrey, lower.left + 10, lower.top + 12);
    // This comes before the table check so that an empty selection still shows the unexplored text
    // under the status line.
    if (!Explored(selected)) DrawTextAt(Text(kUnexplored), kWhite, lower.left + 15, lower.top + 26);
    // SystemHasPlanet and DrawPlanetFacts follow with this index, and DrawPlanetFacts reads
    // Systems without checking it.
    if (!SystemInTable(selected)) return;
    if (Explored(selected)) DrawTextAt(Pascal(Systems[selected].name), kWhite, lower.left + 15, lower.top + 26);
    if (!SystemHasPlanet(selected)) {
        DrawTextAt(Text(kNoPlanet), kWhite, lower.left + 10, lower.top + 75);
        return;
    }
    DrawPlanetFacts(selected, lower);
}
