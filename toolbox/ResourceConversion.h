// Conversion of resource records from the file's big-endian order to native
// order, one template per record type.
//
// A SwapTemplate is a list of 16-bit operation words walked over the record
// from its first byte:
//   0        leave one byte
//   1        reverse one 16-bit value
//   2        reverse one 32-bit value
//   3, n     leave n bytes
//   4, k, n  a run of n items of kind k (0 bytes, 1 16-bit, 2 32-bit values);
//            only the low bytes of k and n count; n = 0 or k > 2 does nothing
//   5        end of the template
// Any other word is passed over. Templates have no bound check: each covers
// exactly its type's minimum size, and records are grown to that size first.
//
// Reversing is its own inverse, so the same templates turn native records into
// file order for the resource writers.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/MMMemoryManager.h"
#include "toolbox/ResType.h"

constexpr uint16_t kSwapLeaveByte = 0;
constexpr uint16_t kSwap16 = 1;
constexpr uint16_t kSwap32 = 2;
constexpr uint16_t kSwapLeaveBytes = 3;
constexpr uint16_t kSwapRun = 4;
constexpr uint16_t kSwapEnd = 5;

constexpr int kSwapTemplateWords = 64;
using SwapTemplate = std::array<uint16_t, kSwapTemplateWords>;

// One step of a template as the tables write it: n 16-bit values, n 32-bit
// values or n bytes left alone.
struct SwapStep {
    uint16_t kind;  // kSwapLeaveByte (bytes), kSwap16 or kSwap32
    uint16_t count;
};
constexpr SwapStep S(uint16_t n = 1) { return {kSwap16, n}; }
constexpr SwapStep L(uint16_t n = 1) { return {kSwap32, n}; }
constexpr SwapStep Skip(uint16_t n) { return {kSwapLeaveByte, n}; }

constexpr SwapTemplate MakeSwapTemplate(std::initializer_list<SwapStep> steps)
{
    SwapTemplate words{};
    int at = 0;
    for (const SwapStep& step : steps) {
        if (step.kind == kSwapLeaveByte) {
            words[at++] = kSwapLeaveBytes;
            words[at++] = step.count;
        } else if (step.count == 1) {
            words[at++] = step.kind;
        } else {
            words[at++] = kSwapRun;
            words[at++] = step.kind;
            words[at++] = step.count;
        }
    }
    words[at] = kSwapEnd;
    return words;
}

// The number of bytes the template walks over.
constexpr uint32_t SwapTemplateExtent(const uint16_t* words)
{
    uint32_t extent = 0;
    for (;; ++words) {
        switch (*words) {
            case kSwapLeaveByte: extent += 1; break;
            case kSwap16: extent += 2; break;
            case kSwap32: extent += 4; break;
            case kSwapLeaveBytes: extent += *++words; break;
            case kSwapRun: {
                const uint32_t kind = words[1] & 0xFF, n = words[2] & 0xFF;
                words += 2;
                if (kind <= kSwap32) extent += n * (kind == kSwapLeaveByte ? 1 : 2 * kind);
                break;
            }
            case kSwapEnd: return extent;
            default: break;
        }
    }
}

struct ResourceConversion {
    ResType type;
    uint32_t minimumSize;
    SwapTemplate swapTemplate;
};

// The conversion table, and the entry of one type (null: stored as is).
std::span<const ResourceConversion> ResourceConversions();
const ResourceConversion* FindResourceConversion(ResType type);

// Walks the template over the bytes at data.
void ApplySwapTemplate(void* data, const uint16_t* swapTemplate);

// Converts freshly read data of the conversion's type in place (none, from
// FindResourceConversion, leaves them as they are): grows them with zero bytes
// to the minimum size, applies the template and, for rlë8 and rlëD, converts
// the run-length stream. The handle stays the same handle. False when the
// handle could not be grown (it is then unchanged and must not be used as a
// record).
bool SwapResource(Handle h, const ResourceConversion* conversion);
