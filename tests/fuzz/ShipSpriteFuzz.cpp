// spïn, shän and rlëD resources come from plug-ins. Input: a byte of graphic
// preferences, a 12-byte spïn, a 192-byte shän (both cut at the end of the
// input) and the rest as an rlëD stored under the IDs the two records name.
// The spïn stands for a shot graphic, the shän for two ship classes, so the
// second shares the first's masters. Whatever the bytes, loading must end
// without a fault and leave no sprite half made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameHooks.h"
#include "game/flow/Preferences.h"
#include "platform/MMMemoryManager.h"
#include "sprites/Sprite.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/ResType.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"
#include "tests/fuzz/ScratchFile.h"

#include "platform/Forbidden.h"

namespace {

bool Started()
{
    MM_SetBudget(128u << 20);
    MM_Start();
    // The loaders reach the game's log, rules and random generator as at start-up.
    InstallDataHooks();
    InitArrays();
    return true;
}

int16_t Word(const uint8_t* data, size_t size, size_t at)
{
    return at + 1 < size ? static_cast<int16_t>(data[at] << 8 | data[at + 1]) : int16_t{0};
}

// Every master must be whole: frames within its count, each one present.
void CheckMaster(const Sprite* sprite)
{
    if (sprite == nullptr) return;
    if (sprite->frameCount < 0 || (sprite->frameCount > 0 && sprite->frames == nullptr)) __builtin_trap();
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        if (sprite->frames[i] == nullptr) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Started();
    (void)started;
    if (size < 1) return 0;
    static const ScratchFile scratch = MakeScratchFile("ship-sprite-fuzz-");
    for (int i = 0; i < 4; ++i) Prefs.shipDetail[i] = (data[0] >> i) & 1;
    const size_t spinEnd = std::min<size_t>(size, 1 + kSpinLayout.size);
    const size_t shanEnd = std::min<size_t>(size, spinEnd + kShipAnimLayout.size);

    ResourceWriter writer;
    ResourceWriter_Add(&writer, kResTypeSpin, 3000, nullptr, data + 1, static_cast<uint32_t>(spinEnd - 1));
    for (const int16_t id : {128, 129}) {
        ResourceWriter_Add(&writer, kResTypeShan, id, nullptr, data + spinEnd,
                           static_cast<uint32_t>(shanEnd - spinEnd));
    }
    std::vector<int16_t> sheets = {Word(data, size, 1), Word(data, size, spinEnd)};
    for (const uint16_t offset :
         {FieldOffset(kShipAnimFields, "glowSpriteId"), FieldOffset(kShipAnimFields, "alternateSpriteId")}) {
        sheets.push_back(Word(data, size, spinEnd + offset));
    }
    std::sort(sheets.begin(), sheets.end());
    sheets.erase(std::unique(sheets.begin(), sheets.end()), sheets.end());
    for (const int16_t id : sheets) {
        ResourceWriter_Add(&writer, kResTypeRleD, id, nullptr, data + shanEnd, static_cast<uint32_t>(size - shanEnd));
    }
    std::vector<uint8_t> image;
    if (ResourceWriter_Build(&writer, &image) != 0) return 0;
    WriteScratchFile(scratch, image.data(), image.size());
    const bool opened = OpenResFile(scratch.colonPath.c_str()) == 0;
    std::filesystem::remove(scratch.host);
    if (!opened) return 0;

    for (int16_t c = 0; c < 2; ++c) {
        ShipClasses[c] = ShipClass{};
        ShipClasses[c].spriteSourceClass = c;
        for (int k = 0; k < kShipSpriteKinds; ++k) SharedShipSprites[c][k] = -1;
    }
    LoadSprites();
    CheckMaster(ShotGraphics[0]);
    for (int16_t c = 0; c < 2; ++c) {
        LoadShipClassSprites(c);
        for (auto& kind : ShipMasterSprites) CheckMaster(kind[c]);
        // An empty record reads as no record; any other turns at least once.
        if (shanEnd > spinEnd && ShipClasses[c].rotationFrames < 1) __builtin_trap();
    }
    DisposeGameSprites();
    DisposeGamePictures();
    CloseAllResFiles();
    return 0;
}
