/*
 * Forwards draws to one replaceable function pointer, with a fixed answer while it is null.
 */
#include "toolbox/GameRandom.h"

#include "platform/Forbidden.h"

namespace {

RandomIntProc gRandomInt = nullptr;

}  // namespace

void SetRandomIntProc(RandomIntProc proc) { gRandomInt = proc; }

int16_t GameRandomInt(int16_t n)
{
    if (gRandomInt != nullptr) return gRandomInt(n);
    // For n = 10 this is 4.
    return n > 0 ? static_cast<int16_t>((n - 1) / 2) : 0;
}
