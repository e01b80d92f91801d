/*
 * Gives ship classes their master sprites, animation values and pictures from the shän records.
 * LoadShipSprites clears the tables and walks the classes upwards; for each, LoadShipClassSprites
 * copies the record, settles the frame counts, obtains the wanted masters and then copies the
 * remaining fields. A master is cloned when a lower class already used the same sprite ID for the
 * same kind, otherwise loaded from run-length data or a picture sheet, so the upward order
 * matters. ChoosePictures runs last and needs TargetPictures and the class availabilities to be in
 * place.
 */
#include "game/data/ShipSprites.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/DebugLogHooks.h"
#include "game/data/LoadingHooks.h"
#include "game/data/ResourceErrors.h"
#include "game/data/Setup.h"
#include "game/data/SpriteLoading.h"
#include "platform/MMMemoryManager.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorldUtils.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

// The sprite ID each class used for each kind, -1 where none was asked for. FindSharedShipSprite
// searches it to find a class to clone from.
int16_t SharedShipSprites[kShipClassCount][kShipSpriteKinds];

namespace {

constexpr int16_t kDefaultFramesPerSet = 36;
constexpr int16_t kBlinkLimit = 31;
constexpr int16_t kShipyardPictureBase = 5000;
// The last class holds the escape pod: it needs no target picture.
constexpr int16_t kPodClass = kShipClassCount - 1;

// Being consteval, it accepts only constant names and leaves no lookup for run time, even where it
// is called inside a function.
consteval uint16_t Field(std::string_view name) { return FieldOffset(kShipAnimFields, name); }

// The shän words of one master and what its failures say.
struct MasterSource {
    ShipSpriteKind kind;
    uint16_t spriteId, maskId, frameWidth, frameHeight;
    const char* name;  // as the failure lines call it
};

// The masters are loaded in this order. Where each one is stored depends on its kind, not on its
// place in the table.
constexpr MasterSource kMasters[] = {
    {kShipBaseSprite, Field("baseSpriteId"), Field("baseMaskId"), Field("baseFrameWidth"), Field("baseFrameHeight"),
     "base"},
    {kShipAlternateSprite, Field("alternateSpriteId"), Field("alternateMaskId"), Field("alternateFrameWidth"),
     Field("alternateFrameHeight"), "alt"},
    {kShipGlowSprite, Field("glowSpriteId"), Field("glowMaskId"), Field("glowFrameWidth"), Field("glowFrameHeight"),
     "glow"},
    {kShipLightSprite, Field("lightSpriteId"), Field("lightMaskId"), Field("lightFrameWidth"),
     Field("lightFrameHeight"), "light"},
    {kShipWeaponGlowSprite, Field("weaponGlowSpriteId"), Field("weaponGlowMaskId"), Field("weaponGlowFrameWidth"),
     Field("weaponGlowFrameHeight"), "weapon"},
    {kShipShieldSprite, Field("shieldSpriteId"), Field("shieldMaskId"), Field("shieldFrameWidth"),
     Field("shieldFrameHeight"), "shield"},
};

// A shän record copied out and zero-filled to its full size.
struct AnimRecord {
    // The zero fill lets a record shorter than the layout read as zeros in the fields it does not
    // reach.
    uint8_t bytes[kShipAnimLayout.size]{};
    int16_t S16(uint16_t offset) const { return RecordS16(bytes, offset); }
};

// What one class's masters are loaded with.
struct ClassLoad {
    int16_t shanId;
    int32_t framesPerSet;
    // All base sets of the sheet, even when frameLimit covers just the first one.
    int32_t setCount;
    int32_t frameLimit;  // run-length frames of base, glow, light, weapon glow and shield
    int32_t alternateFrames;
};

// Looks at alternateSetsInUse, so the caller must have set it for this class. The base is always
// wanted; the others need a positive sprite ID, and glow, light and weapon glow also their detail
// setting.
bool Wanted(const MasterSource& m, const AnimRecord& record, const ShipClass& ship)
{
    const int16_t id = record.S16(m.spriteId);
    switch (m.kind) {
        case kShipBaseSprite: return true;
        case kShipAlternateSprite: return id > 0 && ship.alternateSetsInUse > 0;
        case kShipGlowSprite: return id > 0 && GetLoadingHooks().shipDetail[1] != 0;
        case kShipLightSprite: return id > 0 && GetLoadingHooks().shipDetail[3] != 0;
        case kShipWeaponGlowSprite: return id > 0 && GetLoadingHooks().shipDetail[2] != 0;
        default: return id > 0;
    }
}

// The kind selects both the wording of the log line and the alert that follows it.
void ReportFailure(const MasterSource& m, int16_t kind, int16_t shanId, int16_t code)
{
    const std::string what = kind == kRunLengthConversion ? "converting" : "loading";
    const char* how = kind == kRunLengthConversion ? " to RLE" : kind == kRunLengthLoad ? " from RLE" : " from PICT";
    const std::string line = "error " + what + " ship " + m.name + " sprite" + how + ", sh\212n ID ";
    DebugLog().string(line.c_str());
    DebugLog().number(shanId);
    DebugLog().line("");
    ResourceErrorAlert(kind, shanId, code);
}

// The stream must match the screen: 8-bit data at a depth of 8, the other type at any other depth.
ResType StreamType() { return CurrentDeviceDepth(GetGDevice()) == 8 ? kResTypeRle8 : kResTypeRleD; }

// A master of the class's own: a run-length resource when one exists, else
// the picture sheet compiled to run-length. Null on failure.
Sprite* LoadOwnMaster(const MasterSource& m, const AnimRecord& record, const ClassLoad& load)
{
    const int16_t id = record.S16(m.spriteId);
    const bool alternate = m.kind == kShipAlternateSprite;
    Sprite* sprite = nullptr;
    // Run-length data is preferred, and only the frames in use are requested from it. The picture
    // sheet is tried only when no such resource exists, not when loading it failed.
    if (HasResource(StreamType(), id)) {
        const int16_t code = CreateSpriteFromRLE(&sprite, id, alternate ? load.alternateFrames : load.frameLimit, 0);
        if (code != kSpriteNoError) {
            ReportFailure(m, kRunLengthLoad, load.shanId, code);
            return nullptr;
        }
        LockSpriteFrames(sprite);
        return sprite;
    }
    // Every set of the sheet is cut, whatever the preference: the frames must
    // cover the sheet for the compile check. The shield takes the whole sheet.
    const int32_t count = alternate                     ? load.alternateFrames
                          : m.kind == kShipShieldSprite ? 0
                                                        : load.setCount * load.framesPerSet;
    // With two sets of 36 frames a base sheet is cut into 72, although frameLimit may be 36.
    const int16_t code =
        CreateSpriteFromPictures(GameWorld, &sprite, id, record.S16(m.maskId), record.S16(m.frameWidth),
                                 record.S16(m.frameHeight), 0, 0, count, kSpriteWithMask);
    if (code != kSpriteNoError) {
        ReportFailure(m, kPictureLoad, load.shanId, code);
        return nullptr;
    }
    // Takes the address of the pointer, so read sprite again after the call instead of keeping an
    // earlier copy. A failure here is reported, and whatever the pointer then holds is returned.
    const int16_t compiled = CompileSheetSprite(&sprite);
    if (compiled != kSpriteNoError) ReportFailure(m, kRunLengthConversion, load.shanId, compiled);
    return sprite;
}

// One master of class c; its frame count (0 when none could be had).
int32_t LoadMaster(int16_t c, const MasterSource& m, const AnimRecord& record, const ClassLoad& load)
{
    const int16_t id = record.S16(m.spriteId);
    // A reference into the table, so the clone or the loaded sprite is stored directly in the slot
    // of the class.
    Sprite*& master = ShipMasterSprites[m.kind][c];
    const int16_t source = FindSharedShipSprite(id, c, m.kind);
    if (source >= 0) {
        // An earlier class that failed to make it leaves nothing to share.
        if (CloneSprite(ShipMasterSprites[m.kind][source], &master) == kSpriteNoError) LockSpriteFrames(master);
        // Only a shared base sets the source class, which ChoosePictures later falls back on; a
        // shared glow or shield does not.
        if (m.kind == kShipBaseSprite) ShipClasses[c].spriteSourceClass = source;
    } else {
        master = LoadOwnMaster(m, record, load);
    }
    // Recorded even when loading failed. A later class with the same ID then finds this one and
    // does not repeat the attempt and its alert.
    SharedShipSprites[c][m.kind] = id;
    return master != nullptr ? master->frameCount : 0;
}

// Percent to factor: 80 gives 0.8. Zero or less gives 1.0, so a field left empty does not shrink
// anything to nothing.
float Scale(int16_t percent)
{
    const float scale = static_cast<float>(percent) * 0.01f;
    return scale > 0.0f ? scale : 1.0f;
}

void CopyFields(ShipClass& ship, const AnimRecord& record, bool lightLoaded, int16_t framesPerSet)
{
    ship.baseTransparency = record.S16(Field("baseTransparency"));
    ship.animFlags = static_cast<uint16_t>(record.S16(Field("animationFlags")));
    ship.animationDelay = record.S16(Field("animationDelay"));
    ship.weaponGlowDecay = static_cast<float>(record.S16(Field("weaponGlowDecay"))) * 0.333f;
    ship.rotationFrames = framesPerSet;
    // Without a light sprite the blink fields of the class are left untouched.
    if (lightLoaded) {
        ship.blinkMode = record.S16(Field("blinkMode"));
        for (int i = 0; i < 4; ++i)
            ship.blinkValues[i] = record.S16(static_cast<uint16_t>(Field("blinkValues") + 2 * i));
        // Which value is capped depends on the blink mode: the third in mode 2, the second in mode
        // 3. A stored 40 becomes 31; there is no lower bound.
        if (ship.blinkMode == 2) ship.blinkValues[2] = std::min(ship.blinkValues[2], kBlinkLimit);
        if (ship.blinkMode == 3) ship.blinkValues[1] = std::min(ship.blinkValues[1], kBlinkLimit);
    }
    const uint16_t groupX[4] = {Field("pointGroup1X"), Field("pointGroup2X"), Field("pointGroup3X"),
                                Field("pointGroup4X")};
    const uint16_t groupY[4] = {Field("pointGroup1Y"), Field("pointGroup2Y"), Field("pointGroup3Y"),
                                Field("pointGroup4Y")};
    // The record keeps X and Y in separate runs of four 16-bit values per group; here they are
    // joined into pairs.
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < 4; ++i) {
            ship.mountPoints[g][i][0] = record.S16(static_cast<uint16_t>(groupX[g] + 2 * i));
            ship.mountPoints[g][i][1] = record.S16(static_cast<uint16_t>(groupY[g] + 2 * i));
        }
    }
    for (int i = 0; i < 4; ++i) {
        ship.spinScales[i] = Scale(record.S16(static_cast<uint16_t>(Field("spinEllipseScales") + 2 * i)));
    }
    for (int i = 0; i < 16; ++i)
        ship.mountHeights[i] = record.S16(static_cast<uint16_t>(Field("sixteenValues") + 2 * i));
}

