#include "toolbox/ResourceConversion.h"

#include <algorithm>
#include <cstring>

#include "toolbox/RLEByteOrder.h"
#include "platform/Forbidden.h"

namespace {

// S(n): n 16-bit values, L(n): n 32-bit values, Skip(n): n bytes as they are.
constexpr ResourceConversion kConversions[] = {
    {kResTypeChar, 362, MakeSwapTemplate({L(), S(23), Skip(256), S(4), Skip(16), Skip(16), S(8)})},
    {kResTypeCron, 822, MakeSwapTemplate({S(12), Skip(766), L(4), S(8)})},
    {kResTypeColr, 244,
     MakeSwapTemplate({L(3), Skip(64), S(), L(4), S(4), L(3), S(12), L(5), Skip(64), S(11)})},
    {kResTypeDude, 88, MakeSwapTemplate({S(44)})},
    {kResTypeFlet, 306, MakeSwapTemplate({S(15), Skip(256), S(10)})},
    {kResTypeGovt, 192, MakeSwapTemplate({S(26), Skip(32), L(2), S(4), Skip(64), L(), L(), S(10)})},
    {kResTypeJunk, 676, MakeSwapTemplate({S(19), Skip(638)})},
    {kResTypeMisn, 1970, MakeSwapTemplate({S(14), L(), S(30), Skip(1530), L(), L(), S(), Skip(320), S(9)})},
    {kResTypeNebu, 518, MakeSwapTemplate({S(4), Skip(510)})},
    {kResTypeOutf, 1028, MakeSwapTemplate({S(7), L(), S(6), L(4), Skip(958), S(12)})},
    {kResTypePers, 400, MakeSwapTemplate({S(18), L(), S(6), Skip(256), S(), S(), S(), Skip(64), L(), S(9)})},
    // The run-length types need their 16-byte header; the stream behind it is
    // converted by ConvertRLEByteOrder.
    {kResTypeRle8, kRLEHeaderSize, MakeSwapTemplate({S(8)})},
    {kResTypeRleD, kRLEHeaderSize, MakeSwapTemplate({S(8)})},
    {kResTypeRank, 152, MakeSwapTemplate({S(), S(), S(), L(4), S(), Skip(128)})},
    {kResTypeRoid, 40, MakeSwapTemplate({S(5), L(), S(13)})},
    {kResTypeShan, 192, MakeSwapTemplate({S(96)})},
    {kResTypeShip, 1860,
     MakeSwapTemplate({S(24), L(), S(24), L(), L(), Skip(766), S(11), L(), L(), S(36), Skip(766), S(12),
                       Skip(64), S(), S(), L(), L(), S(9)})},
    {kResTypeSpin, 12, MakeSwapTemplate({S(6)})},
    {kResTypeSpob, 1118,
     MakeSwapTemplate({S(3), L(), S(22), Skip(510), L(), S(), S(), L(), S(3), Skip(510), S(13)})},
    {kResTypeSyst, 428, MakeSwapTemplate({S(71), L(), S(), S(), Skip(256), S(11)})},
    {kResTypeWeap, 134,
     MakeSwapTemplate({S(22), L(), S(), S(), S(), L(), L(), S(10), L(), S(14), L(), S(8)})},
    {kResTypeBug, 64, MakeSwapTemplate({S(32)})},
    {kResTypeIntf, 166,
     MakeSwapTemplate({L(), L(), S(4), L(), L(), S(4), L(), S(4), L(), S(4), L(), L(), S(16), Skip(64), S(3)})},
    {kResTypeOops, 282, MakeSwapTemplate({S(5), Skip(256), S(8)})},
};

// The templates carry no bound check, so each must cover its minimum size exactly.
constexpr bool EveryTemplateFitsItsSize()
{
    for (const ResourceConversion& c : kConversions) {
        if (SwapTemplateExtent(c.swapTemplate.data()) != c.minimumSize) return false;
    }
    return true;
}
static_assert(EveryTemplateFitsItsSize());

// Big-endian to native; on this host's byte order a reversal, which is its own inverse.
void Native16(uint8_t* p)
{
    const uint16_t v = static_cast<uint16_t>((p[0] << 8) | p[1]);
    std::memcpy(p, &v, 2);
}

void Native32(uint8_t* p)
{
    const uint32_t v = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                       (static_cast<uint32_t>(p[2]) << 8) | p[3];
    std::memcpy(p, &v, 4);
}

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

void ApplySwapTemplate(void* data, const uint16_t* words)
{
    auto* p = static_cast<uint8_t*>(data);
    for (;; ++words) {
        switch (*words) {
        case kSwapLeaveByte: p += 1; break;
        case kSwap16: p = ConvertItems(p, kSwap16, 1); break;
        case kSwap32: p = ConvertItems(p, kSwap32, 1); break;
        case kSwapLeaveBytes: p += *++words; break;
        case kSwapRun: {
            const uint32_t kind = words[1] & 0xFF, n = words[2] & 0xFF;
            words += 2;
            if (kind <= kSwap32) p = ConvertItems(p, kind, n);
            break;
        }
        case kSwapEnd: return;
        default: break;
        }
    }
}

bool SwapResource(Handle h, ResType type)
{
    const ResourceConversion* conversion = FindResourceConversion(type);
    if (conversion == nullptr) return true;
    const size_t size = GetHandleSize(h);
    if (size < conversion->minimumSize) {
        if (SetHandleSize(h, conversion->minimumSize) == nullptr) return false;
        std::memset(*h + size, 0, conversion->minimumSize - size);
    }
    auto* data = reinterpret_cast<uint8_t*>(HLock(h));
    ApplySwapTemplate(data, conversion->swapTemplate.data());
    if (type == kResTypeRle8 || type == kResTypeRleD) {
        ConvertRLEByteOrder(data + kRLEHeaderSize, GetHandleSize(h) - kRLEHeaderSize, data);
    }
    HUnlock(h);
    return true;
}
