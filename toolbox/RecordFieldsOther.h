// Field tables of the other universe records: disasters (öops), nebulae
// (nëbu), explosion kinds (bööm), special commodities (jünk), timed events
// (crön), ranks (ränk), asteroid kinds (röid), interface colours (cölr), and
// of the records other parts of the game read: sprite sheets (spïn), ship
// sprites (shän), missions (mïsn), starting characters (chär), status-bar
// interfaces (ïntf) and the debug switches (ëbug).
#pragma once

#include "toolbox/RecordFields.h"

// bööm has no byte-order template: the resource manager returns it as stored
// (big-endian) and its reader decodes the words itself.
constexpr ResType kResTypeBoom = MakeResType('b', 0x9A, 0x9A, 'm');  // bööm

// The derived template has three runs: five words, 256 bytes left alone (startTest and unread1
// merge) and eight words, or 10 + 256 + 16 = 282 bytes. unread1 fills the odd byte after the
// 255-byte text, so the words behind it start at 266.
constexpr RecordField kDisasterFields[] = {
    {"configuredStellar", 0, 2, 1, FieldKind::Int16},
    {"commodity", 2, 2, 1, FieldKind::Int16},
    {"priceDelta", 4, 2, 1, FieldKind::Int16},
    {"duration", 6, 2, 1, FieldKind::Int16},
    {"chance", 8, 2, 1, FieldKind::Int16},
    {"startTest", 10, 255, 1, FieldKind::CString},
    {"unread1", 265, 1, 1, FieldKind::Bytes},
    {"unread", 266, 2, 8, FieldKind::Int16},
};
// The span refers to the table above, which has static storage, so copies of a layout stay valid.
// Being constexpr, table and layout are separate objects in each source file that includes them:
// identify a field by name, not by address.
constexpr RecordLayout kDisasterLayout{kResTypeOops, 282, kDisasterFields};
// Were startTest alone widened to 256, the running offset would be 266 where unread1 says 265, and
// the build would stop here. A new width means moving every later offset and the layout's size.
static_assert(FieldsTile(kDisasterLayout));

// The two texts merge into one run of 255 + 255 = 510 untouched bytes after four swapped words: 8
// + 510 = 518. onExplore can start at the odd offset 263 because text is not swapped.
constexpr RecordField kNebulaFields[] = {
    {"mapX", 0, 2, 1, FieldKind::Int16},           {"mapY", 2, 2, 1, FieldKind::Int16},
    {"mapWidth", 4, 2, 1, FieldKind::Int16},       {"mapHeight", 6, 2, 1, FieldKind::Int16},
    {"activation", 8, 255, 1, FieldKind::CString}, {"onExplore", 263, 255, 1, FieldKind::CString},
};
constexpr RecordLayout kNebulaLayout{kResTypeNebu, 518, kNebulaFields};
static_assert(FieldsTile(kNebulaLayout));

// These offsets apply to the bytes as stored, so RecordS16 does not give their values on a
// little-endian machine: a stored sound of 300, bytes 01 2C, would come out as 0x2C01 = 11265.
constexpr RecordField kExplosionFields[] = {
    {"frameAdvance", 0, 2, 1, FieldKind::Int16},
    {"sound", 2, 2, 1, FieldKind::Int16},
    {"graphic", 4, 2, 1, FieldKind::Int16},
};
constexpr RecordLayout kExplosionLayout{kResTypeBoom, 6, kExplosionFields};
static_assert(FieldsTile(kExplosionLayout));

// Flags16 swaps like Int16, so both lists and the three words after them form one run of 8 + 8 + 3
// = 19 values, 38 bytes. The four texts add 64 + 64 + 255 + 255 = 638 untouched bytes, ending at
// 676.
constexpr RecordField kJunkFields[] = {
    {"soldAt", 0, 2, 8, FieldKind::Int16},
    {"boughtAt", 16, 2, 8, FieldKind::Int16},
    {"basePrice", 32, 2, 1, FieldKind::Int16},
    {"value", 34, 2, 1, FieldKind::Int16},
    {"contraband", 36, 2, 1, FieldKind::Flags16},
    {"messageName", 38, 64, 1, FieldKind::CString},
    {"textB", 102, 64, 1, FieldKind::CString},
    {"soldAtTest", 166, 255, 1, FieldKind::CString},
    {"boughtAtTest", 421, 255, 1, FieldKind::CString},
};
constexpr RecordLayout kJunkLayout{kResTypeJunk, 676, kJunkFields};
static_assert(FieldsTile(kJunkLayout));

