#include "toolbox/Description.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"
#include "toolbox/GameRandom.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

int16_t DescGraphicID = 0;
uint8_t DescMovieName[33];
uint16_t DescFlags = 0;
bool LeetSpeakOn = false;
char ExpressionBuffer[kExpressionBufferSize];
int16_t RankTokenGovt = -1;
int16_t ShortRankTokenGovt = -1;

namespace {

void (*gExpandConditionalText)() = nullptr;

constexpr size_t kMovieNameLength = 32;
// Offsets of the trailing fields from the text's terminator.
constexpr size_t kGraphicOffset = 1;
constexpr size_t kMovieOffset = 3;
constexpr size_t kFlagsOffset = 35;

// The big-endian 16-bit value at position, 0 when it lies beyond the data.
uint16_t Big16Within(const uint8_t* data, size_t size, size_t position)
{
    return position + 2 <= size ? Big16(data + position) : 0;
}

// The fields behind the text's terminator at textEnd; whatever lies beyond
// the resource reads as 0 or empty.
void ReadTrailingFields(const uint8_t* data, size_t size, size_t textEnd)
{
    DescGraphicID = 0;
    DescMovieName[0] = 0;
    DescFlags = 0;
    if (textEnd >= size) return;
    DescGraphicID = static_cast<int16_t>(Big16Within(data, size, textEnd + kGraphicOffset));
    size_t length = 0;
    const size_t movie = textEnd + kMovieOffset;
    while (length < kMovieNameLength && movie + length < size && data[movie + length] != 0) ++length;
    if (length > 0) std::memcpy(DescMovieName + 1, data + movie, length);
    DescMovieName[0] = static_cast<uint8_t>(length);
    DescFlags = Big16Within(data, size, textEnd + kFlagsOffset);
}

// Two times in three, when the game's generator agrees, the letter becomes its digit.
void MaybeReplace(char* c, char digit)
{
    if (GameRandomInt(3) < 2) *c = digit;
}

void LeetSubstitute(char* text, size_t n)
{
    for (size_t i = 0; i < n && text[i] != 0; ++i) {
        char* c = &text[i];
        if (*c == 'a' || *c == 'A') MaybeReplace(c, '4');
        if (*c == 'e' || *c == 'E') MaybeReplace(c, '3');
        if (*c == 'i' || *c == 'I') MaybeReplace(c, '1');
        if (*c == 'o' || *c == 'O') MaybeReplace(c, '0');
        if ((*c == 'y' || *c == 'Y') && n - i > 4 && text[i + 1] == 'o' && text[i + 2] == 'u') {
            text[i] = 'j';
            text[i + 1] = '0';
            text[i + 2] = '0';
        }
    }
}

}  // namespace

void SetConditionalTextHook(void (*expandConditionalText)()) { gExpandConditionalText = expandConditionalText; }

void LoadDescription(char* out, int32_t outSize, int16_t descID)
{
    if (outSize <= 0) return;
    out[0] = 0;
    Handle desc = GetResource(kResTypeDesc, descID);
    if (desc == nullptr) {
        DescGraphicID = 0;
        DescMovieName[0] = 0;
        return;
    }
    // The text ends at its zero byte or the resource's end, and is cut to the
    // expression buffer.
    const auto* data = reinterpret_cast<const uint8_t*>(*desc);
    const size_t size = GetHandleSize(desc);
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textEnd = zero != nullptr ? static_cast<size_t>(zero - data) : size;
    const size_t n = std::min<size_t>(textEnd, kExpressionBufferSize - 1);
    std::memcpy(ExpressionBuffer, data, n);
    ExpressionBuffer[n] = 0;
    ReadTrailingFields(data, size, textEnd);
    ReleaseResource(desc);

    RankTokenGovt = ShortRankTokenGovt = -1;
    if (gExpandConditionalText != nullptr) gExpandConditionalText();
    Platform_StrNCopy(out, ExpressionBuffer, outSize);
    if (LeetSpeakOn) LeetSubstitute(out, std::min(n, static_cast<size_t>(outSize - 1)));
}

bool GetString(int16_t strID, uint8_t* out)
{
    Handle str = GetResource(kResTypeStr, strID);
    if (str == nullptr) return false;
    // Only the bytes the resource has: a length byte that promises more gives
    // the shortened string.
    const auto* data = reinterpret_cast<const uint8_t*>(*str);
    const size_t size = GetHandleSize(str);
    const size_t length = size == 0 ? 0 : std::min<size_t>(data[0], size - 1);
    out[0] = static_cast<uint8_t>(length);
    if (length > 0) std::memcpy(out + 1, data + 1, length);
    ReleaseResource(str);
    return true;
}
