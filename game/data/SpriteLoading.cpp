/*
 * Loads the master sprites that the flight's pools are copied from, with the pictures, patterns
 * and icons used beside them. For a sheet, LoadSpin reads the spïn record through GetSpinInfo and
 * LoadSheet makes the sprite, either from a run-length resource or by cutting a picture and mask
 * into frames and compiling them. Icon sprites skip the records and go through LoadIconSprite. The
 * results land in shared global tables, and a failure is logged without stopping the groups that
 * follow. LoadSprites runs those groups, while stellar graphics are loaded one type at a time by
 * LoadStellarSprite.
 */
#include "game/data/SpriteLoading.h"

#include "game/data/DebugLogHooks.h"
#include "game/data/LoadingHooks.h"
#include "game/data/ResourceErrors.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "platform/MMMemoryManager.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorldUtils.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

// An absent record produces no error code of its own, so ReportMissing passes this one to the
// alert.
constexpr int16_t kMissingCode = -192;
// Also returned for a null sprite or one without frames, so this code alone does not prove a size
// mismatch.
constexpr int16_t kBadImageSize = -1;

constexpr uint16_t kSpriteId = FieldOffset(kSpinFields, "spriteId");
constexpr uint16_t kMaskId = FieldOffset(kSpinFields, "maskId");
constexpr uint16_t kFrameWidth = FieldOffset(kSpinFields, "frameWidth");
constexpr uint16_t kFrameHeight = FieldOffset(kSpinFields, "frameHeight");
constexpr uint16_t kTilesAcross = FieldOffset(kSpinFields, "tilesAcross");
constexpr uint16_t kTilesDown = FieldOffset(kSpinFields, "tilesDown");

// The index in the table is added to the base: shot graphic 5 comes from spïn 3005.
constexpr int16_t kShotSpinBase = 3000;
constexpr int16_t kExplosionSpinBase = 400;
constexpr int16_t kCargoBoxSpinBase = 500;
constexpr int16_t kAsteroidSpinBase = 800;
constexpr int16_t kButtonSpinBase = 600;
constexpr int16_t kStarSpin = 700;
// Lies just above the button records, which start at 600. An eighth main screen button would read
// 607 too.
constexpr int16_t kButtonHighlightSpin = 607;
constexpr int16_t kCursorSpin = 650;
constexpr int16_t kStellarSpinBase = 1000;

// Each icon ID is the first of a consecutive run: the navigation bracket's 8 frames take 10000 to
// 10007 and the weapon bracket's 16 take 10008 to 10023. Adding frames to the first would run into
// the second.
constexpr int16_t kNavBracketIcon = 10000;
constexpr int16_t kWeaponBracketIcon = 10008;
constexpr int16_t kSmokeIcons[kSmokeGraphicCount] = {1000, 1008};
constexpr int16_t kHitIndicatorIcon = 18000;
constexpr int16_t kNavIndicatorIcon = 20000;
constexpr int16_t kMapIconIds[kMapIconCount] = {15000, 15001};
constexpr int16_t kTargetPictureBase = 3000;
constexpr int16_t kRadarPatternBase = 128;

// What a group of spïn records logs when a sheet fails, and whether the
// player is told as well.
struct SpinMessages {
    // The texts end in a space because the number is logged right behind them.
    const char* runLength;
    const char* picture;
    const char* conversion;
    bool alerted;
};

// \225 is the Mac Roman byte for ï, written as an escape so that it does not depend on the
// encoding of the source file.
constexpr const char* kConversionMessage = "error converting sprite to RLE, sp\225n ID ";
constexpr SpinMessages kShotMessages{"error loading sprite from RLE resource, sp\225n ID ",
                                     "error loading sprite from PICT resource, sp\225n ID ", kConversionMessage, true};
constexpr SpinMessages kSpinMessages{"error loading sprite from RLE, sp\225n ID ",
                                     "error loading sprite from PICT, sp\225n ID ", kConversionMessage, true};
// The highlight and the cursor are cosmetic: their failures are only logged.
constexpr SpinMessages kQuietMessages{kSpinMessages.runLength, kSpinMessages.picture, kConversionMessage, false};
// These texts name the stellar type, not the spïn ID, which is why SheetFailure carries two
// numbers.
constexpr SpinMessages kStellarMessages{"error loading stellar sprite from RLE, type ",
                                        "error loading stellar sprite from PICT, type ",
                                        "error converting stellar sprite to RLE, type ", true};

void LogFailure(const char* message, int32_t number)
{
    DebugLog().string(message);
    DebugLog().number(number);
    DebugLog().line("");
}

// One sheet's failure: logged with the number the group names it by, alerted
// with the record's ID.
struct SheetFailure {
    // Held by reference, so the messages must outlive this object. The callers pass the constant
    // tables above.
    const SpinMessages& messages;
    int32_t logged;
    int16_t spinId;

