// Field tables of the stellar (spöb) and star system (sÿst) records.
#pragma once

#include "toolbox/RecordFields.h"

// Describes the bytes of the stellar and star system records as compile-time tables, in rows of
// name, offset, item width, item count and kind. Each table feeds a RecordLayout with its resource
// type and total size, which a static_assert checks during the build. The layouts are listed by
// RecordLayouts() and turned into swap templates in ResourceConversion.cpp. Changing one row's
// width or count therefore means moving the offsets behind it and the total size as well.
constexpr RecordField kStellarFields[] = {
    {"x", 0, 2, 1, FieldKind::Int16},
    {"y", 2, 2, 1, FieldKind::Int16},
    {"graphic", 4, 2, 1, FieldKind::Int16},
    {"flags", 6, 4, 1, FieldKind::Flags32},
    {"tribute", 10, 2, 1, FieldKind::Int16},
    {"techLevel", 12, 2, 1, FieldKind::Int16},
    {"specialTech", 14, 2, 3, FieldKind::Int16},
    {"government", 20, 2, 1, FieldKind::Int16},
    {"minLegal", 22, 2, 1, FieldKind::Int16},
    {"landscapePicture", 24, 2, 1, FieldKind::Int16},
    {"launchAngle", 26, 2, 1, FieldKind::Int16},
    {"defenceDude", 28, 2, 1, FieldKind::Int16},
    {"defenceSetting", 30, 2, 1, FieldKind::Int16},
    {"flags2", 32, 2, 1, FieldKind::Flags16},
    {"animDelay", 34, 2, 1, FieldKind::Int16},
    {"frame0Bias", 36, 2, 1, FieldKind::Int16},
    {"gateLinks", 38, 2, 8, FieldKind::Int16},
    {"onDominate", 54, 255, 1, FieldKind::CString},
    {"onRelease", 309, 255, 1, FieldKind::CString},
    {"landingFee", 564, 4, 1, FieldKind::Int32},
    {"gravity", 568, 2, 1, FieldKind::Int16},
    {"weapon", 570, 2, 1, FieldKind::Int16},
    {"maxStrength", 572, 4, 1, FieldKind::Int32},
    {"altGraphic", 576, 2, 1, FieldKind::Int16},
    {"regenDays", 578, 2, 1, FieldKind::Int16},
    {"explosionType", 580, 2, 1, FieldKind::Int16},
    {"onDestroy", 582, 255, 1, FieldKind::CString},
    {"onRegenerate", 837, 255, 1, FieldKind::CString},
    {"specialTech4To8", 1092, 2, 5, FieldKind::Int16},
    {"unread", 1102, 2, 8, FieldKind::Int16},
};
// The last row ends at 1102 + 8 * 2 = 1118, the size given here. The 255-byte strings come in
// pairs, so the odd offsets 309 and 837 fall inside a pair and the numbers after it are even
// again: 54 + 2 * 255 = 564.
constexpr RecordLayout kStellarLayout{kResTypeSpob, 1118, kStellarFields};
static_assert(FieldsTile(kStellarLayout));

// Parallel arrays share a count, as dudes and dudeWeights do with 8 items each, so changing one
// count calls for the other. The 256-byte visibility ends at 150 + 256 = 406, where
// reinforcementFleet starts.
constexpr RecordField kSystemFields[] = {
    {"x", 0, 2, 1, FieldKind::Int16},
    {"y", 2, 2, 1, FieldKind::Int16},
    {"links", 4, 2, 16, FieldKind::Int16},
    {"stellars", 36, 2, 16, FieldKind::Int16},
    {"dudes", 68, 2, 8, FieldKind::Int16},
    {"dudeWeights", 84, 2, 8, FieldKind::Int16},
    {"initialShips", 100, 2, 1, FieldKind::Int16},
    {"government", 102, 2, 1, FieldKind::Int16},
    {"arrivalMessage", 104, 2, 1, FieldKind::Int16},
    {"asteroids", 106, 2, 1, FieldKind::Int16},
    {"interference", 108, 2, 1, FieldKind::Int16},
    {"persons", 110, 2, 8, FieldKind::Int16},
    {"personChances", 126, 2, 8, FieldKind::Int16},
    {"backColor", 142, 4, 1, FieldKind::Color},
    {"obscurity", 146, 2, 1, FieldKind::Int16},
    {"asteroidTypes", 148, 2, 1, FieldKind::Flags16},
    {"visibility", 150, 256, 1, FieldKind::CString},
    {"reinforcementFleet", 406, 2, 1, FieldKind::Int16},
    {"reinforcementDelay", 408, 2, 1, FieldKind::Int16},
    {"reinforcementInterval", 410, 2, 1, FieldKind::Int16},
    {"unread", 412, 2, 8, FieldKind::Int16},
};
// The size must grow with the table: 412 + 8 * 2 = 428.
constexpr RecordLayout kSystemLayout{kResTypeSyst, 428, kSystemFields};
static_assert(FieldsTile(kSystemLayout));
