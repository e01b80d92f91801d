// The parts of the dossier: its prose texts, the figures of its status pane
// and its button bar. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/ButtonBars.h"
#include "toolbox/QuickDraw.h"

constexpr int16_t kInfoTexts = 2002;
constexpr int16_t kCountWords = 137;

// The prose of the cargo, outfits and ranks panes, whole.
std::string CargoInfoText();
std::string OutfitInfoText();
std::string RankInfoText();

// Owned outfits counted into the entry of the outfit they are listed as, in
// outfit order: the ordinary ones or the special items (flag 0x2000).
struct OutfitEntry {
    int16_t outfit;
    int32_t count;
};
std::vector<OutfitEntry> OwnedOutfitEntries(bool special);
// "an engine", "two engines", "three engines", "4 engines".
std::string OutfitEntryWords(const OutfitEntry& entry);
void UpperFirst(std::string& text);

// trunc(current / maximum x 100) and "%": N/A for no maximum, 100% above it;
// with noNegative a value below 0 shows 0%.
std::string PercentText(double current, double maximum, bool noNegative);
// The fuel percentage and how many jumps it makes.
std::string FuelText(float fuel, int32_t maximum);

// What the player pays and earns each day. A negative income counts as pay.
struct Upkeep {
    int64_t pay;
    int64_t income;
};
Upkeep DailyUpkeep();

// The pilot and ship table in the pane's rectangle of the dialog's port.
void DrawStatusPane(const Rect& pane);

// Done, the four panes and jettison; the current pane's button is lit.
ButtonBarState PlayerInfoBarState();

struct DecodedImage;
// The frame pictures while the dossier is open: top, middle, bottom.
extern DecodedImage* PlayerInfoFrames[3];
