// Field tables of the outfit (oütf) and weapon (wëap) records.
#pragma once

#include "toolbox/RecordFields.h"

// The modifier pairs are not evenly spaced: the first is at 6 and 8, while pairs 2 to 4 start at
// 18, 22 and 26. Stepping 4 bytes from the first would land on maximum at 10, so look each one up
// by name. The six texts take 3 * 255 + 3 * 64 = 957 bytes and unread1 makes that 958, which puts
// group at 46 + 958 = 1004.
constexpr RecordField kOutfitFields[] = {
    {"sortKey", 0, 2, 1, FieldKind::Int16},
    {"mass", 2, 2, 1, FieldKind::Int16},
    {"techLevel", 4, 2, 1, FieldKind::Int16},
    {"modifierType1", 6, 2, 1, FieldKind::Int16},
    {"modifierValue1", 8, 2, 1, FieldKind::Int16},
    {"maximum", 10, 2, 1, FieldKind::Int16},
    {"flags", 12, 2, 1, FieldKind::Flags16},
    {"price", 14, 4, 1, FieldKind::Int32},
    {"modifierType2", 18, 2, 1, FieldKind::Int16},
    {"modifierValue2", 20, 2, 1, FieldKind::Int16},
    {"modifierType3", 22, 2, 1, FieldKind::Int16},
    {"modifierValue3", 24, 2, 1, FieldKind::Int16},
    {"modifierType4", 26, 2, 1, FieldKind::Int16},
    {"modifierValue4", 28, 2, 1, FieldKind::Int16},
    {"contributeBits", 30, 4, 2, FieldKind::Flags32},
    {"requireBits", 38, 4, 2, FieldKind::Flags32},
    {"availabilityTest", 46, 255, 1, FieldKind::CString},
    {"onPurchase", 301, 255, 1, FieldKind::CString},
    {"onSell", 556, 255, 1, FieldKind::CString},
    {"outfitterLabel", 811, 64, 1, FieldKind::CString},
    {"singularName", 875, 64, 1, FieldKind::CString},
    {"pluralName", 939, 64, 1, FieldKind::CString},
    {"unread1", 1003, 1, 1, FieldKind::Bytes},
    {"group", 1004, 2, 1, FieldKind::Int16},
    {"contraband", 1006, 2, 1, FieldKind::Flags16},
    {"availability", 1008, 2, 1, FieldKind::Int16},
    {"govtRule", 1010, 2, 1, FieldKind::Int16},
    {"unread", 1012, 2, 8, FieldKind::Int16},
};
// The last run joins the four words from group with the eight unread ones: 1004 + 12 * 2 = 1028.
constexpr RecordLayout kOutfitLayout{kResTypeOutf, 1028, kOutfitFields};
static_assert(FieldsTile(kOutfitLayout));

// Five 32-bit colours break up the 16-bit values. All but particleColor at 44 lie at offsets that
// are not multiples of 4, so read them with RecordU32, which copies bytes. beamColor and glowColor
// touch and swap as one run of two. The flag words are scattered: flags and flags2 at 28 and 30,
// flags3 at 72, flags4 at 102. Element 3 of jamming is at 94 + 2 * 3 = 100.
constexpr RecordField kWeaponFields[] = {
    {"reloadTime", 0, 2, 1, FieldKind::Int16},       {"lifetime", 2, 2, 1, FieldKind::Int16},
    {"armourDamage", 4, 2, 1, FieldKind::Int16},     {"shieldDamage", 6, 2, 1, FieldKind::Int16},
    {"guidance", 8, 2, 1, FieldKind::Int16},         {"speed", 10, 2, 1, FieldKind::Int16},
    {"ammoType", 12, 2, 1, FieldKind::Int16},        {"graphic", 14, 2, 1, FieldKind::Int16},
    {"inaccuracy", 16, 2, 1, FieldKind::Int16},      {"sound", 18, 2, 1, FieldKind::Int16},
    {"recoil", 20, 2, 1, FieldKind::Int16},          {"explosionType", 22, 2, 1, FieldKind::Int16},
    {"safetyDistance", 24, 2, 1, FieldKind::Int16},  {"blastRadius", 26, 2, 1, FieldKind::Int16},
    {"flags", 28, 2, 1, FieldKind::Flags16},         {"flags2", 30, 2, 1, FieldKind::Flags16},
    {"smokeGraphic", 32, 2, 1, FieldKind::Int16},    {"period", 34, 2, 1, FieldKind::Int16},
    {"particleCount", 36, 2, 1, FieldKind::Int16},   {"particleSpeed", 38, 2, 1, FieldKind::Int16},
    {"particleLifeMin", 40, 2, 1, FieldKind::Int16}, {"particleLifeMax", 42, 2, 1, FieldKind::Int16},
    {"particleColor", 44, 4, 1, FieldKind::Color},   {"beamLength", 48, 2, 1, FieldKind::Int16},
    {"beamWidth", 50, 2, 1, FieldKind::Int16},       {"glowStep", 52, 2, 1, FieldKind::Int16},
    {"beamColor", 54, 4, 1, FieldKind::Color},       {"glowColor", 58, 4, 1, FieldKind::Color},
    {"subCount", 62, 2, 1, FieldKind::Int16},        {"subType", 64, 2, 1, FieldKind::Int16},
    {"subAngle", 66, 2, 1, FieldKind::Int16},        {"subLimit", 68, 2, 1, FieldKind::Int16},
    {"launchFrameTime", 70, 2, 1, FieldKind::Int16}, {"flags3", 72, 2, 1, FieldKind::Flags16},
    {"chargePerHit", 74, 2, 1, FieldKind::Int16},    {"hitSparkCount", 76, 2, 1, FieldKind::Int16},
    {"hitSparkLife", 78, 2, 1, FieldKind::Int16},    {"hitSparkSpeed", 80, 2, 1, FieldKind::Int16},
    {"hitSparkColor", 82, 4, 1, FieldKind::Color},   {"value", 86, 2, 1, FieldKind::Int16},
    {"mountKind", 88, 2, 1, FieldKind::Int16},       {"burstCount", 90, 2, 1, FieldKind::Int16},
    {"burstReload", 92, 2, 1, FieldKind::Int16},     {"jamming", 94, 2, 4, FieldKind::Int16},
    {"flags4", 102, 2, 1, FieldKind::Flags16},       {"durability", 104, 2, 1, FieldKind::Int16},
    {"turnRate", 106, 2, 1, FieldKind::Int16},       {"ammoPerLauncher", 108, 2, 1, FieldKind::Int16},
    {"segmentDensity", 110, 2, 1, FieldKind::Int16}, {"beamJitter", 112, 2, 1, FieldKind::Int16},
    {"chargeColor", 114, 4, 1, FieldKind::Color},    {"unread", 118, 2, 8, FieldKind::Int16},
};
// The size is 57 words and five colours: 114 + 20 = 134.
constexpr RecordLayout kWeaponLayout{kResTypeWeap, 134, kWeaponFields};
static_assert(FieldsTile(kWeaponLayout));
