/*
 * Writes the system names beside their dots and sets up the font that the map's panes share. The
 * names use ContentPoint, so the points must have been worked out for the same area first.
 */
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kMapFontSize = 9;
constexpr double kNamesUpToScale = 1.1;
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
// Names wholly outside the area are not drawn: no name of the small font
// reaches further than this from its point.
constexpr int32_t kLongestNameWidth = 400;
constexpr int32_t kNameHeight = 16;

}  // namespace

void UseMapText()
{
    // The text is a Pascal string with its length, 6, in front. The hex escape ends there because
    // G is not a hex digit.
    static const uint8_t kFontName[] = "\x06Geneva";
    int16_t font = 0;
    GetFNum(kFontName, &font);
    TextFont(font);
    TextSize(kMapFontSize);
    TextFace(0);
    RGBForeColor(&kWhite);
}

void DrawMapNames(const Rect& area)
{
    if (Systems == nullptr) return;
    UseMapText();
    for (int16_t s = 0; s < kSystemCount; ++s) {
        const StarSystem& sys = SystemAt(s);
        if (sys.active == 0 || sys.explored <= 0) continue;
        // When the map is drawn this small only the selected system keeps its name, as the others
        // would crowd together.
        if (MapScale > kNamesUpToScale && s != MapSelectedSystem) continue;
        const Point p = ContentPoint(s);
        if (p.h >= area.right || p.h < area.left - kLongestNameWidth || p.v < area.top - kNameHeight ||
            p.v >= area.bottom + kNameHeight)
            continue;
        MoveTo(Wrap16(p.h + 7), Wrap16(p.v + 4));
        DrawString(sys.name);
    }
}
