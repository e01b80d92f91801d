// Field tables of the universe records: one table per resource type, listing
// every field of the stored (big-endian) record by name, offset, width, count
// and kind. The same table gives the type's byte-order template
// (ResourceConversion.cpp), the loaders' offsets, and the names the universe
// builder's text form uses, so the three cannot disagree. A field is named
// after the record field the loader fills from it (game/data/Records.h), so a
// field has one name from the data sources to the game's rules; a field no
// record keeps (unread, folded into another, only checked) is named in the
// same camelCase style.
//
// A table covers its record exactly: the fields follow one another without
// gap or overlap from offset 0 to the type's minimum size (FieldsTile).
// Unread areas are fields too: bytes the template leaves alone are Bytes,
// words it swaps are Int16 (so that the derived template stays the type's own).
//
// Writing a table, for example a record of 20 bytes:
//
//   constexpr RecordField kThingFields[] = {
//       {"x", 0, 2, 1, FieldKind::Int16},           // one signed 16-bit value
//       {"links", 2, 2, 4, FieldKind::Int16},       // four of them, offsets 2..9
//       {"flags", 10, 2, 1, FieldKind::Flags16},    // written in hex by the builder
//       {"color", 12, 4, 1, FieldKind::Color},      // 0x00RRGGBB
//       {"name", 16, 4, 1, FieldKind::CString},     // zero-terminated within 4 bytes
//   };
//   constexpr RecordLayout kThingLayout{kResTypeThing, 20, kThingFields};
//   static_assert(FieldsTile(kThingLayout));
//
// and reading a converted (native-order) record:
//
//   constexpr RecordField kLinks = FindField(kThingFields, "links");
//   int16_t link2 = RecordS16(data, kLinks.offset + 2 * kLinks.size);
//   int16_t x = RecordS16(data, FieldOffset(kThingFields, "x"));
//
// FindField and FieldOffset are consteval: a misspelt name does not compile.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "toolbox/ResType.h"
#include "toolbox/ResourceConversion.h"

enum class FieldKind : uint8_t {
    Int16,    // signed 16-bit number
    UInt16,   // unsigned 16-bit number
    Flags16,  // 16-bit flags or mask (hex in text)
    Int32,    // signed 32-bit number
    UInt32,   // unsigned 32-bit number
    Flags32,  // 32-bit flags or bits (hex in text)
    Color,    // 32-bit colour 0x00RRGGBB (hex in text)
    CString,  // zero-terminated text of at most size - 1 characters
    PString,  // length-prefixed text of at most size - 1 characters
    Bytes,    // bytes kept as they are (unread or padding), zero in new records
};

struct RecordField {
    const char* name;
    uint16_t offset;  // of the first element
    uint16_t size;    // bytes of one element: 2 or 4 for numbers, the width for texts and bytes
    uint16_t count;   // elements, one after the other
    FieldKind kind;
};

struct RecordLayout {
    ResType type;
    uint32_t size;  // the type's minimum size
    std::span<const RecordField> fields;
};

constexpr bool IsTextField(FieldKind kind) { return kind == FieldKind::CString || kind == FieldKind::PString; }

// The number of bytes the template swaps as one value: 2, 4, or 0 for bytes left alone.
constexpr uint16_t SwappedWidth(FieldKind kind)
{
    switch (kind) {
        case FieldKind::Int16:
        case FieldKind::UInt16:
        case FieldKind::Flags16: return 2;
        case FieldKind::Int32:
        case FieldKind::UInt32:
        case FieldKind::Flags32:
        case FieldKind::Color: return 4;
        default: return 0;
    }
}

// The fields follow one another from 0 to the layout's size, each numeric
// field with the width of its kind and every field with at least one element.
constexpr bool FieldsTile(const RecordLayout& layout)
{
    uint32_t at = 0;
    for (const RecordField& f : layout.fields) {
        if (f.offset != at || f.count == 0 || f.size == 0) return false;
        const uint16_t width = SwappedWidth(f.kind);
        if (width != 0 && f.size != width) return false;
        at += static_cast<uint32_t>(f.size) * f.count;
    }
    return at == layout.size;
}

