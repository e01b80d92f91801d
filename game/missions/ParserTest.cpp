// The test language. Terms combine strictly from left to right; each group
// keeps its own operator, value, result, negation and count of true terms.
// Groups nest on an explicit stack, so that no bracket run from a plug-in can
// exhaust the machine stack.
#include <cstdint>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/PilotFile.h"
#include "game/missions/Parser.h"
#include "game/missions/ParserInternal.h"
#include "game/player/Fighters.h"
#include "platform/Text.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

enum class Operator { None, And, Or, Less, Equal, Greater };

struct Group {
    Operator op = Operator::None;
    int32_t value = 0;
    int32_t result = 1;
    bool negate = false;
    int32_t trueTerms = 0;

    // What the group gives its parent when it ends at ')' or the text's end.
    int32_t Yield() const { return op == Operator::None ? value : result; }

    void TakeOperand(int32_t v, bool isTerm)
    {
        if (negate) {
            v = v == 0 ? 1 : 0;
            negate = false;
        }
        if (isTerm && v != 0) ++trueTerms;
        switch (op) {
            case Operator::And:
                if (v == 0) value = 0;
                result = value;
                break;
            case Operator::Or:
                if (v == 1) value = 1;
                result = value;
                break;
            default: value = v; break;
        }
    }

    void TakeNumber(int32_t n)
    {
        switch (op) {
            case Operator::Less: result = value < n ? 1 : 0; break;
            case Operator::Equal: result = value == n ? 1 : 0; break;
            case Operator::Greater: result = value > n ? 1 : 0; break;
            default: break;
        }
    }
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool BitSet(int32_t n) { return ControlBits != nullptr && n >= 0 && n < kControlBitCount && ControlBits[n] != 0; }

bool SystemExplored(int32_t id)
{
    const auto index = static_cast<int16_t>(id - kFirstID);
    return IDInRange(id, kLastSystemID) && SystemInTable(index) && SystemAt(index).explored >= 1;
}

bool OutfitHeld(int32_t id)
{
    if (!IDInRange(id, kLastOutfitID)) return false;
    const auto index = static_cast<int16_t>(id - kFirstID);
    return PlayerOutfitCounts[index] >= 1 || CountFightersOfBay(index) >= 1;
}

bool AcceptedFirst(char c)
{
    switch (Upper(c)) {
        case '!':
        case '(':
        case 'B':
        case 'E':
        case 'G':
        case 'O': return true;
        default: return false;
    }
}

// An expression as the language reads it: cut where ExpressionBuffer would
// cut it. The test runs on the expression itself, so that the story-state
// refresh's thousands of tests copy nothing.
class Source {
public:
    explicit Source(const char* text) : text_(text) {}
    char operator[](int32_t at) const { return at < kExpressionBufferSize - 1 ? text_[at] : 0; }

private:
    const char* text_;
};

// Reads the digits at text[at], moving at past them; no digits give 0.
int32_t ReadNumber(const Source& text, int32_t& at)
{
    int32_t n = 0;
    while (IsDigit(text[at])) n = AppendDigit(n, text[at++]);
    return n;
}

int32_t Evaluate(const Source& text)
{
    // Kept from test to test: the story-state refresh runs thousands of
    // tests at a time, and the evaluation calls nothing that could test.
    static std::vector<Group> groups;
    groups.assign(1, Group{});
    int32_t at = 0;
    // Ends the innermost group with what it yields; true when that was the
    // top-level one, whose yield is then the answer.
    auto close = [](int32_t yielded) {
        groups.pop_back();
        if (groups.empty()) return true;
        groups.back().TakeOperand(yielded, false);
        return false;
    };
    for (;;) {
        Group& g = groups.back();
        const char c = Upper(text[at]);
        if (c == 0) {
            const int32_t yielded = g.Yield();
            if (close(yielded)) return yielded;
            continue;  // the end closes every open group in turn
        }
        ++at;
        if (c == ' ') continue;  // the commonest character: spared the switch
        switch (c) {
            case '!': g.negate = true; break;
            case '&':
            case '|':
                while (text[at] == c) ++at;
                g.op = c == '&' ? Operator::And : Operator::Or;
                g.result = g.value;
                break;
            case '(':
            case '[': groups.emplace_back(); break;
            case ')':
            case ']': {
                const int32_t yielded = c == ']' ? g.trueTerms : g.Yield();
                if (close(yielded)) return yielded;
                break;
            }
            case '<':
            case '=':
            case '>':
                g.op = c == '<' ? Operator::Less : c == '=' ? Operator::Equal : Operator::Greater;
                g.result = 0;
                break;
            case 'B': g.TakeOperand(BitSet(ReadNumber(text, at)) ? 1 : 0, true); break;
            case 'E': g.TakeOperand(SystemExplored(ReadNumber(text, at)) ? 1 : 0, true); break;
            case 'O': g.TakeOperand(OutfitHeld(ReadNumber(text, at)) ? 1 : 0, true); break;
            case 'G': g.TakeOperand(PilotGender == 1 ? 1 : 0, true); break;
            default:
                if (IsDigit(c)) {
                    --at;
                    g.TakeNumber(ReadNumber(text, at));
                }
                break;
        }
    }
}

}  // namespace

bool TestControlBits(const char* expression)
{
    if (expression == nullptr || expression[0] == 0) return true;
    if (!AcceptedFirst(expression[0])) return false;
    return Evaluate(Source(expression)) == 1;
}
