// The set language's scanner and the random pair, the mission context of a
// run, and the saved copies of ExpressionBuffer that let operations run
// expressions of their own.
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "game/missions/Parser.h"
#include "game/missions/ParserInternal.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Util.h"
#include "platform/Text.h"
#include "sprites/Assertions.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

int16_t MissionContextSlot = -1;

char* SaveExpressionBuffer()
{
    char* saved = new (std::nothrow) char[kExpressionBufferSize];
    if (saved == nullptr) FailAssertion("Parser", __LINE__);
    std::memcpy(saved, ExpressionBuffer, kExpressionBufferSize);
    return saved;
}

void RestoreExpressionBuffer(char* saved)
{
    if (saved == nullptr) FailAssertion("Parser", __LINE__);
    std::memcpy(ExpressionBuffer, saved, kExpressionBufferSize);
    delete[] saved;
}

ExpressionBufferGuard::ExpressionBufferGuard() : saved_(SaveExpressionBuffer()) {}
ExpressionBufferGuard::~ExpressionBufferGuard() { RestoreExpressionBuffer(saved_); }

namespace {

constexpr char kNoOperation = 0;
constexpr char kSetBit = 'B';

bool IsOperationLetter(char c)
{
    return c != 0 && std::string_view("!^ACDEFGHKLMNPQSTUXY").find(c) != std::string_view::npos;
}

// Of the two operations after an R, the draw picks the one that runs; the
// other is passed over whatever it is, even one that would do nothing.
struct RandomPair {
    bool active = false;
    bool firstRuns = false;
    int16_t seen = 0;

    void Start()
    {
        active = true;
        firstRuns = RandomInt(2) == 1;
        seen = 0;
    }
    // Whether the operation now ending runs.
    bool Runs()
    {
        if (!active) return true;
        const bool runs = seen == 0 ? firstRuns : !firstRuns;
        if (++seen == 2) active = false;
        return runs;
    }
};

// Scans ExpressionBuffer from its start through its terminator. The buffer
// is read afresh at every step: an operation may have used it and put it
// back.
void RunSetExpression()
{
    char pending = kNoOperation;
    int32_t number = 0;
    RandomPair pair;
    for (int32_t at = 0; at < kExpressionBufferSize; ++at) {
        const char raw = ExpressionBuffer[at];
        const char c = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
        if (IsOperationLetter(c)) {
            pending = c;
            number = 0;
        } else if (c == 'B') {
            number = 0;
            if (pending == kNoOperation) pending = kSetBit;
        } else if (c == 'R') {
            pair.Start();
            pending = kNoOperation;
        } else if (c >= '0' && c <= '9') {
            number = AppendDigit(number, c);
        } else {
            if (pending != kNoOperation && pair.Runs()) PerformSetOperation(pending, number);
            pending = kNoOperation;
        }
        if (c == 0) return;
    }
}

}  // namespace

void SetControlBitsForMission(const char* expression, int16_t slot)
{
    if (expression == nullptr || expression[0] == 0) return;
    // A nested run (a mission started or aborted by this one) must not leave
    // the rest of this run without its mission's texts.
    const int16_t outerSlot = MissionContextSlot;
    MissionContextSlot = slot;
    Platform_StrNCopy(ExpressionBuffer, expression, kExpressionBufferSize);
    RunSetExpression();
    MissionContextSlot = outerSlot;
    UpdatePlayerAttributes();
}

void SetControlBits(const char* expression) { SetControlBitsForMission(expression, -1); }
