/*
 * Draws the star map's upper pane for the selected system: its stellars, a line on gravity,
 * asteroids, interference and obscurity, and the game date. A system not explored gets a fixed
 * text in place of both the list and the description. In gate mode a centred prompt replaces them
 * until a system other than the current one is selected. Selection, mode and date are read from
 * shared state.
 */
#include <cctype>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/GameDate.h"
#include "game/player/GateTravel.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
#include "toolbox/Ports.h"
#include "game/player/Util.h"
#include "game/screens/StarMap.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kHiddenOnMap = 0x20;
constexpr int kStellarsEach = 16;

// Entries of the game texts.
enum : int16_t {
    kGateChoice = 308,
    kStellarsLabel = 309,
    kUnexplored = 310,
    kDescriptionLabel = 311,
    kGravity = 312,
    // Entries 313 to 315 are the three strengths, picked by band, and 316 is the word put after
    // them; the two groups below are laid out the same way.
    kFewAsteroids = 313,
    kAsteroidsWord = 316,
    kLowInterference = 317,
    kInterferenceWord = 320,
    kLowObscurity = 321,
    kObscurityWord = 324,
    kNone = 335,
};

constexpr RGBColor kDateGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kBlack{0, 0, 0};

// Band 0 for nothing, else 1..3 by the two thresholds.
int Band(int16_t value, int16_t firstTop, int16_t secondTop)
{
    // Each threshold belongs to the lower band: for asteroids, 3 is band 1, 4 to 6 are band 2 and
    // 7 is band 3.
    if (value <= 0) return 0;
    if (value <= firstTop) return 1;
    return value <= secondTop ? 2 : 3;
}

std::string Description(int16_t sys)
{
    const StarSystem& record = SystemAt(sys);
    // Room for gravity and the three bands; the search for gravity stops at the first stellar that
    // has any, so it adds one part at most.
    std::string parts[4];
    int count = 0;
    for (int k = 0; k < kStellarsEach; ++k) {
        const int16_t st = record.stellars[k];
        // The table check comes first, so that an entry outside the table does not reach
        // StellarAt.
        if (StellarInTable(st) && StellarAt(st).gravity != 0) {
            parts[count++] = MapText(kGravity);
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
        // Interference 50 is band 2, so entry 318 is followed by entry 320.
        if (b.band > 0) parts[count++] = MapText(static_cast<int16_t>(b.first + b.band - 1)) + " " + MapText(b.word);
    }
    std::string text = count == 0 ? MapText(kNone) : parts[0];
    for (int i = 1; i < count; ++i) text += ", " + parts[i];
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

void DrawStellarList(int16_t sys, const Rect& upper, int32_t edge)
{
    if (!MapSystemExplored(sys)) {
        DrawMapText(MapText(kUnexplored), kMapWhite, upper.left + 45, upper.top + 12);
        return;
    }
    int32_t h = upper.left + 45;
    int32_t v = upper.top + 12;
    bool any = false;
    for (int k = 0; k < kStellarsEach; ++k) {
        const int16_t st = SystemAt(sys).stellars[k];
        if (!StellarInTable(st) || (StellarAt(st).flags & kHiddenOnMap) != 0 || !StellarIsVisible(st)) continue;
        const std::string name = (any ? ", " : "") + MapName(StellarAt(st).name);
        // The width includes the leading comma and space; a name that would cross the edge starts
        // on the second row without them. The first name has neither and is not moved.
        if (any && h + MapTextWidth(name) > edge) {
            h = upper.left + 45;
            v = upper.top + 24;
            DrawMapText(name.substr(2), kMapWhite, h, v);
            h += MapTextWidth(name.substr(2));
        } else {
            DrawMapText(name, kMapWhite, h, v);
            h += MapTextWidth(name);
        }
        any = true;
    }
    if (!any) DrawMapText(MapText(kNone), kMapWhite, h, v);
}

}  // namespace

void DrawUpperPane(DialogRecord* dialog)
{
    const Rect upper = DialogItemRect(dialog, kStarMapUpperPaneItem);
    const Rect lower = DialogItemRect(dialog, kStarMapLowerPaneItem);
    UseMapText();
    PenSize(1, 1);
    RGBForeColor(&kBlack);
    MoveTo(Wrap16(lower.left + 1), upper.top);
    LineTo(Wrap16(lower.right - 2), upper.top);
    const int16_t selected = MapSelectedSystem;
    // Without the tables the pane ends at its top line, with no date either.
    if (Systems == nullptr || Stellars == nullptr) return;
    // In gate mode with no system selected, or the current one, there is no destination to
    // describe, so the prompt is shown instead.
    if (!GateMode || (selected != GetCurrentSystem() && selected != -1)) {
        DrawMapText(MapText(kStellarsLabel), kMapLabelGrey, upper.left + 10, upper.top + 12);
        DrawStellarList(selected, upper, lower.right - 20);
        DrawMapText(MapText(kDescriptionLabel), kMapLabelGrey, upper.left + 10, upper.top + 36);
        DrawMapText(MapSystemExplored(selected) ? Description(selected) : MapText(kUnexplored), kMapWhite,
                    upper.left + 110, upper.top + 36);
    } else {
        const std::string choice = MapText(kGateChoice);
        DrawMapText(choice, kMapLabelGrey, upper.left + (RectWidth(upper) - MapTextWidth(choice)) / 2, upper.top + 24);
    }
    char date[kStringSize] = {};
    FormatDateAlt(CurrentGameDate, date, sizeof date);
    const std::string dateText(date);
    // The width is taken off so that the date ends 5 pixels from the right edge; it is drawn in
    // both modes.
    DrawMapText(dateText, kDateGrey, upper.right - 5 - MapTextWidth(dateText), upper.top + 36);
}