// Three texts take 765 bytes and unread1 makes that 766, so contributeBits starts at 24 + 766 =
// 790. That is not a multiple of 4: read its words through RecordU32, which copies bytes, not
// through a uint32_t pointer. contributeBits and requireBits swap together as one run of four
// 32-bit values.
constexpr RecordField kCronFields[] = {
    {"firstDay", 0, 2, 1, FieldKind::Int16},
    {"firstMonth", 2, 2, 1, FieldKind::Int16},
    {"firstYear", 4, 2, 1, FieldKind::Int16},
    {"lastDay", 6, 2, 1, FieldKind::Int16},
    {"lastMonth", 8, 2, 1, FieldKind::Int16},
    {"lastYear", 10, 2, 1, FieldKind::Int16},
    {"chance", 12, 2, 1, FieldKind::Int16},
    {"duration", 14, 2, 1, FieldKind::Int16},
    {"preHoldoff", 16, 2, 1, FieldKind::Int16},
    {"postHoldoff", 18, 2, 1, FieldKind::Int16},
    {"independentNews", 20, 2, 1, FieldKind::Int16},
    {"flags", 22, 2, 1, FieldKind::Flags16},
    {"enableOn", 24, 255, 1, FieldKind::CString},
    {"onStart", 279, 255, 1, FieldKind::CString},
    {"onEnd", 534, 255, 1, FieldKind::CString},
    {"unread1", 789, 1, 1, FieldKind::Bytes},
    {"contributeBits", 790, 4, 2, FieldKind::Flags32},
    {"requireBits", 798, 4, 2, FieldKind::Flags32},
    {"newsGovernments", 806, 2, 4, FieldKind::Int16},
    {"newsLists", 814, 2, 4, FieldKind::Int16},
};
constexpr RecordLayout kCronLayout{kResTypeCron, 822, kCronFields};
static_assert(FieldsTile(kCronLayout));

// salary, salaryCap and the two contributeBits words are neighbours of one width, so they swap as
// a single run of four from 6 to 21, whatever their kinds. The lone flags word after them becomes
// a bare kSwap16 instead of a run.
constexpr RecordField kRankFields[] = {
    {"weight", 0, 2, 1, FieldKind::Int16},         {"government", 2, 2, 1, FieldKind::Int16},
    {"priceModifier", 4, 2, 1, FieldKind::Int16},  {"salary", 6, 4, 1, FieldKind::Int32},
    {"salaryCap", 10, 4, 1, FieldKind::Int32},     {"contributeBits", 14, 4, 2, FieldKind::Flags32},
    {"flags", 22, 2, 1, FieldKind::Flags16},       {"title", 24, 64, 1, FieldKind::CString},
    {"shortTitle", 88, 64, 1, FieldKind::CString},
};
constexpr RecordLayout kRankLayout{kResTypeRank, 152, kRankFields};
static_assert(FieldsTile(kRankLayout));

