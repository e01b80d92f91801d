// The government overlay's passes: the coarse one over a lattice of cells,
// copied into blocks, and the fine one spread over the map's idle events.

#include "game/screens/GovernmentOverlay.h"

#include <algorithm>
#include <bitset>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/Preferences.h"
#include "game/player/Systems.h"
#include "game/screens/OverlayGrid.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapState.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// Government flags2: a small disc of influence; none at all.
constexpr uint16_t kSmallInfluence = 0x2;
constexpr uint16_t kNotOnOverlay = 0x4;

// The radius in cells of a full and of a small influence at scale 1.
constexpr double kInfluenceRadius = 30.72;
constexpr double kSmallInfluenceRadius = 15.36;
constexpr double kInfluenceFalloff = 0.2;
constexpr double kSmallInfluenceFalloff = 0.4;

// Down to a multiple of the step, toward zero.
int64_t ToLattice(int64_t value, int step) { return value - value % step; }

int16_t SaturateToInt16(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// The government whose influence the systemIndex spreads, or -1.
int16_t InfluencingGovernment(int16_t systemIndex)
{
    if (!SystemInTable(systemIndex) || Governments == nullptr) return -1;
    const StarSystem& s = SystemAt(systemIndex);
    if (s.active == 0 || s.mapShown == 0 || s.explored <= 0) return -1;
    if (!GovernmentInTable(s.government) || (Governments[s.government].flags2 & kNotOnOverlay) != 0) return -1;
    return SystemHasPlanet(systemIndex) ? s.government : int16_t{-1};
}

// Copies each lattice cell into the rest of its step x step block.
void FillBlocks(int step)
{
    for (int column = 0; column < kOverlayGridSize; column += step) {
        for (int row = 0; row < kOverlayGridSize; row += step) {
            const OverlayCell source = GovernmentOverlayGrid[column][row];
            for (int i = column; i < std::min(column + step, kOverlayGridSize); ++i)
                for (int j = row; j < std::min(row + step, kOverlayGridSize); ++j) GovernmentOverlayGrid[i][j] = source;
        }
    }
}

}  // namespace

// A far position saturates instead of wrapping onto the grid.
Point GetOverlayCell(int32_t x, int32_t y, const Rect& area)
{
    const int64_t column = TruncToInt32((x - int64_t{StarMapCenter.h}) / MapScale) / 2 + RectWidth(area) / 2 / 2;
    const int64_t row = TruncToInt32((y - int64_t{StarMapCenter.v}) / MapScale) / 2 + RectHeight(area) / 2 / 2;
    return Point{SaturateToInt16(row), SaturateToInt16(column)};
}

bool AddSystemInfluence(int16_t systemIndex, const Rect& area)
{
    const int16_t government = InfluencingGovernment(systemIndex);
    if (government < 0) return false;
    StarSystem& s = SystemAt(systemIndex);
    const Point cell = GetOverlayCell(s.x, s.y, area);
    s.overlayCellX = cell.h;
    s.overlayCellY = cell.v;
    const int step = OverlayCellStep();
    const int64_t cx = ToLattice(cell.h, step);
    const int64_t cy = ToLattice(cell.v, step);
    const bool small = (Governments[government].flags2 & kSmallInfluence) != 0;
    const int64_t r = ToLattice(TruncToInt32((small ? kSmallInfluenceRadius : kInfluenceRadius) / MapScale), step);
    const double falloff = (small ? kSmallInfluenceFalloff : kInfluenceFalloff);
    if (cx < -r || cx > kOverlayGridSize + r || cy < -r || cy > kOverlayGridSize + r) return true;
    // cx - r is on the lattice, and so is 0: clipping to the grid keeps the
    // visited cells on it.
    const int64_t lastColumn = std::min<int64_t>(cx + r, kOverlayGridSize - 1);
    const int64_t lastRow = std::min<int64_t>(cy + r, kOverlayGridSize - 1);
    for (int64_t column = std::max<int64_t>(cx - r, 0); column <= lastColumn; column += step) {
        for (int64_t row = std::max<int64_t>(cy - r, 0); row <= lastRow; row += step) {
            const int64_t d2 = (column - cx) * (column - cx) + (row - cy) * (row - cy);
            if (d2 > r * r) continue;
            const int32_t strength =
                std::clamp(TruncToInt32(static_cast<double>(r * r - d2) * falloff * MapScale), 1, 255);
            MergeInfluence(GovernmentOverlayGrid[column][row], static_cast<uint8_t>(government),
                           static_cast<uint8_t>(strength));
        }
    }
    return true;
}

void BuildGovernmentOverlay(const Rect& area)
{
    const int step = OverlayCellStep();
    for (int column = 0; column < kOverlayGridSize; column += step)
        for (int row = 0; row < kOverlayGridSize; row += step) GovernmentOverlayGrid[column][row] = OverlayCell{};
    // A chain of equivalent systems spreads the influence of its active
    // variant once.
    std::bitset<kSystemCount> basesMet;
    for (int16_t i = 0; i < kSystemCount && Systems != nullptr; ++i) {
        const int16_t base = SystemAt(i).baseSystem;
        if (!SystemInTable(base)) {
            AddSystemInfluence(i, area);
        } else if (!basesMet[base]) {
            basesMet[base] = true;
            AddSystemInfluence(GetActiveEquivalentSystem(i), area);
        }
    }
    if (step > 1) FillBlocks(step);
    OverlayCoarseDone = 1;
}

void StartGovernmentOverlay(const Rect& area)
{
    OverlayStep = kOverlayCoarseStep;
    OverlayProgress = kOverlayFineNotStarted;
    OverlayCoarseDone = 0;
    BuildGovernmentOverlay(area);
}

bool GovernmentOverlayRefining()
{
    return Prefs.starMapSwitch != 0 && OverlayCoarseDone != 0 && OverlayProgress < kOverlayFineDone;
}

// Runs only while the overlay is shown: switched off, the fine pass stops
// where it is, and switching it on starts again from the coarse pass.
bool RefineGovernmentOverlay(const Rect& area)
{
    if (!GovernmentOverlayRefining()) return false;
    if (OverlayProgress < 0) {
        OverlayProgress = 0;
        OverlayStep = 1;
        ClearOverlayGrid();
        return false;
    }
    while (OverlayProgress < kSystemCount) {
        const int16_t systemIndex = GetActiveEquivalentSystem(OverlayProgress++);
        if (AddSystemInfluence(systemIndex, area)) break;
    }
    if (OverlayProgress < kSystemCount) return false;
    OverlayProgress = kOverlayFineDone;
    return true;
}