    void Report(const char* message, int16_t kind, int16_t code) const
    {
        LogFailure(message, logged);
        if (messages.alerted) ResourceErrorAlert(kind, spinId, code);
    }
};

// Any depth other than 8 takes the rleD resource. The answer follows the graphics device that is
// current at the time of the call.
ResType StreamType() { return CurrentDeviceDepth(GetGDevice()) == 8 ? kResTypeRle8 : kResTypeRleD; }

// A sheet may hold more cells than the record uses: the sprite keeps the
// first `wanted`. 0 or less, or more than were cut, keeps every frame.
void KeepFrames(Sprite* sprite, int32_t wanted)
{
    if (wanted <= 0 || wanted >= sprite->frameCount) return;
    // With 42 cells cut and 36 wanted, frames 36 to 41 are disposed. The loop needs the old
    // frameCount as its bound, so the count is lowered afterwards.
    for (int32_t i = wanted; i < sprite->frameCount; ++i) DisposeSpriteFrame(&sprite->frames[i]);
    sprite->frameCount = wanted;
    // The range and the current frame may still refer to frames just disposed, so both are brought
    // back inside 0 to wanted - 1.
    SetSpriteFrameRange(sprite, 0, wanted - 1);
    SelectSpriteFrame(sprite, 0);
}

// The sprite a spïn record describes, or null. A run-length resource of the
// world's depth wins over the pictures.
Sprite* LoadSheet(const SpinInfo& spin, const SheetFailure& failure)
{
    // A record with a zero tile count gives 0 here, which KeepFrames takes as keeping every frame.
    const int32_t tiles = int32_t{spin.tilesAcross} * spin.tilesDown;
    Sprite* sprite = nullptr;
    // The choice rests on whether the resource exists, not on whether it loads: a run-length
    // resource that fails does not fall back to the pictures.
    if (HasResource(StreamType(), spin.spriteId)) {
        const int16_t code = CreateSpriteFromRLE(&sprite, spin.spriteId, tiles, 0);
        if (code != kSpriteNoError) failure.Report(failure.messages.runLength, kRunLengthLoad, code);
        return sprite;
    }
    // A zero frame size comes back as a bad argument: a picture failure.
    const int16_t code = CreateSpriteFromPictures(GameWorld, &sprite, spin.spriteId, spin.maskId, spin.frameWidth,
                                                  spin.frameHeight, 0, 0, 0, kSpriteWithMask);
    if (code != kSpriteNoError) {
        failure.Report(failure.messages.picture, kPictureLoad, code);
        return nullptr;
    }
    const int16_t compiled = CompileSheetSprite(&sprite);
    if (compiled != kSpriteNoError) {
        // CompileSheetSprite has already disposed the sprite at this point, so there is nothing
        // left to free.
        failure.Report(failure.messages.conversion, kRunLengthConversion, compiled);
        return nullptr;
    }
    // Surplus cells can go only after compiling. CheckAndCompileSprite demands that the frames
    // cover the sheet exactly, so a 42-cell sheet trimmed to 36 beforehand would be rejected.
    KeepFrames(sprite, tiles);
    return sprite;
}

// True when the record exists (whether or not its sprite could be made).
bool LoadSpin(Sprite** entry, int16_t spinId, const SpinMessages& messages)
{
    SpinInfo spin;
    // A missing record leaves *entry untouched. Callers that need null in that case set it before
    // the call.
    if (!GetSpinInfo(spinId, &spin)) return false;
    *entry = LoadSheet(spin, SheetFailure{messages, spinId, spinId});
    GetLoadingHooks().idleScreen(1);
    return true;
}

void ReportMissing(int16_t spinId)
{
    LogFailure("resource not found, sp\225n ID ", spinId);
    ResourceErrorAlert(kResourceMissing, spinId, kMissingCode);
}

// Accepts null because a sheet that failed to load leaves its entry that way.
void ShowFirstFrame(Sprite* sprite)
{
    if (sprite == nullptr) return;
    LockSpriteFrames(sprite);
    SelectSpriteFrame(sprite, 0);
}

// Gaps in these two ranges are allowed: the result of LoadSpin is ignored, so an absent record is
// not reported.
void LoadShotAndExplosionSheets()
{
    for (int16_t i = 0; i < kShotGraphicCount; ++i) {
        LoadSpin(&ShotGraphics[i], static_cast<int16_t>(kShotSpinBase + i), kShotMessages);
    }
    for (int16_t i = 0; i < kExplosionGraphicCount; ++i) {
        LoadSpin(&ExplosionGraphics[i], static_cast<int16_t>(kExplosionSpinBase + i), kSpinMessages);
    }
}

