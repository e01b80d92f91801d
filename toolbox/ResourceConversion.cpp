/*
 * Converts resource records between big-endian and native order in place. A compile-time table
 * pairs each listed type with a minimum size and a swap template, mostly derived from the field
 * tables. A caller looks up the entry with FindResourceConversion and passes it to SwapResource,
 * which grows the data, walks the template over it and then handles the run-length stream where
 * there is one. Conversion must happen once per load, since a second pass would reverse the values
 * back.
 */
#include "toolbox/ResourceConversion.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

#include "toolbox/RLEByteOrder.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/RecordFieldsOutfit.h"
#include "toolbox/RecordFieldsPeople.h"
#include "toolbox/RecordFieldsShip.h"
#include "toolbox/RecordFieldsStellar.h"
#include "platform/Forbidden.h"

namespace {

// The record types' templates come from their field tables.
constexpr ResourceConversion ConversionOf(const RecordLayout& layout)
{
    return {layout.type, layout.size, DeriveSwapTemplate(layout)};
}

// Adding a layout to RecordLayouts() does not add it here; a type without an entry is left as
// stored.
constexpr ResourceConversion kConversions[] = {
    ConversionOf(kCharacterLayout),
    ConversionOf(kCronLayout),
    ConversionOf(kInterfaceColorLayout),
    ConversionOf(kDudeLayout),
    ConversionOf(kFleetLayout),
    ConversionOf(kGovernmentLayout),
    ConversionOf(kJunkLayout),
    ConversionOf(kMissionLayout),
    ConversionOf(kNebulaLayout),
    ConversionOf(kOutfitLayout),
    ConversionOf(kPersonLayout),
    // The run-length types need their 16-byte header; the stream behind it is
    // converted by ConvertRLEByteOrder.
    {kResTypeRle8, kRLEHeaderSize, MakeSwapTemplate({S(8)})},
    {kResTypeRleD, kRLEHeaderSize, MakeSwapTemplate({S(8)})},
    ConversionOf(kRankLayout),
    ConversionOf(kAsteroidLayout),
    ConversionOf(kShipAnimLayout),
    ConversionOf(kShipClassLayout),
    ConversionOf(kSpinLayout),
    ConversionOf(kStellarLayout),
    ConversionOf(kSystemLayout),
    ConversionOf(kWeaponLayout),
    ConversionOf(kDebugSwitchLayout),
    ConversionOf(kInterfaceLayout),
    ConversionOf(kDisasterLayout),
};

// The templates carry no bound check, so each must cover its minimum size exactly.
constexpr bool EveryTemplateFitsItsSize()
{
    for (const ResourceConversion& c : kConversions) {
        // The extent masks run counts to their low byte just as ApplySwapTemplate does, so a run
        // of 300 items counts as 44 and the mismatch stops the build.
        if (SwapTemplateExtent(c.swapTemplate.data()) != c.minimumSize) return false;
    }
    return true;
}
static_assert(EveryTemplateFitsItsSize());

// Big-endian to native; on this host's byte order a reversal, which is its own inverse.
void Native16(uint8_t* p)
{
    const uint16_t v = Big16(p);
    // Copied bytewise because a value may lie at an unaligned address, such as a 4-byte colour at
    // offset 378.
    std::memcpy(p, &v, 2);
}

void Native32(uint8_t* p)
{
    const uint32_t v = Big32(p);
    std::memcpy(p, &v, 4);
}

// Returns the position behind the n items, so the caller can go on from there. Kind 0 only moves
// past the bytes.
uint8_t* ConvertItems(uint8_t* p, uint32_t kind, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (kind == kSwap16) {
            Native16(p);
            p += 2;
        } else if (kind == kSwap32) {
            Native32(p);
            p += 4;
        } else {
            p += 1;
        }
    }
    return p;
}

}  // namespace

std::span<const ResourceConversion> ResourceConversions() { return kConversions; }

const ResourceConversion* FindResourceConversion(ResType type)
{
    const auto* found = std::find_if(std::begin(kConversions), std::end(kConversions),
                                     [type](const ResourceConversion& c) { return c.type == type; });
    return found == std::end(kConversions) ? nullptr : found;
}

// Stops only at kSwapEnd, so the words must contain one and data must hold the template's full
// extent. S(8) is stored as 4, 1, 8, 5: the run swaps eight 16-bit values, 16 bytes in all, and
// the 5 ends the walk.
void ApplySwapTemplate(void* data, const uint16_t* words)
{
    auto* p = static_cast<uint8_t*>(data);
    for (;; ++words) {
        switch (*words) {
            case kSwapLeaveByte: p += 1; break;
            case kSwap16: p = ConvertItems(p, kSwap16, 1); break;
            case kSwap32: p = ConvertItems(p, kSwap32, 1); break;
            // The operand is consumed here; the loop's own step then reaches the next operation.
            case kSwapLeaveBytes: p += *++words; break;
            case kSwapRun: {
                const uint32_t kind = words[1] & 0xFF, n = words[2] & 0xFF;
                // Skips both operands even when the kind is out of range, so they are not taken
                // for operations.
                words += 2;
                if (kind <= kSwap32) p = ConvertItems(p, kind, n);
                break;
            }
            case kSwapEnd: return;
            default: break;
        }
    }
}

bool SwapResource(Handle h, const ResourceConversion* conversion)
{
    if (conversion == nullptr) return true;
    const size_t size = GetHandleSize(h);
    if (size < conversion->minimumSize) {
        if (SetHandleSize(h, conversion->minimumSize) == nullptr) return false;
        // Only the added tail is cleared; size still holds the length before growing.
        std::memset(*h + size, 0, conversion->minimumSize - size);
    }
    // Locked only after growing, because resizing may move the block and leave an earlier pointer
    // stale.
    auto* data = reinterpret_cast<uint8_t*>(HLock(h));
    ApplySwapTemplate(data, conversion->swapTemplate.data());
    if (conversion->type == kResTypeRle8 || conversion->type == kResTypeRleD) {
        // Runs after the template, so the header passed as the last argument is already in native
        // order. The subtraction cannot wrap, since the data now holds at least kRLEHeaderSize
        // bytes.
        ConvertRLEByteOrder(data + kRLEHeaderSize, GetHandleSize(h) - kRLEHeaderSize, data);
    }
    HUnlock(h);
    return true;
}
