/*
 * Draws the star map's lower pane for the selected system. DrawLowerPane picks the status line,
 * shows the name or the unexplored text, and goes on to DrawPlanetFacts only for a system in the
 * table that has a planet. There the government and legal status are drawn in any case, while
 * naming goods and services needs an explored value of 2 or more. Positions are fixed offsets from
 * the pane's top left corner; only the two lists advance row by row.
 */
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
#include "toolbox/Ports.h"
#include "game/player/LegalStatus.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/ScreenText.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kGateLinks = 8;
constexpr int kServices = 3;

// Entries of the game texts.
enum : int16_t {
    kUnexplored = 310,
    kGovernmentLabel = 325,
    kLegalLabel = 326,
    kTradesLabel = 327,
    kServicesLabel = 328,
    // Services take consecutive entries from here, 329 to 331 for kServices of 3. A fourth would
    // run into kNoServices.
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

bool IsGateDestination(int16_t sys)
{
    // Without this a negative selection could match a link holding the same negative value.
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
    if (player.navMode == kNavModeLink) {
        // In link mode a set navigation target wins even over the current system. The gate entry
        // is reached only outside this mode.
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
    const StarSystem& record = SystemAt(sys);
    DrawMapText(MapText(kGovernmentLabel), kMapLabelGrey, left + 10, top + 75);
    const int16_t government = record.government;
    const bool known = GovernmentInTable(government) && Governments != nullptr;
    DrawMapText(known ? MapName(Governments[government].name) : MapText(kNoGovernment), kMapWhite, left + 15, top + 88);
    DrawMapText(MapText(kLegalLabel), kMapLabelGrey, left + 10, top + 119);
    RGBForeColor(&kMapWhite);
    // DrawLegalStatus is given no position or color, so the pen and the color are set for it
    // first.
    MoveTo(Wrap16(left + 15), Wrap16(top + 132));
    DrawLegalStatus(sys);
    DrawMapText(MapText(kTradesLabel), kMapLabelGrey, left + 10, top + 155);
    if (record.explored < 2) {
        DrawMapText(MapText(kUnexplored), kMapWhite, left + 15, top + 168);
    } else {
        int32_t v = top + 168;
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            if (!SystemTradesCommodity(sys, c)) continue;
            DrawMapText(MapName(CommodityNames[c]), kMapWhite, left + 15, v);
            v += 12;
        }
        // v has not moved, so no commodity was drawn. Traded ones sit 12 apart without gaps, at
        // 168, 180 and so on.
        if (v == top + 168) DrawMapText(MapText(kNone), kMapWhite, left + 15, v);
    }
    DrawMapText(MapText(kServicesLabel), kMapLabelGrey, left + 10, top + 250);
    bool offered = false;
    for (int16_t j = 0; j < kServices; ++j) offered = offered || SystemHasService(sys, j);
    if (!offered) {
        if (record.explored >= 2) DrawMapText(MapText(kNoServices), kMapWhite, left + 15, top + 262);
        // At explored 1 the text is the same as when services exist, so the pane does not tell the
        // two cases apart.
        if (record.explored == 1) DrawMapText(MapText(kUnexplored), kMapWhite, left + 15, top + 262);
        return;
    }
    if (record.explored < 2) {
        DrawMapText(MapText(kUnexplored), kMapWhite, left + 15, top + 263);
        return;
    }
    int32_t v = top + 263;
    for (int16_t j = 0; j < kServices; ++j) {
        if (!SystemHasService(sys, j)) continue;
        // Rows close up over missing services: with 0 and 2 offered, entries 329 and 331 stand at
        // 263 and 275.
        DrawMapText(MapText(static_cast<int16_t>(kFirstService + j)), kMapWhite, left + 15, v);
        v += 12;
    }
}

}  // namespace

void DrawLowerPane(DialogRecord* dialog)
{
    const Rect lower = DialogItemRect(dialog, kStarMapLowerPaneItem);
    if (Systems == nullptr || Ships == nullptr) return;
    UseMapText();
    const int16_t selected = MapSelectedSystem;
    DrawMapText(MapText(StatusEntry(selected)), kMapLabelGrey, lower.left + 10, lower.top + 12);
    // Comes before the table check, so a selection outside the table can still show this text
    // under its status.
    if (!MapSystemExplored(selected)) DrawMapText(MapText(kUnexplored), kMapWhite, lower.left + 15, lower.top + 26);
    if (!SystemInTable(selected)) return;
    if (MapSystemExplored(selected))
        DrawMapText(MapName(SystemAt(selected).name), kMapWhite, lower.left + 15, lower.top + 26);
    // An unexplored system with a planet still goes on to the facts; DrawPlanetFacts itself
    // withholds its goods and services.
    if (!SystemHasPlanet(selected)) {
        DrawMapText(MapText(kNoPlanet), kMapWhite, lower.left + 10, lower.top + 75);
        return;
    }
    DrawPlanetFacts(selected, lower);
}