// Every cargo box must exist; of the asteroids only the first.
void LoadBoxAndAsteroidSheets()
{
    for (int16_t i = 0; i < kCargoBoxGraphicCount; ++i) {
        const auto id = static_cast<int16_t>(kCargoBoxSpinBase + i);
        // Cleared first because LoadSpin writes nothing when the record is absent.
        CargoBoxGraphics[i] = nullptr;
        if (!LoadSpin(&CargoBoxGraphics[i], id, kSpinMessages)) ReportMissing(id);
    }
    for (int16_t i = 0; i < kAsteroidGraphicCount; ++i) {
        const auto id = static_cast<int16_t>(kAsteroidSpinBase + i);
        AsteroidGraphics[i] = nullptr;
        // Asteroid graphic 0 is the master that the asteroid pool is copied from, so its absence
        // is reported; later ones may be missing without a word.
        if (!LoadSpin(&AsteroidGraphics[i], id, kSpinMessages) && i == 0) ReportMissing(id);
    }
}

void LoadScreenSheets()
{
    for (int16_t i = 0; i < kMainScreenButtonCount; ++i) {
        MainScreenButtonSprites[i] = nullptr;
        LoadSpin(&MainScreenButtonSprites[i], static_cast<int16_t>(kButtonSpinBase + i), kSpinMessages);
        ShowFirstFrame(MainScreenButtonSprites[i]);
    }
    LoadSpin(&StarGraphic, kStarSpin, kSpinMessages);
    ShowFirstFrame(StarGraphic);
    LoadSpin(&ButtonHighlightSprite, kButtonHighlightSpin, kQuietMessages);
    ShowFirstFrame(ButtonHighlightSprite);
    LoadSpin(&CursorSprite, kCursorSpin, kQuietMessages);
    ShowFirstFrame(CursorSprite);
}

// A sprite of consecutive colour icons, compiled to run-length. Null when the
// icons cannot be read; silent tells nothing about that.
Sprite* LoadIconSprite(int16_t firstIcon, int32_t frames, const char* conversionMessage, bool silent)
{
    Sprite* sprite = nullptr;
    const int16_t code = CreateSpriteFromPictureFrames(GameWorld, &sprite, firstIcon, frames, kSpriteWithMask);
    if (code != kSpriteNoError) {
        if (!silent) {
            LogFailure("error loading sprite from cicn, ID ", firstIcon);
            ResourceErrorAlert(kColourIconLoad, firstIcon, code);
        }
        return nullptr;
    }
    // Locked before the first frame's depth is read and the frames are compiled.
    LockSpriteFrames(sprite);
    const int16_t compiled = CompileSpriteFrame(sprite, sprite->frames[0]->depth);
    // The silent flag covers only the reading of the icons; a failed conversion is reported
    // whatever its value.
    if (compiled != kSpriteNoError) {
        LogFailure(conversionMessage, firstIcon);
        ResourceErrorAlert(kRunLengthConversion, firstIcon, compiled);
    }
    return sprite;
}

constexpr const char* kIconConversionMessage = "error converting cicn sprite to RLE, ID ";

void LoadIndicator(Sprite** entry, int16_t firstIcon, int32_t frames)
{
    *entry = LoadIconSprite(firstIcon, frames, kIconConversionMessage, false);
    // The indicators are used as they are, not copied, so their tinting blitter is set here.
    if (*entry != nullptr) SetSpriteBlitter(*entry, BlitRLESpriteTinted);
}

void LoadIconSprites()
{
    NavBracketGraphic = LoadIconSprite(kNavBracketIcon, 8, kIconConversionMessage, false);
    WeaponBracketGraphic = LoadIconSprite(kWeaponBracketIcon, 16, kIconConversionMessage, false);
    GetLoadingHooks().idleScreen(1);
    for (int16_t i = 0; i < kShipClassCount; ++i) {
        // GetPicture returns null when there is no such picture, so a class without one of its own
        // has a null entry after this loop.
        TargetPictures[i] = GetPicture(static_cast<int16_t>(kTargetPictureBase + i));
    }
    for (int16_t i = 0; i < kRadarPatternCount; ++i) {
        RadarPatterns[i] = GetPixPat(static_cast<int16_t>(kRadarPatternBase + i));
    }
    GetLoadingHooks().idleScreen(1);
    for (int i = 0; i < kSmokeGraphicCount; ++i) {
        // Smoke is optional, hence the silent load. ConfigurePools checks the first entry before
        // copying from it.
        SmokeGraphics[i] = LoadIconSprite(kSmokeIcons[i], 8, kConversionMessage, true);
    }
    GetLoadingHooks().idleScreen(1);
    LoadIndicator(&HitIndicatorSprite, kHitIndicatorIcon, 2);
    LoadIndicator(&NavIndicatorSprite, kNavIndicatorIcon, 1);
    GetLoadingHooks().idleScreen(1);
    for (int i = 0; i < kMapIconCount; ++i) MapIcons[i] = GetCIcon(kMapIconIds[i]);
}