// debrisColor sits at 10, straight after five words, where a plain C++ struct would usually pad a
// 32-bit member to 12. Read the record by these offsets and do not overlay a struct. After the
// colour, 2 + 1 + 1 + 1 + 8 = 13 words reach the end at 40.
constexpr RecordField kAsteroidFields[] = {
    {"strength", 0, 2, 1, FieldKind::Int16},       {"spinFactor", 2, 2, 1, FieldKind::Int16},
    {"cargoKind", 4, 2, 1, FieldKind::Int16},      {"cargoAmount", 6, 2, 1, FieldKind::Int16},
    {"debrisCount", 8, 2, 1, FieldKind::Int16},    {"debrisColor", 10, 4, 1, FieldKind::Color},
    {"fragmentKinds", 14, 2, 2, FieldKind::Int16}, {"fragmentCount", 18, 2, 1, FieldKind::Int16},
    {"explosionType", 20, 2, 1, FieldKind::Int16}, {"mass", 22, 2, 1, FieldKind::Int16},
    {"unread", 24, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kAsteroidLayout{kResTypeRoid, 40, kAsteroidFields};
static_assert(FieldsTile(kAsteroidLayout));

// A colour must stay one 32-bit value. Stored bytes 00 11 22 33 become 0x00112233 when swapped
// whole; declared as two Int16 they would read back as 0x22330011 on a little-endian machine, and
// FieldsTile would still pass. The numbered colours are not contiguous: color3 is at 8, color4 at
// 78.
constexpr RecordField kInterfaceColorFields[] = {
    {"color1", 0, 4, 1, FieldKind::Color},      {"color2", 4, 4, 1, FieldKind::Color},
    {"color3", 8, 4, 1, FieldKind::Color},      {"fontA", 12, 64, 1, FieldKind::CString},
    {"fontSizeA", 76, 2, 1, FieldKind::Int16},  {"color4", 78, 4, 1, FieldKind::Color},
    {"color5", 82, 4, 1, FieldKind::Color},     {"color6", 86, 4, 1, FieldKind::Color},
    {"color7", 90, 4, 1, FieldKind::Color},     {"rect", 94, 2, 4, FieldKind::Int16},  // top, left, bottom, right
    {"color8", 102, 4, 1, FieldKind::Color},    {"color9", 106, 4, 1, FieldKind::Color},
    {"color10", 110, 4, 1, FieldKind::Color},   {"values12", 114, 2, 12, FieldKind::Int16},
    {"color11", 138, 4, 1, FieldKind::Color},   {"color12", 142, 4, 1, FieldKind::Color},
    {"color13", 146, 4, 1, FieldKind::Color},   {"color14", 150, 4, 1, FieldKind::Color},
    {"color15", 154, 4, 1, FieldKind::Color},   {"fontB", 158, 64, 1, FieldKind::CString},
    {"fontSizeB", 222, 2, 1, FieldKind::Int16}, {"values4", 224, 2, 4, FieldKind::Int16},
    {"values6", 232, 2, 6, FieldKind::Int16},
};
constexpr RecordLayout kInterfaceColorLayout{kResTypeColr, 244, kInterfaceColorFields};
static_assert(FieldsTile(kInterfaceColorLayout));

// No text or 32-bit value comes between the six words, so the record swaps as one run.
constexpr RecordField kSpinFields[] = {
    {"spriteId", 0, 2, 1, FieldKind::Int16},    {"maskId", 2, 2, 1, FieldKind::Int16},
    {"frameWidth", 4, 2, 1, FieldKind::Int16},  {"frameHeight", 6, 2, 1, FieldKind::Int16},
    {"tilesAcross", 8, 2, 1, FieldKind::Int16}, {"tilesDown", 10, 2, 1, FieldKind::Int16},
};
constexpr RecordLayout kSpinLayout{kResTypeSpin, 12, kSpinFields};
static_assert(FieldsTile(kSpinLayout));

// Every field is made of 16-bit values, so the record is one run of 96, within the 255 a run can
// hold. The sprite groups differ in length: base takes 12 bytes, alternate 10, and glow, light,
// weapon glow and shield 8 each, so no single stride reaches them all. The point groups are
// regular: counting i from 0, value i of group g has X at 72 + 16 * (g - 1) + 2 * i and Y 8 bytes
// further, which puts value 2 of group 3 at 108 and 116.
constexpr RecordField kShipAnimFields[] = {
    {"baseSpriteId", 0, 2, 1, FieldKind::Int16},
    {"baseMaskId", 2, 2, 1, FieldKind::Int16},
    {"baseSetCount", 4, 2, 1, FieldKind::Int16},
    {"baseFrameWidth", 6, 2, 1, FieldKind::Int16},
    {"baseFrameHeight", 8, 2, 1, FieldKind::Int16},
    {"baseTransparency", 10, 2, 1, FieldKind::Int16},
    {"alternateSpriteId", 12, 2, 1, FieldKind::Int16},
    {"alternateMaskId", 14, 2, 1, FieldKind::Int16},
    {"alternateSetCount", 16, 2, 1, FieldKind::Int16},
    {"alternateFrameWidth", 18, 2, 1, FieldKind::Int16},
    {"alternateFrameHeight", 20, 2, 1, FieldKind::Int16},
    {"glowSpriteId", 22, 2, 1, FieldKind::Int16},
    {"glowMaskId", 24, 2, 1, FieldKind::Int16},
    {"glowFrameWidth", 26, 2, 1, FieldKind::Int16},
    {"glowFrameHeight", 28, 2, 1, FieldKind::Int16},
    {"lightSpriteId", 30, 2, 1, FieldKind::Int16},
    {"lightMaskId", 32, 2, 1, FieldKind::Int16},
    {"lightFrameWidth", 34, 2, 1, FieldKind::Int16},
    {"lightFrameHeight", 36, 2, 1, FieldKind::Int16},
    {"weaponGlowSpriteId", 38, 2, 1, FieldKind::Int16},
    {"weaponGlowMaskId", 40, 2, 1, FieldKind::Int16},
    {"weaponGlowFrameWidth", 42, 2, 1, FieldKind::Int16},
    {"weaponGlowFrameHeight", 44, 2, 1, FieldKind::Int16},
    {"animationFlags", 46, 2, 1, FieldKind::Flags16},
    {"animationDelay", 48, 2, 1, FieldKind::Int16},
    {"weaponGlowDecay", 50, 2, 1, FieldKind::Int16},
    {"framesPerSet", 52, 2, 1, FieldKind::Int16},
    {"blinkMode", 54, 2, 1, FieldKind::Int16},
    {"blinkValues", 56, 2, 4, FieldKind::Int16},
    {"shieldSpriteId", 64, 2, 1, FieldKind::Int16},
    {"shieldMaskId", 66, 2, 1, FieldKind::Int16},
    {"shieldFrameWidth", 68, 2, 1, FieldKind::Int16},
    {"shieldFrameHeight", 70, 2, 1, FieldKind::Int16},
    {"pointGroup1X", 72, 2, 4, FieldKind::Int16},
    {"pointGroup1Y", 80, 2, 4, FieldKind::Int16},
    {"pointGroup2X", 88, 2, 4, FieldKind::Int16},
    {"pointGroup2Y", 96, 2, 4, FieldKind::Int16},
    {"pointGroup3X", 104, 2, 4, FieldKind::Int16},
    {"pointGroup3Y", 112, 2, 4, FieldKind::Int16},
    {"pointGroup4X", 120, 2, 4, FieldKind::Int16},
    {"pointGroup4Y", 128, 2, 4, FieldKind::Int16},
    {"spinEllipseScales", 136, 2, 4, FieldKind::Int16},  // front x, front y, rear x, rear y
    {"sixteenValues", 144, 2, 16, FieldKind::Int16},
    {"reserved", 176, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kShipAnimLayout{kResTypeShan, 192, kShipAnimFields};
static_assert(FieldsTile(kShipAnimLayout));

// payCode, the one Int32, splits the leading words into runs of 14 and 30. Six texts take 6 * 255
// = 1530 bytes, an even number, so requirementWord1 follows at 1622 without a filler. From
// shipGoalExpression on, 255 + 32 + 32 = 319 is odd, and unread1951 brings offerPriority to 1952.
// The two requirement words are separate fields, each looked up by its own name.
constexpr RecordField kMissionFields[] = {
    {"availabilityPlaceCode", 0, 2, 1, FieldKind::Int16},
    {"unread2", 2, 2, 1, FieldKind::Int16},
    {"offerPlace", 4, 2, 1, FieldKind::Int16},
    {"legalRequirement", 6, 2, 1, FieldKind::Int16},
    {"combatRatingRequirement", 8, 2, 1, FieldKind::Int16},
    {"offerChance", 10, 2, 1, FieldKind::Int16},
    {"destinationStellarCode", 12, 2, 1, FieldKind::Int16},
    {"returnStellarCode", 14, 2, 1, FieldKind::Int16},
    {"cargoTypeCode", 16, 2, 1, FieldKind::Int16},
    {"cargoQuantityCode", 18, 2, 1, FieldKind::Int16},
    {"pickupMode", 20, 2, 1, FieldKind::Int16},
    {"dropOffMode", 22, 2, 1, FieldKind::Int16},
    {"copied24", 24, 2, 1, FieldKind::Int16},
    {"unread26", 26, 2, 1, FieldKind::Int16},
    {"payCode", 28, 4, 1, FieldKind::Int32},
    {"specialShipCount", 32, 2, 1, FieldKind::Int16},
    {"specialShipSystemCode", 34, 2, 1, FieldKind::Int16},
    {"specialShipDudeId", 36, 2, 1, FieldKind::Int16},
    {"specialShipGoal", 38, 2, 1, FieldKind::Int16},
    {"specialShipBehaviour", 40, 2, 1, FieldKind::Int16},
    {"specialShipNamesList", 42, 2, 1, FieldKind::Int16},
    {"specialShipStartMode", 44, 2, 1, FieldKind::Int16},
    {"missionGovernmentId", 46, 2, 1, FieldKind::Int16},
    {"legalReward", 48, 2, 1, FieldKind::Int16},
    {"specialShipSubtitlesList", 50, 2, 1, FieldKind::Int16},
    {"acceptText", 52, 2, 1, FieldKind::Int16},
    {"briefingText", 54, 2, 1, FieldKind::Int16},
    {"pickupText", 56, 2, 1, FieldKind::Int16},
    {"dropOffText", 58, 2, 1, FieldKind::Int16},
    {"successText", 60, 2, 1, FieldKind::Int16},
    {"failureText", 62, 2, 1, FieldKind::Int16},
    {"timeLimit", 64, 2, 1, FieldKind::Int16},
    {"abortable", 66, 2, 1, FieldKind::Int16},
    {"shipGoalText", 68, 2, 1, FieldKind::Int16},
    {"unread70", 70, 2, 1, FieldKind::Int16},
    {"laterShipCount", 72, 2, 1, FieldKind::Int16},
    {"laterShipDudeId", 74, 2, 1, FieldKind::Int16},
    {"laterShipSystemCode", 76, 2, 1, FieldKind::Int16},
    {"unread78", 78, 2, 1, FieldKind::Int16},
    {"flags", 80, 2, 1, FieldKind::Flags16},
    {"moreFlags", 82, 2, 1, FieldKind::Flags16},
    {"unread84", 84, 2, 2, FieldKind::Int16},
    {"refusalText", 88, 2, 1, FieldKind::Int16},
    {"shipRequirement", 90, 2, 1, FieldKind::Int16},
    {"availabilityTest", 92, 255, 1, FieldKind::CString},
    {"acceptExpression", 347, 255, 1, FieldKind::CString},
    {"refuseExpression", 602, 255, 1, FieldKind::CString},
    {"successExpression", 857, 255, 1, FieldKind::CString},
    {"failureExpression", 1112, 255, 1, FieldKind::CString},
    {"abortExpression", 1367, 255, 1, FieldKind::CString},
    {"requirementWord1", 1622, 4, 1, FieldKind::Flags32},
    {"requirementWord2", 1626, 4, 1, FieldKind::Flags32},
    {"daysOnCompletion", 1630, 2, 1, FieldKind::Int16},
    {"shipGoalExpression", 1632, 255, 1, FieldKind::CString},
    {"acceptButtonText", 1887, 32, 1, FieldKind::CString},
    {"refuseButtonText", 1919, 32, 1, FieldKind::CString},
    {"unread1951", 1951, 1, 1, FieldKind::Bytes},
    {"offerPriority", 1952, 2, 1, FieldKind::Int16},
    {"unread", 1954, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kMissionLayout{kResTypeMisn, 1970, kMissionFields};
// This checks the tiling, not the names. Keep names distinct within a table, because FindField and
// FindFieldByName return the first match.
static_assert(FieldsTile(kMissionLayout));

// The date texts are length-prefixed: byte 314 holds the length of datePrefix and up to 15
// characters follow from 315, so do not read them as zero-terminated. startExpression is 256 bytes
// wide, not 255, so flags follows at the even offset 306 with no filler byte.
constexpr RecordField kCharacterFields[] = {
    {"startingMoney", 0, 4, 1, FieldKind::Int32},    {"shipClassId", 4, 2, 1, FieldKind::Int16},
    {"startSystemIds", 6, 2, 4, FieldKind::Int16},   {"governmentIds", 14, 2, 4, FieldKind::Int16},
    {"standings", 22, 2, 4, FieldKind::Int16},       {"startingKillScore", 30, 2, 1, FieldKind::Int16},
    {"introPictureIds", 32, 2, 4, FieldKind::Int16}, {"introPictureSeconds", 40, 2, 4, FieldKind::Int16},
    {"introTextId", 48, 2, 1, FieldKind::Int16},     {"startExpression", 50, 256, 1, FieldKind::CString},
    {"flags", 306, 2, 1, FieldKind::Flags16},        {"startDay", 308, 2, 1, FieldKind::Int16},
    {"startMonth", 310, 2, 1, FieldKind::Int16},     {"startYear", 312, 2, 1, FieldKind::Int16},
    {"datePrefix", 314, 16, 1, FieldKind::PString},  {"dateSuffix", 330, 16, 1, FieldKind::PString},
    {"unread", 346, 2, 8, FieldKind::Int16},
};
constexpr RecordLayout kCharacterLayout{kResTypeChar, 362, kCharacterFields};
static_assert(FieldsTile(kCharacterLayout));

// Each change between colours and rectangles closes a run in the template, while the four
// rectangles from 64 to 95 join into one run of 16 words. Edges are elements 0 to 3:
// armourBarRectangle has top at 36, left 38, bottom 40 and right 42.
constexpr RecordField kInterfaceFields[] = {
    {"color1", 0, 4, 1, FieldKind::Color},
    {"color2", 4, 4, 1, FieldKind::Color},
    {"radarRectangle", 8, 2, 4, FieldKind::Int16},  // each rectangle: top, left, bottom, right
    {"color3", 16, 4, 1, FieldKind::Color},
    {"color4", 20, 4, 1, FieldKind::Color},
    {"shieldBarRectangle", 24, 2, 4, FieldKind::Int16},
    {"color5", 32, 4, 1, FieldKind::Color},
    {"armourBarRectangle", 36, 2, 4, FieldKind::Int16},
    {"color6", 44, 4, 1, FieldKind::Color},
    {"thirdBarRectangle", 48, 2, 4, FieldKind::Int16},
    {"color7", 56, 4, 1, FieldKind::Color},
    {"color8", 60, 4, 1, FieldKind::Color},
    {"navigationRectangle", 64, 2, 4, FieldKind::Int16},
    {"weaponRectangle", 72, 2, 4, FieldKind::Int16},
    {"targetRectangle", 80, 2, 4, FieldKind::Int16},
    {"cargoRectangle", 88, 2, 4, FieldKind::Int16},
    {"fontName", 96, 64, 1, FieldKind::CString},
    {"fontSize", 160, 2, 1, FieldKind::Int16},
    {"secondSize", 162, 2, 1, FieldKind::Int16},
    {"backgroundPictureId", 164, 2, 1, FieldKind::Int16},
};
constexpr RecordLayout kInterfaceLayout{kResTypeIntf, 166, kInterfaceFields};
static_assert(FieldsTile(kInterfaceLayout));

// One field of 32 elements: switch i is at 2 * i, the last at 62. Keep the index below 32, because
// RecordS16 does not check its offset.
constexpr RecordField kDebugSwitchFields[] = {
    {"switches", 0, 2, 32, FieldKind::Int16},
};
constexpr RecordLayout kDebugSwitchLayout{kResTypeBug, 64, kDebugSwitchFields};
static_assert(FieldsTile(kDebugSwitchLayout));