template <size_t N>
consteval const RecordField& FindField(const RecordField (&fields)[N], std::string_view name)
{
    for (const RecordField& f : fields) {
        if (name == f.name) return f;
    }
    throw "no field of that name in the table";
}

template <size_t N>
consteval uint16_t FieldOffset(const RecordField (&fields)[N], std::string_view name)
{
    return FindField(fields, name).offset;
}

// The field of that name at run time (the builder's text reader), or null.
const RecordField* FindFieldByName(const RecordLayout& layout, std::string_view name);

// Every type's layout (RecordLayouts.cpp).
std::span<const RecordLayout> RecordLayouts();

// The byte-order template of the layout: runs of 16-bit and 32-bit values and
// of bytes, neighbours of one kind merged. A run holds at most 255 values.
constexpr SwapTemplate DeriveSwapTemplate(const RecordLayout& layout)
{
    SwapTemplate words{};
    int at = 0;
    uint16_t runKind = kSwapEnd;
    uint32_t runCount = 0;
    auto flush = [&]() {
        while (runCount > 0) {
            if (runKind == kSwapLeaveByte) {
                const uint32_t n = runCount > 0xFFFF ? 0xFFFF : runCount;
                words[at++] = kSwapLeaveBytes;
                words[at++] = static_cast<uint16_t>(n);
                runCount -= n;
            } else if (runCount == 1) {
                words[at++] = runKind;
                runCount = 0;
            } else {
                const uint32_t n = runCount > 255 ? 255 : runCount;
                words[at++] = kSwapRun;
                words[at++] = runKind;
                words[at++] = static_cast<uint16_t>(n);
                runCount -= n;
            }
        }
    };
    for (const RecordField& f : layout.fields) {
        const uint16_t width = SwappedWidth(f.kind);
        const uint16_t kind = width == 2 ? kSwap16 : width == 4 ? kSwap32 : kSwapLeaveByte;
        const uint32_t n = width == 0 ? static_cast<uint32_t>(f.size) * f.count : f.count;
        if (kind != runKind) {
            flush();
            runKind = kind;
        }
        runCount += n;
    }
    flush();
    words[at] = kSwapEnd;
    return words;
}

// True when two templates do the same thing to a record of the given size
// (at most 2048 bytes): the same values swapped at the same offsets, whatever
// their grouping into runs.
constexpr bool SameSwapEffect(const uint16_t* a, const uint16_t* b, uint32_t size)
{
    // Per byte: 0 left alone, 1 or 2 the start of a swapped 16- or 32-bit value, 3 inside one.
    auto effect = [size](const uint16_t* words, uint8_t* out) {
        uint32_t p = 0;
        auto value = [&](uint32_t width) {
            if (p + width > size) {
                p = size + 1;
                return;
            }
            out[p] = static_cast<uint8_t>(width / 2);
            for (uint32_t i = 1; i < width; ++i) out[p + i] = 3;
            p += width;
        };
        for (;; ++words) {
            switch (*words) {
                case kSwapLeaveByte: p += 1; break;
                case kSwap16: value(2); break;
                case kSwap32: value(4); break;
                case kSwapLeaveBytes: p += *++words; break;
                case kSwapRun: {
                    const uint32_t kind = words[1] & 0xFF, n = words[2] & 0xFF;
                    words += 2;
                    for (uint32_t i = 0; i < n && kind <= kSwap32; ++i) {
                        if (kind == kSwapLeaveByte)
                            p += 1;
                        else
                            value(2 * kind);
                    }
                    break;
                }
                case kSwapEnd: return p;
                default: break;
            }
        }
    };
    uint8_t ea[2048]{}, eb[2048]{};
    if (size > 2048) return false;
    return effect(a, ea) == size && effect(b, eb) == size && std::equal(ea, ea + size, eb);
}

// Values of a record in native order (after SwapResource).
inline int16_t RecordS16(const void* record, uint32_t offset)
{
    int16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 2);
    return v;
}
inline uint16_t RecordU16(const void* record, uint32_t offset)
{
    return static_cast<uint16_t>(RecordS16(record, offset));
}
inline int32_t RecordS32(const void* record, uint32_t offset)
{
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 4);
    return v;
}
inline uint32_t RecordU32(const void* record, uint32_t offset)
{
    return static_cast<uint32_t>(RecordS32(record, offset));
}