// Drops what only drawing from the sheet needed: the frames now draw from
// their streams.
void ForgetSheets(Sprite* sprite)
{
    DisposeFramePort(sprite->sheet);
    DisposeFramePort(sprite->maskSheet);
    // Nulled so that a later disposal of the sprite does not free the same ports again.
    sprite->sheet = nullptr;
    sprite->maskSheet = nullptr;
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        SpriteFrame* frame = sprite->frames[i];
        // Unlocked while the frame still has the ports and pixel maps that its lock was taken
        // with. The pointers are then cleared, not disposed.
        UnlockFrame(frame);
        frame->port = nullptr;
        frame->device = nullptr;
        frame->pixMap = nullptr;
        frame->maskPort = nullptr;
        frame->maskDevice = nullptr;
        frame->maskPixMap = nullptr;
    }
}

}  // namespace

// With a null info this is a plain existence test.
bool GetSpinInfo(int16_t id, SpinInfo* info)
{
    Handle h = GetResource(kResTypeSpin, id);
    if (h == nullptr) return false;
    if (info != nullptr) {
        // A record too short for the layout still counts as existing, but all six words read as 0.
        // The zero frame size then surfaces as a picture failure in LoadSheet.
        const bool whole = *h != nullptr && GetHandleSize(h) >= kSpinLayout.size;
        const uint8_t* data = whole ? reinterpret_cast<const uint8_t*>(*h) : nullptr;
        const auto field = [data](uint16_t offset) { return data != nullptr ? RecordS16(data, offset) : int16_t{0}; };
        *info = SpinInfo{field(kSpriteId),    field(kMaskId),      field(kFrameWidth),
                         field(kFrameHeight), field(kTilesAcross), field(kTilesDown)};
    }
    ReleaseResource(h);
    return true;
}

int16_t CheckAndCompileSprite(Sprite* sprite)
{
    if (sprite == nullptr || sprite->frameCount <= 0) return kBadImageSize;
    const SpriteFrame* first = sprite->frames[0];
    // Applies only to a sprite still drawing from a sheet; any other goes straight to compiling.
    if (first->port != nullptr && sprite->sheet != nullptr) {
        const Rect sheet = GetPortBounds(sprite->sheet);
        // Compares areas, using the first frame's size for all. Thirty-six frames of 48 by 48
        // cover 82944 pixels, which matches a 288 by 288 sheet but not one of 300 by 288. The
        // first factor is widened so the product is computed in 64 bits.
        const int64_t covered =
            int64_t{RectWidth(first->frameRect)} * RectHeight(first->frameRect) * sprite->frameCount;
        if (covered != int64_t{RectWidth(sheet)} * RectHeight(sheet)) {
            DebugLog().line("error - bad sprite image size");
            return kBadImageSize;
        }
    }
    const int16_t code = CompileSpriteFrame(sprite, 0);
    // The sheets are still attached when this returns early, so the caller can dispose the sprite
    // whole.
    if (code != kSpriteNoError) return code;
    ForgetSheets(sprite);
    // ForgetSheets unlocked every frame, so the locks are taken again for the compiled sprite.
    LockSpriteFrames(sprite);
    return kSpriteNoError;
}

int16_t CompileSheetSprite(Sprite** sprite)
{
    LockSpriteFrames(*sprite);
    const int16_t code = CheckAndCompileSprite(*sprite);
    if (code != kSpriteNoError) DisposeSprite(sprite);
    return code;
}

void LoadSprites()
{
    LoadShotAndExplosionSheets();
    LoadBoxAndAsteroidSheets();
    LoadScreenSheets();
    LoadIconSprites();
}

void LoadStellarSprite(int16_t type)
{
    // The null test keeps a loaded graphic from being replaced. An entry that is still null is
    // tried again on the next call.
    if (type < 0 || type >= kStellarGraphicCount || StellarGraphics[type] != nullptr) return;
    const auto spinId = static_cast<int16_t>(kStellarSpinBase + type);
    SpinInfo spin;
    if (!GetSpinInfo(spinId, &spin)) return;
    // A failure for type 3 is logged as 3 but alerted as spïn 1003.
    StellarGraphics[type] = LoadSheet(spin, SheetFailure{kStellarMessages, type, spinId});
    // The run-length path of LoadSheet returns its sprite without locking it.
    if (StellarGraphics[type] != nullptr) LockSpriteFrames(StellarGraphics[type]);
}
