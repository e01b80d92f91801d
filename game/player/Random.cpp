// The game's random generator: the minimal standard generator. Each draw is
// exactly one step of it, since the order and count of draws decide what the
// game does with a given seed.
#include "game/player/Util.h"

#include "platform/PlatformCore.h"
#include "platform/Ticks.h"
#include "platform/Forbidden.h"

uint32_t RandomSeed = 1;

namespace {

constexpr uint32_t kModulus = 2147483647u;  // 2^31 - 1
constexpr uint64_t kMultiplier = 16807u;

// seed x 16807 mod 2^31 - 1: the 47-bit product folded once (2^31 is 1 modulo
// 2^31 - 1), then one subtraction brings it into 0..2^31 - 2.
uint32_t NextSeed(uint32_t seed)
{
    const uint64_t product = kMultiplier * seed;
    uint64_t folded = (product & kModulus) + (product >> 31);
    if (folded >= kModulus) folded -= kModulus;
    return static_cast<uint32_t>(folded);
}

}  // namespace

int16_t RandomInt(int16_t n)
{
    if (n == 0) {
        // Any local date and time in whole seconds serves; the sum wraps at 32 bits.
        RandomSeed = static_cast<uint32_t>(GetDateTimeSeconds()) + TickCount();
        // A multiple of the modulus would make every later draw 0.
        if (RandomSeed % kModulus == 0) RandomSeed = 1;
        return 0;
    }
    RandomSeed = NextSeed(RandomSeed);
    uint32_t u = RandomSeed & 0xFFFFu;
    if (u == 0x8000u) u = 0;
    // The top half of the 32-bit product, as unsigned; for n in 1..32767 this is
    // n x u / 65536 rounded down.
    const uint32_t product = static_cast<uint32_t>(static_cast<int32_t>(n)) * u;
    return static_cast<int16_t>(static_cast<uint16_t>(product >> 16));
}
