// Conditional text: a block {test "first" "second"} keeps its first text when
// the test holds and its second (or nothing) when not. The test is G (the
// pilot is male) or B and a control-bit number, either after an optional !.
// Inside a text a backslash takes the next character literally. The text
// comes from plug-ins: whatever is malformed simply runs to the end.
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/missions/MissionText.h"
#include "game/missions/ParserInternal.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

enum class Step : uint8_t {
    copy,       // outside any block
    test,       // after the brace, before the test letter
    number,     // the bit number's digits
    findFirst,  // the test holds: looking for the first text
    copyFirst,  // copying the chosen text
    findSkip,   // the test fails: looking for the first text
    skipFirst,  // skipping the first text
    between,    // after the skipped first text: a second one or the brace
    toEnd,      // the chosen text copied: up to the brace
};

constexpr int32_t kRankTokenFirstID = 128;
constexpr int32_t kRankTokenLimitID = 384;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from text[from], saturating as the languages' numbers do.
int32_t ReadDigits(const char* text, size_t from, size_t length)
{
    int32_t value = 0;
    for (size_t i = from; i < length && IsDigit(text[i]); ++i) value = AppendDigit(value, text[i]);
    return value;
}

bool BitIsSet(int32_t bit)
{
    return ControlBits != nullptr && bit >= 0 && bit < kControlBitCount && ControlBits[bit] != 0;
}

// The state after the test: which text the block keeps, and whether the
// character that ended the test already opened it.
Step Choose(bool holds, bool negated, char ending)
{
    const bool quote = ending == '"';
    if (holds != negated) return quote ? Step::copyFirst : Step::findFirst;
    return quote ? Step::skipFirst : Step::findSkip;
}

// Builds the chosen text of in (length characters) into out; never longer.
size_t ChooseTexts(const char* in, size_t length, char* out)
{
    size_t n = 0;
    Step step = Step::copy;
    bool negated = false;
    int32_t bit = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = in[i];
        switch (step) {
            case Step::copy:
                if (c == '{') {
                    step = Step::test;
                    negated = false;
                } else {
                    out[n++] = c;
                }
                break;
            case Step::test:
                if (c == '!') {
                    negated = true;
                } else if (c == 'G' || c == 'g') {
                    step = Choose(PilotGender == 1, negated, c);
                } else if (c == 'B' || c == 'b') {
                    bit = 0;
                    step = Step::number;
                }
                break;
            case Step::number:
                if (IsDigit(c)) {
                    bit = AppendDigit(bit, c);
                } else {
                    step = Choose(BitIsSet(bit), negated, c);
                }
                break;
            case Step::findFirst:
                if (c == '"') step = Step::copyFirst;
                break;
            case Step::copyFirst:
                if (c == '\\') {
                    if (i + 1 < length) out[n++] = in[++i];
                } else if (c == '"') {
                    step = Step::toEnd;
                } else {
                    out[n++] = c;
                }
                break;
            case Step::findSkip:
                if (c == '"') step = Step::skipFirst;
                break;
            case Step::skipFirst:
                if (c == '\\') {
                    if (i + 1 < length) ++i;
                } else if (c == '"') {
                    step = Step::between;
                }
                break;
            case Step::between:
                if (c == '}') step = Step::copy;
                if (c == '"') step = Step::copyFirst;
                break;
            case Step::toEnd:
                if (c == '}') step = Step::copy;
                break;
        }
    }
    return n;
}

// Notes the government each kind of rank token names; the last one wins.
void NoteRankTokens(const char* text, size_t length)
{
    if (length <= 5) return;
    for (size_t p = 0; p < length - 5;) {
        const bool title = std::memcmp(text + p, "<PRK", 4) == 0;
        const bool shortTitle = std::memcmp(text + p, "<SRK", 4) == 0;
        if ((!title && !shortTitle) || text[p + 4] == '>') {
            ++p;
            continue;
        }
        const int32_t id = ReadDigits(text, p + 4, length);
        const int16_t government =
            id >= kRankTokenFirstID && id < kRankTokenLimitID ? static_cast<int16_t>(id - kRankTokenFirstID) : -1;
        (title ? RankTokenGovt : ShortRankTokenGovt) = government;
        p += 5;
    }
}

}  // namespace

void ExpandConditionalText()
{
    const void* zero = std::memchr(ExpressionBuffer, 0, kExpressionBufferSize - 1);
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - ExpressionBuffer)
                                          : kExpressionBufferSize - 1;
    char chosen[kExpressionBufferSize];
    const size_t n = ChooseTexts(ExpressionBuffer, length, chosen);
    std::memcpy(ExpressionBuffer, chosen, n);
    ExpressionBuffer[n] = 0;
    NoteRankTokens(ExpressionBuffer, n);
}