void LogClassWarning(const ShipClass& ship, int16_t c, const char* lack)
{
    DebugLog().string("warning: ");
    DebugLog().pString(ship.name);
    DebugLog().string(" (");
    DebugLog().number(c + kFirstRecordID);
    DebugLog().string(") lacks ");
    DebugLog().line(lack);
}

// The pictures a class shows: its own, else its sprite source class's.
void ChoosePictures(int16_t c)
{
    ShipClass& ship = ShipClasses[c];
    const int16_t source = ship.spriteSourceClass;
    if (TargetPictures[c] != nullptr) {
        ship.targetPictureClass = c;
    } else {
        ship.targetPictureClass = source;
        // The escape pod gets the fallback class like the others; it is only spared the warning.
        if (DebugLog().isOpen() && c != kPodClass && TargetPictures[source] == nullptr) {
            LogClassWarning(ship, c, "target picture");
        }
    }
    // Picture IDs follow the class index: class 3 looks for 5003 and otherwise takes 5000 plus its
    // source class.
    const auto own = static_cast<int16_t>(kShipyardPictureBase + c);
    if (HasResource(kResTypePict, own)) {
        ship.shipyardPicture = own;
    } else {
        ship.shipyardPicture = static_cast<int16_t>(kShipyardPictureBase + source);
        // A lacking picture is worth a warning only if the class can be bought or hired.
        const bool offered = ship.shipyardAvailability != 0 || ship.hireAvailability != 0;
        if (DebugLog().isOpen() && offered && !HasResource(kResTypePict, ship.shipyardPicture)) {
            LogClassWarning(ship, c, "shipyard picture");
        }
    }
}

}  // namespace

