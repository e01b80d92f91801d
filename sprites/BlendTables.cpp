// The 16-bit blend state of tinted drawing and the 8-bit blend tables.
#include <cstring>

#include "platform/MMMemoryManager.h"
#include "sprites/BlendOps.h"
#include "sprites/Blitters.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

// Turns a sprite's colour settings into the weights, OR terms and tint of the 16-bit blend, and
// holds the tables for 8-bit blending. The 16-bit states are plain values built per call and share
// nothing. The tables sit in one block shared by loader, disposer and lookup, so a lookup gives
// null until a load has succeeded.
constexpr int16_t kBlendTablesId = 128;
constexpr int32_t kBlendLevels = 5;
constexpr size_t kTableSize = 256 * 256;
constexpr size_t kBlendTablesSize = kBlendLevels * kTableSize;

// Level L at L x 65536, row r at + r x 256.
uint8_t* gBlendTables = nullptr;

// A weight above 32 (read as unsigned) saturates at 32 and puts the excess
// into the channel as an OR term, W - 33 for W from 33 to 64.
void SplitWeight(uint32_t& weight, uint32_t& term, int shift, uint32_t mask)
{
    if (weight <= 32) return;
    // For a weight of 40 this is 8 x 31 = 248 in each half, and 248 / 32 leaves 7, which the shift
    // and mask place in the channel.
    const uint32_t n = (weight - 32u) * 0x001F001Fu;  // 32-bit wrap-around, as the terms are defined
    weight = 32;
    term = (shift >= 0 ? n << shift : n >> -shift) & mask;
}

}  // namespace

BlendState16 MakeBlendState(const Sprite& sprite)
{
    BlendState16 st{};
    st.wd = static_cast<uint32_t>(static_cast<int32_t>(sprite.blendLevel));
    // With blendLevel 8 the base is 24: redLevel 0 gives weight 24, redLevel 16 gives 40, split
    // into 32 and an OR term of 7.
    const int32_t base = 32 - sprite.blendLevel;
    st.wr = static_cast<uint32_t>(sprite.redLevel + base);
    st.wg = static_cast<uint32_t>(sprite.greenLevel + base);
    st.wb = static_cast<uint32_t>(sprite.blueLevel + base);
    SplitWeight(st.wr, st.ar, 5, kRedMask);
    SplitWeight(st.wg, st.ag, 0, kGreenMask);
    SplitWeight(st.wb, st.ab, -5, kBlueMask);
    // A tintAmount of 0 gives 32, at which BlendWord16 skips the tint.
    st.keep = 32 - sprite.tintAmount;
    st.tint = (sprite.tintColor & 0xFFFFu) * 0x00010001u;
    return st;
}

BlendState16 MakeWeightState(int32_t source, int32_t destination)
{
    BlendState16 st{};
    st.wd = static_cast<uint32_t>(destination);
    st.wr = st.wg = st.wb = static_cast<uint32_t>(source);
    st.keep = 32;
    return st;
}

const uint8_t* BlendTable(int32_t level)
{
    if (gBlendTables == nullptr || level < 0 || level >= kBlendLevels) return nullptr;
    return gBlendTables + static_cast<size_t>(level) * kTableSize;
}

int16_t LoadTranslucencyTables()
{
    // Freed first, so that a failure below leaves no old tables in use.
    DisposeTranslucencyTables();
    Handle resource = GetResource(kResTypeBlendTable, kBlendTablesId);
    if (resource == nullptr) return kSpriteResourceMissing;
    int16_t result = kSpriteNoError;
    if (*resource == nullptr) {
        result = kSpriteResourceMissing;
    } else if (GetHandleSize(resource) < kBlendTablesSize) {
        result = kSpriteBadArgument;
    } else {
        auto* tables = reinterpret_cast<uint8_t*>(NewPtr(kBlendTablesSize));
        if (tables == nullptr) {
            result = kSpriteOutOfMemory;
        } else {
            // Locked after NewPtr, since an allocation may move unlocked blocks and leave this
            // pointer stale.
            const auto* data = reinterpret_cast<const uint8_t*>(HLock(resource));
            // The resource holds level 4 first.
            for (int32_t level = 0; level < kBlendLevels; ++level) {
                // Level 0 comes from offset 4 x 65536, level 4 from offset 0.
                std::memcpy(tables + static_cast<size_t>(level) * kTableSize,
                            data + static_cast<size_t>(kBlendLevels - 1 - level) * kTableSize, kTableSize);
            }
            HUnlock(resource);
            gBlendTables = tables;
        }
    }
    ReleaseResource(resource);
    return result;
}

void DisposeTranslucencyTables()
{
    DisposePtr(reinterpret_cast<Ptr>(gBlendTables));
    // Pointers already handed out by BlendTable are dead from here on.
    gBlendTables = nullptr;
}
