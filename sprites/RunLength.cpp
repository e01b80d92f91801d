/*
 * Packs masked pixel rows into a token stream and walks such streams back, handing their copy and
 * fill runs to a visitor. The encoder reserves a worst-case handle, lets a RowWriter append each
 * row's runs behind an empty row token, writes that token once the row's length is known, and
 * shrinks the handle at the end. The walker keeps its state in locals, and both walk functions
 * share one loop.
 */
#include "sprites/RunLength.h"

#include <algorithm>
#include <cstring>

#include "sprites/EngineErrors.h"

#include "platform/Forbidden.h"

namespace {

uint32_t ReadWord(const uint8_t* p)
{
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

void WriteWord(uint8_t* p, uint32_t word) { std::memcpy(p, &word, sizeof word); }

size_t PadTo4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

bool MaskPixelSet(const uint8_t* mask, int32_t pixelBytes)
{
    for (int32_t i = 0; i < pixelBytes; ++i) {
        if (mask[i] != 0) return true;
    }
    return false;
}

// The output of one row: runs open and close as the mask changes.
struct RowWriter {
    uint8_t* out;
    size_t pos;
    size_t runToken = 0;       // where the open run's token goes
    RLEOpcode open = kRLEEnd;  // kRLECopy, kRLESkip or kRLEEnd for none
    uint32_t runCount = 0;

    // Fills in the token slot that Extend reserved, now that the run's count is final. The count
    // leaves out the padding: three 8-bit pixels give count 3 and one zero byte after them.
    // Padding pos itself works because pos is a multiple of 4 whenever a run opens.
    void Close()
    {
        if (open == kRLEEnd) return;
        WriteWord(out + runToken, MakeRLEToken(open, runCount));
        if (open == kRLECopy) {
            size_t padded = PadTo4(pos);
            std::memset(out + pos, 0, padded - pos);
            pos = padded;
        }
        open = kRLEEnd;
    }

    void Extend(RLEOpcode kind, const uint8_t* pixel, int32_t pixelBytes)
    {
        if (open != kind) {
            Close();
            open = kind;
            runToken = pos;
            pos += 4;
            runCount = 0;
        }
        if (kind == kRLECopy) {
            std::memcpy(out + pos, pixel, static_cast<size_t>(pixelBytes));
            pos += static_cast<size_t>(pixelBytes);
        }
        runCount += static_cast<uint32_t>(pixelBytes);
    }

    // Trailing transparent pixels cost nothing: the open skip is taken back.
    void EndRow()
    {
        // Moving pos back to the token slot removes the skip's 4 bytes, so a fully transparent row
        // ends up as a row token with count 0.
        if (open == kRLESkip) {
            pos = runToken;
            open = kRLEEnd;
        }
        Close();
    }
};

}  // namespace

int16_t EncodeRLE(const uint8_t* pixels, const uint8_t* mask, int32_t rowBytes, int32_t rowWidth, int32_t rowCount,
                  int16_t depth, Handle* out)
{
    if (depth != 8 && depth != 16 && depth != 32) return kSpriteBadArgument;
    // A row's tokens must fit the 24-bit count of its row token.
    if (rowWidth <= 0 || rowCount <= 0 || rowWidth > static_cast<int32_t>(kRLECountMask / 8)) {
        return kSpriteBadArgument;
    }
    const int32_t pixelBytes = depth / 8;
    // The dearest case is a lone 8-bit pixel, 4 bytes of token and 4 of padded data, hence 8 per
    // row byte, plus a token per row and the end token. Two rows of 10 bytes reserve 8 + 160 + 4 =
    // 172.
    const size_t worst =
        static_cast<size_t>(rowCount) * 4 + static_cast<size_t>(rowWidth) * static_cast<size_t>(rowCount) * 8 + 4;
    Handle h = NewHandle(worst, 0);
    if (h == nullptr) return kSpriteOutOfMemory;
    uint8_t* base = reinterpret_cast<uint8_t*>(HLock(h));

    RowWriter writer{base, 0};
    for (int32_t row = 0; row < rowCount; ++row) {
        const size_t rowToken = writer.pos;
        writer.pos += 4;
        for (int32_t x = 0; x + pixelBytes <= rowWidth; x += pixelBytes) {
            const bool transparent = MaskPixelSet(mask + x, pixelBytes);
            writer.Extend(transparent ? kRLESkip : kRLECopy, pixels + x, pixelBytes);
        }
        writer.EndRow();
        // The count excludes the row token's own 4 bytes, and EndRow must run first so that pos is
        // final.
        WriteWord(base + rowToken, MakeRLEToken(kRLERow, static_cast<uint32_t>(writer.pos - rowToken - 4)));
        pixels += rowBytes;
        mask += rowBytes;
    }
    WriteWord(base + writer.pos, MakeRLEToken(kRLEEnd, 0));
    writer.pos += 4;
    HUnlock(h);
    // Shrinking never fails; a failure would leave the larger block, which is
    // still a valid stream.
    SetHandleSize(h, writer.pos);
    *out = h;
    return kSpriteNoError;
}

// Clipping affects only what is reported. Rows outside the clip are still parsed and checked, so
// the returned length does not depend on it.
size_t WalkRLEFrameClipped(const uint8_t* stream, size_t size, int32_t widthBytes, int32_t rows, int32_t clipTop,
                           int32_t clipLeft, int32_t clipBottom, int32_t clipRight, RLEVisitor visit, void* context)
{
    clipLeft = std::max(clipLeft, 0);
    clipRight = std::min(clipRight, widthBytes);
    size_t pos = 0;
    int32_t row = 0;
    while (true) {
        // pos never passes size, so the subtraction cannot wrap; running out of bytes before an
        // end token is a fault.
        if (size - pos < 4) return 0;
        const uint32_t token = ReadWord(stream + pos);
        pos += 4;
        const uint32_t opcode = token >> 24;
        const size_t rowLength = token & kRLECountMask;
        if (opcode == kRLEEnd) return pos;
        if (opcode != kRLERow || row >= rows || rowLength > size - pos || (rowLength & 3) != 0) return 0;

        const size_t rowEnd = pos + rowLength;
        const bool rowVisible = row >= clipTop && row < clipBottom;
        int32_t x = 0;
        while (pos < rowEnd) {
            // The row length is a multiple of 4 and data is padded likewise, so a whole token
            // remains whenever pos is below rowEnd.
            const uint32_t runToken = ReadWord(stream + pos);
            pos += 4;
            const uint32_t runOpcode = runToken >> 24;
            const int32_t count = static_cast<int32_t>(runToken & kRLECountMask);
            if (count > widthBytes - x) return 0;
            const uint8_t* data = stream + pos;
            size_t dataLength = 0;
            if (runOpcode == kRLECopy) {
                dataLength = PadTo4(static_cast<size_t>(count));
            } else if (runOpcode == kRLEFill) {
                dataLength = 4;
            } else if (runOpcode != kRLESkip) {
                return 0;
            }
            if (dataLength > rowEnd - pos) return 0;
            pos += dataLength;

            // A copy at x 8 with count 20, clipped to bytes 12 to 23, is reported as x 12, count
            // 12, with data 4 bytes further on.
            const int32_t from = std::max(x, clipLeft);
            const int32_t to = std::min(x + count, clipRight);
            if (rowVisible && runOpcode != kRLESkip && from < to) {
                RLERun run{row, from, to - from, data, static_cast<RLEOpcode>(runOpcode)};
                if (runOpcode == kRLECopy) run.data = data + (from - x);
                visit(run, context);
            }
            x += count;
        }
        ++row;
    }
}

size_t WalkRLEFrame(const uint8_t* stream, size_t size, int32_t widthBytes, int32_t rows, RLEVisitor visit,
                    void* context)
{
    return WalkRLEFrameClipped(stream, size, widthBytes, rows, 0, 0, rows, widthBytes, visit, context);
}