// Searches only classes below classCount and returns the lowest match, or -1. LoadMaster passes
// its own class as the limit, so a class cannot find itself.
int16_t FindSharedShipSprite(int16_t spriteId, int16_t classCount, int kind)
{
    for (int16_t c = 0; c < classCount && c < kShipClassCount; ++c) {
        if (SharedShipSprites[c][kind] == spriteId) return c;
    }
    return -1;
}

// Returns the frames of all masters obtained, or 0 when the class has no record, in which case its
// fields stay as they were.
int32_t LoadShipClassSprites(int16_t c)
{
    const auto shanId = static_cast<int16_t>(kFirstRecordID + c);
    Handle h = GetResource(kResTypeShan, shanId);
    if (h == nullptr) return 0;
    AnimRecord record;
    if (*h != nullptr) {
        // The smaller of the two sizes is copied, so a longer record cannot overrun the buffer.
        // The copy also lets the resource be released before any sprite is loaded.
        std::memcpy(record.bytes, *h, std::min<size_t>(GetHandleSize(h), sizeof record.bytes));
    }
    ReleaseResource(h);

    ShipClass& ship = ShipClasses[c];
    const int16_t storedFrames = record.S16(Field("framesPerSet"));
    const int16_t framesPerSet = storedFrames < 1 ? kDefaultFramesPerSet : storedFrames;
    const int16_t setCount = std::max<int16_t>(record.S16(Field("baseSetCount")), 1);
    const int16_t alternateSets = record.S16(Field("alternateSetCount"));
    const bool allSets = GetLoadingHooks().shipDetail[0] != 0;
    // With three sets of 36 frames, frameLimit is 108 when all sets are wanted and 36 otherwise.
    // These fields must be set before the loop, because Wanted reads them.
    ship.baseSetsInUse = allSets ? setCount : 1;
    ship.alternateSetsInUse = alternateSets <= 0 ? 0 : allSets ? alternateSets : 1;
    const ClassLoad load{shanId, framesPerSet, setCount, int32_t{ship.baseSetsInUse} * framesPerSet,
                         int32_t{ship.alternateSetsInUse} * framesPerSet};

    int32_t total = 0;
    for (const MasterSource& m : kMasters) {
        if (Wanted(m, record, ship)) total += LoadMaster(c, m, record, load);
    }
    // Comes after the loop, since whether the blink fields are copied depends on the light master
    // having been obtained.
    CopyFields(ship, record, ShipMasterSprites[kShipLightSprite][c] != nullptr, framesPerSet);
    return total;
}

void LoadShipSprites()
{
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        for (int k = 0; k < kShipSpriteKinds; ++k) {
            // The two tables are indexed in opposite order: sprites by kind and then class, IDs by
            // class and then kind.
            ShipMasterSprites[k][c] = nullptr;
            SharedShipSprites[c][k] = -1;
        }
    }
    for (int16_t c = 0; c < kShipClassCount; ++c) {
        GetLoadingHooks().idleMusic();
        // A class without frames neither advances the loading bar nor has its pictures chosen.
        if (LoadShipClassSprites(c) <= 0) continue;
        GetLoadingHooks().advanceLoadingBar(1.0);
        ChoosePictures(c);
    }
    GetLoadingHooks().idleScreen(1);
}
